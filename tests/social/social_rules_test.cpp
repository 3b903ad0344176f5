// The social screens' pure choices at their edges: list fallbacks key by key, the online tab's
// list, couple states and the intimacy bar, mail rows, duel stakes and pots, the wait's start.
#include "lobby/social_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace zv {
namespace {

// The profile lists hold one entry each, so a size of 1 proves the fallback was taken, while 0 or
// 3 can only have come from the cache.
TEST(SocialRules, ListFallsBackKeyByKeyOnlyWhenMissing) {
  // The request list has a different key in each source: "pendingRequests" in the cache,
  // "pendingFriendRequests" in the profile. The lookup therefore takes two key names.
  const Json profile = {{"friends", Json::array({{{"uid", 1}}})},
                        {"pendingFriendRequests", Json::array({{{"fromUid", 2}}})},
                        {"couple", {{"partnerName", "P"}}}};
  struct Case {
    const char* what;
    Json cache;
    size_t friends, pending;
    bool couple_record;
  };
  // A key that is present decides the result, whatever its value: {"friends": "x"} gives 0 entries
  // although the profile has one. If null or empty values fell back too, a friend list just
  // emptied by the server would show the old profile entries again.
  const Case cases[] = {
      {"no list yet: all from the profile", Json::object(), 1, 1, true},
      {"empty arrays win",
       {{"friends", Json::array()}, {"pendingRequests", Json::array()}},
       0,
       0,
       true},
      {"a null couple wins", {{"couple", nullptr}}, 1, 1, false},
      {"wrong types read as empty, no fallback",
       {{"friends", "x"}, {"pendingRequests", 3}},
       0,
       0,
       true},
      {"the list's own entries", {{"friends", Json::array({1, 2, 3})}}, 3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(social_list_array(c.cache, "friends", profile, "friends").size(), c.friends);
    EXPECT_EQ(
        social_list_array(c.cache, "pendingRequests", profile, "pendingFriendRequests").size(),
        c.pending);
    // The couple falls back on its own, apart from the lists. The wrong-type case has bad lists
    // but no "couple" key, so the record still comes from the profile.
    EXPECT_EQ(social_couple(c.cache, profile).is_object(), c.couple_record);
  }
  // No profile key to fall back on (the online lists): empty.
  EXPECT_TRUE(social_list_array(Json::object(), "onlinePlayers", profile, nullptr).empty());
  EXPECT_TRUE(social_couple(Json::object(), Json::object()).is_null());
}

// Either a non-empty query or the flag selects the search results. An empty query with the flag
// set still shows them.
TEST(SocialRules, OnlineTabChoosesItsList) {
  EXPECT_STREQ(online_tab_list_key("", false), "onlinePlayers");
  EXPECT_STREQ(online_tab_list_key("", true), "searchResults");
  EXPECT_STREQ(online_tab_list_key("kim", false), "searchResults");
  EXPECT_STREQ(online_tab_list_key("#7", true), "searchResults");
}

TEST(SocialRules, CoupleStatesAndBar) {
  struct Case {
    Json couple;
    CoupleState state;
  };
  // The partner name is checked before the status: "married" without a partner is none. Status
  // matching is exact, so "Married" counts as an open proposal, and isProposer then decides which
  // side is waiting.
  const Case cases[] = {
      {nullptr, CoupleState::none},
      {Json::object(), CoupleState::none},
      {{{"status", "married"}}, CoupleState::none},  // no partner: no couple on the card
      {{{"partnerName", "P"}, {"status", "married"}}, CoupleState::married},
      {{{"partnerName", "P"}}, CoupleState::proposed_to_me},  // status defaults to "pending"
      {{{"partnerName", "P"}, {"status", "x"}, {"isProposer", true}},
       CoupleState::waiting_for_partner},
      {{{"partnerName", "P"}, {"status", "Married"}}, CoupleState::proposed_to_me},
      {Json::array({1}), CoupleState::none},
  };
  for (const Case& c : cases) EXPECT_EQ(couple_state(c.couple), c.state) << c.couple.dump();

  struct Bar {
    int64_t ring, intimacy, max, value;
  };
  const int64_t big = std::numeric_limits<int64_t>::max();
  // The bar's maximum is 100 at ring 0 or below, and 200 per ring above that: ring 3 gives 600.
  // The value is clamped to 0..max, so intimacy 999 at ring 1 reads 200 and -7 reads 0. The ring
  // is limited to 2^40 before multiplying, since the largest int64 times 200 would overflow.
  const Bar bars[] = {
      {0, 50, 100, 50},   {1, 100, 200, 100},
      {1, 999, 200, 200}, {3, 250, 600, 250},
      {-5, -7, 100, 0},   {big, big, (int64_t{1} << 40) * 200, (int64_t{1} << 40) * 200}};
  for (const Bar& b : bars) {
    const IntimacyBar got = intimacy_bar(b.ring, b.intimacy);
    EXPECT_EQ(got.max, b.max) << b.ring;
    EXPECT_EQ(got.value, b.value) << b.intimacy;
  }
}

TEST(SocialRules, MailRows) {
  const std::string body80(80, 'a');
  struct Case {
    Json mail;
    MailControl control;
    int64_t gold, coupons;
    std::string title, preview;
  };
  // A claimed mark equal to the number 1 wins over everything, and 1.0 counts while 2 and the
  // string "1" do not. Otherwise a positive reward gives claim, and the rest is read. A reward of
  // -5 is kept in the row as it is but offers nothing to claim. In the title the direction
  // override U+202E is dropped, while "[b]" stays as plain text.
  const Case cases[] = {
      {{{"id", 1}, {"reward_gold", 25000}}, MailControl::claim, 25000, 0, "System Gift", ""},
      {{{"reward_gold", 10}, {"reward_coupons", 5}}, MailControl::claim, 10, 5, "System Gift", ""},
      {{{"body", body80}}, MailControl::read, 0, 0, "System Gift", std::string(56, 'a')},
      {{{"claimed", 1}, {"reward_gold", 9}}, MailControl::claimed, 9, 0, "System Gift", ""},
      {{{"claimed", 2}, {"reward_gold", 9}}, MailControl::claim, 9, 0, "System Gift", ""},
      {{{"claimed", 1.0}, {"title", "Hi"}}, MailControl::claimed, 0, 0, "Hi", ""},
      {{{"claimed", "1"}, {"title", "[b]Gift\u202E"}}, MailControl::read, 0, 0, "[b]Gift", ""},
      // 56 code points, not bytes, of a Vietnamese body; a reward hides the body.
      {{{"body", "Chào mừng bạn đến với đường đua Zorvik, nhận quà mỗi ngày nhé bạn ơi!"}},
       MailControl::read,
       0,
       0,
       "System Gift",
       "Chào mừng bạn đến với đường đua Zorvik, nhận quà mỗi ngà"},
      {{{"body", "text"}, {"reward_coupons", 1}}, MailControl::claim, 0, 1, "System Gift", ""},
      {{{"reward_gold", -5}}, MailControl::read, -5, 0, "System Gift", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mail.dump());
    // The second argument picks the language of the title used when a mail has none: true gives
    // "System Gift", false the Vietnamese one checked after the loop.
    const MailRow row = read_mail_row(c.mail, true);
    EXPECT_EQ(row.control(), c.control);
    EXPECT_EQ(row.gold, c.gold);
    EXPECT_EQ(row.coupons, c.coupons);
    EXPECT_EQ(row.title, c.title);
    EXPECT_EQ(row.preview, c.preview);
  }
  EXPECT_EQ(read_mail_row(Json::object(), false).title, "Quà hệ thống");
}

TEST(SocialRules, DuelStakesPotsAndIds) {
  // Fatal on purpose: the loop below indexes eight entries and must not run on a shorter table.
  ASSERT_EQ(duel_stakes().size(), 8u);
  const char* labels[] = {"500", "2,000", "10K", "50K", "20 Xu", "50 Xu", "200 Xu", "500 Xu"};
  for (size_t i = 0; i < 8; ++i) EXPECT_STREQ(duel_stakes()[i].label, labels[i]);
  struct Pot {
    int64_t stake, pot;
  };
  const int64_t imax = std::numeric_limits<int64_t>::max();
  // The pot is both stakes less five percent, or 1.9 times one stake: 500 gives 950 and 20 gives
  // 38. Halves round away from zero on both sides, so -5 gives -9.5 and then -10. At the int64
  // limits the result stays at the limit instead of wrapping round.
  const Pot pots[] = {{500, 950},
                      {20, 38},
                      {5, 10 /* 9.5 away from zero */},
                      {-5, -10},
                      {0, 0},
                      {50000, 95000},
                      {imax, imax},
                      {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()}};
  for (const Pot& p : pots) EXPECT_EQ(duel_pot(p.stake), p.pot) << p.stake;
  struct Stake {
    Json d;
    int64_t stake;
  };
  // stakeAmount is read first, then stakeGold, then the default of 500. A value that is not a
  // number counts as missing, so "x" passes the choice on to stakeGold.
  const Stake stakes[] = {{Json::object(), 500},
                          {{{"stakeGold", 2000}}, 2000},
                          {{{"stakeAmount", 20}, {"stakeGold", 2000}}, 20},
                          {{{"stakeAmount", "x"}, {"stakeGold", 7}}, 7}};
  for (const Stake& s : stakes) EXPECT_EQ(duel_stake_of(s.d), s.stake) << s.d.dump();
  // An id is opaque text: leading zeros and spaces survive, because trimming or parsing "007"
  // would make it a different id. A number becomes its digits, and null becomes the empty string.
  EXPECT_EQ(duel_id_of({{"duelId", "007"}}), "007");
  EXPECT_EQ(duel_id_of({{"duelId", " d-1 "}}), " d-1 ");
  EXPECT_EQ(duel_id_of({{"duelId", 12}}), "12");
  EXPECT_EQ(duel_id_of({{"duelId", nullptr}}), "");
  EXPECT_EQ(duel_currency_icon("coupons"), "assets/ui/pro_icons/ic_gem.png");
  EXPECT_EQ(duel_currency_icon("xu"), "assets/ui/pro_icons/ic_gold.png");
}

TEST(SocialRules, DuelWaitStartAndShownSeconds) {
  struct Case {
    Json d;
    double start;
  };
  // A missing or non-numeric timeout starts at 30 seconds, even the string "9". Numbers are
  // clamped to 0..3600 and keep their fraction, so 12.2 stays 12.2 and 1e300 becomes 3600.
  const Case cases[] = {
      {Json::object(), 30},           {{{"timeoutSec", 0}}, 0},        {{{"timeoutSec", -3}}, 0},
      {{{"timeoutSec", 12.2}}, 12.2}, {{{"timeoutSec", 1e300}}, 3600}, {{{"timeoutSec", "9"}}, 30}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(duel_wait_start(c.d), c.start) << c.d.dump();
  // Seconds are rounded up, so 0 appears only once the wait is over: 0.0001 still shows 1.
  // Negative values show 0.
  EXPECT_EQ(duel_wait_seconds_shown(12.2), 13);
  EXPECT_EQ(duel_wait_seconds_shown(12.0), 12);
  EXPECT_EQ(duel_wait_seconds_shown(0.0001), 1);
  EXPECT_EQ(duel_wait_seconds_shown(0), 0);
  EXPECT_EQ(duel_wait_seconds_shown(-4), 0);
}

TEST(SocialRules, OwnUidAndRowCap) {
  // Ids compare as numbers, so 7.0 matches 7 but the string "7" does not.
  EXPECT_TRUE(is_own_uid({{"id", 7}}, 7));
  EXPECT_TRUE(is_own_uid({{"id", 7.0}}, 7));
  EXPECT_FALSE(is_own_uid({{"id", 7}}, 8));
  EXPECT_FALSE(is_own_uid(Json::object(), 0));  // no profile: nobody is oneself
  EXPECT_FALSE(is_own_uid({{"id", "7"}}, 7));
  // At most 200 rows are drawn and the remainder is reported as a count: 100000 rows leave 100000
  // - 200 = 99800.
  EXPECT_EQ(cap_rows(0).shown, 0u);
  EXPECT_EQ(cap_rows(200).rest, 0u);
  EXPECT_EQ(cap_rows(201).shown, 200u);
  EXPECT_EQ(cap_rows(201).rest, 1u);
  EXPECT_EQ(cap_rows(100000).rest, 99800u);
}

}  // namespace
}  // namespace zv

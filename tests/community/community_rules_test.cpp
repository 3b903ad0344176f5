// The pure rules of the community dialogs: auction prices, time left and icons, typed uids and
// amounts, trade ids and offer lines, clan membership, licence states, star totals and stage rows.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "progression/clans.h"
#include "progression/trade_rules.h"
#include "progression/trials_rules.h"

namespace zv {
namespace {

// The next bid is currentBid plus 100, with 1000 standing in for a missing or non-numeric bid, so
// a startPrice of 300 alone still gives 1100. The buyout depends on startPrice: the rows fit the
// larger of twice the price and the price plus 400.
TEST(AuctionRules, NextBidAndBuyout) {
  struct C {
    Json a;
    int64_t next, buyout;
  };
  // Worked buyouts: 300 gives 700 (600 against 700), 400 gives 800 either way, and 1000 gives
  // 2000. A currentBid of 2500 moves the next bid to 2600 but leaves the buyout at 2000.
  for (const C& c : std::vector<C>{
           {{{"startPrice", 300}}, 1100, 700},
           {{{"startPrice", 400}}, 1100, 800},
           {{{"startPrice", 1000}}, 1100, 2000},
           {Json::object(), 1100, 2000},
           {{{"startPrice", 1000}, {"currentBid", 2500}}, 2600, 2000},
           {{{"startPrice", "9"}, {"currentBid", "x"}}, 1100, 2000},
           // Hostile extremes are held to 2^53 and do not overflow.
           {{{"startPrice", std::numeric_limits<int64_t>::min()},
             {"currentBid", std::numeric_limits<int64_t>::max()}},
            (int64_t{1} << 53) + 100,
            -(int64_t{1} << 53) + 400},
           {{{"startPrice", std::numeric_limits<int64_t>::max()}}, 1100, int64_t{1} << 54}}) {
    SCOPED_TRACE(c.a.dump());
    EXPECT_EQ(auction_next_bid(c.a), c.next);
    EXPECT_EQ(auction_buyout(c.a), c.buyout);
  }
}

// Minutes are rounded up and do not go below one: 61,000 ms is 2 minutes, 60,000 ms is 1, and an
// end that is past, now or missing still reads 1m.
TEST(AuctionRules, TimeLeftInBothForms) {
  const int64_t now = 1'800'000'000'000;
  struct C {
    Json a;
    const char* en;
    const char* vi;
  };
  // 59.5 minutes rounds up to 60 and so switches to the hour form, "1h 0m". That product is a
  // double, so the row also covers an endsAt that arrives as a floating-point number.
  for (const C& c : std::vector<C>{{{{"endsAt", now + 61'000}}, "2m", "2p"},
                                   {{{"endsAt", now + 60'000}}, "1m", "1p"},
                                   {{{"endsAt", now + 59.5 * 60'000}}, "1h 0m", "1g 0p"},
                                   {{{"endsAt", now + 125 * 60'000}}, "2h 5m", "2g 5p"},
                                   {{{"endsAt", now - 5}}, "1m", "1p"},
                                   {{{"endsAt", now}}, "1m", "1p"},
                                   {Json::object(), "1m", "1p"}}) {
    SCOPED_TRACE(c.a.dump());
    // The minutes are worked out once and then formatted per language, so both texts come from the
    // same rounding.
    const int64_t minutes = auction_minutes_left(c.a, now);
    EXPECT_EQ(auction_time_text(minutes, true), c.en);
    EXPECT_EQ(auction_time_text(minutes, false), c.vi);
  }
}

// An item's own icon is used when its id is positive and its file loads; otherwise the card's
// position picks a stock icon.
TEST(AuctionRules, IconsAndTheirFallbacks) {
  const std::set<std::string> present = {"assets/icons/items/10590.png",
                                         "assets/icons/items/7.png"};
  // Stands in for the resource lookup. It knows two files, yet other stock icons are still
  // expected below, so a fallback is returned without having to load.
  auto loads = [&](const std::string& p) { return present.count(p) > 0; };
  struct C {
    Json a;
    size_t pos;
    const char* want;
  };
  // The fallback repeats every four positions: 0 and 4 both give 15456, and 5 gives 10590. Item 99
  // has a usable id but no file, so position 3 decides.
  for (const C& c : std::vector<C>{{{{"itemId", 7}}, 3, "assets/icons/items/7.png"},
                                   {{{"itemId", 0}}, 5, "assets/icons/items/10590.png"},
                                   {{{"itemId", 0}}, 0, "assets/icons/items/15456.png"},
                                   {Json::object(), 2, "assets/icons/items/11371.png"},
                                   {{{"itemId", 99}}, 3, "assets/icons/items/14337.png"},
                                   {{{"itemId", -4}}, 4, "assets/icons/items/15456.png"}}) {
    SCOPED_TRACE(c.a.dump() + " @" + std::to_string(c.pos));
    EXPECT_EQ(auction_card_icon(c.a, c.pos, loads), c.want);
  }
}

// The arguments are the record, whether the player leads, the minutes left and whether the text is
// English. The direction override in the name is dropped, and without a bidder a placeholder
// appears, with the lead tag still following the flag.
TEST(AuctionRules, PriceLineWithLeaderAndLead) {
  const Json a = {{"currentBid", 2500}, {"bidderName", "Lan\u202E"}};
  EXPECT_EQ(auction_price_line(a, false, 2, true), "2,500 • Lan • 2m");
  EXPECT_EQ(auction_price_line(a, true, 61, false), "2,500 • Lan [DẪN ĐẦU!] • 1g 1p");
  EXPECT_EQ(auction_price_line(Json::object(), false, 1, true), "1,000 • -- • 1m");
  EXPECT_EQ(auction_price_line(Json::object(), true, 1, false), "1,000 • Chưa có [DẪN ĐẦU!] • 1p");
  EXPECT_EQ(auction_price_line({{"bidderName", "Bo"}}, true, 5, true),
            "1,000 • Bo [LEADING!] • 5m");
}

// A uid that can't be read becomes 0, while an amount that can't be read becomes nullopt, because
// 0 is a valid amount to offer.
TEST(TypedNumbers, UidsAndAmountsNeverThrowAndStayInRange) {
  struct U {
    const char* text;
    int64_t uid;
  };
  // Outer spaces are trimmed but an inner one refuses the text. The largest int64 is accepted and
  // one more gives 0 instead of wrapping. Full-width digits, signs and hex are refused too.
  for (const U& u : std::vector<U>{{"  4242  ", 4242},
                                   {"Kim99", 0},
                                   {"", 0},
                                   {"-5", 0},
                                   {"12 34", 0},
                                   {"9223372036854775807", std::numeric_limits<int64_t>::max()},
                                   {"9223372036854775808", 0},
                                   {"99999999999999999999999", 0},
                                   {"１２", 0},
                                   {"0x10", 0}}) {
    SCOPED_TRACE(u.text);
    EXPECT_EQ(typed_uid(u.text), u.uid);
  }
  EXPECT_EQ(trimmed_text("\t Kim 9 \n"), "Kim 9");
  struct A {
    const char* text;
    int64_t balance;
    std::optional<int64_t> want;
  };
  // A blank field counts as offering nothing. The balance itself is allowed, 100 of 100, and 101
  // is refused; with a balance of -3 even 5 is refused. The 20-digit text is refused although the
  // balance is the int64 maximum.
  for (const A& a :
       std::vector<A>{{"", 50, 0},
                      {"   ", 50, 0},
                      {"100", 100, 100},
                      {" 7 ", 100, 7},
                      {"101", 100, std::nullopt},
                      {"-1", 100, std::nullopt},
                      {"1e3", 5000, std::nullopt},
                      {"12.5", 100, std::nullopt},
                      {"99999999999999999999", std::numeric_limits<int64_t>::max(), std::nullopt},
                      {"5", -3, std::nullopt},
                      {"0", 0, 0}}) {
    SCOPED_TRACE(std::string(a.text) + " / " + std::to_string(a.balance));
    EXPECT_EQ(typed_amount(a.text, a.balance), a.want);
  }
}

// The id keeps its JSON type on the way back: a text stays text and a whole number stays a number.
// A fraction, an array or a missing id becomes an empty text.
TEST(TradeRules, IdsGoBackAsReceivedAndOfferLines) {
  EXPECT_EQ(trade_id_value({{"id", "T-7"}}), Json("T-7"));
  EXPECT_EQ(trade_id_value({{"id", 12}}).dump(), "12");
  // Compared as dumped text because Json treats 12 and 12.0 as equal; the dump shows that the
  // fraction part is gone.
  EXPECT_EQ(trade_id_value({{"id", 12.0}}).dump(), "12");
  EXPECT_EQ(trade_id_value({{"id", 1.5}}), Json(""));
  EXPECT_EQ(trade_id_value({{"id", Json::array()}}), Json(""));
  EXPECT_EQ(trade_id_value(Json::object()), Json(""));
  EXPECT_EQ(trade_id_text({{"id", 12}}), "12");
  // Leading zeros survive, since a text id is not parsed as a number.
  EXPECT_EQ(trade_id_text({{"id", "0012"}}), "0012");
  // bGold and bLocked are left out, so side B's line shows the defaults of 0 and false.
  const Json t = {{"aGold", 100}, {"aCoupons", 5}, {"aLocked", true}, {"bCoupons", 2}};
  EXPECT_EQ(trade_side_line(t, 'a'), "Side A: 100 Gold, 5 Coupons [Locked: true]");
  EXPECT_EQ(trade_side_line(t, 'b'), "Side B: 0 Gold, 2 Coupons [Locked: false]");
  EXPECT_FALSE(trade_both_locked(t));
  EXPECT_TRUE(trade_both_locked({{"aLocked", true}, {"bLocked", true}}));
  // A lock has to be a real boolean; the number 1 does not count.
  EXPECT_FALSE(trade_both_locked({{"aLocked", 1}, {"bLocked", true}}));
}

// Any myClanId other than null or missing makes a member, even the text "7", but a card is one's
// own only when the ids match as numbers. Membership is tested first: without it, a missing
// myClanId would match a card whose id reads as 0.
TEST(ClanRules, MembershipAndOwnCard) {
  const Json card7 = {{"id", 7}}, card0 = {{"id", 0}}, no_id = Json::object();
  struct C {
    Json d;
    bool member, own7, own0, own_no_id;
  };
  // In the row with myClanId 0, the card with id 0 and the card with no id both count as own,
  // because a missing card id reads as 0. The float 7.0 still matches card 7.
  for (const C& c : std::vector<C>{{Json::object(), false, false, false, false},
                                   {{{"myClanId", nullptr}}, false, false, false, false},
                                   {{{"myClanId", 7}}, true, true, false, false},
                                   {{{"myClanId", 7.0}}, true, true, false, false},
                                   {{{"myClanId", 0}}, true, false, true, true},
                                   {{{"myClanId", 99}}, true, false, false, false},
                                   {{{"myClanId", "7"}}, true, false, false, false}}) {
    SCOPED_TRACE(c.d.dump());
    EXPECT_EQ(clan_member(c.d), c.member);
    EXPECT_EQ(clan_is_own(c.d, card7), c.own7);
    EXPECT_EQ(clan_is_own(c.d, card0), c.own0);
    EXPECT_EQ(clan_is_own(c.d, no_id), c.own_no_id);
  }
}

TEST(TrialRules, LicenceStarsAndStageRows) {
  // A missing tier counts as below class 1, and a tier of 2 passes class 2 but not class 3.
  EXPECT_FALSE(license_passed(Json::object(), 1));
  EXPECT_TRUE(license_passed({{"licenseTier", 2}}, 2));
  EXPECT_FALSE(license_passed({{"licenseTier", 2}}, 3));
  // Every entry counts, stages the catalog lacks included; the sum is not capped at 27.
  const Json p = {{"fubenProgress",
                   {{"1", {{"stars", 3}}},
                    {"2", {{"stars", 2}}},
                    {"77", {{"stars", 3}}},
                    {"x", "junk"},
                    {"8", {{"stars", 30}}}}}};
  // 3 + 2 + 3 + 0 + 30 = 38: the entry that is plain text adds nothing, and the 30 is counted in
  // full.
  EXPECT_EQ(fuben_total_stars(p), 38);
  EXPECT_EQ(fuben_total_stars(Json::object()), 0);
  // The huge count comes out as 1000 without overflowing, and the negative one takes nothing off
  // it.
  EXPECT_EQ(fuben_total_stars({{"fubenProgress",
                                {{"1", {{"stars", std::numeric_limits<int64_t>::max()}}},
                                 {"2", {{"stars", -9}}}}}}),
            1000);
  EXPECT_EQ(fuben_star_bar(0), "•••");
  EXPECT_EQ(fuben_star_bar(2), "♦♦•");
  // The bar has three places, so a count above three fills it and adds no more marks.
  EXPECT_EQ(fuben_star_bar(5), "♦♦♦");

  // Progress is keyed by the stage id as text, while the stage carries it as a number, so the row
  // has to convert 3 to "3" to find its entry.
  const Json progress = {{"3", {{"stars", 3}, {"bestMs", 58123}}}, {"1", {{"stars", 1}}}};
  const Json stage = {{"stageId", 3},
                      {"chapterEn", "Neon\u202E Gate"},
                      {"chapterVi", "Cổng Neon"},
                      {"rivalNameEn", "Vex"},
                      {"rivalNameVi", "Véc"},
                      {"firstClearGold", 9000},
                      {"firstClearCoupons", 45},
                      {"threeStarMs", 59000}};
  StageRow en = fuben_stage_row(stage, progress, true);
  EXPECT_EQ(en.stage_id, 3);
  EXPECT_TRUE(en.gold_border);
  EXPECT_EQ(en.first_line, "[♦♦♦] Neon Gate  vs  Vex");
  // Times are minutes, seconds and hundredths: the 59000 ms target reads 00:59.00 and the best of
  // 58123 ms reads 00:58.12.
  EXPECT_EQ(en.second_line,
            "• 3♦ Target <= 00:59.00 | First Clear: +9000 Gold & +45 CP • Best: 00:58.12");
  StageRow vi = fuben_stage_row(stage, progress, false);
  EXPECT_EQ(vi.first_line, "[♦♦♦] Cổng Neon  đấu  Véc");
  EXPECT_EQ(vi.second_line,
            "• Mục tiêu 3♦ <= 00:59.00 | Thưởng đầu: +9000 Vàng & +45 Xu • Best: 00:58.12");
  // No stageId: stage 1, with its progress; no best time; the target's default.
  StageRow bare = fuben_stage_row(Json::object(), progress, true);
  EXPECT_EQ(bare.stage_id, 1);
  EXPECT_EQ(bare.stars, 1);
  EXPECT_FALSE(bare.gold_border);
  // Missing names leave empty text around the separator, so its spaces remain. The rewards fall
  // back to 8000 gold and 40 coupons, and the Best part is dropped altogether.
  EXPECT_EQ(bare.first_line, "[♦••]   vs  ");
  EXPECT_EQ(bare.second_line, "• 3♦ Target <= 01:00.00 | First Clear: +8000 Gold & +40 CP");
}

}  // namespace
}  // namespace zv

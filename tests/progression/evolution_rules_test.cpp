// The evolution record's pure rules: the Today card's row choice, texts and count, the dialog's
// button states, the page's challenge code and the list cap.
#include "progression/evolution_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Feeds JSON records to the evolution rules and compares the rows, button states, codes and lists
// they return. The rules are called as plain functions with no window or server, so each test is
// mostly a table of inputs with the expected result. Many records leave out fields or hold values
// of the wrong type, which pins down the defaults.
struct TodayCase {
  const char* name;
  Json evo;
  bool en;
  std::vector<std::string> labels;   // each row's label, in order
  std::vector<std::string> rewards;  // each row's reward text
  std::vector<TodayPress> presses;
  std::string count;
};

// The ids run from w0 to w(n-1), and each entry counts as claimed.
Json claimed_weeks(int n) {
  Json a = Json::array();
  for (int i = 0; i < n; ++i) a.push_back({{"claimed", true}, {"id", "w" + std::to_string(i)}});
  return a;
}

TEST(TodayCard, RowChoiceTextsAndCount) {
  const std::string name30(30, 'N');
  // Cuts count characters, not bytes, as the Vietnamese titles show. Missing fields fall back to a
  // target of 2 and +500 for the daily, and 5 and +50 Xu for the weekly. Claimed weeklies give no
  // row but still count: one daily plus five weeklies makes 6/3, so the count is not capped at 3.
  // The streak row appears only when there is neither a named rival nor a welcome-back gift.
  const std::vector<TodayCase> cases = {
      {"empty record: the streak row only",
       Json::object(),
       true,
       {"Login Streak: Day 1 1/7"},
       {"+500"},
       {TodayPress::open_daily},
       "0/3 ►"},
      {"claimed daily and five claimed weeks",
       {{"dailyChallenge", {{"claimed", true}, {"progress", 2}}},
        {"weeklyMilestones", claimed_weeks(5)}},
       false,
       // The Vietnamese streak title is 23 characters: the cut at 22 takes its day.
       {"Thử thách ngày 2/2", "Chuỗi đăng nhập: Ngày  1/7"},
       {"+500", "+500"},
       {TodayPress::open_daily, TodayPress::open_daily},
       "6/3 ►"},
      {"claimable weekly without an id opens the dialog",
       {{"weeklyMilestones", Json::array({7, {{"canClaim", true}, {"progress", 5}}})}},
       true,
       {"Weekly 5/5", "Login Streak: Day 1 1/7"},
       {"CLAIM", "+500"},
       {TodayPress::open_daily, TodayPress::open_daily},
       "0/3 ►"},
      {"coupon reward, gold in thousands, target 0 raised to 1",
       {{"dailyChallenge", {{"rewardCoupons", 20}, {"target", 0}}}},
       true,
       {"Daily Race 0/1", "Login Streak: Day 1 1/7"},
       {"+20 Xu", "+500"},
       {TodayPress::open_daily, TodayPress::open_daily},
       "0/3 ►"},
      {"gold reward in K",
       {{"dailyChallenge", {{"rewardGold", 12000}, {"canClaim", false}}}},
       true,
       {"Daily Race 0/2", "Login Streak: Day 1 1/7"},
       {"+12K", "+500"},
       {TodayPress::open_daily, TodayPress::open_daily},
       "0/3 ►"},
      {"rival ahead by 0 RP",
       {{"rival", {{"nickname", "Bao"}, {"rpDiff", 0}}}},
       true,
       {"Rival: Bao 1/1"},
       {"TOP!"},
       {TodayPress::open_rival},
       "0/3 ►"},
      {"rival ahead by 35 RP, name cut to 11",
       {{"rival", {{"nickname", "ABCDEFGHIJKLMNO"}, {"rpDiff", 35}}}},
       false,
       {"Đối thủ: ABCDEFGHIJK 0/1"},
       {"+35 RP"},
       {TodayPress::open_rival},
       "0/3 ►"},
      {"title of 30 characters cut to 22",
       {{"dailyChallenge", {{"titleEn", name30}, {"canClaim", true}, {"progress", 2}}}},
       true,
       {std::string(22, 'N') + " 2/2", "Login Streak: Day 1 1/7"},
       {"CLAIM", "+500"},
       {TodayPress::claim_daily, TodayPress::open_daily},
       "0/3 ►"},
      {"streak of 9 days fills the bar at 7",
       {{"streakDays", 9}},
       true,
       {"Login Streak: Day 9 7/7"},
       {"+500"},
       {TodayPress::open_daily},
       "0/3 ►"},
      {"welcome back hides rival and streak",
       {{"comebackAvailable", true}, {"rival", {{"nickname", "Bao"}}}, {"streakDays", 4}},
       false,
       {"Quà Quay Lại (+12K) 1/1"},
       {"NHẬN"},
       {TodayPress::claim_comeback},
       "0/3 ►"},
      {"a rival with an empty name is no rival",
       {{"rival", {{"nickname", ""}}}},
       true,
       {"Login Streak: Day 1 1/7"},
       {"+500"},
       {TodayPress::open_daily},
       "0/3 ►"},
      {"weekly default reward and target",
       {{"weeklyMilestones", Json::array({{{"id", "w1"}}})}},
       true,
       {"Weekly 0/5", "Login Streak: Day 1 1/7"},
       {"+50 Xu", "+500"},
       {TodayPress::open_daily, TodayPress::open_daily},
       "0/3 ►"},
  };
  for (const TodayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TodayCard card = today_card(c.evo, c.en);
    // This has to be an ASSERT: the loop below indexes the expected lists by row, so a card with
    // extra rows would read past their end. Each case must also list as many rewards and presses
    // as labels.
    ASSERT_EQ(card.rows.size(), c.labels.size());
    for (size_t i = 0; i < card.rows.size(); ++i) {
      EXPECT_EQ(card.rows[i].label, c.labels[i]);
      EXPECT_EQ(card.rows[i].reward, c.rewards[i]);
      EXPECT_EQ(card.rows[i].press, c.presses[i]);
    }
    EXPECT_EQ(card.count_text, c.count);
  }
}

TEST(TodayCard, ClaimableWeeklyCarriesItsIdAsReceivedAndThreeRowsAtMost) {
  // The claimed weekly is passed over, the claimable "07" takes the weekly row and "08" gets none.
  // Daily, weekly and rival then fill the three rows.
  const Json evo = {
      {"dailyChallenge", {{"canClaim", true}}},
      {"weeklyMilestones", Json::array({{{"claimed", true}},
                                        {{"id", "07"}, {"canClaim", true}, {"target", 3}},
                                        {{"id", "08"}}})},
      {"rival", {{"nickname", "Bao"}, {"rpDiff", -4}}}};
  const TodayCard card = today_card(evo, true);
  ASSERT_EQ(card.rows.size(), 3u);
  EXPECT_TRUE(card.rows[0].ready);
  EXPECT_EQ(card.rows[1].press, TodayPress::claim_weekly);
  // The id stays text; turned into a number, "07" would lose its zero.
  EXPECT_EQ(card.rows[1].milestone_id, "07");
  EXPECT_TRUE(card.rows[1].ready);
  EXPECT_EQ(card.rows[2].press, TodayPress::open_rival);
  // A difference of -4 reads like 0: the player is level or ahead, so the bar is full. With 35 in
  // the table above it is 0/1.
  EXPECT_EQ(card.rows[2].label, "Rival: Bao 1/1");
  // Only the claimed weekly counts. Being ready to claim adds nothing.
  EXPECT_EQ(card.count_text, "1/3 ►");
}

TEST(EvolutionButtons, MilestoneAndDailyStates) {
  struct M {
    Json m;
    bool en;
    std::string text;
    bool orange, enabled;
  };
  // canClaim has to be a real boolean: the string "yes" leaves the button disabled. An empty
  // record keeps the claim text but can't be pressed.
  for (const M& c : std::vector<M>{
           {{{"canClaim", true}}, false, "► NHẬN", true, true},
           {{{"canClaim", true}}, true, "► CLAIM", true, true},
           {Json::object(), true, "► CLAIM", false, false},
           {{{"claimed", true}}, false, "ĐÃ NHẬN", false, false},
           {{{"claimed", true}}, true, "CLAIMED", false, false},
           {{{"canClaim", "yes"}}, true, "► CLAIM", false, false},
       }) {
    SCOPED_TRACE(c.m.dump());
    const MilestoneButton b = milestone_button(c.m, c.en);
    EXPECT_EQ(b.text, c.text);
    EXPECT_EQ(b.orange, c.orange);
    EXPECT_EQ(b.enabled, c.enabled);
  }
  struct D {
    Json d;
    bool en;
    std::string text;
    bool enabled;
    DailyAction action;
  };
  // claimed wins when canClaim is set as well. Unlike a milestone, a daily that can't be claimed
  // yet keeps an enabled button, which starts a race instead.
  for (const D& c : std::vector<D>{
           {{{"claimed", true}, {"canClaim", true}}, false, "♦ ĐÃ NHẬN", false, DailyAction::none},
           {{{"claimed", true}}, true, "CLAIMED", false, DailyAction::none},
           {{{"canClaim", true}}, false, "► NHẬN QUÀ", true, DailyAction::claim},
           {{{"canClaim", true}}, true, "► CLAIM", true, DailyAction::claim},
           {Json::object(), false, "► ĐUA NGAY", true, DailyAction::race},
           {Json::object(), true, "► RACE", true, DailyAction::race},
       }) {
    SCOPED_TRACE(c.d.dump());
    const DailyButton b = daily_button(c.d, c.en);
    EXPECT_EQ(b.text, c.text);
    EXPECT_EQ(b.enabled, c.enabled);
    EXPECT_EQ(b.action, c.action);
  }
}

TEST(PageChallengeCode, TrimmedUpperCasedCappedPrintable) {
  // One code exactly at the limit of 64 characters and one just over it.
  const std::string at_cap(64, 'a'), over_cap(65, 'a');
  struct C {
    Json raw;
    std::optional<std::string> want;
  };
  // Trimming comes before the length check: 64 letters with two spaces on either side are 68
  // characters and still pass, while 65 letters are refused, not cut. Inner spaces stay, but
  // control characters, non-ASCII letters and values that aren't strings give no code. The "\x01"
  // literal is split because C and D are hex digits and would otherwise be read as part of the
  // escape.
  for (const C& c : std::vector<C>{
           {"  ghost-7ab \n", "GHOST-7AB"},
           {at_cap, std::string(64, 'A')},
           {over_cap, std::nullopt},
           {"  " + at_cap + "  ", std::string(64, 'A')},
           {"", std::nullopt},
           {"   ", std::nullopt},
           {"AB\x01"
            "CD",
            std::nullopt},
           {"AB\x7f", std::nullopt},
           {"CODÉ", std::nullopt},
           {"AB CD", "AB CD"},
           {42, std::nullopt},
           {nullptr, std::nullopt},
       }) {
    SCOPED_TRACE(c.raw.dump());
    EXPECT_EQ(page_challenge_code(c.raw), c.want);
  }
}

TEST(ListRecords, SkipsNonRecordsAndStopsAtTwoHundred) {
  // Three entries that aren't records come first, to show whether skipped entries use up the cap.
  Json a = Json::array({1, "x", nullptr});
  for (int i = 0; i < 500; ++i) a.push_back({{"i", i}});
  const auto rows = list_records(a);
  ASSERT_EQ(rows.size(), MAX_LIST_ROWS);
  EXPECT_EQ(jint(*rows.front(), "i"), 0);
  // The cap counts kept records: 0 to 199 makes 200. If the three skipped entries counted too, the
  // last would be 196.
  EXPECT_EQ(jint(*rows.back(), "i"), 199);
  // Anything but an array gives an empty list, even an object, which could also be iterated.
  EXPECT_TRUE(list_records(Json("rows")).empty());
  EXPECT_TRUE(list_records(Json::object()).empty());
}

}  // namespace
}  // namespace zv

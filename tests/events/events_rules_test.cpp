// The event rules by tables at their edges: day states with float days and the floor of 1, the
// pack link at 189/190 coupons, the first top-up row by every rule, chests at their thresholds,
// the totals in both languages, the fund and pass states, the daily reward and the store build.
#include "events/events_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace zv {
namespace {

// Number elements are cut to integers before they are compared, so 3.0 matches 3 and 5.7 matches
// 5. Texts, null and objects match nothing.
TEST(EventsRules, IntegersInArrays) {
  const Json arr = json_parse(R"([1, 3.0, "4", null, 5.7, {"d": 6}])");
  EXPECT_TRUE(has_int_in_arr(arr, 1));
  EXPECT_TRUE(has_int_in_arr(arr, 3));
  EXPECT_FALSE(has_int_in_arr(arr, 4));  // a text is no day
  EXPECT_TRUE(has_int_in_arr(arr, 5));   // converted to an integer
  // 6 would be found if 5.7 were rounded, or if the search went into the nested object; neither
  // may happen.
  EXPECT_FALSE(has_int_in_arr(arr, 6));
  // A value that is not an array holds no days: the text "1" is not read as 1, and an empty object
  // does not match 0.
  EXPECT_FALSE(has_int_in_arr(Json("1"), 1));
  EXPECT_FALSE(has_int_in_arr(Json::object(), 0));
}

// A claimed day is claimed whatever the count; otherwise it is ready when it is no later than
// rookieLoginDays, with that count raised to at least 1. With 3 login days, day 3 is ready and day
// 4 locked.
TEST(EventsRules, RookieDays) {
  struct Case {
    const char* events;
    int day;
    ClaimState want;
  };
  // A count stored as text is ignored, so "5" falls back to the floor and day 2 stays locked. In
  // the same way a rookieClaimed of plain 1, not an array, claims nothing, and day 1 stays ready.
  const Case cases[] = {
      {"{}", 1, ClaimState::ready},  // the floor of 1
      {"{}", 2, ClaimState::locked},
      {R"({"rookieLoginDays": 0})", 1, ClaimState::ready},
      {R"({"rookieLoginDays": -4})", 1, ClaimState::ready},
      {R"({"rookieLoginDays": -4})", 2, ClaimState::locked},
      {R"({"rookieLoginDays": "5"})", 2, ClaimState::locked},
      {R"({"rookieLoginDays": 3})", 3, ClaimState::ready},
      {R"({"rookieLoginDays": 3})", 4, ClaimState::locked},
      {R"({"rookieLoginDays": 9})", 7, ClaimState::ready},
      {R"({"rookieLoginDays": 9, "rookieClaimed": [7]})", 7, ClaimState::claimed},
      {R"({"rookieLoginDays": 3, "rookieClaimed": [3.0]})", 3, ClaimState::claimed},
      // Claimed wins over the day count.
      {R"({"rookieLoginDays": 1, "rookieClaimed": [6]})", 6, ClaimState::claimed},
      {R"({"rookieLoginDays": 1, "rookieClaimed": 1})", 1, ClaimState::ready},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.events) + " day " + std::to_string(c.day));
    EXPECT_EQ(rookie_day_state(json_parse(c.events), c.day), c.want);
  }
}

// The link shows only while the pack is not bought, the coupons are below its price of 190, and
// the build is not a store build. At 189 it shows, at 190 it is gone, and a negative balance
// counts as too few.
TEST(EventsRules, RookieTopUpLink) {
  struct Case {
    int64_t coupons;
    bool bought, store_build, shown;
  };
  // The 190, bought and store rows each change one condition of the first row, so a failing row
  // points at the condition that broke.
  const Case cases[] = {{189, false, false, true}, {190, false, false, false},
                        {0, false, false, true},   {-5, false, false, true},
                        {189, true, false, false}, {0, true, false, false},
                        {189, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coupons);
    const Json p = {{"coupons", c.coupons}, {"events", {{"rookie19kBought", c.bought}}}};
    EXPECT_EQ(rookie_shows_topup_link(p, c.store_build), c.shown);
  }
}

// The unlock flag gates ready days but not claimed ones. The next day is the lowest ready day, or
// 0 when there is none. The action is unlock without the flag, then claim_next if a day is ready,
// then all_claimed once the three are claimed, and top_up_more for what remains.
TEST(EventsRules, FirstTopUpDaysAndRow) {
  struct Case {
    const char* name;
    const char* events;
    ClaimState d1, d2, d3;
    int next;
    FirstTopupAction action;
  };
  using S = ClaimState;
  using A = FirstTopupAction;
  // In day_3_only the ready list still names day 1, but the claim wins over it; day 2 is in
  // neither list and stays locked, so the next day skips to 3. In claimed_while_locked day 2 stays
  // claimed although the row asks for the unlock.
  const Case cases[] = {
      {"nothing", "{}", S::locked, S::locked, S::locked, 0, A::unlock},
      {"ready_but_locked", R"({"firstTopupDaysReady": [1, 2, 3]})", S::locked, S::locked, S::locked,
       0, A::unlock},
      {"days_1_3", R"({"firstTopupUnlocked": true, "firstTopupDaysReady": [1, 3.0]})", S::ready,
       S::locked, S::ready, 1, A::claim_next},
      {"day_3_only",
       R"({"firstTopupUnlocked": true, "firstTopupDaysReady": [1, 3], "firstTopupClaimed": [1]})",
       S::claimed, S::locked, S::ready, 3, A::claim_next},
      {"day_1_claimed",
       R"({"firstTopupUnlocked": true, "firstTopupDaysReady": [1], "firstTopupClaimed": [1.0]})",
       S::claimed, S::locked, S::locked, 0, A::top_up_more},
      {"all", R"({"firstTopupUnlocked": true, "firstTopupClaimed": [1, 2, 3]})", S::claimed,
       S::claimed, S::claimed, 0, A::all_claimed},
      {"claimed_while_locked", R"({"firstTopupClaimed": [2]})", S::locked, S::claimed, S::locked, 0,
       A::unlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json ev = json_parse(c.events);
    EXPECT_EQ(first_topup_day_state(ev, 1), c.d1);
    EXPECT_EQ(first_topup_day_state(ev, 2), c.d2);
    EXPECT_EQ(first_topup_day_state(ev, 3), c.d3);
    EXPECT_EQ(first_topup_next_day(ev), c.next);
    EXPECT_EQ(first_topup_action(ev), c.action);
  }
  // The store build leaves out the two top-up forms of the row, not the others.
  EXPECT_FALSE(first_topup_action_built(A::unlock, true));
  EXPECT_FALSE(first_topup_action_built(A::top_up_more, true));
  EXPECT_TRUE(first_topup_action_built(A::claim_next, true));
  EXPECT_TRUE(first_topup_action_built(A::all_claimed, true));
  // Outside a store build no action is left out, so the flag alone decides and not the player's
  // progress.
  for (A a : {A::unlock, A::claim_next, A::all_claimed, A::top_up_more})
    EXPECT_TRUE(first_topup_action_built(a, false));
}

// The item of day 3 depends on gender, and only an exact capital "F" selects 10047. "M", a missing
// gender and a lowercase "f" all get 10418, so a profile without the field still has a reward.
TEST(EventsRules, FirstTopUpDayThreeByGender) {
  EXPECT_EQ(first_topup_day_item({{"gender", "F"}}, 3), 10047);
  EXPECT_EQ(first_topup_day_item({{"gender", "M"}}, 3), 10418);
  EXPECT_EQ(first_topup_day_item(Json::object(), 3), 10418);
  EXPECT_EQ(first_topup_day_item({{"gender", "f"}}, 3), 10418);
  EXPECT_EQ(first_topup_day_item({{"gender", "F"}}, 1), 11371);
  EXPECT_EQ(first_topup_day_item({{"gender", "F"}}, 2), 14336);
}

// A chest is ready once the total reaches its threshold, the exact amount included, and a claimed
// chest stays claimed whatever the total says.
TEST(EventsRules, ChestsAtTheirThresholds) {
  struct Case {
    const char* events;
    // One state per chest in the order of CUMUL_CHESTS: 50000, 200000, 500000, 1000000 and
    // 2000000. The loop below runs over that table, so a chest added there needs a sixth entry
    // here.
    ClaimState want[5];
  };
  using S = ClaimState;
  // 999999 is one short of the fourth chest, so only three are ready. The -1e300 row has a total
  // far outside a 64-bit integer, where a plain cast is undefined in C++; it must still read as
  // below each threshold, with the last chest claimed all the same.
  const Case cases[] = {
      {R"({"totalRechargedVnd": 49999})", {S::locked, S::locked, S::locked, S::locked, S::locked}},
      {R"({"totalRechargedVnd": 50000})", {S::ready, S::locked, S::locked, S::locked, S::locked}},
      {R"({"totalRechargedVnd": 999999})", {S::ready, S::ready, S::ready, S::locked, S::locked}},
      {R"({"totalRechargedVnd": 2000001, "cumulClaimed": [200000]})",
       {S::ready, S::claimed, S::ready, S::ready, S::ready}},
      {R"({"totalRechargedVnd": 2000000.0, "cumulClaimed": [50000.0]})",
       {S::claimed, S::ready, S::ready, S::ready, S::ready}},
      {R"({"totalRechargedVnd": -1e300, "cumulClaimed": [2000000]})",
       {S::locked, S::locked, S::locked, S::locked, S::claimed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    const Json ev = json_parse(c.events);
    for (size_t i = 0; i < CUMUL_CHESTS.size(); ++i)
      EXPECT_EQ(chest_state(ev, CUMUL_CHESTS[i].vnd), c.want[i]) << CUMUL_CHESTS[i].vnd;
  }
}

// English prints totalUsdEquivalent when it is a number and otherwise divides the VND total by
// 20000; Vietnamese prints the VND total and takes no notice of the dollar field.
TEST(EventsRules, TotalsInBothLanguages) {
  struct Case {
    const char* events;
    const char* en;
    const char* vi;
  };
  // 49999 / 20000 is 2.49995, printed as $2.50. The text "12" is not a number, so 250000 gives
  // $12.50 instead. 1e300 is capped at 1000000000000.00, which keeps the line short. In
  // Vietnamese, totals from a million on are shortened, 1250000 to 1.25M, and smaller ones get
  // thousands commas.
  const Case cases[] = {
      {"{}", "REBATE: $0.00 / $100.00", "TÍCH NẠP: 0 / 2,000,000đ"},
      {R"({"totalRechargedVnd": 49999})", "REBATE: $2.50 / $100.00",
       "TÍCH NẠP: 49,999 / 2,000,000đ"},
      {R"({"totalRechargedVnd": 1000000})", "REBATE: $50.00 / $100.00",
       "TÍCH NẠP: 1M / 2,000,000đ"},
      {R"({"totalRechargedVnd": 1250000, "totalUsdEquivalent": 62.456})",
       "REBATE: $62.46 / $100.00", "TÍCH NẠP: 1.25M / 2,000,000đ"},
      {R"({"totalRechargedVnd": 250000, "totalUsdEquivalent": "12"})", "REBATE: $12.50 / $100.00",
       "TÍCH NẠP: 250,000 / 2,000,000đ"},
      {R"({"totalRechargedVnd": 20000, "totalUsdEquivalent": 1e300})",
       "REBATE: $1000000000000.00 / $100.00", "TÍCH NẠP: 20,000 / 2,000,000đ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    const Json ev = json_parse(c.events);
    EXPECT_EQ(cumul_total_line(ev, true), c.en);
    EXPECT_EQ(cumul_total_line(ev, false), c.vi);
  }
}

// Nothing is ready before the fund is bought, not even at level 100. After that a milestone is
// ready when the level reaches it, unless it is claimed.
TEST(EventsRules, GrowthFund) {
  struct Case {
    const char* profile;
    ClaimState want[6];
  };
  using S = ClaimState;
  // Level 35 reaches milestones 10, 20 and 35, its own included, but not 50. A claim stored as
  // 20.0 still matches 20. The last row has no level, which must count as below the first
  // milestone.
  const Case cases[] = {
      {R"({"level": 100, "events": {}})",
       {S::locked, S::locked, S::locked, S::locked, S::locked, S::locked}},
      {R"({"level": 35, "events": {"growthFundBought": true}})",
       {S::ready, S::ready, S::ready, S::locked, S::locked, S::locked}},
      {R"({"level": 35, "events": {"growthFundBought": true, "growthClaimed": [20.0]}})",
       {S::ready, S::claimed, S::ready, S::locked, S::locked, S::locked}},
      {R"({"events": {"growthFundBought": true}})",
       {S::locked, S::locked, S::locked, S::locked, S::locked, S::locked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const Json p = json_parse(c.profile);
    for (size_t i = 0; i < GROWTH_MILESTONES.size(); ++i)
      EXPECT_EQ(growth_state(p, GROWTH_MILESTONES[i].level), c.want[i]) << i;
  }
  // 500 + 600 + 800 + 900 + 1000 + 1200 = 5000. The header writes this sum as fixed text, so
  // changing one reward means changing another, or the text in both languages.
  int64_t sum = 0;
  for (const GrowthMilestone& g : GROWTH_MILESTONES) sum += g.coupons;
  EXPECT_EQ(sum, 5000);  // what the card's header promises
}

// The free track needs only the XP, the premium track the bought pass as well. Claims are kept as
// "free_" or "prem_" followed by the tier number, and they win over both conditions.
TEST(EventsRules, SeasonPass) {
  using S = ClaimState;
  const PassTier& t1 = PASS_TIERS[0];
  const PassTier& t5 = PASS_TIERS[1];
  const Json xp100 = json_parse(R"({"battlePassXp": 100})");
  EXPECT_EQ(pass_state(xp100, t1, false), S::ready);
  EXPECT_EQ(pass_state(xp100, t1, true), S::locked);
  EXPECT_EQ(pass_state(xp100, t5, false), S::locked);
  const Json all = json_parse(R"({"battlePassXp": 3000, "battlePassBought": true})");
  for (const PassTier& t : PASS_TIERS) {
    EXPECT_EQ(pass_state(all, t, false), S::ready) << t.tier;
    EXPECT_EQ(pass_state(all, t, true), S::ready) << t.tier;
  }
  // The pass is not bought here, yet prem_5 reads as claimed. The bare 5 beside it names no track,
  // so the free reward of tier 5 is still ready.
  const Json prem5 = json_parse(R"({"battlePassXp": 600, "battlePassClaimed": ["prem_5", 5]})");
  EXPECT_EQ(pass_state(prem5, t5, true), S::claimed);
  EXPECT_EQ(pass_state(prem5, t5, false), S::ready);
  const Json free1 = json_parse(R"({"battlePassXp": 50, "battlePassClaimed": ["free_1"]})");
  EXPECT_EQ(pass_state(free1, t1, false), S::claimed);
  EXPECT_EQ(std::string(PASS_TIERS[5].prem_label), "Storm Tiger A");
  // rfind from position 0 can match only at the start, so this checks that the prize text begins
  // with the name; more may follow it.
  EXPECT_EQ(std::string(CUMUL_CHESTS[0].prize_en).rfind("Storm Tiger A", 0), 0u);
}

// The VIP form needs both a plan that is not empty and days left above 0. The button is enabled
// while today's count is below the maximum, which is 5 when the profile has none.
TEST(EventsRules, DailyReward) {
  struct Case {
    const char* profile;
    bool en;
    const char* text;
    bool vip, enabled;
  };
  // A count over the maximum is printed as it is, (7/5), and only disables the button. An expired
  // plan and an empty plan name with 30 days left both fall back to the ordinary text.
  const Case cases[] = {
      {"{}", true, "[► FREE +25 CP] (0/5)", false, true},
      {"{}", false, "[► QUÀ FREE +25 XU] (0/5)", false, true},
      {R"({"events": {"adRewardsToday": 5, "adRewardsMax": 5}})", true, "[► FREE +25 CP] (5/5)",
       false, false},
      {R"({"events": {"adRewardsToday": 7, "adRewardsMax": 5}})", true, "[► FREE +25 CP] (7/5)",
       false, false},
      {R"({"events": {"adRewardsToday": 4}})", true, "[► FREE +25 CP] (4/5)", false, true},
      {R"({"vipPlan": "month", "vipDaysLeft": 3, "events": {"adRewardsToday": 1}})", true,
       "[VIP SKIP ADS +25 CP] (1/5)", true, true},
      {R"({"vipPlan": "month", "vipDaysLeft": 3})", false, "[VIP BỎ QC +25 XU] (0/5)", true, true},
      {R"({"vipPlan": "month", "vipDaysLeft": 0})", true, "[► FREE +25 CP] (0/5)", false, true},
      {R"({"vipPlan": "", "vipDaysLeft": 30})", true, "[► FREE +25 CP] (0/5)", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const DailyReward d = daily_reward(json_parse(c.profile), c.en);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.vip, c.vip);
    EXPECT_EQ(d.enabled, c.enabled);
  }
}

// Every button of these dialogs that leads to a payment, in and out of a store build.
TEST(EventsRules, StoreBuildOmitsEveryTopUpButton) {
  struct Case {
    const char* name;
    const char* profile;
    bool store_build;
    // The flags stand in the order the checks below read them: rookie link, first top-up row,
    // cumulative top-up, fund purchase, pass purchase.
    EventTopupButtons want;
  };
  // Purchases remove the rookie, fund and pass buttons but leave the two top-up ones. In a store
  // build first_action stays true when a day can be claimed or all are claimed, because the row
  // then leads to no payment.
  const Case cases[] = {
      {"fresh", R"({"coupons": 10, "events": {}})", false, {true, true, true, true, true}},
      {"fresh_store",
       R"({"coupons": 10, "events": {}})",
       true,
       {false, false, false, false, false}},
      {"bought",
       R"({"coupons": 10, "events": {"rookie19kBought": true, "growthFundBought": true,
        "battlePassBought": true}})",
       false,
       {false, true, true, false, false}},
      {"claimable_store",
       R"({"coupons": 500, "events": {"firstTopupUnlocked": true,
        "firstTopupDaysReady": [2]}})",
       true,
       {false, true, false, false, false}},
      {"all_claimed_store",
       R"({"events": {"firstTopupUnlocked": true,
        "firstTopupClaimed": [1, 2, 3]}})",
       true,
       {false, true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EventTopupButtons b = event_topup_buttons(json_parse(c.profile), c.store_build);
    EXPECT_EQ(b.rookie_link, c.want.rookie_link);
    EXPECT_EQ(b.first_action, c.want.first_action);
    EXPECT_EQ(b.cumul_topup, c.want.cumul_topup);
    EXPECT_EQ(b.growth_buy, c.want.growth_buy);
    EXPECT_EQ(b.pass_buy, c.want.pass_buy);
  }
}

}  // namespace
}  // namespace zv

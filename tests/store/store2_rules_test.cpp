// The tuning, lottery and VIP rules at their edges: the tuning table at every band edge with and
// without the VIP discount, the one-decimal rounding, the stat box texts, the next branch, the
// orb's pity counter, and the VIP plans the profile holds.
#include <gtest/gtest.h>

#include <limits>

#include "store/lottery_rules.h"
#include "store/tuning_rules.h"
#include "store/vip_rules.h"

namespace zv {
namespace {

// The rows sit on both sides of the steps at levels 10 and 20, where price, chance and coupon cost
// all change. The base prices fit 2500 + 450 a level, then 7500 + 1400 for each level past 10,
// then 24000 + 3500 for each past 20: level 28 gives 24000 + 8 x 3500 = 52000.
TEST(TuningRules, TableAtEveryBandEdge) {
  struct Case {
    int level;
    int64_t base, at15, at33, at80;
    int chance;
    int64_t coupons;
  } cases[] = {
      {0, 2500, 2125, 1675, 500, 100, 15},     {1, 2950, 2508, 1977, 590, 97, 15},
      {9, 6550, 5568, 4389, 1310, 73, 15},     {10, 7500, 6375, 5025, 1500, 55, 40},
      {19, 20100, 17085, 13467, 4020, 28, 40}, {20, 24000, 20400, 16080, 4800, 18, 95},
      {21, 27500, 23375, 18425, 5500, 16, 95}, {22, 31000, 26350, 20770, 6200, 15, 95},
      {28, 52000, 44200, 34840, 10400, 6, 95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(refit_base_gold(c.level), c.base);
    EXPECT_EQ(refit_gold_cost(c.level, 0), c.base);
    // Halves go up here too: 2950 less 15% is 2507.5 and costs 2508, and 6550 gives 5567.5 and
    // costs 5568.
    EXPECT_EQ(refit_gold_cost(c.level, 15), c.at15);
    EXPECT_EQ(refit_gold_cost(c.level, 33), c.at33);  // 4388.5 and 1976.5 round up
    EXPECT_EQ(refit_gold_cost(c.level, 80), c.at80);
    // From level 20 the chances fit 18 less 1.5 a level with the half dropped, unlike the prices:
    // level 21 gives 16.5 and shows 16.
    EXPECT_EQ(refit_chance_pct(c.level), c.chance);
    EXPECT_EQ(refit_coupon_cost(c.level), c.coupons);
  }
  // At 80% and more no cost falls below 500; a discount outside 0..100 is held there.
  for (int l = 0; l < REFIT_MAX_LEVEL; ++l)
    for (int64_t d : {int64_t{80}, int64_t{90}, int64_t{100}, int64_t{150},
                      std::numeric_limits<int64_t>::max()})
      EXPECT_GE(refit_gold_cost(l, d), 500) << l << " " << d;
  // A tenth of 2500 would be 250, so the floor of 500 decides.
  EXPECT_EQ(refit_gold_cost(0, 90), 500);
  EXPECT_EQ(refit_gold_cost(9, -20), 6550);
  // The discount has to be clamped before it is used: 100 minus the smallest int64 would overflow.
  EXPECT_EQ(refit_gold_cost(9, std::numeric_limits<int64_t>::min()), 6550);
}

// The input is in hundredths and the text in tenths, so 225 is 22.5 tenths and prints as 2.3.
// Integers matter here: formatting the double 2.25 to one decimal usually rounds the tie to even
// and gives 2.2.
TEST(TuningRules, OneDecimalRoundsHalvesAwayFromZero) {
  struct Case {
    int64_t hundredths;
    const char* text;
  } cases[] = {{225, "2.3"}, {1305, "13.1"}, {45, "0.5"},    {135, "1.4"},   {0, "0.0"},
               {660, "6.6"}, {224, "2.2"},   {5220, "52.2"}, {-225, "-2.3"}, {-224, "-2.2"},
               {-5, "-0.1"}, {4, "0.0"},     {250, "2.5"},   {99, "1.0"}};
  for (const Case& c : cases) EXPECT_EQ(one_decimal(c.hundredths), c.text) << c.hundredths;
  EXPECT_EQ(round_half_away(3, 2), 2);
  // -1.5 goes to -2. Adding a half and rounding down would give -1, so negative values need their
  // own case.
  EXPECT_EQ(round_half_away(-3, 2), -2);
  EXPECT_EQ(round_half_away(5, 2), 3);
  EXPECT_EQ(round_half_away(4, 2), 2);
}

// Each figure is rounded by itself from the exact value. The engine gains 0.45 a level, so level 5
// is 2.25, shown as 2.3, level 6 is 2.70, and the gain shows as 0.5 although the printed figures
// differ by 0.4. A level above 29 reads as 29.
TEST(TuningRules, StatBoxesUnitsAndTheTop) {
  struct Case {
    const char* key;
    int level;
    bool en;
    const char* text;
  } cases[] = {
      {"jet", 3, true, "+6.6% N2O  ►  +8.8% N2O  (+2.2)"},
      {"speed", 5, true, "+2.3 km/h  ►  +2.7 km/h  (+0.5)"},
      {"speed", 29, true, "MAX +29  •  +13.1 km/h"},
      {"accu", 0, true, "+0.0% Charge  ►  +2.5% Charge  (+2.5)"},
      {"accu", 0, false, "+0.0% Khí  ►  +2.5% Khí  (+2.5)"},
      {"sjet", 28, true, "+50.4% Grip  ►  +52.2% Grip  (+1.8)"},
      {"sjet", 29, false, "MAX +29  •  +52.2% Bám"},
      {"wjet", 40, true, "MAX +29  •  +58.0% W-Jet"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(refit_stat_text(refit_branch(c.key), c.level, c.en), c.text)
        << c.key << " " << c.level;
  // An unknown or empty key falls back to the engine branch, so callers always get a branch to
  // draw. STREQ compares the characters; EXPECT_EQ on these C strings would compare pointers.
  EXPECT_STREQ(refit_branch("turbo").key, "speed");
  EXPECT_STREQ(refit_branch("").key, "speed");
  EXPECT_STREQ(refit_branch("sjet").name_vi, "HỆ THỐNG TREO");
}

TEST(TuningRules, LevelsAndTheNextBranch) {
  struct Case {
    Json refit;
    std::optional<std::string> next;
    int total;
  } cases[] = {
      {Json::object(), "speed", 0},
      {{{"speed", 29}}, "jet", 29},
      {{{"speed", 29}, {"jet", 29}, {"accu", 12}}, "accu", 70},
      {{{"speed", 29}, {"jet", 29}, {"accu", 29}, {"wjet", 29}, {"sjet", 29}}, std::nullopt, 145},
      {{{"speed", 400}, {"jet", -3}, {"accu", "29"}, {"wjet", 28.9}}, "jet", 57},
      {Json::array({29, 29}), "speed", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refit.dump());
    // The first branch below 29 wins, with speed, jet and accu tried in that order, and nullopt
    // means all five are full. A refit value that isn't an object counts as no levels at all.
    EXPECT_EQ(next_unmaxed_branch(c.refit), c.next);
    // Levels are cleaned before they are added: 400 counts as 29, -3 as 0, the text "29" as 0 and
    // 28.9 as 28, so that row totals 57.
    EXPECT_EQ(refit_total(c.refit), c.total);
  }
}

// The orbs left are the maximum less the progress, but at least 1: 15 - 3 is 12, while 15 or 40
// out of 15 both leave 1. A maximum of 0 is raised to 1. Both inputs are held within a billion
// either way, so the extreme row subtracts to 2000000000 and doesn't overflow.
TEST(LotteryRules, PityAtItsEdges) {
  struct Case {
    Json profile;
    int64_t progress, max, left;
  } cases[] = {{Json::object(), 0, 15, 15},
               {{{"royalPityProgress", 3}}, 3, 15, 12},
               {{{"royalPityProgress", 15}}, 15, 15, 1},
               {{{"royalPityProgress", 40}}, 40, 15, 1},
               {{{"royalPityMax", 0}}, 0, 1, 1},
               {{{"royalPityProgress", -5}, {"royalPityMax", 4}}, -5, 4, 9},
               {{{"royalPityProgress", std::numeric_limits<int64_t>::min()},
                 {"royalPityMax", std::numeric_limits<int64_t>::max()}},
                -1000000000,
                1000000000,
                2000000000}};
  for (const Case& c : cases) {
    const RoyalPity p = royal_pity(c.profile);
    EXPECT_EQ(p.progress, c.progress) << c.profile;
    EXPECT_EQ(p.max, c.max) << c.profile;
    EXPECT_EQ(p.left, c.left) << c.profile;
  }
  EXPECT_DOUBLE_EQ(roulette_step_time(0), 0.045);
  EXPECT_DOUBLE_EQ(roulette_step_time(9), 0.99);
  // The time of step 9 must stay below the end time, or the wheel would end before its last pick
  // showed.
  EXPECT_LT(roulette_step_time(9), ROULETTE_END_SEC);
}

// A missing catalog or one that isn't an array gives the three built-in plans, but an empty array
// is respected and gives none. Inside an array, entries that aren't objects are skipped, and an
// object without fields takes the weekly plan's id.
TEST(VipRules, PlansFromTheProfile) {
  struct Case {
    const char* name;
    Json profile;
    std::vector<std::string> ids;
  } cases[] = {
      {"absent", Json::object(), {"vip_week", "vip_month", "vip_year"}},
      {"empty", {{"vipPlansCatalog", Json::array()}}, {}},
      {"not_an_array",
       {{"vipPlansCatalog", {{"id", "vip_x"}}}},
       {"vip_week", "vip_month", "vip_year"}},
      {"text", {{"vipPlansCatalog", "vip_week"}}, {"vip_week", "vip_month", "vip_year"}},
      {"null", {{"vipPlansCatalog", nullptr}}, {"vip_week", "vip_month", "vip_year"}},
      {"junk_entries",
       {{"vipPlansCatalog", Json::array({5, "x", {{"id", "vip_x"}}, nullptr})}},
       {"vip_x"}},
      {"defaults", {{"vipPlansCatalog", Json::array({Json::object()})}}, {"vip_week"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> ids;
    for (const VipPlanView& p : vip_plans(c.profile)) ids.push_back(p.id);
    EXPECT_EQ(ids, c.ids);
  }
  Json many = Json::array();
  for (int i = 0; i < 1000; ++i) many.push_back({{"id", "p" + std::to_string(i)}});
  // The list comes from the profile, so its length is capped however many entries arrive.
  EXPECT_EQ(vip_plans({{"vipPlansCatalog", many}}).size(), MAX_VIP_PLANS);
  const VipPlanView year = vip_plans(Json::object())[2];
  EXPECT_EQ(year.days, 365);
  EXPECT_EQ(year.coupon_cost, 9990);
  EXPECT_EQ(year.instant_coupons, 5000);
  EXPECT_EQ(vip_coupon_line(year, true), "+5,000 CP • +120/d");
  VipPlanView big = year;
  // Only the instant coupons change: 5000 is written out with a comma, while 10000 is shortened to
  // 10K.
  big.instant_coupons = 10000;
  EXPECT_EQ(vip_coupon_line(big, false), "+10K Xu • +120/ng");
}

// An id that isn't known borrows the yearly plan's caption but keeps its own days, hence 3N here.
TEST(VipRules, LooksByIdAndThePass) {
  const VipPlanView other{"vip_gold", 3, 100, 10, 5, 7};
  const VipPlanLook o = vip_plan_look(other, false);
  EXPECT_EQ(o.caption, "VIP NĂM (3N)");
  EXPECT_EQ(o.icon, "assets/icons/items/15456.png");
  EXPECT_EQ(o.caption_color, WHITE);
  EXPECT_FALSE(o.gold_cta);
  // A default plan is the weekly one, with its 7 days.
  EXPECT_EQ(vip_plan_look(VipPlanView{}, true).caption, "WEEKLY (7d)");
  EXPECT_TRUE(vip_plan_look({"vip_month", 30, 1490, 500, 80, 30}, true).gold_cta);
  EXPECT_EQ(vip_plan_look({"vip_month", 30, 1490, 500, 80, 30}, true).caption,
            "MONTHLY • HOT (30d)");

  struct Case {
    Json p;
    bool active;
    VipDaily daily;
    const char* title_en;
  } cases[] = {
      {Json::object(), false, VipDaily::activate, "VIP0 • No Active Pass"},
      {{{"vipPlan", "vip_week"}, {"vipDaysLeft", 0}, {"vipTier", 1}},
       false,
       VipDaily::activate,
       "VIP1 • No Active Pass"},
      {{{"vipPlan", "vip_week"}, {"vipDaysLeft", 0}, {"vipCanClaimToday", true}},
       false,
       VipDaily::claim,
       "VIP0 • No Active Pass"},
      {{{"vipPlan", ""}, {"vipDaysLeft", 9}}, false, VipDaily::activate, "VIP0 • No Active Pass"},
      {{{"vipPlan", "vip_month"}, {"vipDaysLeft", 12}, {"vipTier", 2}, {"vipBadgeEn", "MONTH ★"}},
       true,
       VipDaily::claimed,
       "MONTH • VIP2 • 12d left"},
      {{{"vipPlan", "vip_month"}, {"vipDaysLeft", 1}, {"vipCanClaimToday", true}},
       true,
       VipDaily::claim,
       "VIP • VIP0 • 1d left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.dump());
    // A pass is active only with a plan id and days left; either one alone isn't enough, as the
    // rows with 0 days and with an empty id show.
    EXPECT_EQ(vip_active(c.p), c.active);
    // The claim flag is looked at before the pass, so a profile with 0 days left can still show
    // claim. Without the flag an active pass reads as claimed and an inactive one as activate.
    EXPECT_EQ(vip_daily_state(c.p), c.daily);
    // The badge loses its star, so "MONTH ★" becomes MONTH, and an active pass without a badge is
    // titled VIP. A missing tier reads as 0.
    EXPECT_EQ(vip_status_title(c.p, true), c.title_en);
  }
  EXPECT_EQ(vip_status_title({{"vipPlan", "vip_year"},
                              {"vipDaysLeft", 300},
                              {"vipTier", 3},
                              {"vipBadgeVi", "VIP NĂM"}},
                             false),
            "VIP NĂM • VIP3 • 300 ngày");
  EXPECT_EQ(vip_status_perks({{"vipBonusPct", 30}, {"vipRefitDiscountPct", 10}}, true),
            "+30% Gold/EXP • -10% Tuning");
  EXPECT_EQ(vip_status_perks(Json::object(), false), "+0% Vàng/EXP • -0% Độ Xe");
}

}  // namespace
}  // namespace zv

// The VIP view on the headless client, in its own dialog and in the shop's tab: the plan cards of
// each catalog variant, the status strip and its daily button, the purchases that read the
// coupons at the press with their exact payloads, and which dialog each result redraws.
#include "store/vip.h"

#include <gtest/gtest.h>

#include "store/shop.h"
#include "store/store_fixture.h"
#include "store/topup.h"

namespace zv::storetest {
namespace {

// Collects captions by probing vip_plan_0, vip_plan_1 and so on until a key is missing. This
// relies on the cards being numbered without gaps, and an empty catalog yields an empty list.
std::vector<std::string> captions(StoreRig& r) {
  std::vector<std::string> out;
  for (int i = 0; r.w("vip_plan_" + std::to_string(i)); ++i)
    out.push_back(r.label("vip_plan_" + std::to_string(i) + "_caption"));
  return out;
}

// The mark is taken once the dialog is drawn, so later reads of sent ops and toasts cover the
// test's own presses. The reference returned is the caller's own rig, which the caller still owns.
StoreRig& open_vip(StoreRig& r, const Json& profile) {
  r.enter_lobby(profile);
  r.m.vip._open_vip_modal();
  r.settle();
  r.mark();
  return r;
}

// An absent catalog and one that is not an array both fall back to the three built-in plans, while
// an empty array is taken at its word and draws no cards. An id the client does not know gets the
// annual caption with its own day count, as in ANNUAL (3d).
TEST(Vip, PlanCardsOfEachCatalog) {
  struct Case {
    const char* name;
    const char* lang;
    Json catalog;  // null: no key
    std::vector<std::string> captions;
  } cases[] = {
      {"built_in", "en", nullptr, {"WEEKLY (7d)", "MONTHLY • HOT (30d)", "ANNUAL (365d)"}},
      {"built_in_vi", "vi", nullptr, {"VIP TUẦN (7N)", "VIP THÁNG • HOT (30N)", "VIP NĂM (365N)"}},
      {"empty", "en", Json::array(), {}},
      {"not_an_array",
       "en",
       {{"0", {{"id", "vip_week"}}}},
       {"WEEKLY (7d)", "MONTHLY • HOT (30d)", "ANNUAL (365d)"}},
      {"unknown_id", "en", Json::array({{{"id", "vip_gold"}, {"days", 3}}}), {"ANNUAL (3d)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json p = store_profile();
    if (!c.catalog.is_null()) p["vipPlansCatalog"] = c.catalog;
    StoreRig r(c.lang);
    open_vip(r, p);
    EXPECT_EQ(r.kind(), "vip");
    EXPECT_EQ(captions(r), c.captions);
    // The strip and the tier button do not depend on the plans, so they are there even when the
    // catalog is empty.
    EXPECT_TRUE(r.w("vip_strip"));
    EXPECT_TRUE(r.w("btn_vip_tier"));
  }
  StoreRig r("en");
  open_vip(r, store_profile());
  EXPECT_EQ(r.m.modal.modal_title_lbl->text(), "♦ WEEKLY • MONTHLY • ANNUAL VIP MEMBERSHIP");
  EXPECT_EQ(r.label("vip_plan_0_coupons"), "+120 CP • +40/d");
  EXPECT_EQ(r.label("vip_plan_2_coupons"), "+5,000 CP • +120/d");
  EXPECT_EQ(r.label("vip_plan_1_bonus"), "+30% Gold/EXP");
  EXPECT_EQ(r.button("vip_plan_0_buy"), "► 490 CP");
  EXPECT_EQ(r.button("vip_plan_2_buy"), "► 9,990 CP");
  StoreRig vi("vi");
  Json p = store_profile();
  // This entry gives only an id and the instant coupons; price, daily coupons and bonus fall back
  // to the weekly plan's built-in values. At 10,000 the amount shortens to 10K, whereas 5,000
  // above is written out.
  p["vipPlansCatalog"] = Json::array({{{"id", "vip_week"}, {"instantCoupons", 10000}}});
  open_vip(vi, p);
  EXPECT_EQ(vi.label("vip_plan_0_coupons"), "+10K Xu • +40/ng");
  EXPECT_EQ(vi.label("vip_plan_0_bonus"), "+15% Vàng/EXP");
  EXPECT_EQ(vi.button("vip_plan_0_buy"), "► 490 Xu");
}

// The button has three states. A claimable day sends the claim, an active pass without the claim
// flag counts as claimed, and zero days left reads as no pass even while vipPlan is still set.
TEST(Vip, StatusStripAndTheDailyButton) {
  struct Case {
    const char* name;
    Json keys;
    const char* title;
    const char* button;
    const char* sends;  // "" when the press only toasts
    const char* toast;
  } cases[] = {
      {"claimable",
       {{"vipPlan", "vip_month"},
        {"vipDaysLeft", 12},
        {"vipTier", 2},
        {"vipBadgeEn", "MONTHLY"},
        {"vipCanClaimToday", true},
        {"vipBonusPct", 30},
        {"vipRefitDiscountPct", 10}},
       "MONTHLY • VIP2 • 12d left",
       "► CLAIM DAILY",
       "C2S_VIP_CLAIM_DAILY",
       ""},
      {"claimed",
       {{"vipPlan", "vip_month"}, {"vipDaysLeft", 12}, {"vipTier", 2}},
       "VIP • VIP2 • 12d left",
       "CLAIMED",
       "",
       "Today's VIP stipend already claimed!"},
      {"run_out",
       {{"vipPlan", "vip_week"}, {"vipDaysLeft", 0}, {"vipTier", 1}},
       "VIP1 • No Active Pass",
       "ACTIVATE BELOW",
       "",
       "Pick a VIP Pass below to unlock daily Coupons!"},
      {"none", Json::object(), "VIP0 • No Active Pass", "ACTIVATE BELOW", "",
       "Pick a VIP Pass below to unlock daily Coupons!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json p = store_profile();
    p.update(c.keys);
    StoreRig r("en");
    open_vip(r, p);
    EXPECT_EQ(r.label("vip_status_title"), c.title);
    EXPECT_EQ(r.button("btn_vip_daily"), c.button);
    // The button's action was fixed when the view was drawn, whatever the profile holds now.
    r.m.net.profile["vipCanClaimToday"] = !jbool(p, "vipCanClaimToday");
    ASSERT_TRUE(r.press("btn_vip_daily"));
    const auto sent = r.sent();
    if (std::string(c.sends).empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(r.toasts(), std::vector<std::string>{c.toast});
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].op, c.sends);
      EXPECT_EQ(sent[0].d, Json::object());
    }
  }
  // The Vietnamese badge comes from its own key, vipBadgeVi. No claim flag is set, so the button
  // shows the claimed caption.
  StoreRig vi("vi");
  Json p = store_profile();
  p.update({{"vipPlan", "vip_year"},
            {"vipDaysLeft", 300},
            {"vipTier", 3},
            {"vipBadgeVi", "NĂM"},
            {"vipBonusPct", 50},
            {"vipRefitDiscountPct", 15}});
  open_vip(vi, p);
  EXPECT_EQ(vi.label("vip_status_title"), "NĂM • VIP3 • 300 ngày");
  EXPECT_EQ(vi.label("vip_status_perks"), "+50% Vàng/EXP • -15% Độ Xe");
  EXPECT_EQ(vi.button("btn_vip_daily"), "ĐÃ NHẬN");
}

// The weekly plan and the tier are tried at their exact price and one coupon below: 490 buys the
// plan and 489 does not, 300 buys the tier and 299 does not. Having exactly the price is enough.
TEST(Vip, PurchasesReadTheCouponsAtThePress) {
  struct Case {
    const char* name;
    int64_t coupons;
    const char* button;
    std::vector<testrig::SentOp> sent;
    const char* toast;
  } cases[] = {
      {"plan_exact", 490, "vip_plan_0_buy", {{"C2S_VIP_BUY_PLAN", {{"planId", "vip_week"}}}}, ""},
      {"plan_short", 489, "vip_plan_0_buy", {}, "Need 490 CP — opening Top-Up!"},
      {"year_short", 9989, "vip_plan_2_buy", {}, "Need 9,990 CP — opening Top-Up!"},
      {"tier_exact",
       300,
       "btn_vip_tier",
       {{"C2S_SHOP_BUY", {{"itemType", "vip"}, {"itemId", 99999}, {"payWith", "coupons"}}}},
       ""},
      {"tier_short", 299, "btn_vip_tier", {}, "Need 300 CP!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRig r("en");
    // Drawn rich; the press reads what the profile holds then.
    open_vip(r, store_profile());
    r.m.net.profile["coupons"] = c.coupons;
    ASSERT_TRUE(r.press(c.button));
    const auto sent = r.sent();
    ASSERT_EQ(sent.size(), c.sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].op, c.sent[i].op);
      EXPECT_EQ(sent[i].d, c.sent[i].d);
    }
    if (c.sent.empty()) {
      ASSERT_FALSE(r.toasts().empty());
      EXPECT_EQ(r.toasts().front(), c.toast);
      EXPECT_EQ(r.kind(), Main::PAYMENTS_ENABLED ? "quick_topup" : "vip");
    } else {
      EXPECT_EQ(r.kind(), "vip");
    }
  }
  StoreRig vi("vi");
  open_vip(vi, store_profile());
  vi.m.net.profile["coupons"] = 0;
  ASSERT_TRUE(vi.press("vip_plan_1_buy"));
  ASSERT_FALSE(vi.toasts().empty());
  EXPECT_EQ(vi.toasts().front(), "Cần 1,490 Xu để mở — đang mở Nạp Xu!");
  // With payments enabled the short purchase has moved on to the top-up dialog, so the VIP one is
  // opened again to get its tier button back. The new mark drops the first toast, which front()
  // would otherwise return.
  vi.m.vip._open_vip_modal();
  vi.settle();
  vi.mark();
  ASSERT_TRUE(vi.press("btn_vip_tier"));
  ASSERT_FALSE(vi.toasts().empty());
  EXPECT_EQ(vi.toasts().front(), "Cần 300 Xu để lên bậc VIP!");
}

// Each case opens the VIP dialog first, then moves to the state under test and feeds one result
// with a new profile. A VIP result brings up the VIP view from the karts tab and, even with ok
// false, from the top-up dialog, but it leaves a closed dialog closed.
TEST(Vip, ResultsRedrawMatrix) {
  enum class Open { vip, shop_karts, quick_topup, closed };
  struct Case {
    const char* name;
    const char* op;
    Json d;
    Open open;
    // Closing hides the dialog without clearing its kind, which is why the closed case still
    // expects vip here with shown false.
    const char* kind;  // the kind afterwards
    bool shown;
    bool vip_tab;  // the shop on its VIP tab
    // False makes no claim either way; it merely skips the redraw checks.
    bool redrawn;  // the strip was drawn again from the new profile
  } cases[] = {
      {"vip_result_vip", "S2C_VIP_RESULT", {{"ok", true}}, Open::vip, "vip", true, false, true},
      {"vip_result_shop",
       "S2C_VIP_RESULT",
       {{"ok", true}},
       Open::shop_karts,
       "shop",
       true,
       true,
       true},
      {"vip_result_other",
       "S2C_VIP_RESULT",
       {{"ok", false}},
       Open::quick_topup,
       "vip",
       true,
       false,
       true},
      {"vip_result_closed",
       "S2C_VIP_RESULT",
       {{"ok", true}},
       Open::closed,
       "vip",
       false,
       false,
       false},
      {"shop_result_vip",
       "S2C_SHOP_RESULT",
       {{"message", "Tier 1"}},
       Open::vip,
       "vip",
       true,
       false,
       true},
      {"shop_result_topup",
       "S2C_SHOP_RESULT",
       {{"openTopupEvents", true}},
       Open::vip,
       Main::PAYMENTS_ENABLED ? "quick_topup" : "vip",
       true,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRig r("en");
    open_vip(r, store_profile());
    switch (c.open) {
      case Open::vip: break;
      case Open::shop_karts: r.m.shop._open_shop_modal("karts"); break;
      case Open::quick_topup: r.m.topup._open_quick_topup_modal(); break;
      case Open::closed: r.m.modal.close(); break;
    }
    r.settle();
    // Null when the current dialog has no strip; the check below then asks only that one exists
    // now.
    ui::Control* strip = r.w("vip_strip");
    Json p = store_profile();
    // Tier 4 differs from the VIP0 the dialog starts with, so the new title can only come from the
    // fed profile.
    p["vipTier"] = 4;
    Json d = c.d;
    d["profile"] = p;
    r.feed(c.op, d);
    r.settle();
    EXPECT_EQ(r.kind(), c.kind);
    EXPECT_EQ(r.open(), c.shown);
    if (c.vip_tab) {
      EXPECT_EQ(r.m.shop.active_shop_tab(), "vip");
    }
    if (c.redrawn) {
      EXPECT_NE(r.w("vip_strip"), strip);
      EXPECT_EQ(r.label("vip_status_title"), "VIP4 • No Active Pass");
    }
  }
}

TEST(Vip, TheShopTabShowsTheSameView) {
  StoreRig r("en");
  r.enter_lobby();
  r.m.shop._open_shop_modal("karts");
  r.settle();
  ASSERT_TRUE(r.press("btn_shop_tab_vip"));
  EXPECT_EQ(r.kind(), "shop");
  EXPECT_EQ(captions(r),
            (std::vector<std::string>{"WEEKLY (7d)", "MONTHLY • HOT (30d)", "ANNUAL (365d)"}));
  // The top-up button exists only in builds with payments enabled, so its presence is compared
  // with the constant instead of being required outright.
  EXPECT_EQ(r.w("btn_vip_topup") != nullptr, Main::PAYMENTS_ENABLED);
  ASSERT_TRUE(r.press("btn_shop_tab_lottery"));
  EXPECT_FALSE(r.w("vip_strip"));
  EXPECT_TRUE(r.w("lottery_stage"));
}

}  // namespace
}  // namespace zv::storetest

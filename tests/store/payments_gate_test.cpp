// The payments switch on every top-up entry: built twice, with payments on (test_store) and off
// (test_store_payments_off, the whole game built with ZV_PAYMENTS_ENABLED=0). Off, each entry
// only toasts: the window stays as it was, the page is not called and no address opens; on, each
// opens what it names.
#include <gtest/gtest.h>

#include <functional>

#include "core/modal_window.h"
#include "events/topup_events.h"
#include "store/garage.h"
#include "store/store.h"
#include "store/store_fixture.h"
#include "store/topup.h"
#include "store/tuning.h"
#include "store/vip.h"

namespace zv::storetest {
namespace {

constexpr bool ON = Main::PAYMENTS_ENABLED;

struct Entry {
  const char* name;
  std::function<void(StoreRig&)> run;
  const char* off_toast_en;  // the toast while payments are off
  const char* opens;         // the dialog kind it opens while payments are on
};

const char* const TOPUP_OFF = "Top-up is currently disabled.";
const char* const EVENTS_OFF = "Top-up events are currently disabled.";

std::vector<Entry> entries() {
  return {
      {"quick_topup", [](StoreRig& r) { r.m.topup._open_quick_topup_modal(); }, TOPUP_OFF,
       "quick_topup"},
      {"events_first", [](StoreRig& r) { r.m.topup_events._open_topup_events_modal("first"); },
       EVENTS_OFF, "topup_events"},
      {"events_cumul", [](StoreRig& r) { r.m.topup_events._open_topup_events_modal("cumul"); },
       EVENTS_OFF, "topup_events"},
      {"shop_result",
       [](StoreRig& r) {
         r.feed("S2C_SHOP_RESULT", {{"message", "short"}, {"openTopupEvents", true}});
       },
       TOPUP_OFF, "quick_topup"},
      {"refit_result",
       [](StoreRig& r) {
         r.feed("S2C_REFIT_RESULT", {{"ok", false}, {"message", "short"}, {"openTopup", true}});
       },
       TOPUP_OFF, "quick_topup"},
      {"quest_claimed",
       [](StoreRig& r) {
         r.feed("S2C_QUEST_CLAIMED", {{"message", "short"}, {"openTopup", true}});
       },
       TOPUP_OFF, "quick_topup"},
  };
}

TEST(PaymentsGate, EveryDialogEntry) {
  for (const Entry& e : entries()) {
    SCOPED_TRACE(e.name);
    StoreRig r("en");
    r.enter_lobby();
    // With the garage open: off, it stays open and untouched.
    r.m.garage._open_garage_modal();
    r.settle();
    ui::Control* cell = r.w("garage_cell_0");
    ASSERT_TRUE(cell);
    r.mark();
    e.run(r);
    r.settle();
    if (ON) {
      EXPECT_EQ(r.kind(), e.opens);
      EXPECT_TRUE(r.open());
      continue;
    }
    EXPECT_EQ(r.kind(), "garage");
    EXPECT_TRUE(r.open());
    EXPECT_EQ(r.w("garage_cell_0"), cell);
    const auto toasts = r.toasts();
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), e.off_toast_en);
    EXPECT_TRUE(r.rig.opened_urls.empty());
  }
  // In Vietnamese, and with the window shut: it stays shut.
  StoreRig vi("vi");
  vi.enter_lobby();
  vi.m.topup._open_quick_topup_modal();
  vi.m.topup_events._open_topup_events_modal();
  vi.settle();
  if (!ON) {
    EXPECT_FALSE(vi.open());
    EXPECT_EQ(vi.toasts(), (std::vector<std::string>{"Tính năng thanh toán đang tạm đóng.",
                                                     "Sự kiện nạp tiền đang tạm đóng."}));
  }
}

TEST(PaymentsGate, TheLaunchCallsNothingWhileOff) {
  platform::FakeHostPage page;
  page.functions = {"__openTopupSheet"};
  StoreRig web("en", &page);
  web.enter_lobby();
  web.m.topup._open_in_game_topup_sheet("pack_20k");
  StoreRig native("vi");
  native.enter_lobby();
  native.m.topup._open_in_game_topup_sheet("pack_20k");
  if (ON) {
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(native.rig.opened_urls.size(), 1u);
    return;
  }
  EXPECT_TRUE(page.calls.empty());
  EXPECT_TRUE(web.rig.opened_urls.empty());
  EXPECT_TRUE(native.rig.opened_urls.empty());
  EXPECT_EQ(web.toasts(), std::vector<std::string>{TOPUP_OFF});
  EXPECT_EQ(native.toasts(), std::vector<std::string>{"Tính năng thanh toán đang tạm đóng."});
  EXPECT_FALSE(web.open());
}

TEST(PaymentsGate, BuiltWithoutTheTopUpButtons) {
  StoreRig r("en");
  r.enter_lobby();
  // The coupon counter's "+" and the lobby's first top-up and cumulative tiles.
  EXPECT_EQ(r.w("btn_xu_plus") != nullptr, ON);
  EXPECT_EQ(r.w("btn_ev_first") != nullptr, ON);
  EXPECT_EQ(r.w("btn_ev_cumul") != nullptr, ON);
  EXPECT_TRUE(r.w("btn_ev_rookie"));
  EXPECT_TRUE(r.w("btn_ev_vip"));
  if (ON) {
    ASSERT_TRUE(r.press("btn_xu_plus"));
    EXPECT_EQ(r.kind(), "quick_topup");
  }
}

TEST(PaymentsGate, TuningAndVipTopUps) {
  StoreRig r("en");
  Json p = store_profile();
  p["coupons"] = 0;
  r.enter_lobby(p);
  // The tuning strip's and the VIP footer's top-up buttons exist only with payments.
  r.m.tuning._open_refit_modal();
  r.settle();
  EXPECT_EQ(r.w("btn_refit_topup") != nullptr, ON);
  EXPECT_TRUE(r.w("btn_refit_gold"));
  if (ON) {
    ASSERT_TRUE(r.press("btn_refit_topup"));
    EXPECT_EQ(r.kind(), "quick_topup");
  }
  r.m.vip._open_vip_modal();
  r.settle();
  EXPECT_EQ(r.w("btn_vip_topup") != nullptr, ON);
  EXPECT_TRUE(r.w("btn_vip_tier"));
  if (ON) {
    ASSERT_TRUE(r.press("btn_vip_topup"));
    EXPECT_EQ(r.kind(), "quick_topup");
    r.m.vip._open_vip_modal();
    r.settle();
  }
  // Short of coupons: the need, then the quick top-up, which only toasts while payments are off.
  r.mark();
  ASSERT_TRUE(r.press("vip_plan_0_buy"));
  const auto toasts = r.toasts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.front(), "Need 490 CP — opening Top-Up!");
  EXPECT_EQ(r.kind(), ON ? "quick_topup" : "vip");
  if (!ON) {
    EXPECT_EQ(toasts.back(), TOPUP_OFF);
  }
  EXPECT_TRUE(r.sent().empty());
}

}  // namespace
}  // namespace zv::storetest

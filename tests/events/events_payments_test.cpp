// The payments switch on the event dialogs: built twice, with payments on (test_events) and off
// (test_events_payments_off, the whole game built with ZV_PAYMENTS_ENABLED=0). The rookie dialog
// opens either way, its top-up link following the coupons; the top-up events dialog opens only
// with payments on, and off only toasts, leaving the open window and its focus as they were.
#include <gtest/gtest.h>

#include "core/net.h"
#include "events/rookie_event.h"
#include "events/topup_events.h"
#include "store/store_fixture.h"

namespace zv::storetest {
namespace {

constexpr bool ON = Main::PAYMENTS_ENABLED;

TEST(EventsPayments, RookieOpensEitherWay) {
  StoreRig r("en");
  Json p = store_profile();
  p["coupons"] = 10;
  r.enter_lobby(p);
  EXPECT_TRUE(r.w("btn_ev_rookie"));
  ASSERT_TRUE(r.rig.click("btn_ev_rookie"));
  r.settle();
  EXPECT_EQ(r.kind(), "rookie");
  EXPECT_TRUE(r.w("rookie_day_1_btn"));
  EXPECT_TRUE(r.w("btn_rookie_buy"));
  EXPECT_EQ(r.w("btn_rookie_topup") != nullptr, !Net::IS_STORE_BUILD);
}

TEST(EventsPayments, TopUpEventsOnlyWithPayments) {
  for (const char* lang : {"en", "vi"}) {
    SCOPED_TRACE(lang);
    StoreRig r(lang);
    r.enter_lobby();
    EXPECT_EQ(r.w("btn_ev_first") != nullptr, ON);
    EXPECT_EQ(r.w("btn_ev_cumul") != nullptr, ON);
    r.m.topup_events._open_topup_events_modal("first");
    r.settle();
    // With the rookie dialog open, a "cumul" opening.
    r.m.rookie_event._open_rookie_modal();
    r.settle();
    ui::Control* card = r.w("rookie_day_1");
    r.mark();
    r.m.topup_events._open_topup_events_modal("cumul");
    r.settle();
    if (ON) {
      EXPECT_EQ(r.kind(), "topup_events");
      EXPECT_EQ(r.m.topup_events._active_topup_tab, "cumul");
      EXPECT_TRUE(r.toasts().empty());
      continue;
    }
    EXPECT_EQ(r.kind(), "rookie");
    EXPECT_TRUE(r.open());
    EXPECT_EQ(r.w("rookie_day_1"), card);
    EXPECT_EQ(r.m.topup_events._active_topup_tab, "first");
    EXPECT_EQ(r.toasts(), std::vector<std::string>{std::string(lang) == "en"
                                                       ? "Top-up events are currently disabled."
                                                       : "Sự kiện nạp tiền đang tạm đóng."});
  }
}

}  // namespace
}  // namespace zv::storetest

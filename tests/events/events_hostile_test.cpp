// The event dialogs' ops fed hostile payloads with each event dialog open, in turn in each screen
// state, and a profile whose events record is hostile throughout: the client neither crashes nor
// draws past its fixed cards, logs at most one line per op, and keeps its session.
#include <gtest/gtest.h>

#include <limits>

#include "core/net.h"
#include "core/screen_states.h"
#include "events/rookie_event.h"
#include "events/topup_events.h"
#include "store/store_fixture.h"
#include "support/hostile_payloads.h"

namespace zv::storetest {
namespace {

using testrig::all_keys;
using testrig::HostilePayload;

const testrig::HostileKeys KEYS{.numbers = {"addedCoupons"},
                                .texts = {"message"},
                                .flags = {"ok"},
                                .arrays = {},
                                .objects = {"profile"}};

const char* const EVENT_OPS[] = {"S2C_EVENT_GIFT_RESULT", "S2C_PROFILE_SYNC", "S2C_GARAGE_SYNC",
                                 "S2C_PAYMENT_CREDITED"};

Json hostile_events() {
  const int64_t imax = std::numeric_limits<int64_t>::max();
  const std::string text = "[b]\u202Eadmin[/b]\x01 🚗";
  Json days = Json::array();
  for (int i = 0; i < 20000; ++i) {
    switch (i % 5) {
      case 0: days.push_back(imax); break;
      case 1: days.push_back(-1e300); break;
      case 2: days.push_back(text); break;
      case 3: days.push_back(Json::array({1})); break;
      default: days.push_back(nullptr);
    }
  }
  return {{"rookieLoginDays", imax},    {"rookieClaimed", days},       {"rookie19kBought", "yes"},
          {"firstTopupUnlocked", 1},    {"firstTopupDaysReady", days}, {"firstTopupClaimed", days},
          {"totalRechargedVnd", -imax}, {"totalUsdEquivalent", 1e308}, {"cumulClaimed", text},
          {"growthFundBought", true},   {"growthClaimed", days},       {"battlePassBought", true},
          {"battlePassXp", imax},       {"battlePassClaimed", days},   {"adRewardsToday", -imax},
          {"adRewardsMax", imax}};
}

std::vector<HostilePayload> payloads() {
  std::vector<HostilePayload> all = testrig::hostile_payloads(KEYS);
  Json p = store_profile();
  p["events"] = hostile_events();
  p["level"] = std::numeric_limits<int64_t>::min();
  p["gender"] = Json::array();
  p["vipPlan"] = 7;
  p["vipDaysLeft"] = 1e300;
  p["coupons"] = "190";
  all.push_back({"hostile_events", all_keys(KEYS, -1, "♦", true, Json::array(), p)});
  Json junk = store_profile();
  junk["events"] = Json::array({1, 2});
  all.push_back({"events_not_a_record", all_keys(KEYS, 0, "", false, Json::array(), junk)});
  return all;
}

const char* const STATES[] = {"login", "lobby", "room", "racing"};

struct Dialog {
  const char* name;
  void (*open)(Main&);
};
const Dialog DIALOGS[] = {
    {"rookie", [](Main& m) { m.rookie_event._open_rookie_modal(); }},
    {"topup_first", [](Main& m) { m.topup_events._open_topup_events_modal("first"); }},
    {"topup_cumul", [](Main& m) { m.topup_events._open_topup_events_modal("cumul"); }},
};

TEST(EventsHostile, EveryOpWithEveryDialogOpen) {
  const std::vector<HostilePayload> all = payloads();
  size_t n = 0;
  for (const Dialog& dlg : DIALOGS) {
    SCOPED_TRACE(dlg.name);
    StoreRig r("en");
    r.enter_lobby();
    dlg.open(r.m);
    r.settle();
    for (const char* op : EVENT_OPS) {
      for (const HostilePayload& p : all) {
        const std::string what = std::string(op) + " / " + p.name;
        // In every screen state the ops arrive in, the dialog open over it.
        r.m.screens._set_ui_state(STATES[n++ % 4]);
        dlg.open(r.m);
        r.settle();
        const testrig::RigMark mark = r.rig.mark();
        r.rig.feed_text(p.frame(op));
        r.settle();
        EXPECT_LE(r.rig.log_since(mark).size(), 1u) << what;
        EXPECT_TRUE(r.m.net._ws_active) << what;
      }
      r.sync(store_profile());
      dlg.open(r.m);
      r.settle();
    }
    // The hostile profile drawn: the fixed cards, nothing more.
    r.m.screens._set_ui_state("lobby");
    Json p = store_profile();
    p["events"] = hostile_events();
    r.sync(p);
    dlg.open(r.m);
    r.settle();
    if (std::string(dlg.name) == "rookie") {
      EXPECT_TRUE(r.w("rookie_day_7"));
      EXPECT_FALSE(r.w("rookie_day_8"));
      EXPECT_EQ(r.button("rookie_day_1_btn"), "CLAIM");  // no float in the list is day 1
    } else {
      EXPECT_TRUE(r.w("topup_chest_4"));
      EXPECT_FALSE(r.w("topup_chest_5"));
      EXPECT_EQ(r.label("topup_cumul_total"), "REBATE: $1000000000000.00 / $100.00");
      EXPECT_EQ(r.button("btn_daily_reward"),
                "[► FREE +25 CP] (-9223372036854775807/"
                "9223372036854775807)");
    }
  }
}

}  // namespace
}  // namespace zv::storetest

// Every store op fed hostile payloads in every screen state, with each store dialog open: the
// client neither crashes nor draws past its caps, logs at most one line per op, and keeps its
// session.
#include <gtest/gtest.h>

#include <limits>

#include "core/net.h"
#include "core/screen_states.h"
#include "store/garage.h"
#include "store/lottery.h"
#include "store/shop.h"
#include "store/store.h"
#include "store/store_fixture.h"
#include "store/topup.h"
#include "store/tuning.h"
#include "store/vip.h"
#include "store/vip_rules.h"
#include "support/hostile_payloads.h"

namespace zv::storetest {
namespace {

using testrig::all_keys;
using testrig::HostilePayload;

// Field names grouped by the kind of value they carry. all_keys fills each group with one value,
// given in the order number, text, flag, array, object.
const testrig::HostileKeys KEYS{.numbers = {"addedCoupons", "newVal"},
                                .texts = {"message", "iconPath", "itemNameEn", "itemNameVi"},
                                .flags = {"ok", "openTopup", "openTopupEvents", "isRare"},
                                .arrays = {"roulettePool"},
                                .objects = {"profile"}};

// Each op meets each payload under each of the nine dialogs: 8 × 9 = 72 runs per payload and
// screen state, so a new entry adds noticeably to the running time.
const char* const STORE_OPS[] = {
    "S2C_PROFILE_SYNC", "S2C_GARAGE_SYNC",       "S2C_SHOP_RESULT", "S2C_PAYMENT_CREDITED",
    "S2C_REFIT_RESULT", "S2C_EVENT_GIFT_RESULT", "S2C_VIP_RESULT",  "S2C_TREASURE_RESULT"};

// A profile whose store records are hostile throughout.
Json hostile_profile() {
  // -imax is still a valid int64, while negating the smallest int64 would overflow in the test
  // itself.
  const int64_t imax = std::numeric_limits<int64_t>::max();
  const std::string text = "[b]\u202Eadmin[/b]\x01 🚗";
  Json inv = Json::array();
  // Six shapes in turn. 5000 = 6 × 833 + 2, so cases 0 and 1 come up 834 times and the others 833.
  for (int i = 0; i < 5000; ++i) {
    switch (i % 6) {
      // The one well-formed shape: hundreds of copies of a single kart give the garage plenty of
      // plausible records to hold against its cell cap.
      case 0: inv.push_back({{"itemId", 10590}, {"category", "kart"}, {"expiresAt", imax}}); break;
      case 1: inv.push_back({{"itemId", "13710"}, {"category", 7}}); break;
      case 2: inv.push_back({{"itemId", -imax}, {"category", "outfit"}, {"expired", "yes"}}); break;
      case 3: inv.push_back(text); break;
      case 4: inv.push_back({{"itemId", 10038}, {"category", text}, {"expiresAt", -1}}); break;
      default: inv.push_back(nullptr);
    }
  }
  // Familiar field names with values of the wrong kind or at the ends of the range. 1e300 fits no
  // int64, so a reader has to check the range before it converts.
  return {{"username", text},
          {"gold", imax},
          {"coupons", -imax},
          {"equipped", {{"kartId", "x"}, {"petId", imax}, {"glassId", -1}, {"topId", 1e300}}},
          {"inventory", inv},
          {"globalShopStock",
           {{"19298", {{"remaining", -imax}, {"max", imax}}}, {"20761", text}, {"x", nullptr}}},
          {"petLevels", {{"13710", imax}, {"13711", -imax}, {"14336", "9"}}},
          {"kartRefit", {{"speed", imax}, {"jet", -imax}, {"accu", text}, {"wjet", 1e300}}},
          {"vipRefitDiscountPct", -imax},
          {"vipTier", imax},
          {"vipDaysLeft", imax},
          {"vipPlan", text},
          {"vipBadgeEn", text},
          {"vipBonusPct", -imax},
          {"vipPlansCatalog", Json::array({nullptr,
                                           text,
                                           {{"id", text},
                                            {"days", imax},
                                            {"couponCost", -imax},
                                            {"instantCoupons", imax},
                                            {"dailyCoupons", -imax}}})},
          {"freeRoyalOrbs", imax},
          {"royalPityProgress", -imax},
          {"royalPityMax", imax},
          {"events",
           {{"firstTopupUnlocked", "true"},
            {"trialKartWarning",
             {{"nameEn", text}, {"nameVi", Json::array()}, {"remainHours", imax}}}}}};
}

// The rig's generic payloads, then three made for the store: a hostile profile, containers of the
// wrong kind and an oversized roulette pool.
std::vector<HostilePayload> payloads() {
  std::vector<HostilePayload> all = testrig::hostile_payloads(KEYS);
  all.push_back(
      {"hostile_profile", all_keys(KEYS, -1, "♦", true, Json::array(), hostile_profile())});
  // Starts from the hostile profile and swaps whole containers for scalars, or objects for arrays,
  // so code that looks inside them must check the kind first.
  Json junk = hostile_profile();
  junk["inventory"] = "not a list";
  junk["events"] = Json::array({1});
  junk["equipped"] = 5;
  junk["kartRefit"] = Json::array({29});
  junk["vipPlansCatalog"] = 12;
  all.push_back({"wrong_kinds", all_keys(KEYS, 0, "", false, Json::array(), junk)});
  // A roulette pool of thousands of junk and hostile picks, on a jackpot.
  Json pool = Json::array();
  // Every third entry is a bare number: 0 is a number, 1 and 2 are records, 3 is a number again.
  // Json(i) gives both branches of the conditional the same type.
  for (int i = 0; i < 4000; ++i)
    pool.push_back(i % 3 ? Json{{"iconPath", "../../../etc/passwd"}, {"nameEn", "[b]\u202E"}}
                         : Json(i));
  // Sets all the flags, ok and isRare among them, and puts the pool in roulettePool.
  Json win = all_keys(KEYS, 1, "♦", true, pool, hostile_profile());
  // Replaces the "♦" that all_keys put here, since iconPath is one of the text keys.
  win["iconPath"] = "/etc/passwd";
  all.push_back({"huge_pool", win});
  return all;
}

// open is a plain function pointer, so the lambdas in the table must capture nothing.
struct Dialog {
  const char* name;
  void (*open)(Main&);
};
// The last entry closes the window, so the ops also arrive with no dialog showing.
const Dialog DIALOGS[] = {
    {"garage", [](Main& m) { m.garage._open_garage_modal("all"); }},
    {"shop_karts", [](Main& m) { m.shop._open_shop_modal("karts"); }},
    {"shop_pets", [](Main& m) { m.shop._open_shop_modal("pets"); }},
    {"quick_topup", [](Main& m) { m.topup._open_quick_topup_modal(); }},
    {"shop_lottery", [](Main& m) { m.shop._open_shop_modal("lottery"); }},
    {"shop_vip", [](Main& m) { m.shop._open_shop_modal("vip"); }},
    {"vip", [](Main& m) { m.vip._open_vip_modal(); }},
    {"refit", [](Main& m) { m.tuning._open_refit_modal(); }},
    {"closed", [](Main& m) { m.modal.close(); }},
};

// The parameter is the name of the screen state.
class StoreHostile : public ::testing::TestWithParam<const char*> {};

// One rig serves the whole run, so a profile taken from one payload is still there for the next;
// store_profile comes back only between ops. A failure may therefore depend on the payloads before
// it.
TEST_P(StoreHostile, EveryStoreOpEveryPayloadEveryDialog) {
  const std::string state = GetParam();
  StoreRig r("en");
  r.enter_lobby();
  Main& m = r.m;
  const std::vector<HostilePayload> all = payloads();
  for (const Dialog& dialog : DIALOGS) {
    for (const char* op : STORE_OPS) {
      for (const HostilePayload& p : all) {
        const std::string what = std::string(op) + " / " + p.name + " / " + dialog.name;
        // State and dialog are set again for each payload, because the previous one may have
        // changed either.
        m.screens._set_ui_state(state);
        dialog.open(m);
        r.settle();
        // Taken after the dialog has opened and settled, so only lines logged by the op and its
        // redraw count towards the limit of one.
        const testrig::RigMark mark = r.rig.mark();
        r.rig.feed_text(p.frame(op));
        r.settle();
        EXPECT_LE(r.rig.log_since(mark).size(), 1u) << what;
        // A roulette that started runs out within its 1.11 s.
        if (std::string(op) == "S2C_TREASURE_RESULT") {
          r.rig.step(1.2);
          EXPECT_FALSE(m.lottery._roulette_animating) << what;
        }
        // Keys count from 0, so the cap itself as an index names the first row too many. The
        // garage check below works the same way.
        EXPECT_FALSE(m.find_widget("vip_plan_" + std::to_string(MAX_VIP_PLANS))) << what;
        EXPECT_TRUE(m.net._ws_active) << what;
        EXPECT_FALSE(m.find_widget("garage_cell_" + std::to_string(Garage::MAX_CELLS))) << what;
      }
      // Back to a sane profile before the next op.
      r.sync(store_profile());
    }
  }
}

// Each state becomes a test of its own with a fresh rig.
INSTANTIATE_TEST_SUITE_P(States, StoreHostile,
                         ::testing::Values("login", "lobby", "room", "racing"));

}  // namespace
}  // namespace zv::storetest

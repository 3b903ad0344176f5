// The store end to end on the local test server with its economy: a guest buys a kart for gold
// in the shop, the header's gold drops by its price, the garage lists it, and equipping it
// changes the showroom's kart and the kart of the next race.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "lobby/rooms.h"
#include "presentation/showroom.h"
#include "race/racer_nodes.h"
#include "store/garage.h"
#include "store/shop.h"
#include "store/store_fixture.h"
#include "tools/test_server/lib/economy.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

constexpr int64_t STREET_RUNNER = 10024;  // grade D, 12,000 gold

TEST(StoreLive, AGuestBuysAKartEquipsItAndRacesWithIt) {
  testsrv::TestServer server;
  ASSERT_TRUE(server.ok());
  auto economy = testsrv::install_economy(server);
  testsrv::RaceServer race{server, {.seed = 5, .countdown_ms = 1500, .fill_bots_to = 2}};
  race.attach_to_rooms();
  GameRig rig{RigOptions{.join_server = &server}};
  Main& m = *rig.main;
  rig.i18n->set_lang("en", false);
  m.init_main_scene();
  auto pump = [&](const std::function<bool()>& pred) { return pump_realtime({&rig}, pred, 6000); };
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::lobby; }));
  const std::string user = server.account_of(server.last_client());
  EXPECT_EQ(rig.text_of("lbl_gold_val"), "50K");
  EXPECT_EQ(m.showroom._shown_kart_id, 10020);

  // The shop: find the kart's tile, then buy it for gold.
  ASSERT_TRUE(rig.click("btn_dock_shop"));
  rig.step(0);
  ASSERT_EQ(m.modal._active_modal_kind, "shop");
  bool found = false;
  for (int i = 0; !found && m.find_widget("shop_tile_" + std::to_string(i)); ++i) {
    ASSERT_TRUE(rig.press("shop_tile_" + std::to_string(i)));
    found = rig.text_of("shop_insp_name") == "Street Runner";
  }
  ASSERT_TRUE(found);
  // The answer may arrive within the press's own frame.
  const int results = count_received(rig, "S2C_SHOP_RESULT");
  ASSERT_TRUE(rig.press("btn_shop_buy_gold"));
  ASSERT_TRUE(pump([&] { return count_received(rig, "S2C_SHOP_RESULT") > results; }));
  ui::flush_queued_frees();
  EXPECT_EQ(jint(server.profile_of(user), "gold"), 50000 - 12000);
  EXPECT_EQ(rig.text_of("lbl_gold_val"), "38K");
  EXPECT_EQ(rig.text_of("shop_tile_11_price"), "♦ OWNED");  // the shop drawn again, the kart last
  EXPECT_EQ(rig.toasts().back(), "Bought Street Runner!");

  // The garage lists it; equipping it dresses the showroom.
  m.garage._open_garage_modal("kart");
  rig.step(0);
  ui::flush_queued_frees();
  int cell = -1;
  for (int i = 0; m.find_widget("garage_cell_" + std::to_string(i)); ++i)
    if (rig.text_of("garage_cell_" + std::to_string(i) + "_name") == "D•Street Runner") cell = i;
  ASSERT_GE(cell, 0);
  const std::string btn = "garage_cell_" + std::to_string(cell) + "_btn";
  const int syncs = count_received(rig, "S2C_GARAGE_SYNC");
  ASSERT_TRUE(rig.press(btn));
  ASSERT_TRUE(pump([&] { return count_received(rig, "S2C_GARAGE_SYNC") > syncs; }));
  ui::flush_queued_frees();
  EXPECT_EQ(jint(jobj(rig.net->profile, "equipped"), "kartId"), STREET_RUNNER);
  EXPECT_EQ(m.showroom._shown_kart_id, STREET_RUNNER);
  ASSERT_TRUE(m.find_widget<ui::Button>(btn));
  EXPECT_EQ(m.find_widget<ui::Button>(btn)->text(), "♦ EQUIPPED");
  EXPECT_EQ(m.modal._active_modal_kind, "garage");

  // The next race loads the player on that kart.
  rig.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::room; }));
  rig.net->send_op("C2S_RACE_START");
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::racing; }));
  ASSERT_TRUE(m.racers.racer_nodes.count(m.racers.own_uid()));
  EXPECT_EQ(m.racers.racer_nodes.at(m.racers.own_uid()).kart_id, STREET_RUNNER);
}

TEST(StoreLive, TheEconomyRefusesAndCredits) {
  testsrv::TestServer server;
  auto economy = testsrv::install_economy(server, {.start_gold = 100, .start_coupons = 0});
  GameRig rig{RigOptions{.join_server = &server}};
  Main& m = *rig.main;
  rig.i18n->set_lang("en", false);
  m.init_main_scene();
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  const std::string user = server.account_of(server.last_client());
  // Short of coupons: refused, and the quick top-up offered.
  rig.net->send_op("C2S_SHOP_BUY",
                   {{"itemType", "karts"}, {"itemId", 11371}, {"payWith", "coupons"}});
  ASSERT_TRUE(rig.wait_for_op("S2C_SHOP_RESULT"));
  EXPECT_EQ(m.modal._active_modal_kind, "quick_topup");
  // Not for sale, sold out, the starter kart, a wrong slot, an item not held.
  const std::vector<std::pair<std::string, Json>> refused = {
      {"C2S_SHOP_BUY", {{"itemType", "karts"}, {"itemId", 15456}, {"payWith", "coupons"}}},
      {"C2S_SHOP_BUY", {{"itemType", "karts"}, {"itemId", 20761}, {"payWith", "coupons"}}},
      {"C2S_SHOP_BUY", {{"itemType", "karts"}, {"itemId", 10020}, {"payWith", "gold"}}},
      {"C2S_SHOP_BUY", {{"itemType", "../karts"}, {"itemId", 10024}, {"payWith", "gold"}}},
      {"C2S_GARAGE_EQUIP", {{"category", "glass"}, {"itemId", 10020}}},
      {"C2S_GARAGE_EQUIP", {{"category", "kart"}, {"itemId", 10590}}},
      {"C2S_PET_UPGRADE", {{"petId", 13710}}}};
  const Json before = server.profile_of(user);
  for (const auto& [op, d] : refused) rig.net->send_op(op, d);
  ASSERT_TRUE(pump_realtime(
      {&rig},
      [&] {
        return count_received(rig, "S2C_SHOP_RESULT") + count_received(rig, "S2C_GARAGE_SYNC") >= 8;
      },
      5000));
  EXPECT_EQ(server.profile_of(user), before);
  EXPECT_EQ(economy->stock(20761).remaining, 0);

  // A test credit: the first top-up counts double and reaches the client.
  ASSERT_TRUE(economy->credit(user, 200, 20000));
  ASSERT_TRUE(rig.wait_for_op("S2C_PAYMENT_CREDITED"));
  EXPECT_EQ(rig.toasts().back(), "♦ +400 CP CREDITED!");
  EXPECT_EQ(jint(rig.net->profile, "coupons"), 400);
  EXPECT_TRUE(jbool(jobj(rig.net->profile, "events"), "firstTopupUnlocked"));
  EXPECT_FALSE(economy->credit(user, 0));
  EXPECT_FALSE(economy->credit("nobody", 10));
}

TEST(StoreLive, ATrialKartRunsOutOnTheServerClock) {
  testsrv::TestServer server;
  int64_t now = 1798675200000;
  auto economy = testsrv::install_economy(server, {.now_ms = [&now] { return now; }});
  auto acct = server.add_account("kim", "secret1");
  economy->grant("kim", 11371, "kart", now + 3 * 3600000 + 5);
  economy->grant("kim", 10038, "outfit");
  GameRig rig{RigOptions{.join_server = &server}};
  rig.main->init_main_scene();
  rig.net->http_login("kim", "secret1");
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  rig.net->send_op("C2S_GARAGE_EQUIP", {{"category", "kart"}, {"itemId", 11371}});
  ASSERT_TRUE(rig.wait_for_op("S2C_GARAGE_SYNC"));
  const Json warning = jobj(jobj(rig.net->profile, "events"), "trialKartWarning");
  EXPECT_EQ(jint(warning, "remainHours"), 3);
  EXPECT_FALSE(jbool(warning, "expired", true));
  EXPECT_EQ(jint(jobj(rig.net->profile, "equipped"), "kartId"), 11371);
  // Glasses go on and come off with the same request.
  rig.net->send_op("C2S_GARAGE_EQUIP", {{"category", "glass"}, {"itemId", 10038}});
  ASSERT_TRUE(rig.wait_for_op("S2C_GARAGE_SYNC"));
  EXPECT_EQ(jint(jobj(rig.net->profile, "equipped"), "glassId"), 10038);
  rig.net->send_op("C2S_GARAGE_EQUIP", {{"category", "glass"}, {"itemId", 10038}});
  ASSERT_TRUE(rig.wait_for_op("S2C_GARAGE_SYNC"));
  EXPECT_EQ(jint(jobj(rig.net->profile, "equipped"), "glassId"), 0);
  // Run out: marked expired, and it can no longer be equipped.
  now += 4 * 3600000;
  rig.net->send_op("C2S_GARAGE_EQUIP", {{"category", "kart"}, {"itemId", 10020}});
  ASSERT_TRUE(rig.wait_for_op("S2C_GARAGE_SYNC"));
  rig.net->send_op("C2S_GARAGE_EQUIP", {{"category", "kart"}, {"itemId", 11371}});
  ASSERT_TRUE(rig.wait_for_op("S2C_GARAGE_SYNC"));
  EXPECT_EQ(jint(jobj(rig.net->profile, "equipped"), "kartId"), 10020);
  EXPECT_TRUE(jbool(jobj(jobj(rig.net->profile, "events"), "trialKartWarning"), "expired"));
  // Buying it for good replaces the trial copy and drops the notice.
  server.patch_profile("kim", {{"coupons", 1000}});
  rig.net->send_op("C2S_SHOP_BUY",
                   {{"itemType", "karts"}, {"itemId", 11371}, {"payWith", "coupons"}});
  ASSERT_TRUE(rig.wait_for_op("S2C_SHOP_RESULT"));
  int copies = 0;
  for (const Json& i : jarr(rig.net->profile, "inventory")) copies += jint(i, "itemId") == 11371;
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(jint(rig.net->profile, "coupons"), 1000 - 680);
  EXPECT_FALSE(jfind(jobj(rig.net->profile, "events"), "trialKartWarning"));
}

}  // namespace
}  // namespace zv::testrig

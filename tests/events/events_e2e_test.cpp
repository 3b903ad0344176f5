// The events end to end on the local test server: a guest claims rookie day 1 from the lobby's
// tile, is credited a top-up through the test credit route, sees the first top-up day unlock and
// claims it; a new login day readies the next days; refused claims change nothing on the server.
#include <gtest/gtest.h>

#include "core/net.h"
#include "core/screen_states.h"
#include "engine/net/http.h"
#include "events/topup_events.h"
#include "store/store_fixture.h"
#include "tools/test_server/lib/economy.h"
#include "tools/test_server/lib/events_model.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

TEST(EventsLive, AGuestClaimsRookieThenFirstTopUp) {
  testsrv::TestServer server;
  ASSERT_TRUE(server.ok());
  auto economy = testsrv::install_economy(server);
  auto events = testsrv::install_events(server);
  GameRig rig{RigOptions{.join_server = &server}};
  Main& m = *rig.main;
  rig.i18n->set_lang("en", false);
  m.init_main_scene();
  auto pump = [&](const std::function<bool()>& pred) { return pump_realtime({&rig}, pred, 6000); };
  // Presses and waits for the answer, which may already arrive in the press's own frame.
  auto press_for = [&](const std::string& key, const std::string& op) {
    const int before = count_received(rig, op);
    if (!rig.press(key)) return false;
    const bool got = pump([&] { return count_received(rig, op) > before; });
    rig.step(0);
    ui::flush_queued_frees();
    return got;
  };
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::lobby; }));
  const std::string user = server.account_of(server.last_client());
  ASSERT_FALSE(user.empty());
  m.modal.close();  // the tutorial's welcome, if it opened

  // Rookie day 1 from the lobby's tile.
  ASSERT_TRUE(rig.click("btn_ev_rookie"));
  rig.step(0);
  ASSERT_EQ(m.modal._active_modal_kind, "rookie");
  EXPECT_EQ(rig.text_of("rookie_day_1_btn"), "CLAIM");
  EXPECT_EQ(rig.text_of("rookie_day_2_btn"), "LOCK");
  const int64_t coupons_before = jint(m.net.profile, "coupons");
  ASSERT_TRUE(press_for("rookie_day_1_btn", "S2C_EVENT_GIFT_RESULT"));
  EXPECT_EQ(rig.text_of("rookie_day_1_btn"), "DONE");
  EXPECT_EQ(rig.toasts().back(), "Rookie gift claimed: day 1!");
  // The same day again is refused, and the server's record stays.
  const Json before = server.profile_of(user);
  m.net.send_op("C2S_EVENT_CLAIM_ROOKIE", {{"day", 1}});
  ASSERT_TRUE(rig.wait_for_op("S2C_EVENT_GIFT_RESULT"));
  EXPECT_EQ(rig.toasts().back(), "Already claimed.");
  m.net.send_op("C2S_EVENT_CLAIM_ROOKIE", {{"day", 2}});
  ASSERT_TRUE(rig.wait_for_op("S2C_EVENT_GIFT_RESULT"));
  EXPECT_EQ(server.profile_of(user), before);

  if (!Main::PAYMENTS_ENABLED) return;
  // The first top-up, nothing credited yet.
  ASSERT_TRUE(rig.click("btn_ev_first"));
  rig.step(0);
  ASSERT_EQ(m.modal._active_modal_kind, "topup_events");
  EXPECT_FALSE(m.find_widget("topup_first_day_1_btn"));

  // A top-up through the test credit route: the day unlocks in the open dialog.
  auto http = net::make_http_client();
  bool answered = false;
  int status = 0;
  http->request({.method = "POST",
                 .url = server.http_origin() + "/api/test/credit",
                 .headers = {{"Content-Type", "application/json"}},
                 .body = json_dump(Json{{"username", user}, {"pack", "pack_50k"}})},
                [&](const net::HttpResponse& r) {
                  answered = true;
                  status = r.status;
                });
  ASSERT_TRUE(pump([&] {
    http->poll();
    return answered && count_received(rig, "S2C_PAYMENT_CREDITED") > 0;
  }));
  EXPECT_EQ(status, 200);
  rig.step(0);
  ui::flush_queued_frees();
  EXPECT_EQ(m.modal._active_modal_kind, "topup_events");
  EXPECT_EQ(m.topup_events._active_topup_tab, "first");
  EXPECT_EQ(jint(m.net.profile, "coupons"), coupons_before + 1040);
  EXPECT_EQ(rig.text_of("btn_topup_first_action"), "CLAIM DAY 1");
  EXPECT_EQ(rig.text_of("topup_first_day_1_btn"), "CLAIM");
  EXPECT_FALSE(m.find_widget("topup_first_day_2_btn"));
  EXPECT_EQ(rig.text_of("topup_chest_0_btn"), "OPEN");  // 50,000 VND reached
  ASSERT_TRUE(press_for("topup_first_day_1_btn", "S2C_EVENT_GIFT_RESULT"));
  EXPECT_TRUE(m.find_widget("topup_first_day_1_done"));
  EXPECT_EQ(rig.text_of("btn_topup_first_action"), "► TOP UP MORE");
  ASSERT_TRUE(press_for("topup_chest_0_btn", "S2C_EVENT_GIFT_RESULT"));
  EXPECT_EQ(rig.text_of("topup_chest_0_btn"), "OPENED");

  // A new login day: day 2 of both events is ready.
  ASSERT_TRUE(events->next_login_day(user));
  ASSERT_TRUE(rig.wait_for_op("S2C_PROFILE_SYNC"));
  rig.step(0);
  ui::flush_queued_frees();
  EXPECT_EQ(rig.text_of("topup_first_day_2_btn"), "CLAIM");
  const Json ev = jobj(m.net.profile, "events");
  EXPECT_EQ(jint(ev, "rookieLoginDays"), 2);
  EXPECT_TRUE(jbool(ev, "hasRookieClaimable"));
}

TEST(EventsLive, FundPassAndDailyRewardOnTheServer) {
  testsrv::TestServer server;
  auto economy = testsrv::install_economy(server);
  auto events = testsrv::install_events(server);
  server.add_account("kim", "secret1");
  server.patch_profile("kim", {{"level", 20}});
  GameRig rig{RigOptions{.join_server = &server}};
  Main& m = *rig.main;
  m.init_main_scene();
  rig.net->http_login("kim", "secret1");
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  auto claim = [&](const std::string& op, const Json& d) {
    m.net.send_op(op, d);
    EXPECT_TRUE(rig.wait_for_op("S2C_EVENT_GIFT_RESULT"));
    return rig.toasts().back();
  };
  const int64_t start = jint(m.net.profile, "coupons");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_GROWTH", {{"level", 10}}), "Buy the growth fund first.");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_BP", {{"tier", 1}, {"track", "free"}}), "Not enough pass XP.");
  ASSERT_TRUE(events->set_purchases(
      "kim", {{"growthFundBought", true}, {"battlePassBought", true}, {"battlePassXp", 500}}));
  ASSERT_TRUE(rig.wait_for_op("S2C_PROFILE_SYNC"));
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_GROWTH", {{"level", 20}}), "Growth fund claimed!");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_GROWTH", {{"level", 35}}), "Reach the level first.");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_BP", {{"tier", 5}, {"track", "premium"}}),
            "Pass reward claimed!");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_BP", {{"tier", 5}, {"track", "premium"}}), "Already claimed.");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_BP", {{"tier", 10}, {"track", "free"}}), "Not enough pass XP.");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(claim("C2S_CLAIM_AD_REWARD", {}), "+25 CP free reward!");
  EXPECT_EQ(claim("C2S_CLAIM_AD_REWARD", {}), "No more free rewards today.");
  const Json ev = jobj(m.net.profile, "events");
  EXPECT_EQ(jarr(ev, "growthClaimed"), Json::array({20}));
  EXPECT_EQ(jarr(ev, "battlePassClaimed"), Json::array({"prem_5"}));
  EXPECT_EQ(jint(ev, "adRewardsToday"), 5);
  EXPECT_EQ(jint(m.net.profile, "coupons"), start + 600 + 120 + 5 * 25);
  // Hostile claims are refused without a change.
  const Json before = server.profile_of("kim");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_GROWTH", {{"level", "20"}}), "No such milestone.");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_BP", {{"tier", 1}, {"track", "prem"}}), "No such reward.");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_CUMUL", {{"milestoneVnd", 1}}), "No such chest.");
  EXPECT_EQ(claim("C2S_EVENT_CLAIM_FIRST_TOPUP", {{"day", 9}}), "No such day.");
  EXPECT_EQ(server.profile_of("kim"), before);
  EXPECT_EQ(claim("C2S_EVENT_BUY_ROOKIE_19K", Json::array()), "Starter pack opened!");
  EXPECT_EQ(claim("C2S_EVENT_BUY_ROOKIE_19K", {}), "Already bought.");
}

}  // namespace
}  // namespace zv::testrig

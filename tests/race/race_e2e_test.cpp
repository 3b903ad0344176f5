// A race end to end on the local race server: two clients in one process sign in as guests, meet
// in a room, the host starts, both load the race and count down, stream C2S_RACE_INPUT, receive
// snapshots for the whole race and S2C_RACE_FINISH, and are back in the room afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/screen_states.h"
#include "lobby/rooms.h"
#include "presentation/race_hud.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "support/game_rig.h"
#include "support/live_race.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testrig {
namespace {

// A small loop (about 80 units round) so that a race of one lap lasts a few seconds.
class RaceLive : public ::testing::Test {
 protected:
  // Frames for both clients at real time until pred holds; while `drive`, the karts on the
  // server's driver.
  bool pump_until(const std::function<bool()>& pred, int timeout_ms, bool drive = false) {
    return pump_realtime({&a, &b}, pred, timeout_ms, [&] {
      if (!drive) return;
      for (GameRig* r : {&a, &b})
        if (r->main->screens.ui_state == UiState::racing)
          r->net->send_op("C2S_RACE_INPUT", {{"throttle", 1.0},
                                             {"steer", 0.0},
                                             {"drift", false},
                                             {"useNitro", false},
                                             {"useProp", false},
                                             {"tapWJet", false},
                                             {"swapProp", false},
                                             {"resetKart", false},
                                             {"autoDrive", true},
                                             {"mobileAssist", false}});
    });
  }
  static int count(const GameRig& r, const std::string& op) { return count_received(r, op); }

  testsrv::TestServer server;
  testsrv::RaceServer race{server,
                           {.seed = 11,
                            .countdown_ms = 1500,
                            .laps = 1,
                            .checkpoints = SHORT_LOOP,
                            .finish_grace_ms = 20000,
                            .back_to_room_ms = 1000}};
  GameRig a{RigOptions{.wire_fonts = false, .join_server = &server}};
  GameRig b{RigOptions{.wire_fonts = false, .join_server = &server}};
};

TEST_F(RaceLive, TwoClientsRaceARoomToTheFinishAndGoBack) {
  ASSERT_TRUE(server.ok());
  race.attach_to_rooms();
  for (GameRig* r : {&a, &b}) {
    r->main->init_main_scene();
    ASSERT_TRUE(r->click("btn_guest_ref"));
    ASSERT_TRUE(pump_until([r] { return r->main->screens.ui_state == UiState::lobby; }, 5000));
  }
  Main& ma = *a.main;
  Main& mb = *b.main;
  a.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(pump_until([&] { return ma.screens.ui_state == UiState::room; }, 5000));
  b.net->send_op("C2S_ROOM_JOIN", {{"roomId", jint(ma.rooms.current_room, "id")}});
  ASSERT_TRUE(pump_until([&] { return mb.screens.ui_state == UiState::room; }, 5000));
  b.net->send_op("C2S_ROOM_READY");
  ASSERT_TRUE(pump_until([&] { return count(a, "S2C_ROOM_STATE") >= 3; }, 5000));
  a.net->send_op("C2S_RACE_START");

  // Both load the race and count down.
  ASSERT_TRUE(pump_until(
      [&] {
        return ma.screens.ui_state == UiState::racing && mb.screens.ui_state == UiState::racing;
      },
      5000));
  for (Main* m : {&ma, &mb}) {
    EXPECT_EQ(m->racers.racer_nodes.size(), 2u);
    EXPECT_FALSE(m->race_load.race_can_move());
    EXPECT_EQ(m->hud.lbl_countdown->text(), "2");
  }
  ASSERT_TRUE(pump_until(
      [&] { return ma.race_load.race_can_move() && mb.race_load.race_can_move(); }, 5000, true));
  EXPECT_EQ(ma.hud.lbl_countdown->text(), "GO!!");

  // The race runs to its finish on the server's driver.
  ASSERT_TRUE(pump_until(
      [&] { return count(a, "S2C_RACE_FINISH") == 1 && count(b, "S2C_RACE_FINISH") == 1; }, 40000,
      true));
  const auto inputs = server.frames_with_op("C2S_RACE_INPUT");
  bool from_a = false, from_b = false;
  for (const auto& f : inputs) {
    from_a |= f.client == server.clients().front();
    from_b |= f.client == server.clients().back();
  }
  EXPECT_TRUE(from_a && from_b);
  // Snapshots for the whole race at about 30 a second, on both clients.
  const std::vector<testsrv::RaceSent> log = race.sent_log();
  double go_ms = 0, finish_ms = 0;
  for (const auto& s : log) {
    if (s.op == "S2C_RACE_GO") go_ms = s.at_ms;
    if (s.op == "S2C_RACE_FINISH") finish_ms = s.at_ms;
  }
  const double expected = (finish_ms - go_ms) / 1000.0 * 30.0;
  for (GameRig* r : {&a, &b}) {
    EXPECT_NEAR(count(*r, "S2C_RACE_SNAPSHOT"), expected, expected * 0.1 + 2);
    EXPECT_EQ(count(*r, "S2C_RACER_FINISHED"), 2);
  }
  EXPECT_EQ(ma.racers.my_racer_state.uid, jint(a.net->profile, "id"));
  EXPECT_GT(ma.racers.racer_nodes.begin()->second.snap_buf.size(), 8u);
  // And the room takes them back.
  const int rooms_a = count(a, "S2C_ROOM_STATE");
  ASSERT_TRUE(pump_until([&] { return count(a, "S2C_ROOM_STATE") > rooms_a; }, 5000));
  EXPECT_FALSE(race.running());
}

}  // namespace
}  // namespace zv::testrig

// End to end on the local race server: the player's connection drops in the middle of a race;
// the client resumes by itself, stays in the race (no new load, the kart where it was), the
// snapshots come to the new session and the race ends with the player placed.
#include <gtest/gtest.h>

#include <cmath>

#include "core/screen_states.h"
#include "lobby/rooms.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testrig {
namespace {

const std::vector<testsrv::SimVec> LOOP = {{0, 0, 0},    {0, 0, -30}, {20, 0, -45},
                                           {40, 0, -30}, {40, 0, 0},  {20, 0, 15}};

TEST(RaceResume, TheClientComesBackIntoTheRaceItLeft) {
  testsrv::TestServer server;
  testsrv::RaceServer race{server,
                           {.seed = 6,
                            .countdown_ms = 1000,
                            .laps = 1,
                            .checkpoints = LOOP,
                            .fill_bots_to = 2,
                            .back_to_room_ms = 1000}};
  race.attach_to_rooms();
  GameRig a{RigOptions{.wire_fonts = false, .join_server = &server}};
  Main& m = *a.main;
  auto pump = [&](const std::function<bool()>& pred, int ms) {
    return pump_realtime({&a}, pred, ms);
  };
  m.init_main_scene();
  ASSERT_TRUE(a.click("btn_guest_ref"));
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::lobby; }, 5000));
  a.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::room; }, 5000));
  a.net->send_op("C2S_RACE_START");
  ASSERT_TRUE(pump([&] { return m.race_load.race_can_move(); }, 5000));
  // The AUTO button's driver, as a player would switch it on.
  m.controls._toggle_auto_drive();
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_RACE_SNAPSHOT") > 90; }, 10000));
  const std::string user = server.account_of(server.clients().front());
  const testsrv::ClientId first = server.clients_of(user).front();
  const int64_t me = jint(a.net->profile, "id");
  auto where = [&] { return std::make_pair(m.racers.my_racer_state.x, m.racers.my_racer_state.z); };
  ASSERT_TRUE(server.drop_client(first));
  const auto before = where();
  const int loads = count_received(a, "S2C_RACE_LOAD");
  // Back on a new session, by the client's own resume.
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_RESUME_OK") == 1; }, 10000));
  const int snaps = count_received(a, "S2C_RACE_SNAPSHOT");
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_RACE_SNAPSHOT") > snaps + 10; }, 5000));
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_EQ(count_received(a, "S2C_RACE_LOAD"), loads);
  // The kart went on from where it was, not from the grid.
  const auto after = where();
  EXPECT_GT(std::hypot(after.first, after.second), 5.0);
  EXPECT_LT(std::hypot(after.first - before.first, after.second - before.second), 60.0);
  EXPECT_NE(server.clients_of(user).front(), first);
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_RACE_FINISH") == 1; }, 60000));
  bool placed = false;
  for (const testsrv::RaceSimEvent& e : race.events())
    placed |= e.kind == testsrv::RaceSimEvent::finished && e.uid == me;
  EXPECT_TRUE(placed);
}

}  // namespace
}  // namespace zv::testrig

// End to end on the local race server: a room with a bot races to S2C_RACE_FINISH; the client
// shows the podium and the reward cards, flips one against the server's answer, and is back in
// the room ten seconds after the result, with the room the server sent after the standings.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/screen_states.h"
#include "engine/ui/label.h"
#include "lobby/rooms.h"
#include "presentation/finish_screen.h"
#include "presentation/podium.h"
#include "race/race_load.h"
#include "support/game_rig.h"
#include "support/live_race.h"
#include "tools/test_server/lib/finish_cards.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testrig {
namespace {

class FinishLive : public ::testing::Test {
 protected:
  // Frames at real time until pred holds, with the race input the controls would send.
  bool pump_until(const std::function<bool()>& pred, int timeout_ms) {
    return pump_realtime({&a}, pred, timeout_ms, [&] { send_auto_drive(a); });
  }
  int count(const std::string& op) const { return count_received(a, op); }

  testsrv::TestServer server;
  testsrv::RaceServer race{server,
                           {.seed = 5,
                            .countdown_ms = 1000,
                            .laps = 1,
                            .checkpoints = SHORT_LOOP,
                            .back_to_room_ms = 1000}};
  GameRig a{RigOptions{.wire_fonts = false, .join_server = &server}};
};

TEST_F(FinishLive, RaceToTheStandingsFlipACardAndBackToTheRoom) {
  ASSERT_TRUE(server.ok());
  race.attach_to_rooms();
  testsrv::install_finish_cards(server, 5);
  Main& m = *a.main;
  m.init_main_scene();
  ASSERT_TRUE(a.click("btn_guest_ref"));
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::lobby; }, 5000));
  a.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::room; }, 5000));
  a.net->send_op("C2S_ROOM_ADD_BOT");
  ASSERT_TRUE(pump_until([&] { return count("S2C_ROOM_STATE") >= 2; }, 5000));
  a.net->send_op("C2S_RACE_START");
  ASSERT_TRUE(pump_until([&] { return count("S2C_RACE_FINISH") == 1; }, 40000));

  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_TRUE(m.podium.podium_active);
  EXPECT_GE(m.podium._podium_actors.size(), 1u);
  ui::Control* popup = m.find_widget("finish_card_popup");
  ASSERT_TRUE(popup && popup->is_visible_in_tree());
  // The server's room comes back a second after the standings, while the podium shows.
  ASSERT_TRUE(pump_until([&] { return count("S2C_ROOM_STATE") >= 3; }, 5000));
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  const Json room_after = m.rooms.current_room;

  ASSERT_TRUE(a.click("finish_card_1"));
  ASSERT_TRUE(pump_until([&] { return count("S2C_FINISH_CARD_RESULT") == 1; }, 5000));
  const std::string status = m.find_widget<ui::Label>("finish_card_status")->text();
  EXPECT_EQ(status.rfind("♦ +", 0), 0u) << status;  // the reward the server drew
  EXPECT_EQ(a.toasts().back().rfind("♦ Lucky Card: +", 0), 0u);
  const auto flipped = std::chrono::steady_clock::now();
  ASSERT_TRUE(pump_until([&] { return m.finish.finish_panel->is_visible_in_tree(); }, 4000));
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::room; }, 15000));
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - flipped).count();
  // Ten seconds of frames; a loaded machine's slow frames only make the wait longer.
  EXPECT_GT(waited, 9.8);
  EXPECT_LT(waited, 12.5);
  EXPECT_FALSE(m.podium.podium_active);
  EXPECT_EQ(m.rooms.current_room, room_after);
  EXPECT_EQ(jstr(m.rooms.current_room, "status"), "waiting");
}

}  // namespace
}  // namespace zv::testrig

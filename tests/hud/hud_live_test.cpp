// The HUD in a race on the local race server: a guest quick-joins, starts with bots filling the
// grid to six, and every snapshot that arrives is on the HUD at once (rank, lap, time, speed);
// the minimap holds the server's loop; the leave prompt takes the player to the lobby before the
// server's answer, which then comes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/screen_states.h"
#include "lobby/rooms.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_rules.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testrig {
namespace {

const std::vector<testsrv::SimVec> LOOP = {{0, 0, 0},    {0, 0, -30}, {20, 0, -44},
                                           {40, 0, -30}, {40, 0, 0},  {20, 0, 14}};

class HudLive : public ::testing::Test {
 protected:
  // Frames at real time until pred holds; the karts on the server's driver while `drive`.
  bool pump_until(const std::function<bool()>& pred, int timeout_ms, bool drive = false) {
    return pump_realtime({&rig}, pred, timeout_ms, [&] {
      if (drive && rig.main->screens.ui_state == UiState::racing)
        rig.net->send_op("C2S_RACE_INPUT",
                         {{"throttle", 1.0}, {"steer", 0.0}, {"autoDrive", true}});
    });
  }

  testsrv::TestServer server;
  testsrv::RaceServer race{server,
                           {.seed = 5,
                            .countdown_ms = 800,
                            .laps = 2,
                            .checkpoints = LOOP,
                            .fill_bots_to = 6,
                            .finish_grace_ms = 20000}};
  GameRig rig{RigOptions{.wire_fonts = false, .join_server = &server}};
};

TEST_F(HudLive, RankLapTimeAndSpeedFollowEverySnapshot) {
  ASSERT_TRUE(server.ok());
  race.attach_to_rooms();
  Main& m = *rig.main;
  RaceHud& h = m.hud;
  m.init_main_scene();
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::lobby; }, 5000));
  rig.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::room; }, 5000));
  rig.net->send_op("C2S_RACE_START");
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::racing; }, 5000));
  EXPECT_TRUE(h.race_hud->visible());
  // The minimap holds the server's loop, closed.
  const Json load = race.last_load();
  EXPECT_EQ(h.minimap()->track_pts.size(), jarr(load, "checkpoints").size() + 1);
  EXPECT_EQ(h.minimap()->track_pts.front(), h.minimap()->track_pts.back());

  // Each snapshot, right after the game took it: the HUD shows its values.
  const int64_t me = jint(rig.net->profile, "id", -999);
  int snaps = 0, mismatches = 0;
  std::vector<std::string> timers, speeds;
  // Snapshots skip packet_received: the game decodes them from the frame's text.
  ScopedConnection listen =
      rig.net->raw_op_taken.connect_scoped([&](const std::string& op, std::string_view text) {
        if (op != "S2C_RACE_SNAPSHOT") return;
        const Json d = json_parse(text);
        const Json* own = nullptr;
        for (const Json& r : jarr(d, "racers"))
          if (jint(r, "uid", 0) == me) own = &r;
        if (!own) return;
        ++snaps;
        const size_t n = jarr(d, "racers").size();
        const std::string rank = std::to_string(jint(*own, "rank", 1)) + " / " + std::to_string(n);
        const std::string lap = m.i18n.t("hud_lap") + std::to_string(jint(*own, "lap", 1)) + " / " +
                                std::to_string(jint(m.rooms.current_room, "laps", 2));
        const std::string timer = h._fmt_ms(std::max<int64_t>(0, jint(d, "elapsedMs", 0)));
        const std::string speed = speed_digits(jfloat(*own, "speedKmh", 0));
        mismatches += h.lbl_rank->text() != rank;
        mismatches += h.lbl_lap->text() != lap;
        mismatches += h.lbl_timer->text() != timer;
        mismatches += h.lbl_speed->text() != speed;
        mismatches += h.minimap()->racers_data.size() != n;
        timers.push_back(timer);
        speeds.push_back(speed);
      });
  ASSERT_TRUE(pump_until([&] { return snaps >= 120; }, 15000, true));
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(jarr(race.last_load(), "racers").size(), 6u);
  EXPECT_EQ(h.rank_list_vbox->child_count(), 6);
  // The race moved on: the clock ran and the kart got going.
  EXPECT_NE(timers.front(), timers.back());
  EXPECT_NE(speeds.back(), "000");

  // Leaving: the lobby at once, then the server's S2C_ROOM_LEFT.
  ASSERT_TRUE(rig.click(*h.btn_quit_race));
  ASSERT_TRUE(rig.click("btn_quit_race_leave"));
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  ASSERT_TRUE(rig.wait_for_op("S2C_ROOM_LEFT"));
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  EXPECT_FALSE(h.race_hud->visible());
}

}  // namespace
}  // namespace zv::testrig

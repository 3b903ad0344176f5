// End to end on the local server: a guest finishes two races against a bot; the daily challenge
// shows complete on the Today card, a press claims it and the header's gold grows by the reward;
// the ranked board then lists the guest, and the quests show the races.
#include <gtest/gtest.h>

#include "core/format.h"
#include "core/modal_window.h"
#include "core/screen_states.h"
#include "engine/ui/label.h"
#include "progression/evolution.h"
#include "progression/progression_modals.h"
#include "race/race_load.h"
#include "support/game_rig.h"
#include "support/live_race.h"
#include "tools/test_server/lib/progression_model.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testrig {
namespace {

class ProgressionLive : public ::testing::Test {
 protected:
  bool pump_until(const std::function<bool()>& pred, int timeout_ms) {
    return pump_realtime({&a}, pred, timeout_ms, [&] { send_auto_drive(a); });
  }
  int count(const std::string& op) const { return count_received(a, op); }
  // Clicks and lets the next frames run.
  bool click(const std::string& key) {
    const bool ok = a.click(key);
    pump_until([] { return false; }, 50);
    return ok;
  }

  testsrv::TestServer server;
  testsrv::RaceServer race{server,
                           {.seed = 11,
                            .countdown_ms = 1000,
                            .laps = 1,
                            .checkpoints = SHORT_LOOP,
                            .back_to_room_ms = 500}};
  GameRig a{RigOptions{.wire_fonts = false, .join_server = &server}};
};

TEST_F(ProgressionLive, TwoRacesCompleteTheDailyChallengeWhichPaysGoldAndTheBoardListsTheGuest) {
  ASSERT_TRUE(server.ok());
  race.attach_to_rooms();
  testsrv::install_progression(server, &race);
  Main& m = *a.main;
  a.i18n->set_lang("en", false);
  m.init_main_scene();
  ASSERT_TRUE(a.click("btn_guest_ref"));
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::lobby; }, 5000));
  a.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::room; }, 5000));
  a.net->send_op("C2S_ROOM_ADD_BOT");
  ASSERT_TRUE(pump_until([&] { return count("S2C_ROOM_STATE") >= 2; }, 5000));
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const int rooms_before = count("S2C_ROOM_STATE");
    a.net->send_op("C2S_RACE_START");
    ASSERT_TRUE(pump_until([&] { return count("S2C_RACE_FINISH") == n; }, 40000));
    // Each finished race advances the record, which reaches the Today card at once.
    ASSERT_TRUE(pump_until([&] { return count("S2C_EVOLUTION_STATE") == n; }, 5000));
    EXPECT_EQ(jint(jobj(m.evolution._evolution_data, "dailyChallenge"), "progress"), n);
    // The room comes back after the standings; the next start goes from there.
    ASSERT_TRUE(pump_until([&] { return count("S2C_ROOM_STATE") > rooms_before; }, 5000));
  }
  a.net->send_op("C2S_ROOM_LEAVE");
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::lobby; }, 5000));

  // The Today card: the daily challenge done, claimable.
  auto* row = m.find_widget<ui::Label>("today_row_0_lbl");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(), "Finish 2 races 2/2");
  EXPECT_EQ(m.find_widget<ui::Label>("today_row_0_reward")->text(), "CLAIM");
  const int64_t gold_before = jint(a.net->profile, "gold");
  const int evo_before = count("S2C_EVOLUTION_STATE");
  const int syncs_before = count("S2C_PROFILE_SYNC");
  ASSERT_TRUE(click("today_row_0"));
  ASSERT_TRUE(pump_until([&] { return count("S2C_PROFILE_SYNC") > syncs_before; }, 5000));
  EXPECT_EQ(count("S2C_EVOLUTION_STATE"), evo_before + 1);
  EXPECT_EQ(jint(a.net->profile, "gold"), gold_before + 500);
  EXPECT_EQ(m.find_widget<ui::Label>("lbl_gold_val")->text(), fmt_compact(gold_before + 500));
  EXPECT_EQ(a.toasts().back(), "Daily challenge done! +500 Gold");
  EXPECT_TRUE(jbool(jobj(m.evolution._evolution_data, "dailyChallenge"), "claimed"));
  EXPECT_EQ(m.find_widget<ui::Label>("today_row_0_reward")->text(), "+500");
  EXPECT_EQ(m.find_widget<ui::Button>("today_card_cnt_btn")->text(), "1/3 ►");
  // A second claim is refused by the server, and pays nothing.
  ASSERT_TRUE(click("today_row_0"));  // now it opens the dialog
  EXPECT_TRUE(m.modal.shows(EVOLUTION_MODAL));
  ASSERT_TRUE(pump_until([&] { return m.find_widget("evo_daily_btn") != nullptr; }, 2000));
  EXPECT_TRUE(m.find_widget<ui::Button>("evo_daily_btn")->disabled());

  // The ranked board lists the guest.
  ASSERT_TRUE(click("btn_dock_rank"));
  ASSERT_TRUE(pump_until([&] { return count("S2C_LEADERBOARD_DATA") == 1; }, 5000));
  pump_until([] { return false; }, 50);
  auto* first = m.find_widget<ui::Label>("lb_podium_1_name");
  ASSERT_TRUE(first);
  const std::string nick = jstr(a.net->profile, "nickname");
  ASSERT_FALSE(nick.empty());
  EXPECT_NE(first->text().find(nick.substr(0, 10)), std::string::npos) << first->text();
  // The track board holds the guest's best time on the raced track.
  ASSERT_TRUE(click("lb_tab_track"));
  ASSERT_TRUE(pump_until([&] { return count("S2C_LEADERBOARD_DATA") == 2; }, 5000));
  pump_until([] { return false; }, 50);
  ASSERT_TRUE(m.find_widget<ui::Label>("lb_podium_1_value"));
  EXPECT_NE(m.find_widget<ui::Label>("lb_podium_1_value")->text(), "00:00.00");

  // The quests count the two races: the first is ready to claim.
  ASSERT_TRUE(click("btn_dock_quest"));
  ASSERT_TRUE(pump_until([&] { return m.find_widget("quest_0_btn") != nullptr; }, 5000));
  EXPECT_EQ(m.find_widget<ui::Label>("quest_0_lbl")->text(), "Finish 1 race   1/1");
  EXPECT_EQ(m.find_widget<ui::Label>("quest_1_lbl")->text(), "Finish 3 races   2/3");
}

}  // namespace
}  // namespace zv::testrig

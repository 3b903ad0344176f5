// End to end on the local server: a new guest signs in, is sent into the tutorial race, drives
// the five steps by keys (the server's mini boost and nitro answer the tap and the press), and is
// back in the lobby with the reward in the header and the toast shown; signing in again with the
// finished tutorial sends no second one.
#include <gtest/gtest.h>

#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "engine/platform/keys.h"
#include "engine/ui/widgets.h"
#include "presentation/coach.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/finish_cards.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/tutorial.h"

namespace zv::testrig {
namespace {

namespace keys = platform::keys;

class TutorialLive : public ::testing::Test {
 protected:
  bool pump_until(const std::function<bool()>& pred, int timeout_ms) {
    return pump_realtime({&a}, pred, timeout_ms);
  }
  void run_for(int ms) {
    pump_realtime(
        {&a}, [] { return false; }, ms);
  }
  void key(platform::KeyCode k, bool down) {
    platform::Event e;
    e.type = down ? platform::EventType::key_down : platform::EventType::key_up;
    e.key = k;
    a.main->window.push_event(e);
  }
  // Holds the keys for `ms`, then lets them go.
  void hold(std::initializer_list<platform::KeyCode> ks, int ms) {
    for (platform::KeyCode k : ks) key(k, true);
    run_for(ms);
    for (platform::KeyCode k : ks) key(k, false);
    run_for(60);
  }
  std::string own_boost() const { return a.main->racers.my_racer_state.boost; }

  testsrv::TestServer server;
  testsrv::RaceServer races{server, {.seed = 4, .countdown_ms = 1000, .fill_bots_to = 4}};
  GameRig a{RigOptions{.wire_fonts = false, .join_server = &server}};
};

TEST_F(TutorialLive, NewGuestDrivesTheFiveStepsBackToTheLobbyWithTheReward) {
  ASSERT_TRUE(server.ok());
  races.attach_to_rooms();
  testsrv::install_finish_cards(server, 4);
  testsrv::install_tutorial(server, races);
  Main& m = *a.main;
  Coach& coach = m.coach;
  a.i18n->set_lang("en");
  m.init_main_scene();
  ASSERT_TRUE(a.click("btn_guest_ref"));
  // The first lobby sends the new guest straight into the tutorial race.
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::racing; }, 8000));
  ASSERT_TRUE(coach.tutorial_active);
  EXPECT_EQ(coach.tutorial_step, 1);
  const std::string user = server.account_of(server.last_client());
  const Json before = server.profile_of(user);
  ASSERT_TRUE(pump_until([&] { return m.race_load.race_can_move(); }, 5000));

  hold({keys::KEY_A}, 300);
  hold({keys::KEY_D}, 300);
  ASSERT_EQ(coach.tutorial_step, 2);
  hold({keys::KEY_LSHIFT, keys::KEY_A}, 700);
  ASSERT_EQ(coach.tutorial_step, 3);
  hold({keys::KEY_W}, 80);
  ASSERT_EQ(coach.tutorial_step, 4);
  EXPECT_TRUE(pump_until([&] { return own_boost() == "MINI"; }, 1500));
  hold({keys::KEY_SPACE}, 80);
  ASSERT_EQ(coach.tutorial_step, 5);
  EXPECT_TRUE(pump_until([&] { return own_boost() == "NITRO"; }, 1500));

  // Two seconds of step 5, the completion, the reward and the lobby.
  ASSERT_TRUE(pump_until([&] { return m.screens.ui_state == UiState::lobby; }, 8000));
  EXPECT_EQ(server.frames_with_op("C2S_TUTORIAL_COMPLETE").size(), 1u);
  EXPECT_EQ(count_received(a, "S2C_TUTORIAL_REWARD"), 1);
  EXPECT_FALSE(coach.tutorial_active);
  EXPECT_FALSE(m.find_widget("coach_panel")->visible());
  const Json after = server.profile_of(user);
  EXPECT_EQ(jint(after, "gold"), jint(before, "gold") + 15000);
  EXPECT_TRUE(jbool(a.net->profile, "tutorialDone"));
  EXPECT_EQ(m.find_widget<ui::Label>("lbl_gold_val")->text(), "16K");
  ASSERT_FALSE(a.toasts().empty());
  EXPECT_EQ(a.toasts().back(), "♦ Tutorial complete! +15000 Gold & +100 Coupons");
  EXPECT_FALSE(races.running());

  // The next run signs in with the same account: the finished tutorial is not offered again.
  const std::string password = server.find_account(user)->password;
  GameRig next{RigOptions{.wire_fonts = false, .join_server = &server}};
  next.main->init_main_scene();
  const testsrv::ClientId last = server.last_client();
  next.net->http_login(user, password);
  ASSERT_TRUE(pump_realtime(
      {&next}, [&] { return next.main->screens.ui_state == UiState::lobby; }, 8000));
  pump_realtime(
      {&next}, [] { return false; }, 600);
  const testsrv::ClientId again = server.last_client();
  ASSERT_NE(again, last);
  for (const testsrv::ClientFrame& f : server.client_frames(again))
    EXPECT_NE(f.op, "C2S_TUTORIAL_START");
  EXPECT_EQ(next.main->screens.ui_state, UiState::lobby);
}

}  // namespace
}  // namespace zv::testrig

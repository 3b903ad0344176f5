// The local server's tutorial: the simulation's tutorial skills against an ordinary race, and the
// start, completion and leave ops with a real client: one racer and `isTutorial` in the load, the
// reward credited once per account with the rooms and the profile, a completion without a start
// ignored, a leave that ends the race and still reaches the rooms.
#include <gtest/gtest.h>

#include <string>

#include "core/net.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/race_sim.h"
#include "tools/test_server/lib/tutorial.h"

namespace zv::testrig {
namespace {

Json own_state(const testsrv::RaceSim& sim) { return sim.racer_states()[0]; }

// Full throttle for 2 s, then `in` for `sec` (one-shots pressed in the first step only).
Json drive(bool tutorial, testsrv::RaceSimInput in, double sec) {
  testsrv::RaceSim sim(
      {.seed = 3, .laps = 3, .racers = {{101, "Me"}}, .props = true, .tutorial = tutorial});
  const double dt = 1.0 / 120;
  for (int i = 0; i < 240; ++i) {
    sim.set_input(101, {.throttle = 1});
    sim.step(dt);
  }
  for (int i = 0; i < static_cast<int>(sec / dt); ++i) {
    testsrv::RaceSimInput now = in;
    if (i > 0) now.tap_wjet = now.use_nitro = false;
    sim.set_input(101, now);
    sim.step(dt);
  }
  return own_state(sim);
}

TEST(TutorialSim, SteeredDriftTapAndNitroReportWhatTheCoachReads) {
  struct Case {
    const char* name;
    testsrv::RaceSimInput in;
    double sec;
    int want_wjet_tutorial, want_wjet_race;
    const char* want_boost_tutorial;
    const char* want_boost_race;
  };
  const Case cases[] = {
      // A steered drift of 0.4 s: a W-Jet charge in the tutorial, none yet in a race.
      {"drift", {.throttle = 1, .steer = 0.8f, .drift = true}, 0.4, 1, 0, "", ""},
      // A tap without a charge: the mini boost only in the tutorial.
      {"tap", {.throttle = 1, .tap_wjet = true}, 0.2, 0, 0, "MINI", ""},
      // Nitro with the gauge far from full: only in the tutorial.
      {"nitro", {.throttle = 1, .use_nitro = true}, 0.2, 0, 0, "NITRO", ""},
  };
  for (const Case& c : cases) {
    const Json t = drive(true, c.in, c.sec), r = drive(false, c.in, c.sec);
    EXPECT_EQ(jint(t, "wjetReady"), c.want_wjet_tutorial) << c.name;
    EXPECT_EQ(jint(r, "wjetReady"), c.want_wjet_race) << c.name;
    EXPECT_EQ(jstr(t, "boostActive"), c.want_boost_tutorial) << c.name;
    EXPECT_EQ(jstr(r, "boostActive"), c.want_boost_race) << c.name;
  }
}

class TutorialServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    races.attach_to_rooms();
    testsrv::install_tutorial(server, races);
  }
  // Signs the rig in as a new account; true once in the lobby.
  bool sign_in(GameRig& rig, const std::string& user, bool tutorial_done) {
    server.add_account(user, "pw123456", user);
    if (tutorial_done) server.patch_profile(user, {{"tutorialDone", true}});
    rig.main->init_main_scene();
    rig.net->http_login(user, "pw123456");
    return pump([&] { return count_received(rig, "S2C_HANDSHAKE_OK") == 1; }, 5000);
  }
  bool pump(const std::function<bool()>& pred, int ms) { return pump_realtime({&a, &b}, pred, ms); }

  testsrv::TestServer server;
  testsrv::RaceServer races{server, {.seed = 2, .countdown_ms = 500, .fill_bots_to = 4}};
  GameRig a{RigOptions{.wire_fonts = false, .join_server = &server, .echo_log = false}};
  GameRig b{RigOptions{.wire_fonts = false, .join_server = &server, .echo_log = false}};
};

TEST_F(TutorialServer, StartRacesAloneAndTheFirstCompletionCreditsOnce) {
  ASSERT_TRUE(sign_in(a, "kim", false));
  // The first lobby of a new account asks for the tutorial by itself.
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_RACE_LOAD") == 1; }, 5000));
  const Json load = races.last_load();
  EXPECT_TRUE(jbool(load, "isTutorial"));
  EXPECT_EQ(jarr(load, "racers").size(), 1u);  // no bots fill a tutorial
  EXPECT_TRUE(races.running());
  const Json before = server.profile_of("kim");

  a.net->send_op("C2S_TUTORIAL_COMPLETE", Json::object());
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_TUTORIAL_REWARD") == 1; }, 5000));
  EXPECT_FALSE(races.running());
  const Json after = server.profile_of("kim");
  EXPECT_EQ(jint(after, "gold"), jint(before, "gold") + 15000);
  EXPECT_EQ(jint(after, "coupons"), jint(before, "coupons") + 100);
  EXPECT_TRUE(jbool(after, "tutorialDone"));
  EXPECT_EQ(a.net->profile, after);  // the reward carried the credited profile

  // Again: the race runs, the completion is answered, nothing more is credited.
  a.net->send_op("C2S_TUTORIAL_START", Json::object());
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_RACE_LOAD") == 2; }, 5000));
  a.net->send_op("C2S_TUTORIAL_COMPLETE", Json::object());
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_TUTORIAL_REWARD") == 2; }, 5000));
  EXPECT_EQ(jint(server.profile_of("kim"), "gold"), jint(after, "gold"));
  EXPECT_EQ(jint(server.profile_of("kim"), "coupons"), jint(after, "coupons"));
}

TEST_F(TutorialServer, CompletionWithoutAStartIsIgnored) {
  ASSERT_TRUE(sign_in(b, "lee", true));
  const Json before = server.profile_of("lee");
  b.net->send_op("C2S_TUTORIAL_COMPLETE", Json::object());
  ASSERT_TRUE(server.wait_for_frame("C2S_TUTORIAL_COMPLETE", testsrv::Millis(3000),
                                    [&] { pump([] { return false; }, 10); }));
  pump([] { return false; }, 400);
  EXPECT_EQ(count_received(b, "S2C_TUTORIAL_REWARD"), 0);
  EXPECT_EQ(server.profile_of("lee"), before);
  EXPECT_EQ(count_received(b, "S2C_RACE_LOAD"), 0);  // a finished tutorial is not offered
}

TEST_F(TutorialServer, LeavingEndsTheTutorialRaceAndStillReachesTheRooms) {
  ASSERT_TRUE(sign_in(a, "kim", false));
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_RACE_LOAD") == 1; }, 5000));
  a.net->send_op("C2S_ROOM_LEAVE", Json::object());
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_ROOM_LEFT") == 1; }, 5000));
  EXPECT_FALSE(races.running());
  // The tutorial was left, not completed: a completion now credits nothing.
  a.net->send_op("C2S_TUTORIAL_COMPLETE", Json::object());
  pump([] { return false; }, 400);
  EXPECT_EQ(count_received(a, "S2C_TUTORIAL_REWARD"), 0);
  EXPECT_FALSE(jbool(server.profile_of("kim"), "tutorialDone"));
}

}  // namespace
}  // namespace zv::testrig

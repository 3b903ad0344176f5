// End to end against the local test server: the real Main, Net, HTTP and WebSocket clients. A
// guest signs in and lands in the lobby; the server pushes a notice, then ends the session, and
// the client shows both, returns to the login screen and stays off the server.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "lobby/chat.h"
#include "lobby/rooms.h"
#include "race/race_load.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/test_server.h"

namespace zv {
namespace {

// The shared rig against its in-process test server. Frames run 0.1 s of driven time apart
// while the server, on its own thread, answers in real time.
struct LiveClient {
  testrig::GameRig rig{testrig::RigOptions{.wire_fonts = false, .live_server = true}};
  testsrv::TestServer& server = *rig.server;
  Net* net = rig.net.get();
  Main* main = rig.main.get();
  LiveClient() {
    rig.i18n->set_lang("en");
    main->init_main_scene();
  }
  testsrv::Pump pump() {
    return [this] {
      rig.clock.advance_sec(0.1);
      main->frame();
    };
  }
  std::string toast() const { return rig.toasts().empty() ? "" : rig.toasts().back(); }
};

constexpr testsrv::Millis WAIT{5000};

TEST(EndToEnd, GuestLobbyNoticeThenTheServerEndsTheSession) {
  LiveClient c;
  ASSERT_TRUE(c.server.ok());
  Main& m = *c.main;
  ASSERT_EQ(m.screens.ui_state, UiState::login);
  c.net->http_guest_login();
  ASSERT_TRUE(
      c.server.wait_until([&] { return m.screens.ui_state == UiState::lobby; }, WAIT, c.pump()));
  const testsrv::ClientId client = c.server.last_client();
  const std::string user = c.server.account_of(client);
  ASSERT_FALSE(user.empty());
  // The first lobby of the run offers the tutorial to a new guest.
  EXPECT_TRUE(c.server.wait_for_frame("C2S_TUTORIAL_START", WAIT, c.pump()));

  ASSERT_TRUE(c.server.push_system_notice(client, "Welcome to the test server!"));
  ASSERT_TRUE(c.server.wait_until([&] { return c.toast() == "Welcome to the test server!"; }, WAIT,
                                  c.pump()));
  ASSERT_EQ(m.chat.world_chat_buffer().size(), 1u);

  ASSERT_EQ(c.server.expire_session(user, "Your session has ended."), 1u);
  ASSERT_TRUE(
      c.server.wait_until([&] { return m.screens.ui_state == UiState::login; }, WAIT, c.pump()));
  EXPECT_EQ(c.toast(), "Your session has ended.");
  EXPECT_TRUE(c.net->auth_token.empty());
  EXPECT_TRUE(c.net->resume_token.empty());
  EXPECT_FALSE(c.net->_ws_active);
  // Well past the 1.6 s reconnect delay: no new session, no resume attempt.
  const size_t resumes = c.server.frames_with_op("C2S_RESUME_SESSION").size();
  for (int i = 0; i < 50; ++i) c.pump()();
  EXPECT_TRUE(c.server.wait_until([&] { return c.server.clients().empty(); }, WAIT, c.pump()));
  EXPECT_EQ(c.server.frames_with_op("C2S_RESUME_SESSION").size(), resumes);
  EXPECT_EQ(c.server.last_client(), client);
  EXPECT_EQ(m.screens.ui_state, UiState::login);
}

TEST(EndToEnd, WelcomeIntoAWaitingRoomAndARunningRace) {
  LiveClient c;
  Main& m = *c.main;
  auto acct = c.server.add_account("kim", "pw123456");
  Json waiting = testsrv::sample_room(21, {acct.uid}, "waiting");
  c.server.set_account_welcome("kim", {{"activeRoom", waiting}});
  c.net->http_login("kim", "pw123456");
  ASSERT_TRUE(
      c.server.wait_until([&] { return m.screens.ui_state == UiState::room; }, WAIT, c.pump()));
  EXPECT_EQ(jint(m.rooms.current_room, "id"), 21);

  // The connection drops while the race of that room runs; the resume puts the client in it.
  Json racing = testsrv::sample_room(21, {acct.uid, 700}, "racing");
  c.server.set_account_welcome(
      "kim", {{"activeRoom", racing}, {"activeRaceLoad", testsrv::sample_race_load(racing)}});
  c.server.drop_client(c.server.last_client());
  ASSERT_TRUE(
      c.server.wait_until([&] { return m.screens.ui_state == UiState::racing; }, WAIT, c.pump()));
  EXPECT_TRUE(m.race_load.race_can_move());
  EXPECT_EQ(jstr(m.rooms.current_room, "status"), "racing");
  EXPECT_FALSE(c.server.frames_with_op("C2S_RESUME_SESSION").empty());
}

}  // namespace
}  // namespace zv

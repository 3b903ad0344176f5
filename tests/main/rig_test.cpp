// The headless rig drives the real Main: a guest sign-in against the local test server up to the
// lobby, ops fed through Net and the ops the client sent; offline, a scripted session, and the
// input helpers on keyed widgets with the sounds and toasts they cause; the scripted session a
// test opens with one call, the records read from a mark on, and what the game logged.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/keys.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/widgets.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(Rig, GuestSignInAgainstTheLocalServerReachesTheLobby) {
  GameRig rig({.live_server = true});
  ASSERT_TRUE(rig.server->ok());
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_EQ(m.screens.ui_state, UiState::login);
  EXPECT_EQ(rig.sockets_made, 0);

  // The entry: the login screen's guest button, `rig.click("btn_guest_ref")`, once the login
  // screen is built; until then its action, Net's guest sign-in.
  rig.net->http_guest_login();
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  ASSERT_FALSE(rig.sent_ops().empty());
  const SentOp hello = rig.sent_ops().front();
  EXPECT_EQ(hello.op, "C2S_HANDSHAKE");
  EXPECT_FALSE(jstr(hello.d, "token").empty());
  EXPECT_EQ(rig.server->frames_with_op("C2S_HANDSHAKE").size(), 1u);
  const std::string guest = rig.server->account_of(rig.server->last_client());
  EXPECT_EQ(guest.rfind("guest_", 0), 0u) << guest;

  // An op fed through Net: its profile replaces Net's, as from the server.
  Json profile = rig.net->profile;
  profile["gold"] = 4321;
  ASSERT_TRUE(rig.feed("S2C_PROFILE_SYNC", {{"profile", profile}}));
  EXPECT_EQ(jint(rig.net->profile, "gold", 0), 4321);
  EXPECT_TRUE(contains(rig.received_ops(), "S2C_PROFILE_SYNC"));

  // What the client sends goes through the rig's log and reaches the server.
  rig.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  rig.step(3.1);  // the ping interval on the driven clock
  ASSERT_TRUE(
      rig.server->wait_for_frame("C2S_PING", testsrv::Millis(5000), [&] { rig.main->frame(); }));
  const std::vector<std::string> sent = rig.sent_op_names();
  // The welcome offers a new guest the tutorial race at the first lobby of the run.
  EXPECT_EQ(sent, (std::vector<std::string>{"C2S_HANDSHAKE", "C2S_TUTORIAL_START",
                                            "C2S_ROOM_QUICK_JOIN", "C2S_PING"}));
  EXPECT_EQ(jstr(rig.sent_ops()[2].d, "mode"), "speed");
  // The pong may already have come in while the server was waited for.
  EXPECT_TRUE(rig.wait_until([&] { return contains(rig.received_ops(), "S2C_PONG"); }));
}

TEST(Rig, ScriptedSessionOffline) {
  GameRig rig(RigOptions{});
  Main& m = *rig.main;
  m.init_main_scene();
  rig.http.route("/api/v1/auth/guest", [](const net::HttpRequest&) {
    return net::HttpResponse{net::HttpResult::ok, 200,
                             json_dump(Json{{"ok", true},
                                            {"token", "tok-1"},
                                            {"resumeToken", "res-1"},
                                            {"username", "guest_1"},
                                            {"guestPassword", "pw"},
                                            {"profile", {{"id", 9}, {"nickname", "Kit"}}}})};
  });
  rig.on_send = [](const SentOp& op) -> std::vector<std::string> {
    if (op.op != "C2S_HANDSHAKE") return {};
    return {json_dump(Json{{"op", "S2C_HANDSHAKE_OK"}, {"d", {{"rooms", Json::array()}}}})};
  };
  EXPECT_FALSE(rig.feed("S2C_EARLY"));  // no socket yet
  rig.net->http_guest_login();
  rig.step(0.1);
  EXPECT_EQ(rig.sockets_made, 1);
  EXPECT_EQ(rig.sent_op_names().front(), "C2S_HANDSHAKE");
  EXPECT_EQ(jstr(rig.sent_ops().front().d, "token"), "tok-1");
  EXPECT_TRUE(contains(rig.received_ops(), "S2C_HANDSHAKE_OK"));
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  // A batch fed as raw text is unpacked by Net; each op reaches the op table.
  int seen = 0;
  m.ops.add("S2C_TEST_A", "test", [&](const Json&) { ++seen; });
  ASSERT_TRUE(rig.feed_text(
      testsrv::batch_frame({testsrv::s2c_frame("S2C_TEST_A"), testsrv::s2c_frame("S2C_TEST_A")})));
  EXPECT_EQ(seen, 2);
}

TEST(Rig, OpenSessionMarksAndLog) {
  GameRig rig(RigOptions{});
  Main& m = *rig.main;
  m.init_main_scene();
  EXPECT_FALSE(rig.feed("S2C_EARLY"));  // no socket before the session
  ASSERT_TRUE(rig.open_session());
  EXPECT_EQ(rig.sockets_made, 1);
  ASSERT_FALSE(rig.sent_ops().empty());
  EXPECT_EQ(rig.sent_ops().front().op, "C2S_HANDSHAKE");
  EXPECT_EQ(jstr(rig.sent_ops().front().d, "token"), "tok_test");

  // Each record from the mark on, and only that.
  m.kit._show_toast("Before");
  const RigMark from = rig.mark();
  rig.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(rig.feed("S2C_PROFILE_SYNC", {{"profile", {{"id", 3}}}}));
  m.kit._show_toast("After");
  m.assets.play_sfx("sfx_item_get.ogg");
  rig.step(3.1);  // past the ping interval: a keep-alive goes out
  std::vector<std::string> sent;
  for (const SentOp& s : rig.sent_since(from)) sent.push_back(s.op);
  EXPECT_EQ(sent, std::vector<std::string>{"C2S_ROOM_QUICK_JOIN"});
  EXPECT_EQ(rig.sent_since(from, true).back().op, "C2S_PING");
  EXPECT_EQ(rig.received_since(from), std::vector<std::string>{"S2C_PROFILE_SYNC"});
  EXPECT_EQ(rig.toasts_since(from), std::vector<std::string>{"After"});
  EXPECT_EQ(rig.sounds_since(from), std::vector<std::string>{"sfx_item_get.ogg"});
  EXPECT_TRUE(rig.toasts_since(rig.mark()).empty());

  // A missing picture is one warning through the engine's logger, kept by the rig.
  const RigMark before = rig.mark();
  EXPECT_FALSE(gfx::is_valid(m.assets.load_tex("assets/ui/rig_test_no_such_picture.png")));
  const std::vector<LogLine> lines = rig.log_since(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::warn);
  EXPECT_EQ(lines[0].tag, "asset");
  EXPECT_NE(lines[0].text.find("rig_test_no_such_picture.png"), std::string::npos);
  EXPECT_GE(rig.log_lines().size(), lines.size());
}

TEST(Rig, InputHelpersOnKeyedWidgetsWithSoundsAndToasts) {
  GameRig rig(RigOptions{});
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_TRUE(rig.fonts.ok());
  ui::Control& root = *m.kit.root_ctrl;
  int presses = 0;
  ui::Button* btn = root.add_child(m.kit._make_btn("Go"));
  btn->set_position({200, 200});
  btn->pressed.connect([&] { ++presses; });
  m.set_widget("test_go_btn", btn);
  auto* field = root.add<ui::LineEdit>();
  field->set_position({200, 300});
  field->set_custom_minimum_size({200, 36});
  m.set_widget("test_field", field);
  rig.step(1.0 / 60);
  // Labels measure with the app's fonts.
  EXPECT_GT(btn->combined_minimum_size().x, 0.0f);

  EXPECT_TRUE(rig.click("test_go_btn"));
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(rig.click("no_such_key"));
  EXPECT_TRUE(contains(rig.sounds(), "sfx_item_get.ogg")) << ::testing::PrintToString(rig.sounds());

  EXPECT_TRUE(rig.type("test_field", "Zorvik"));
  rig.key(platform::keys::KEY_BACKSPACE);
  EXPECT_EQ(field->text(), "Zorvi");

  m.kit._show_toast("Xin chào ✈ ►");
  m.kit._show_toast("Second");
  EXPECT_EQ(rig.toasts(), (std::vector<std::string>{"Xin chào  ►", "Second"}));
  btn->hide();
  EXPECT_FALSE(rig.click(*btn));
}

}  // namespace
}  // namespace zv::testrig

// The lobby against the local test server: a guest sign-in shows the server's profile on the top
// bar, a chat line sent from the field comes back from the server into the log (and to every other
// session on the channel), and a broadcast the server pushes scrolls in the ticker.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/screen_states.h"
#include "engine/ui/label.h"
#include "lobby/chat.h"
#include "lobby/chat_rules.h"
#include "support/game_rig.h"
#include "support/live_net.h"
#include "tools/test_server/lib/social_model.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

TEST(LobbyLive, GuestSeesItsProfileChatsAndHearsABroadcast) {
  GameRig rig({.live_server = true});
  ASSERT_TRUE(rig.server->ok());
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  ASSERT_EQ(m.screens.ui_state, UiState::lobby);
  const testsrv::ClientId me = rig.server->last_client();
  const std::string user = rig.server->account_of(me);
  const Json profile = rig.server->profile_of(user);
  auto* info = m.find_widget<ui::Label>("lbl_player_info");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->text(), jstr(profile, "nickname") + " • Lv.1");
  EXPECT_EQ(m.find_widget<ui::Label>("lbl_gold_val")->text(), "1,000");

  ASSERT_TRUE(rig.type("chat_input", "  hello from the lobby  "));
  ASSERT_TRUE(rig.click("btn_chat_send"));
  ASSERT_TRUE(rig.wait_for_op("S2C_CHAT_MSG"));
  const std::string log = m.chat.chat_log->parsed_text();
  EXPECT_EQ(log, "[TG] " + jstr(profile, "nickname") + ": hello from the lobby");
  auto sent = rig.server->frames_with_op("C2S_CHAT_SEND");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(jstr(sent[0].d, "text"), "hello from the lobby");
  EXPECT_EQ(jstr(sent[0].d, "scope"), "world");

  ASSERT_TRUE(rig.server->push_system_notice(me, "Double gold weekend!", true));
  ASSERT_TRUE(rig.wait_for_op("S2C_SYSTEM_NOTICE"));
  auto* ticker = m.find_widget<ui::Label>("world_marquee_lbl");
  ASSERT_TRUE(ticker);
  EXPECT_EQ(ticker->text(), "Double gold weekend!");
  EXPECT_EQ(rig.toasts().back(), "♦ Double gold weekend!");
  const float x0 = ticker->position().x;
  rig.step(1.0);
  EXPECT_NEAR(ticker->position().x, x0 - 82.0f, 2.5f);  // 82 px/s
  EXPECT_EQ(m.chat.chat_log->parsed_text(), log);       // a broadcast writes no log line
}

// One session of the echo test: Net on its own clock, and what it read.
struct Session {
  nettest::LiveNet n;
  std::vector<std::pair<std::string, Json>> got;
  void start(testsrv::TestServer& server) {
    n.start({.default_origin = server.http_origin(), .direct_ws_url = server.ws_url()});
    n.net->packet_received.connect([this](const std::string& op, const Json& d) {
      got.push_back({op, d});
    });
  }
  std::vector<Json> chat() const {
    std::vector<Json> out;
    for (auto& [op, d] : got)
      if (op == "S2C_CHAT_MSG") out.push_back(d);
    return out;
  }
  const Json* last(const std::string& op) const {
    for (auto it = got.rbegin(); it != got.rend(); ++it)
      if (it->first == op) return &it->second;
    return nullptr;
  }
};

TEST(LobbyLive, ChatReachesTheChannelOrTheRoom) {
  testsrv::TestServer server;
  ASSERT_TRUE(server.ok());
  Session a, b, c;
  Session* all[] = {&a, &b, &c};
  auto pump = [&] {
    for (Session* s : all) s->n.poll();
  };
  auto until = [&](const std::function<bool()>& pred) {
    return server.wait_until(pred, testsrv::Millis{5000}, pump);
  };
  const char* names[] = {"ann", "bob", "cat"};
  for (int i = 0; i < 3; ++i) {
    all[i]->start(server);
    server.add_account(names[i], "pw123456",
                       std::string(1, char(std::toupper(names[i][0]))) + (names[i] + 1));
    all[i]->n.net->http_login(names[i], "pw123456");
  }
  ASSERT_TRUE(until([&] {
    for (Session* s : all)
      if (!s->last("S2C_HANDSHAKE_OK")) return false;
    return true;
  }));

  // Everyone starts on the rookie channel.
  a.n.net->send_op("C2S_CHAT_SEND", {{"text", " hi all "}, {"scope", "world"}});
  a.n.net->send_op("C2S_CHAT_SEND", {{"text", "   "}, {"scope", "world"}});  // nothing to echo
  ASSERT_TRUE(until([&] { return c.chat().size() == 1 && b.chat().size() == 1; }));
  for (Session* s : all) {
    ASSERT_EQ(s->chat().size(), 1u);
    const Json d = s->chat()[0];
    EXPECT_EQ(jstr(d, "scope"), "world");
    EXPECT_EQ(jstr(d, "text"), "hi all");
    EXPECT_EQ(jstr(d, "sender"), "Ann");
    EXPECT_EQ(jint(d, "uid"), jint(server.profile_of("ann"), "id"));
  }

  // Another channel does not hear the rookie channel.
  c.n.net->send_op("C2S_SELECT_CHANNEL", {{"channelId", "ch_pro"}});
  ASSERT_TRUE(until([&] { return c.last("S2C_CHANNEL_SELECTED") != nullptr; }));
  b.n.net->send_op("C2S_CHAT_SEND", {{"text", "rookies only"}, {"scope", "world"}});
  ASSERT_TRUE(until([&] { return a.chat().size() == 2 && b.chat().size() == 2; }));

  // A room line reaches the room's players only.
  a.n.net->send_op("C2S_ROOM_CREATE", {{"mode", "speed"}, {"trackId", "RANDOM"}});
  ASSERT_TRUE(until([&] { return a.last("S2C_ROOM_STATE") != nullptr; }));
  const int64_t room_id = jint(jobj(*a.last("S2C_ROOM_STATE"), "room"), "id");
  b.n.net->send_op("C2S_ROOM_JOIN", {{"roomId", room_id}});
  ASSERT_TRUE(until([&] { return b.last("S2C_ROOM_STATE") != nullptr; }));
  b.n.net->send_op("C2S_CHAT_SEND", {{"text", "ready?"}, {"scope", "room"}});
  ASSERT_TRUE(until([&] { return a.chat().size() == 3 && b.chat().size() == 3; }));
  EXPECT_EQ(jstr(a.chat()[2], "scope"), "room");
  EXPECT_EQ(jstr(a.chat()[2], "sender"), "Bob");
  // A room line from outside any room goes to the channel as a world line.
  c.n.net->send_op("C2S_CHAT_SEND", {{"text", "anyone?"}, {"scope", "room"}});
  ASSERT_TRUE(until([&] { return c.chat().size() == 2; }));
  EXPECT_EQ(jstr(c.chat()[1], "scope"), "world");
  pump();
  EXPECT_EQ(a.chat().size(), 3u);
  EXPECT_EQ(b.chat().size(), 3u);
  EXPECT_EQ(c.chat().size(), 2u);
}

// A flood of private messages from another player: every line reaches the log, which keeps the
// buffer's cap, the newest line last.
TEST(LobbyLive, ADirectMessageFloodLeavesTheLogAtItsCap) {
  GameRig rig({.live_server = true, .echo_log = false});
  ASSERT_TRUE(rig.server->ok());
  std::unique_ptr<testsrv::SocialServer> social = testsrv::install_social(*rig.server);
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  const int64_t my_uid = jint(m.net.profile, "id");
  Session bob;
  bob.start(*rig.server);
  rig.server->add_account("bob", "pw123456", "Bob");
  bob.n.net->http_login("bob", "pw123456");
  auto pump = [&] {
    bob.n.poll();
    m.frame();
  };
  ASSERT_TRUE(rig.server->wait_until([&] { return bob.last("S2C_HANDSHAKE_OK") != nullptr; },
                                     testsrv::Millis{5000}, pump));
  // Sent in bursts the sender's socket takes at once; the receiver reads them as they come.
  constexpr int FLOOD = 10000, BURST = 500;
  for (int sent = 0; sent < FLOOD;) {
    for (int i = 0; i < BURST; ++i, ++sent)
      bob.n.net->send_op("C2S_DM_SEND",
                         {{"targetUid", my_uid}, {"text", "flood " + std::to_string(sent)}});
    ASSERT_TRUE(rig.server->wait_until([&] { return count_received(rig, "S2C_DM_MSG") >= sent; },
                                       testsrv::Millis{20000}, pump))
        << count_received(rig, "S2C_DM_MSG") << " of " << sent << " arrived";
  }
  EXPECT_LE(m.chat.chat_log_line_count(), WORLD_CHAT_CAP);
  const std::string log = m.chat.chat_log->parsed_text();
  EXPECT_NE(log.find("flood 9999"), std::string::npos);
  EXPECT_EQ(log.find("flood 0\n"), std::string::npos);
  EXPECT_LE(static_cast<size_t>(std::count(log.begin(), log.end(), '\n')), WORLD_CHAT_CAP);
}

}  // namespace
}  // namespace zv::testrig

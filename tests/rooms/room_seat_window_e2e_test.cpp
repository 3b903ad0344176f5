// End to end on the local server: a host whose connection drops keeps the room for the resume
// window, then loses it to the next player, whose waiting room shows it as the host's.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/screen_states.h"
#include "lobby/rooms.h"
#include "platform/test_server_util.h"
#include "support/game_rig.h"

namespace zv::testrig {
namespace {

bool seated(const Json& room, int64_t uid) {
  for (const Json& s : jarr(room, "seats"))
    if (jint(s, "uid") == uid) return true;
  return false;
}

TEST(RoomSeatWindow, ADroppedHostLosesTheRoomToTheNextPlayerAfterTheWindow) {
  testsrv::TestServer server({.resume_window_ms = 1500});
  ASSERT_TRUE(server.ok());
  const testsrv::Account host = server.add_account("host_9", "secret1");
  testing::WsProbe ws;
  ASSERT_TRUE(ws.open(server.ws_url()));
  ws.send_op("C2S_HANDSHAKE", {{"token", host.token}});
  ASSERT_FALSE(ws.wait_op("S2C_HANDSHAKE_OK").is_discarded());
  ws.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  const int64_t room_id = jint(jobj(jobj(ws.wait_op("S2C_ROOM_STATE"), "d"), "room"), "id");

  GameRig b{RigOptions{.wire_fonts = false, .join_server = &server}};
  Main& m = *b.main;
  m.init_main_scene();
  ASSERT_TRUE(b.click("btn_guest_ref"));
  ASSERT_TRUE(pump_realtime(
      {&b}, [&] { return m.screens.ui_state == UiState::lobby; }, 5000));
  b.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(pump_realtime(
      {&b}, [&] { return m.screens.ui_state == UiState::room; }, 5000));
  ASSERT_EQ(jint(m.rooms.current_room, "id"), room_id);
  ASSERT_EQ(jint(m.rooms.current_room, "hostUid"), host.uid);
  const int64_t me = jint(b.net->profile, "id");

  // The host's connection dies and never comes back.
  ASSERT_TRUE(server.drop_client(server.clients_of("host_9").front()));
  const auto dropped = std::chrono::steady_clock::now();
  pump_realtime(
      {&b}, [] { return false; }, 700);
  EXPECT_EQ(jint(m.rooms.current_room, "hostUid"), host.uid);  // inside the window
  EXPECT_TRUE(seated(m.rooms.current_room, host.uid));
  ASSERT_TRUE(pump_realtime(
      {&b}, [&] { return jint(m.rooms.current_room, "hostUid") == me; }, 5000));
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - dropped).count();
  EXPECT_GT(waited, 1.4);
  EXPECT_FALSE(seated(m.rooms.current_room, host.uid));
  EXPECT_EQ(m.screens.ui_state, UiState::room);
  // The new host's start goes to the server as the host's.
  const RigMark from = b.mark();
  ASSERT_TRUE(b.click("btn_rm_start"));
  bool start = false;
  for (const SentOp& s : b.sent_since(from)) start |= s.op == "C2S_RACE_START";
  EXPECT_TRUE(start);
}

}  // namespace
}  // namespace zv::testrig

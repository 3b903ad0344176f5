// Two clients in one process against the local test server, through the real HTTP, socket and
// screens: a quick join, a join from the browser, ready, start, a kick, a leave on each side.
#include <gtest/gtest.h>

#include "core/modal_window.h"
#include "core/screen_states.h"
#include "lobby/room_rules.h"
#include "lobby/rooms.h"
#include "rooms/room_rig.h"
#include "tools/test_server/lib/rooms.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::roomtest {
namespace {

class RoomsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    for (auto* acct : {&anna, &bao}) {
      const std::string name = acct == &anna ? "anna" : "bao";
      *acct = server.add_account(name, "secret1", name == "anna" ? "Anna" : "Bảo");
      server.patch_profile(name, {{"tutorialDone", true}});
    }
    a = std::make_unique<RoomRig>("en", RigOptions{.wire_fonts = false, .join_server = &server});
    b = std::make_unique<RoomRig>("en", RigOptions{.wire_fonts = false, .join_server = &server});
    for (auto [rig, acct] : {std::pair{a.get(), &anna}, std::pair{b.get(), &bao}}) {
      rig->rig.net->http_login(acct->username, acct->password);
      ASSERT_TRUE(rig->rig.wait_for_op("S2C_HANDSHAKE_OK", 8000));
      rig->m().modal.close();  // the first lobby of the run may greet with the tutorial
      rig->clear();
    }
  }
  // Runs both clients' frames until pred holds.
  bool both_until(const std::function<bool()>& pred, int ms = 8000) {
    return a->rig.wait_until(
        [&] {
          b->m().frame();
          return pred();
        },
        ms);
  }
  const Json& room_of(RoomRig& r) { return r.m().rooms.current_room; }
  bool click(RoomRig& r, const std::string& key) {
    both_until([&] { return r.w(key) != nullptr; }, 3000);
    return r.click(key);
  }

  testsrv::TestServer server;
  testsrv::Account anna, bao;
  std::unique_ptr<RoomRig> a, b;
};

TEST_F(RoomsEndToEnd, TwoPlayersShareARoomRaceAndLeave) {
  // A quick-joins: no room is open, so the server makes one with A as host.
  a->rig.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(both_until([&] { return a->m().screens.ui_state == UiState::room; }));
  const int64_t room_id = jint(room_of(*a), "id");
  EXPECT_EQ(jint(room_of(*a), "hostUid"), anna.uid);
  EXPECT_EQ(a->text("btn_rm_start"), "► START RACE!");

  // B finds the room in the browser and joins it.
  b->m().rooms._open_room_browser_modal();
  ASSERT_TRUE(both_until([&] { return b->w("btn_rb_join_0") != nullptr; }));
  ASSERT_TRUE(click(*b, "btn_rb_join_0"));
  ASSERT_TRUE(both_until([&] { return b->m().screens.ui_state == UiState::room; }));
  EXPECT_FALSE(b->m().modal.is_open());  // the room state closed the browser
  EXPECT_EQ(jint(room_of(*b), "id"), room_id);
  EXPECT_EQ(b->text("btn_rm_start"), "► READY");
  ASSERT_TRUE(both_until([&] { return jarr(room_of(*a), "seats").size() == 2; }));
  EXPECT_EQ(a->text("btn_rm_start"), "WAIT...");

  // A adds a bot; B readies; A sees it and starts.
  ASSERT_TRUE(click(*a, "btn_rm_bot"));
  ASSERT_TRUE(both_until([&] { return jarr(room_of(*b), "seats").size() == 3; }));
  EXPECT_EQ(b->text("rm_seat_pill_2"), "OK");
  ASSERT_TRUE(click(*b, "btn_rm_start"));
  ASSERT_TRUE(both_until([&] { return a->text("btn_rm_start") == "► START RACE!"; }));
  EXPECT_EQ(b->text("btn_rm_start"), "CANCEL");
  EXPECT_EQ(a->text("rm_seat_pill_1"), "OK");
  ASSERT_TRUE(click(*a, "btn_rm_start"));
  auto got_load = [](RoomRig& r) {
    const auto& got = r.rig.received_ops();
    return std::find(got.begin(), got.end(), "S2C_RACE_LOAD") != got.end();
  };
  ASSERT_TRUE(both_until([&] { return got_load(*a) && got_load(*b); }));
  EXPECT_TRUE(server.rooms().room(room_id)->racing);

  // The race over, the room waits again; the finish screen takes both back to it.
  ASSERT_TRUE(server.rooms().end_race(room_id));
  ASSERT_TRUE(both_until([&] {
    return jstr(room_of(*a), "status") == "waiting" && jstr(room_of(*b), "status") == "waiting";
  }));
  for (RoomRig* r : {a.get(), b.get()}) r->m().screens._set_ui_state(UiState::room);

  // A kicks the bot from its seat menu.
  ASSERT_TRUE(click(*a, "rm_seat_btn_2"));
  ASSERT_TRUE(click(*a, "btn_seat_kick"));
  ASSERT_TRUE(both_until([&] {
    return jarr(room_of(*a), "seats").size() == 2 && jarr(room_of(*b), "seats").size() == 2;
  }));
  EXPECT_EQ(a->text("rm_seat_2"), "+");

  // B leaves: back in the lobby; A sees the seat open.
  ASSERT_TRUE(click(*b, "btn_rm_leave"));
  ASSERT_TRUE(both_until([&] {
    return b->m().screens.ui_state == UiState::lobby && jarr(room_of(*a), "seats").size() == 1;
  }));
  EXPECT_EQ(a->text("rm_seat_1"), "+");
  EXPECT_EQ(a->text("btn_rm_start"), "► START RACE!");

  // A leaves: the lobby with its music, and the room is gone from the server.
  ASSERT_TRUE(click(*a, "btn_rm_leave"));
  ASSERT_TRUE(both_until([&] { return a->m().screens.ui_state == UiState::lobby; }));
  EXPECT_EQ(a->rig.sounds().back(), "bgm_lobby_1.ogg");
  EXPECT_FALSE(server.rooms().room(room_id));
  ASSERT_TRUE(both_until([&] { return b->m().rooms.rooms_cache().empty(); }));
}

}  // namespace
}  // namespace zv::roomtest

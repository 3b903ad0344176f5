// The login screen against the local test server: a guest press reaches the lobby; an account
// registered through the card is a saved slot at the next start of the client with the same data
// folder, and signing in from that slot works.
#include <gtest/gtest.h>

#include "core/login_screen.h"
#include "core/screen_states.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

TEST(LoginLive, GuestPressReachesTheLobby) {
  GameRig rig({.live_server = true});
  ASSERT_TRUE(rig.server->ok());
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_TRUE(m.ops.handles("S2C_HANDSHAKE_OK"));
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  EXPECT_FALSE(m.login.login_panel->is_visible_in_tree());
  EXPECT_EQ(rig.sent_ops().front().op, "C2S_HANDSHAKE");
  // A guest is not a slot; its credential is stored sealed for the next guest press.
  EXPECT_TRUE(m.login._saved_accounts->slots().empty());
  auto guest = rig.storage.read("guest.json");
  ASSERT_TRUE(guest);
  EXPECT_TRUE(platform::PasswordVault::is_sealed(jstr(json_parse(*guest), "p")));
}

TEST(LoginLive, RegisteredAccountIsASlotAtTheNextStart) {
  std::map<std::string, std::string, std::less<>> data_folder;
  {
    GameRig rig({.live_server = true});
    ASSERT_TRUE(rig.server->ok());
    Main& m = *rig.main;
    m.init_main_scene();
    ASSERT_TRUE(m.ops.handles("S2C_HANDSHAKE_OK"));
    ASSERT_TRUE(rig.click("btn_open_reg_ref"));
    ASSERT_TRUE(rig.type("login_user_inp", "slot_racer"));
    ASSERT_TRUE(rig.type("login_pass_inp", "Slot-Pass-42"));
    ASSERT_TRUE(rig.type("login_nick_inp", "Slot Racer"));
    ASSERT_TRUE(rig.click("btn_reg_ref"));
    ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
    EXPECT_EQ(m.screens.ui_state, UiState::lobby);
    ASSERT_EQ(m.login._saved_accounts->slots().size(), 1u);
    EXPECT_EQ(m.login._saved_accounts->slots()[0].u, "slot_racer");
    data_folder = rig.storage.files;
  }
  auto text = data_folder.find("saved_accounts.json");
  ASSERT_NE(text, data_folder.end());
  EXPECT_EQ(text->second.find("Slot-Pass-42"), std::string::npos);

  // The second start: the same data folder, the same account on the server.
  GameRig rig({.live_server = true});
  ASSERT_TRUE(rig.server->ok());
  rig.server->add_account("slot_racer", "Slot-Pass-42", "Slot Racer");
  rig.storage.files = data_folder;
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_TRUE(m.ops.handles("S2C_HANDSHAKE_OK"));
  ui::HBoxContainer* slots = m.login._login_slots_box.get();
  ASSERT_TRUE(slots && slots->is_visible_in_tree());
  ASSERT_EQ(slots->child_count(), 1);
  ASSERT_TRUE(rig.click(*slots->children()[0]->children()[0]));
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  EXPECT_EQ(rig.server->account_of(rig.server->last_client()), "slot_racer");
}

}  // namespace
}  // namespace zv::testrig

// Against the local test server: a guest links its account from the racer card, changes its
// name and driver, signs out through switch account and signs back in with the new name and
// password; a bug report reaches the server with its fields.
#include <gtest/gtest.h>

#include "core/login_screen.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/widgets.h"
#include "lobby/rooms.h"
#include "progression/bug_report.h"
#include "progression/racer_profile.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/bug_reports.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

bool settle(GameRig& rig, const std::function<bool()>& pred) {
  return rig.wait_until([&] {
    ui::flush_queued_frees();
    return pred();
  });
}

TEST(SettingsLive, GuestLinksSwitchesAndSignsBackIn) {
  GameRig rig({.live_server = true});
  ASSERT_TRUE(rig.server->ok());
  Main& m = *rig.main;
  rig.i18n->set_lang("en", false);
  m.init_main_scene();
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  ASSERT_TRUE(jbool(rig.net->profile, "isGuest"));
  const std::string guest = jstr(rig.net->profile, "username");
  const int64_t coupons = jint(rig.net->profile, "coupons");

  // The card's link form.
  ASSERT_TRUE(rig.click("btn_avatar_pill"));
  ui::flush_queued_frees();
  ASSERT_TRUE(rig.type("char_link_user", "  linked_racer "));
  ASSERT_TRUE(rig.type("char_link_pass", "pw42"));
  ASSERT_TRUE(rig.click("char_link_btn"));
  ASSERT_TRUE(settle(rig, [&] { return !jbool(rig.net->profile, "isGuest", true); }));
  EXPECT_EQ(jstr(rig.net->profile, "username"), "linked_racer");
  EXPECT_EQ(jint(rig.net->profile, "coupons"), coupons + 100);
  EXPECT_FALSE(rig.server->find_account(guest));
  auto linked = rig.server->find_account("linked_racer");
  ASSERT_TRUE(linked);
  EXPECT_FALSE(linked->guest);
  EXPECT_EQ(linked->password, "pw42");
  EXPECT_FALSE(rig.storage.exists("guest.json")) << "the guest credential goes";
  // The settings took the card's place, with no link strip now.
  EXPECT_EQ(m.modal.modal_title_lbl->text(), "♦ SYSTEM SETTINGS");
  ASSERT_TRUE(settle(rig, [&] { return m.find_widget("settings_gfx_quality") != nullptr; }));
  EXPECT_EQ(m.find_widget("settings_link_btn"), nullptr);

  // A new name and driver through the card; the server's profile sync brings them back.
  m.racer_profile._open_char_modal();
  ui::flush_queued_frees();
  auto* nick = m.find_widget<ui::LineEdit>("char_nick_inp");
  ASSERT_TRUE(nick);
  nick->set_text("Linda");
  ASSERT_TRUE(rig.click("char_female_btn"));
  ASSERT_TRUE(settle(rig, [&] { return jstr(rig.net->profile, "gender") == "F"; }));
  EXPECT_EQ(jstr(rig.net->profile, "nickname"), "Linda");
  EXPECT_EQ(rig.server->find_account("linked_racer")->gender, "F");

  // Switch account from the card.
  m.racer_profile._open_char_modal();
  ui::flush_queued_frees();
  ASSERT_TRUE(rig.click("char_switch_btn"));
  EXPECT_EQ(m.screens.ui_state, UiState::login);
  EXPECT_TRUE(rig.net->profile.empty());

  // Back in with the new name and password.
  m.login._show_auth_overlay("login");
  auto* user = m.find_widget<ui::LineEdit>("login_user_inp");
  auto* pass = m.find_widget<ui::LineEdit>("login_pass_inp");
  ASSERT_TRUE(user && pass);
  user->set_text("linked_racer");
  pass->set_text("pw42");
  m.login._login_attempt();
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  EXPECT_EQ(jstr(rig.net->profile, "nickname"), "Linda");
  EXPECT_FALSE(jbool(rig.net->profile, "isGuest", true));
  // The password left the field once the sign-in was answered; the slot keeps it sealed.
  EXPECT_EQ(pass->text(), "");
  ASSERT_EQ(m.login._saved_accounts->slots().size(), 1u);
  EXPECT_EQ(m.login._saved_accounts->slots()[0].u, "linked_racer");
}

// The server keeps a name and a gender only when they are ones it accepts.
TEST(SettingsLive, CharacterChangesTheServerRefusesKeepTheOldValues) {
  GameRig rig({.live_server = true});
  ASSERT_TRUE(rig.server->ok());
  rig.server->add_account("kim", "secret1", "Kim");
  rig.main->init_main_scene();
  rig.net->http_login("kim", "secret1");
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  struct Change {
    Json d;
    const char* nickname;
    const char* gender;
  };
  for (const Change& c :
       {Change{{{"nickname", "  Kimmy  "}, {"gender", "F"}}, "Kimmy", "F"},
        Change{{{"nickname", "   "}, {"gender", "X"}}, "Kimmy", "F"},
        Change{{{"nickname", std::string(25, 'k')}, {"gender", 1}}, "Kimmy", "F"},
        Change{
            {{"nickname", std::string(24, 'k')}, {"gender", "M"}}, "kkkkkkkkkkkkkkkkkkkkkkkk", "M"},
        Change{{{"nickname", 7}}, "kkkkkkkkkkkkkkkkkkkkkkkk", "M"}}) {
    rig.net->send_op("C2S_UPDATE_CHARACTER", c.d);
    ASSERT_TRUE(rig.wait_for_op("S2C_PROFILE_SYNC")) << c.d.dump();
    EXPECT_EQ(jstr(rig.net->profile, "nickname"), c.nickname) << c.d.dump();
    EXPECT_EQ(jstr(rig.net->profile, "gender"), c.gender) << c.d.dump();
  }
}

TEST(SettingsLive, ABugReportReachesTheServerWithItsFields) {
  GameRig rig({.live_server = true});
  ASSERT_TRUE(rig.server->ok());
  auto desk = testsrv::install_bug_reports(*rig.server);
  rig.server->set_welcome_patch(
      {{"activeRoom", testsrv::sample_room(31, {}, "waiting", "speed", "MAP47")}});
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  ASSERT_TRUE(rig.click("btn_top_bug"));
  ui::flush_queued_frees();
  ASSERT_TRUE(rig.type("bug_report_inp", "   ab  "));
  ASSERT_TRUE(rig.click("bug_report_send_btn"));
  rig.step(0.2);
  EXPECT_TRUE(desk->reports().empty()) << "too short: nothing sent";
  auto* field = m.find_widget<ui::LineEdit>("bug_report_inp");
  ASSERT_TRUE(field);
  field->set_text("  Kẹt góc cua MAP47 ở vòng 2  ");
  ASSERT_TRUE(rig.click("bug_report_send_btn"));
  ASSERT_TRUE(rig.wait_for_op("S2C_BUG_REPORT_ACK"));
  ASSERT_EQ(desk->reports().size(), 1u);
  const testsrv::BugReportRecord rec = desk->reports()[0];
  EXPECT_EQ(rec.username, jstr(rig.net->profile, "username"));
  EXPECT_EQ(rec.d, Json({{"message", "Kẹt góc cua MAP47 ở vòng 2"},
                         {"uiState", "bug_report"},
                         {"trackId", "MAP47"},
                         {"kartId", 10020},
                         {"buildVer", "v21"}}));
  EXPECT_FALSE(m.modal.is_open()) << "the accepted report closes";
  EXPECT_NE(rig.toasts().back().find("received"), std::string::npos);
}

}  // namespace
}  // namespace zv::testrig

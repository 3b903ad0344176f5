// The login form lets go of the password once a sign-in went through, and a saved slot pressed
// again while its sign-in is out sends nothing more.
#include <gtest/gtest.h>

#include "core/login_screen.h"
#include "engine/ui/line_edit.h"
#include "settings/settings_fixture.h"

namespace zv::settingstest {
namespace {

int login_posts(const GameRig& rig) {
  int n = 0;
  for (const std::string& u : rig.http.urls) n += u.find("/api/v1/auth/login") != std::string::npos;
  return n;
}

TEST(LoginPassword, LeavesTheFieldAfterASignInButStaysAfterARefusal) {
  SettingsRig r;
  auto* pass = r.w<ui::LineEdit>("login_pass_inp");
  ASSERT_TRUE(pass);
  pass->set_text("typed-secret");
  r.m.login._on_auth_result(false, {{"ok", false}, {"error", "Wrong password"}});
  EXPECT_EQ(pass->text(), "typed-secret") << "kept for a retry";
  r.m.login._last_login_user = "kim";
  r.m.login._last_login_pass = "typed-secret";
  r.m.login._on_auth_result(true, {{"ok", true}});
  EXPECT_EQ(pass->text(), "");
  EXPECT_EQ(r.m.login._last_login_pass, "");
  ASSERT_EQ(r.m.login._saved_accounts->slots().size(), 1u);
  EXPECT_EQ(r.m.login._saved_accounts->password(0), "typed-secret");
}

TEST(LoginPassword, ASlotPressedWhileItsSignInIsOutSendsNothingMore) {
  SettingsRig r;
  r.m.login._save_account_slot("kim", "pw1234", "Kim");
  r.m.login._save_account_slot("ann", "pw9999", "Ann");
  r.m.login._sign_in_from_slot(0);
  r.step(0.05);
  EXPECT_EQ(login_posts(r.rig), 1);
  r.step(2.0);  // past any debounce
  r.m.login._sign_in_from_slot(0);
  r.m.login._sign_in_from_slot(1);
  r.step(0.05);
  EXPECT_EQ(login_posts(r.rig), 1);
  // Once answered, a slot signs in again.
  r.m.login._on_auth_result(false, {{"ok", false}, {"error", "Down"}});
  r.m.login._sign_in_from_slot(1);
  r.step(0.05);
  EXPECT_EQ(login_posts(r.rig), 2);
}

}  // namespace
}  // namespace zv::settingstest

// core/login_screen.h: the login screen, the saved-account slots and the sign-in result.
#pragma once

#include "engine/ui/control.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class LoginScreen {
 public:
  explicit LoginScreen(Main& m) : m_(m) {}
  // Building
  void _build_login_ui();  // once, first of the screens
  // Saved accounts
  void _load_saved_accounts();  // once, at start-up, after the screens are built
  // Listener of Net's auth_result: a sign-in or registration came back.
  void _on_auth_result(bool ok, const Json& reply);
  // Profile header: refreshes what shows the profile after every change of it.
  void _update_profile_hud();

  ui::WeakRef<ui::Control> login_panel;  // shown only in "login"

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

// core/login_screen.h: the login screen, the saved-account slots, the sign-in result, the
// profile header and switching to another account.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/login_rules.h"
#include "core/saved_accounts.h"
#include "engine/ui/containers.h"
#include "engine/ui/control.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class LoginScreen {
 public:
  explicit LoginScreen(Main& m);
  // Building
  // Once, first of the screens: backdrop, brand, badges, entry dock, auth overlay and card;
  // then the login mode, the layout and its hook on size changes.
  void _build_login_ui();
  // "login" or "register" (any other value is login): rows, submit buttons, tabs, layout.
  void _set_login_mode(const std::string& mode);
  // Sizes and places the dock, the entry buttons, the logo and the card for the view size.
  void _layout_login_responsive();
  // Each frame in "login", with the 3D camera: the key art's slow zoom and the login camera.
  void update_login_camera(double dt);

  // Entry actions (each with its own 1400 ms debounce)
  void _guest_sign_in();
  void _login_attempt();
  void _register_attempt();
  // Enter in the password field: the current mode's attempt, unless that form's sign-in is
  // still waiting for its reply.
  void _on_password_submitted();
  void _show_auth_overlay(const std::string& mode);
  void _hide_auth_overlay();

  // Saved accounts
  void _load_saved_accounts();  // once, at start-up, after the screens are built
  void _save_account_slot(const std::string& u, const std::string& p, const std::string& nick);
  void _remove_account_slot(const std::string& u);
  void _render_login_slots();  // rebuilds the slot strip; hidden with no slots
  // Signs in with slot i; ignored while a slot's sign-in waits for its reply.
  void _sign_in_from_slot(size_t i);

  // Sign-in result and the account
  // Listener of Net's auth_result: a sign-in or registration came back.
  void _on_auth_result(bool ok, const Json& reply);
  // Fills the lobby's top bar from the profile; skips the widgets that are not built.
  void _update_profile_hud();
  // Ends the session (no reconnect, every session cache emptied) and shows the login screen.
  void _logout_to_switch_account();

  ui::WeakRef<ui::Control> login_panel;  // shown only in "login"
  ui::WeakRef<ui::Control>
      _login_auth_overlay;  // the dim layer with the auth card; hidden at first
  ui::WeakRef<ui::HBoxContainer> _login_slots_box;  // saved-account strip; hidden with no slots
  const std::string& login_mode() const { return _login_mode; }
  bool friend_toast_shown() const { return friend_toast_shown_; }
  // The credentials of the sign-in in flight that should be remembered: set by the forms and
  // the slots, cleared by the guest entry, and the password cleared again as soon as its slot
  // is saved or the attempt fails.
  std::string _last_login_user, _last_login_pass;
  std::optional<SavedAccountStore> _saved_accounts;  // none without a data folder and a vault

 private:
  void register_translation_steps();
  ui::TextureRef key_art();  // the backdrop's texture, the fallback's when the art is missing
  void build_brand(ui::Control& panel);
  void build_entry_dock(ui::Control& panel);
  void build_auth_card(ui::Control& overlay);
  void set_status(const std::string& key, const std::string& text, const ui::Color* color);
  void fail_attempt_fields(const char* en, const char* vi);
  void enable_entry_buttons();
  std::string tr(const char* en, const char* vi) const;

  bool friend_toast_shown_ = false;    // the waiting-requests toast, once per signed-in account
  bool slot_sign_in_pending_ = false;  // a slot's sign-in was sent and its reply is not in
  std::string _login_mode = "login";   // "login" or "register"
  Main& m_;
  EntryDebounce debounce_;
  bool layout_hooked_ = false;
};

}  // namespace zv

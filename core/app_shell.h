// core/app_shell.h: the app shell services: the daily-reset countdown, the results of the
// account link and delete requests, and the flag that the tutorial guide was seen.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/util/json.h"

namespace zv {

class Main;

class AppShell {
 public:
  explicit AppShell(Main& m) : m_(m) {}
  // Countdown
  // "Daily Reset in 11h 30m (UTC)" (or the Vietnamese) from the clock's UTC time now.
  std::string _utc_reset_countdown() const;
  // Account actions
  // Listener of Net's account_action_result: sound, effects and toast by the action's table.
  void _on_account_action_result(const std::string& action, bool ok, const Json& reply);
  // Tutorial guide
  // Web: the page storage's "zv_guide_v13_ack" is "1"; natively: offered in this run already.
  bool _has_seen_v13_guide() const;
  // Sets the flag for the run and, on the web, stores "1" (a storage error is ignored).
  void _mark_guide_seen();
  void note_newbie_prompted() { _prompted_newbie_once = true; }  // the guide was offered
  bool prompted_newbie_once() const { return _prompted_newbie_once; }
  // Settings
  // The settings dialog's rebuild after a successful link while the modal shows (the settings
  // set it).
  void set_reopen_settings(std::function<void()> fn) { reopen_settings = std::move(fn); }
  // Runs after a deletion went through, before the return to the login screen (the settings,
  // which start the deletion, set it to forget the account's saved slot).
  void set_after_account_deleted(std::function<void()> fn) { after_deleted_ = std::move(fn); }

 private:
  bool _prompted_newbie_once = false;     // the guide was offered or marked seen in this run
  std::function<void()> reopen_settings;  // empty until the settings set it
  std::function<void()> after_deleted_;   // empty until the settings set it
  Main& m_;
};

}  // namespace zv

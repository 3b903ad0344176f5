// The app shell's pure rules: the text of the time left until the daily reset at midnight UTC,
// and what the results of the account link and delete requests show and do.
#pragma once

#include <cstdint>
#include <string>

#include "engine/util/json.h"

namespace zv {

// "Daily Reset in 11h 30m (UTC)" / "Làm mới ngày sau 11g 30p (UTC)" for a UTC wall time in ms
// since 1970; 24h 0m exactly at midnight.
std::string utc_reset_countdown_text(int64_t unix_ms, bool en);

// What one account-action result makes the shell do, in this order: the sound, the effects,
// the toast, then (after a successful link) the settings redraw when a modal shows.
struct AccountActionOutcome {
  bool handled = false;          // false: an action the shell does not know; nothing happens
  std::string sfx;               // "" for no sound
  bool update_profile = false;   // _update_profile_hud
  bool leave_to_login = false;   // hide the modal window, then the "login" state
  bool reopen_settings = false;  // rebuild the settings modal when the modal window shows
  std::string toast;             // never empty when handled
};
// action is "link" or "delete"; the toast is the reply's `message` when it has that key (even
// empty), else its `error`, filtered, or the row's default when that is empty.
AccountActionOutcome account_action_outcome(const std::string& action, bool ok, const Json& reply,
                                            bool en);

}  // namespace zv

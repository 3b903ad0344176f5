/*
 * Carries out what the pure functions of app_shell_rules decide, feeding them the clock, the
 * language and the server's reply, and keeps the guide flag in memory and, given a host, in its
 * storage.
 */
#include "core/app_shell.h"

#include "core/app_shell_rules.h"
#include "core/asset_mgr.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/widget_kit.h"

namespace zv {
namespace {
constexpr const char* GUIDE_KEY = "zv_guide_v13_ack";
}

std::string AppShell::_utc_reset_countdown() const {
  return utc_reset_countdown_text(m_.clock.unix_time_msec(), m_.text_helpers._is_en());
}

void AppShell::_on_account_action_result(const std::string& action, bool ok, const Json& reply) {
  AccountActionOutcome o = account_action_outcome(action, ok, reply, m_.text_helpers._is_en());
  if (!o.handled) return;
  if (!o.sfx.empty()) m_.assets.play_sfx(o.sfx);
  if (o.update_profile) m_.login._update_profile_hud();
  if (action == "delete" && ok && after_deleted_) after_deleted_();
  if (o.leave_to_login) {
    m_.modal.close();
    m_.screens._set_ui_state(UiState::login);
  }
  m_.kit._show_toast(o.toast);
  if (o.reopen_settings && m_.modal.is_open() && reopen_settings) reopen_settings();
}

bool AppShell::_has_seen_v13_guide() const {
  // With a host only the stored value counts: note_newbie_prompted alone does not make this true,
  // and an absent key reads as not seen.
  if (!m_.host) return _prompted_newbie_once;
  return m_.host->storage_get(GUIDE_KEY).value_or("") == "1";
}

void AppShell::_mark_guide_seen() {
  _prompted_newbie_once = true;
  if (m_.host) m_.host->storage_set(GUIDE_KEY, "1");
}

}  // namespace zv

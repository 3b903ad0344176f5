// Progression's rows of the op table: clans, auctions and trade, the bug report and the licence
// and campaign results.
#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/widget_kit.h"
#include "core/widget_rules.h"
#include "lobby/chat.h"
#include "progression/progression.h"
#include "progression/progression_modals.h"
#include "store/topup.h"

namespace zv {

Progression::Progression(Main& m) : m_(m) {
  _register_ops();
  // A trade belongs to the account that received it.
  m_.session_resets.add("progression", [this] { _trade_state = Json::object(); });

  // A toast shown while the auction list is open is mirrored into its status line.
  toast_mirror_ = m_.kit.toast_shown.connect_scoped([this](const std::string& text) {
    if (!m_.modal.shows(TRADE_AUCTION_MODAL)) return;
    if (auto* status = m_.find_widget<ui::Label>("auction_status_lbl")) {
      status->set_text(text);
      status->set_font_color(auction_status_color(text));
    }
  });
}

void Progression::_register_ops() {
  auto row = [this](const char* op, OpHandler fn) { m_.ops.add(op, "progression", std::move(fn)); };
  row("S2C_CLAN_DATA", [this](const Json& d) { _render_clan_view(d); });
  row("S2C_AUCTION_DATA", [this](const Json& d) { _render_auction_rows(jarr(d, "auctions")); });
  row("S2C_TRADE_STATE", [this](const Json& d) { _handle_trade_state(d); });
  row("S2C_LICENSE_RESULT", [this](const Json& d) { _handle_trial_result(d, "#ffd166"); });
  row("S2C_FUBEN_RESULT", [this](const Json& d) { _handle_trial_result(d, "#66f2ff"); });
}

void Progression::_handle_trial_result(const Json& d, const char* log_color) {
  m_.assets.play_sfx(jbool(d, "passed", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
  const std::string msg = strip_unsupported_glyphs(jstr(d, "message"));
  m_.kit._show_toast(msg);
  m_.chat.append_log_line(log_color, ">> " + msg, false);
  m_.login._update_profile_hud();
}

}  // namespace zv

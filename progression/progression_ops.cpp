// Progression's rows of the op table: quests, leaderboards, clans, auctions and trade, the bug
// report, evolution challenges and the licence and campaign results; the page's challenge code.
#include <cctype>
#include <string_view>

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
#include "engine/util/utf8.h"
#include "lobby/chat.h"
#include "progression/progression.h"
#include "progression/progression_modals.h"
#include "store/store.h"

namespace zv {
namespace {

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

Progression::Progression(Main& m) : m_(m) {
  _register_ops();
  // Challenges, the ghost result and a trade belong to the account that received them.
  m_.session_resets.add("progression", [this] {
    _evolution_data = Json::object();
    _last_challenge_result = Json::object();
    _trade_state = Json::object();
  });
  // A successful account link rebuilds the settings dialog while the modal window shows.
  m_.shell.set_reopen_settings([this] { _open_settings_modal(); });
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
  row("S2C_QUEST_LIST", [this](const Json& d) { _render_quest_rows(jarr(d, "quests")); });
  row("S2C_QUEST_CLAIMED", [this](const Json& d) { _handle_quest_claimed(d); });
  row("S2C_LEADERBOARD_DATA", [this](const Json& d) { _render_leaderboard_rows(d); });
  row("S2C_CLAN_DATA", [this](const Json& d) { _render_clan_view(d); });
  row("S2C_AUCTION_DATA", [this](const Json& d) { _render_auction_rows(jarr(d, "auctions")); });
  row("S2C_TRADE_STATE", [this](const Json& d) { _handle_trade_state(d); });
  row("S2C_BUG_REPORT_ACK", [this](const Json& d) { _handle_bug_report_ack(d); });
  row("S2C_EVOLUTION_STATE", [this](const Json& d) { _handle_evolution_state(d); });
  row("S2C_LICENSE_RESULT", [this](const Json& d) { _handle_trial_result(d, "#ffd166"); });
  row("S2C_FUBEN_RESULT", [this](const Json& d) { _handle_trial_result(d, "#66f2ff"); });
}

void Progression::read_page_challenge_code(const Json& code) {
  if (code.is_string()) _pending_challenge_code = utf8_upper(trim(code.get<std::string>()));
}

void Progression::_handle_quest_claimed(const Json& d) {
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
  m_.login._update_profile_hud();
  if (jbool(d, "openTopup", false)) return m_.store._open_quick_topup_modal();
  m_.net.send_op("C2S_QUEST_LIST", Json::object());
}

void Progression::_handle_bug_report_ack(const Json& d) {
  const bool ok = jbool(d, "ok", false);
  m_.assets.play_sfx(ok ? "sfx_win.ogg" : "sfx_hit.ogg");
  if (ok) m_.modal.close();
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
}

void Progression::_handle_evolution_state(const Json& d) {
  if (const Json* evo = jfind(d, "evolution"); evo && evo->is_object()) _evolution_data = *evo;
  if (const Json* cr = jfind(d, "challengeResult"); cr && cr->is_object())
    _last_challenge_result = *cr;
  _refresh_living_lobby_evo_bar();
  const std::string msg = strip_unsupported_glyphs(jstr(d, "message"));
  if (!msg.empty()) {
    m_.assets.play_sfx(jbool(d, "ok", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
    m_.kit._show_toast(msg);
  }
  const Json& created = jobj(d, "createdChallenge");
  const std::string url_vi = jstr(created, "shareUrl");
  if (!url_vi.empty()) {
    // An English link that is missing or empty falls back to the one link there is.
    const std::string url_en = jstr(created, "shareUrlEn");
    const std::string link = m_.text_helpers._is_en() && !url_en.empty() ? url_en : url_vi;
    _share_url_native(link, "Zorvik Ghost Challenge #" + jstr(created, "code"));
  }
  if (m_.modal.shows(EVOLUTION_MODAL)) _open_evolution_modal(_active_evo_tab);
  std::string& code = _pending_challenge_code;
  if (!code.empty() && m_.screens.ui_state == UiState::lobby) {
    const std::string taken = code;
    code.clear();
    m_.net.send_op("C2S_EVOLUTION_ACTION", {{"action", "start_challenge"}, {"code", taken}});
  }
}

void Progression::_handle_trial_result(const Json& d, const char* log_color) {
  m_.assets.play_sfx(jbool(d, "passed", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
  const std::string msg = strip_unsupported_glyphs(jstr(d, "message"));
  m_.kit._show_toast(msg);
  m_.chat.append_log_line(log_color, ">> " + msg, false);
  m_.login._update_profile_hud();
}

}  // namespace zv

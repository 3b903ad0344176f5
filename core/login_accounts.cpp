// The login screen's accounts: saved slots, the sign-in result, the profile header, switching
// account, and the screen's texts on a language change.
#include <algorithm>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/panel_styles.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/widget_kit.h"
#include "engine/ui/option_button.h"
#include "engine/util/utf8.h"
#include "lobby/lobby_screen.h"
#include "presentation/showroom.h"
#include "presentation/showroom_rules.h"

namespace zv {
namespace {

const ui::Color STATUS_ERROR{1.0f, 0.48f, 0.42f, 1};
const ui::Color STATUS_OK{0.45f, 1.0f, 0.68f, 1};

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (the "#" optional; the short forms widened digit by
// digit, as the chat's rank tags are); gold when the text is not a colour.
ui::Color html_color(std::string s) {
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() == 3 || s.size() == 4) {
    std::string wide;
    // "fa0" becomes "ffaa00", so the code below handles two digits per channel only.
    for (char c : s) wide += std::string(2, c);
    s = wide;
  }
  // Reads the two digits at i and gives -1 at the first character that is not a hex digit. It does
  // not check the length itself, so it may run only after the size test below.
  auto hex = [&](size_t i) {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char c = s[k];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  };
  if (s.size() != 6 && s.size() != 8) return {1.0f, 0.84f, 0.0f, 1};
  // Without alpha digits the colour is opaque: "ffd700" gives 255, 215, 0 and 255.
  int r = hex(0), g = hex(2), b = hex(4), a = s.size() == 8 ? hex(6) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) return {1.0f, 0.84f, 0.0f, 1};
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace

// Reads the store and fills the form from the first slot. A slot whose password cannot be had
// leaves the password field empty, and the strip is redrawn even with no slots so that it hides
// itself.
void LoginScreen::_load_saved_accounts() {
  if (!_saved_accounts) return;
  _saved_accounts->load();
  const auto& slots = _saved_accounts->slots();
  auto* user = m_.find_widget<ui::LineEdit>("login_user_inp");
  auto* pass = m_.find_widget<ui::LineEdit>("login_pass_inp");
  if (!slots.empty() && user && pass) {
    user->set_text(slots[0].u);
    pass->set_text(_saved_accounts->password(0).value_or(""));
  }
  _render_login_slots();
}

// Changes the store first and then rebuilds the strip from it, so the buttons show what was really
// kept.
void LoginScreen::_save_account_slot(const std::string& u, const std::string& p,
                                     const std::string& nick) {
  if (!_saved_accounts) return;
  _saved_accounts->save_slot(u, p, nick);
  _render_login_slots();
}

void LoginScreen::_remove_account_slot(const std::string& u) {
  if (!_saved_accounts) return;
  _saved_accounts->remove_slot(u);
  _render_login_slots();
}

void LoginScreen::_render_login_slots() {
  ui::HBoxContainer* box = _login_slots_box.get();
  if (!box) return;
  // A rebuild can start inside the pressed handler of one of these very buttons, since X removes
  // its slot and redraws the strip. The old children are therefore queued for freeing, because a
  // button has to outlive its own handler.
  box->queue_free_children();
  // A missing store counts as zero slots, which hides the strip and skips the loop, so the loop
  // may use the store unchecked.
  const size_t n = _saved_accounts ? _saved_accounts->slots().size() : 0;
  box->set_visible(n > 0);
  for (size_t i = 0; i < n; ++i) {
    const SavedAccount& a = _saved_accounts->slots()[i];
    auto* entry = box->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 2});
    entry->name = "login_slot_" + std::to_string(i);
    auto slot = m_.kit._make_btn(saved_slot_label(a), {0.10f, 0.34f, 0.62f, 0.95f}, 96, 28, 10);
    slot->name = "login_slot_btn_" + std::to_string(i);
    slot->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    // A copy, because the handlers run much later, when the slot that a refers to may have moved
    // or gone.
    const std::string u = a.u;
    slot->pressed.connect([this, u] {
      // Found by name again: the list may have changed since this button was made.
      if (!_saved_accounts) return;
      const auto& s = _saved_accounts->slots();
      for (size_t k = 0; k < s.size(); ++k)
        if (s[k].u == u) return _sign_in_from_slot(k);
    });
    entry->add_child(std::move(slot));
    auto del = m_.kit._make_btn("X", {0.55f, 0.16f, 0.22f, 0.92f}, 24, 28, 10);
    del->name = "login_slot_del_" + std::to_string(i);
    del->pressed.connect([this, u] { _remove_account_slot(u); });
    entry->add_child(std::move(del));
  }
  _layout_login_responsive();  // the dock grows or shrinks with the strip
}

// Fills the form from slot i and sends the login request. The outcome arrives in _on_auth_result,
// which also clears the pending flag; an index past the end is ignored.
void LoginScreen::_sign_in_from_slot(size_t i) {
  // A second press while the first sign-in is out would open a second session.
  if (slot_sign_in_pending_) return;
  if (!_saved_accounts || i >= _saved_accounts->slots().size()) return;
  const std::string u = _saved_accounts->slots()[i].u;
  // An empty optional means the password is not available, which is different from a password that
  // is an empty string.
  std::optional<std::string> p = _saved_accounts->password(i);
  auto* user = m_.find_widget<ui::LineEdit>("login_user_inp");
  auto* pass = m_.find_widget<ui::LineEdit>("login_pass_inp");
  if (user) user->set_text(u);
  if (!p) {
    // This run cannot open the slot's password (another keyring, or none was kept): the form
    // opens with the name filled, for the player to type the password.
    if (pass) pass->set_text("");
    _show_auth_overlay("login");
    return;
  }
  if (pass) pass->set_text(*p);
  // Kept for _on_auth_result, which saves the slot again under these two once the sign-in
  // succeeds, with the nickname from the new profile.
  _last_login_user = u;
  _last_login_pass = *p;
  const std::string connecting = m_.i18n.t("connecting");
  set_status("login_entry_status_lbl", connecting, nullptr);
  set_status("auth_status_lbl", connecting, nullptr);
  // Set before the request goes out: if the reply were handled inside the call, setting the flag
  // afterwards would leave it on and the slots would ignore presses.
  slot_sign_in_pending_ = true;
  m_.net.http_login(u, *p);
}

void LoginScreen::enable_entry_buttons() {
  for (const char* key : {"btn_guest_ref", "btn_login_ref", "btn_reg_ref"})
    if (auto* b = m_.find_widget<ui::Button>(key)) b->set_disabled(false);
  if (auto* g = m_.find_widget<ui::Button>("btn_guest_ref"))
    g->set_text(tr("► PLAY NOW", "► CHƠI NGAY"));
}

// Ends a sign-in attempt. The buttons and the pending flag are released before the result is
// looked at, so a failed attempt can be repeated at once.
void LoginScreen::_on_auth_result(bool ok, const Json& reply) {
  enable_entry_buttons();
  slot_sign_in_pending_ = false;
  if (!ok) {
    // The typed password is not kept past a failed attempt.
    _last_login_user.clear();
    _last_login_pass.clear();
    const std::string text = "[!] " + strip_unsupported_glyphs(jstr(reply, "error", "Auth failed"));
    set_status("auth_status_lbl", text, &STATUS_ERROR);
    set_status("login_entry_status_lbl", text, nullptr);
    return;
  }
  _hide_auth_overlay();
  set_status("login_entry_status_lbl", "", nullptr);
  // Both must be filled, so a success without a typed name and password creates no slot. The login
  // name stands in when the profile has no nickname.
  if (!_last_login_user.empty() && !_last_login_pass.empty())
    _save_account_slot(_last_login_user, _last_login_pass,
                       jstr(m_.net.profile, "nickname", _last_login_user));
  // Saved (sealed) or not, the plain password leaves memory now, the login field included: it
  // does not stay there for the rest of the run (a failed attempt keeps it for a retry).
  _last_login_pass.clear();
  if (auto* pass = m_.find_widget<ui::LineEdit>("login_pass_inp")) pass->set_text("");
  set_status("auth_status_lbl", m_.i18n.t("auth_ok"), &STATUS_OK);
  _update_profile_hud();
}

// Redraws the header from the current profile. It runs after a sign-in and as a translation step,
// and the latter can come before there is a profile; the check below then leaves the header as it
// is.
void LoginScreen::_update_profile_hud() {
  const Json& p = m_.net.profile;
  if (!p.is_object() || p.empty()) return;
  const bool en = m_.text_helpers._is_en();
  const int64_t vip_tier = jint(p, "vipTier", 0);
  // Either sign is enough: a named plan with tier 0 counts as VIP, and so does a tier above 0
  // without a plan.
  const bool vip = !jstr(p, "vipPlan").empty() || vip_tier > 0;
  if (auto* l = m_.find_widget<ui::Label>("lbl_player_info")) {
    // Glyphs are stripped before the cut, so removed ones do not use up the limit of 14.
    std::string nick = utf8_truncate(strip_unsupported_glyphs(jstr(p, "nickname", "Racer")), 14);
    l->set_text(nick + " • Lv." + std::to_string(jint(p, "level", 1)));
  }
  m_.showroom._update_showroom_title();
  if (auto* l = m_.find_widget<ui::Label>("lbl_player_sub")) {
    // The max covers a plan with tier 0, which shows as VIP1. With tier 2, no English rank name
    // and 120 points, the English line reads "VIP2 • Bronze (120 RP)".
    std::string line = vip ? "VIP" + std::to_string(std::max<int64_t>(1, vip_tier)) + " • " : "";
    line += en ? jstr(p, "rankNameEn", "Bronze") : jstr(p, "rankNameVi", "Đồng");
    line += " (" + std::to_string(jint(p, "rankPoints", 0)) + " RP)";
    l->set_text(line);
    l->set_font_color(html_color(jstr(p, "rankColor", "#ffd700")));
  }
  if (auto* d = m_.find_widget("mail_red_dot")) d->set_visible(jint(p, "unreadMailCount", 0) > 0);
  const size_t requests = jarr(p, "pendingFriendRequests").size();
  if (auto* d = m_.find_widget("friends_red_dot_ref")) d->set_visible(requests > 0);
  // The toast waits for the lobby: a redraw in another state leaves the flag unset, so the first
  // redraw in the lobby with requests still waiting shows it. The red dot above has no such limit.
  if (requests > 0 && m_.screens.ui_state == UiState::lobby && !friend_toast_shown_) {
    friend_toast_shown_ = true;
    const std::string n = std::to_string(requests);
    m_.kit._show_toast(en ? "♦ " + n + " Friend Invite(s) waiting!"
                          : "♦ Bạn có " + n + " lời mời kết bạn đang chờ!");
  }
  auto value = [&](const char* key, const char* field) {
    if (auto* l = m_.find_widget<ui::Label>(key))
      l->set_text(WidgetKit::_fmt_compact(jint(p, field, 0)));
  };
  value("lbl_gold_val", "gold");
  value("lbl_xu_val", "coupons");
  value("lbl_lu_val", "luPoints");
  const Json& ev = jobj(p, "events");
  // The first three flags come from the profile's events, the VIP one from the profile itself.
  // Each dot is set on or off at every redraw, so a claimed reward loses its dot once the profile
  // says so.
  const std::pair<const char*, bool> dots[] = {{"rookie", jbool(ev, "hasRookieClaimable")},
                                               {"first", jbool(ev, "hasFirstClaimable")},
                                               {"cumul", jbool(ev, "hasCumulClaimable")},
                                               {"vip", jbool(p, "vipCanClaimToday")}};
  for (auto& [id, on] : dots) m_.lobby_screen.show_event_red_dot(id, on);
  const Json& eq = jobj(p, "equipped");
  // The equipped ids go over at every header redraw. Without a kart id the starter kart is used
  // and without a pet id 13710, while the other ids fall back to 0. Gender, top, hair and bottom
  // are folded into one variant key.
  m_.showroom._refresh_showroom_models(
      jint(eq, "kartId", AssetMgr::STARTER_KART_ID),
      showroom_variant_key(jstr(p, "gender", "M"), jint(eq, "topId", 0), jint(eq, "hairId", 0),
                           jint(eq, "bottomId", 0)),
      jint(eq, "petId", 13710), jint(eq, "glassId", 0), jint(eq, "tailId", 0),
      jint(eq, "wingId", 0), jint(eq, "underpanId", 0));
}

// Ends the session and returns to the login screen. The saved slots are not changed here, so the
// player can go straight on with one of them.
void LoginScreen::_logout_to_switch_account() {
  m_.modal.close();
  // Ending the session empties every session cache (Net tells the main scene), and no
  // reconnect follows.
  m_.net.end_session();
  m_.screens._set_ui_state(UiState::login);
  _hide_auth_overlay();
  // Redrawn from the store, which by now may hold the account that has just been left.
  _render_login_slots();
  set_status("login_entry_status_lbl",
             tr("Pick a saved account below or tap PLAY NOW!",
                "Chọn tài khoản bên dưới hoặc nhấn CHƠI NGAY!"),
             nullptr);
  set_status("auth_status_lbl",
             tr("Pick a saved account slot or sign in with another account!",
                "Chọn 1 trong 3 tài khoản đã lưu hoặc đăng nhập tài khoản mới!"),
             nullptr);
}

// Adds the steps that rewrite this screen's texts, and the reset for the end of a session. Each
// step finds its widgets by key when it runs and skips those that do not exist.
void LoginScreen::register_translation_steps() {
  auto& steps = m_.translations;
  steps.add("login", [this] {
    if (auto* l = m_.find_widget<ui::Label>("login_title_lbl")) l->set_text(m_.i18n.t("app_title"));
    // While the login screen is up, a language change replaces whatever the status line says, an
    // error included, with the hint. In other states the line is left alone.
    if (m_.screens.ui_state == UiState::login)
      if (auto* l = m_.find_widget<ui::Label>("auth_status_lbl"))
        l->set_text(m_.i18n.t("login_hint"));
    if (auto* e = m_.find_widget<ui::LineEdit>("login_nick_inp"))
      e->set_placeholder(m_.i18n.t("nick_ph"));
    if (auto* o = m_.find_widget<ui::OptionButton>("login_gen_opt")) {
      // Items are renamed by position, so the drop-down must be built with the gender_m entry
      // first and the gender_f entry second.
      o->set_item_text(0, m_.i18n.t("gender_m"));
      o->set_item_text(1, m_.i18n.t("gender_f"));
    }
  });
  steps.add("login", [this] {
    auto text = [this](const char* key, const char* en, const char* vi) {
      if (auto* b = m_.find_widget<ui::Button>(key)) b->set_text(tr(en, vi));
    };
    text("btn_guest_ref", "► GUEST PLAY", "► CHƠI NGAY");
    text("btn_open_login_ref", "► LOGIN", "► ĐĂNG NHẬP");
    text("btn_open_reg_ref", "♦ REGISTER", "♦ ĐĂNG KÝ");
    if (auto* l = m_.find_widget<ui::Label>("login_server_lbl"))
      l->set_text(tr("♦ Server: Zorvik • Speed 01 [SMOOTH] • 35 Karts • 27 Tracks",
                     "♦ Máy chủ: Zorvik • Cụm Tốc Độ 01 [MƯỢT] • 35 Siêu Xe • 27 Map"));
    text("btn_priv_ref", "Privacy", "Bảo mật");
    text("btn_supp_ref", "Support", "Hỗ trợ");
  });
  steps.add("login", [this] {
    // The badge of the current language takes the active pill look.
    const bool en = m_.text_helpers._is_en();
    // Called for both badges every time, so the one that was active gets its plain look back.
    auto look = [this](const char* key, bool active) {
      auto* b = m_.find_widget<ui::Button>(key);
      if (!b) return;
      auto box = active ? m_.kit._make_panel_style({0.95f, 0.44f, 0.04f, 0.96f},
                                                   {1.0f, 0.92f, 0.45f, 0.96f}, 999, 8, 5)
                        : m_.kit._make_panel_style({0.08f, 0.14f, 0.28f, 0.78f},
                                                   {1.0f, 1.0f, 1.0f, 0.24f}, 999, 8, 5);
      // The active pill also gets the thicker border, 2 px against 1.
      box->set_border_width_all(active ? 2 : 1);
      b->set_style(ui::ButtonState::normal, box);
    };
    look("btn_login_en", en);
    look("btn_login_vi", !en);
    if (auto* e = m_.find_widget<ui::LineEdit>("login_user_inp"))
      e->set_placeholder(tr("Username", "Tên đăng nhập"));
    if (auto* e = m_.find_widget<ui::LineEdit>("login_pass_inp"))
      e->set_placeholder(tr("Password", "Mật khẩu"));
    _set_login_mode(_login_mode);
    // The label's width changes with the language, so setting the text alone could leave the
    // button too narrow. The margins of 18 and 16 replace the default of 20.
    if (auto* b = m_.find_widget<ui::Button>("btn_login_ref"))
      m_.i18n.fit_button(*b, m_.i18n.t("btn_login"), 18);
    if (auto* b = m_.find_widget<ui::Button>("btn_reg_ref"))
      m_.i18n.fit_button(*b, m_.i18n.t("btn_register"), 16);
  });
  // The header redraws itself in the new language with the other screens' redraws.
  steps.add("profile header", [this] { _update_profile_hud(); });
  // What the last account left on this screen goes when its session ends.
  m_.session_resets.add("login", [this] {
    // A successful sign-in drops only the password and leaves the name set, so the name has to be
    // cleared here.
    _last_login_user.clear();
    _last_login_pass.clear();
    // The next account's waiting requests are announced to it once as well.
    friend_toast_shown_ = false;
  });
}

}  // namespace zv

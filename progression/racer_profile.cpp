// The player's own racer card. It keeps no state: it is built from the profile at each opening,
// sends the nickname with a gender, hands the link to Net and the switch to the login screen.
#include "progression/racer_profile.h"

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_rules.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/widgets.h"
#include "engine/util/utf8.h"

namespace zv {

// Builds the three lines from the profile alone, with a fallback for each field that is missing.
// An empty profile in English gives "Racer  •  UID #0" and "Lv.1 (0 EXP)  •  Rank: Bronze (0 RP)".
// The kart's name and the currency units arrive already translated, so the flag only picks the
// rank's field and the kart heading.
RacerIdentityLines racer_identity_lines(const Json& p, const std::string& kart_name,
                                        const std::string& gold_unit, const std::string& xu_unit,
                                        bool en) {
  RacerIdentityLines l;
  // The glyph filter runs on the nickname alone; the bullet, the UID and the guest mark are joined
  // on afterwards and don't pass through it.
  l.name = strip_unsupported_glyphs(jstr(p, "nickname", "Racer")) + "  •  UID #" +
           std::to_string(jint(p, "id", 0)) + (jbool(p, "isGuest", false) ? "  [GUEST]" : "");
  // The rank's name is shown as the server wrote it.
  const std::string rank = en ? jstr(p, "rankNameEn", "Bronze") : jstr(p, "rankNameVi", "Đồng");
  l.level = "Lv." + std::to_string(jint(p, "level", 1)) + " (" + std::to_string(jint(p, "exp", 0)) +
            " EXP)  •  Rank: " + rank + " (" + std::to_string(jint(p, "rankPoints", 0)) + " RP)";
  // Gold and coupons go through the compact formatter, while EXP and rank points above are written
  // out in full.
  l.kart = std::string(en_vi(en, "Main Kart: ", "Xe chính: ")) + kart_name + "  •  " +
           WidgetKit::_fmt_compact(jint(p, "gold", 0)) + " " + gold_unit + "  •  " +
           WidgetKit::_fmt_compact(jint(p, "coupons", 0)) + " " + xu_unit;
  return l;
}

// Lengths count code points and not bytes, so "Đua" passes as a name of 3 although it takes 4
// bytes. The caller trims the name first; the password is not trimmed, so spaces count towards its
// 4.
bool link_fields_ok(const std::string& trimmed_user, const std::string& password) {
  return utf8_length(trimmed_user) >= 3 && utf8_length(password) >= 4;
}

// Builds the card from top to bottom: identity lines, the link form for guests only, then the row
// with nickname, genders and account switch. The widgets are registered under "char_" keys, and
// the press handlers keep weak references to the fields they read.
void RacerProfile::_open_char_modal() {
  const bool en = m_.text_helpers._is_en();
  const Json& p = m_.net.profile;
  m_.modal._clear_modal(en_vi(en, "♦ ZORVIK RACER PROFILE", "♦ HỒ SƠ TAY ĐUA ZORVIK"));
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  // Without a body there is nothing to build on, so the window stays as _clear_modal left it.
  if (!body) return;
  // This cleaned nickname is used twice more below: as the starting text of the nickname field and
  // as the nickname sent with a link request.
  const std::string nickname = strip_unsupported_glyphs(jstr(p, "nickname", "Racer"));
  // A profile with no equipped kart shows the starter kart's name.
  const int64_t kart_id = jint(jobj(p, "equipped"), "kartId", AssetMgr::STARTER_KART_ID);
  const RacerIdentityLines lines =
      racer_identity_lines(p, m_.i18n.item_name(m_.assets.find_kart(kart_id)),
                           m_.i18n.t("gold_unit"), m_.i18n.t("xu_unit"), en);

  // Identity card
  auto* card = body->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(palette::CARD, palette::FRAME, 16, 14, 12)});
  card->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  auto* id_row = card->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 14});
  ui::TextureRef helmet = m_.kit.ui_texture("assets/ui/pro_icons/ic_helmet.png");
  // The helmet is optional: when its texture doesn't load, the text column has the row to itself.
  if (helmet.valid())
    id_row->add<ui::TextureRect>({.texture = helmet,
                                  .stretch = ui::StretchMode::keep_aspect_centered,
                                  .expand = true,
                                  .min_size = {64, 64}});
  auto* id_col = id_row->add<ui::VBoxContainer>(ui::BoxOptions{.separation = 4});
  id_col->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // The text is a reference into the identity lines built above, which live until the end of this
  // method; a temporary string must not be put here.
  struct Line {
    const char* key;
    const std::string& text;
    float size;
    Color color;
  };
  for (const Line& l : {Line{"char_line_name", lines.name, 18, palette::TITLE_GOLD},
                        Line{"char_line_level", lines.level, 15, WHITE},
                        Line{"char_line_kart", lines.kart, 15, Color{0.75f, 0.92f, 1, 1}}}) {
    // Boldness follows from the size: the name at 18 is bold, the two lines at 15 are not.
    auto* lbl = id_col->add<ui::Label>(
        {.text = l.text, .size = l.size, .color = l.color, .bold = l.size > 16, .autowrap = true});
    lbl->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget(l.key, lbl);
  }

  // The guest's link form
  if (jbool(p, "isGuest", false)) {
    auto* link = body->add<ui::PanelContainer>(
        {.style = m_.kit._make_panel_style(palette::CARD, palette::GOLD_EDGE, 16, 14, 10)});
    link->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    auto* col = link->add<ui::VBoxContainer>(ui::BoxOptions{.separation = 8});
    auto* head = col->add<ui::Label>(
        {.text = en_vi(en,
                       "♦ LINK GUEST ACCOUNT (+100 CP) — Keep 100% Karts, Gold & Rank across "
                       "devices!",
                       "♦ BẢO VỆ TÀI KHOẢN KHÁCH (+100 XU) — Giữ nguyên 100% Xe, Vàng, Rank khi "
                       "đổi máy!"),
         .size = 14,
         .color = palette::TITLE_GOLD,
         .bold = true,
         .autowrap = true});
    head->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    auto* row = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
    auto* user =
        row->add<ui::LineEdit>({.placeholder = en_vi(en, "New Username", "Tên tài khoản mới"),
                                .size = 14,
                                .min_size = {160, 36}});
    user->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget("char_link_user", user);
    auto* pass = row->add<ui::LineEdit>(
        {.placeholder = en_vi(en, "Password (4+ chars)", "Mật khẩu (>= 4 ký tự)"),
         .size = 14,
         .secret = true,
         .min_size = {160, 36}});
    pass->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget("char_link_pass", pass);
    auto* btn = row->add_child(m_.kit._make_btn(
        en_vi(en, "♦ LINK (+100 CP)", "♦ LIÊN KẾT (+100 XU)"), palette::OFFER, 150, 36, 13));
    m_.set_widget("char_link_btn", btn);
    // The handler runs long after this method has returned, so it holds weak references: a press
    // that finds a widget gone does nothing.
    ui::WeakRef<ui::LineEdit> u(user), pw(pass);
    ui::WeakRef<ui::Button> b(btn);
    btn->pressed.connect([this, u, pw, b, nickname] {
      if (!u || !pw || !b) return;
      const std::string name = trim_ws(u->text());
      // The same trimmed name is checked and sent, so spaces around it can't make up the length.
      // The language is asked for again here because the handler doesn't carry the flag from the
      // build.
      if (!link_fields_ok(name, pw->text())) {
        m_.kit._show_toast(en_vi(m_.text_helpers._is_en(),
                                 "Username 3+ chars & password 4+ chars required!",
                                 "Nhập tài khoản >= 3 ký tự và mật khẩu >= 4 ký tự!"));
        // Returns before the button is disabled, so the player can correct the fields and press
        // again.
        return;
      }
      // One try per card: a failed link is tried again from a fresh card.
      b->set_disabled(true);
      // The nickname is the one captured when the card was built; text typed since into the
      // nickname field below is not part of this request.
      m_.net.http_link_account(name, pw->text(), nickname);
      // The password went to Net for this one request; the card keeps no copy of it.
      pw->set_text("");
    });
  }

  // Nickname, driver gender and the switch of account
  auto* row = body->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
  row->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  auto* nick = row->add<ui::LineEdit>(
      {.text = nickname, .placeholder = m_.i18n.t("nick_ph"), .size = 14, .min_size = {180, 38}});
  nick->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  m_.set_widget("char_nick_inp", nick);
  ui::WeakRef<ui::LineEdit> n(nick);
  // Adds one gender button to the row. The helper captures by reference and is used only while the
  // card is built; the press handler outlives it and so captures its own copies of the field
  // reference and the gender.
  auto gender_btn = [&](const char* key, const char* en_t, const char* vi_t, const char* gender,
                        Color fill) {
    auto* b = row->add_child(m_.kit._make_btn(en_vi(en, en_t, vi_t), fill, 120, 38, 13));
    m_.set_widget(key, b);
    const std::string g = gender;
    b->pressed.connect([this, n, g] {
      // The name goes exactly as typed; the server judges it.
      m_.net.send_op("C2S_UPDATE_CHARACTER", {{"nickname", n ? n->text() : ""}, {"gender", g}});
      // The card closes at once, without waiting for the server's reply.
      m_.modal.close();
    });
  };
  gender_btn("char_male_btn", "Male (3D Boy)", "Chọn Nam (3D Boy)", "M", palette::ACTION);
  gender_btn("char_female_btn", "Female (3D Girl)", "Chọn Nữ (3D Girl)", "F",
             Color{0.86f, 0.30f, 0.62f, 0.96f});
  // Switching account doesn't read the nickname field, so an edit not yet sent with a gender
  // button is dropped.
  auto* sw = row->add_child(m_.kit._make_btn(en_vi(en, "Switch Account", "Đổi Tài Khoản"),
                                             Color{0.30f, 0.32f, 0.42f, 0.95f}, 120, 38, 13));
  m_.set_widget("char_switch_btn", sw);
  sw->pressed.connect([this] { m_.login._logout_to_switch_account(); });
}

}  // namespace zv

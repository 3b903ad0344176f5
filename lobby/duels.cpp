// The duel popups: the challenge with its stake chips, the challenged player's invitation and the
// challenger's waiting window with its countdown.
#include "lobby/duels.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/asset_mgr.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/utf8.h"
#include "lobby/duel_modals.h"
#include "lobby/social_rows.h"
#include "lobby/social_rules.h"

namespace zv {
namespace {

constexpr const char* DUEL_IMAGE = "assets/ui/pro_icons/mode_duel.png";

// One side of a VS line: a picture over a name.
void add_side(Main& m, ui::Control& row, const std::string& icon, const std::string& name) {
  // Both sides expand alike, so they share the width left over by the "VS" between them; a name
  // too wide for its side is clipped.
  auto* col = row.add<ui::VBoxContainer>({.separation = 4, .h_flags = ui::SIZE_EXPAND_FILL});
  add_icon(m, *col, icon, 52);
  col->add<ui::Label>({.text = name, .size = 15, .h_align = ui::HAlign::center, .clip_text = true});
}

// The icon of the player's own equipped kart.
std::string own_kart_icon(Main& m) {
  // A profile without an equipped kart falls back to kart 10020.
  return kart_icon_path(m, jint(jobj(m.net.profile, "equipped"), "kartId", 10020));
}

std::string own_name(Main& m) {
  return strip_unsupported_glyphs(jstr(m.net.profile, "nickname", "You"));
}

// An icon and a line side by side, centred.
ui::Label* add_icon_line(Main& m, ui::Control& body, const std::string& icon,
                         const std::string& text, float size) {
  auto* row = add_modal_button_row(body, 8);
  add_icon(m, *row, icon, 26);
  // The label is returned so that callers can register it under a widget name.
  return row->add<ui::Label>({.text = text, .size = size, .v_align = ui::VAlign::center});
}

}  // namespace

Duels::Duels(Main& m) : m_(m) { _register_ops(); }

// Shows the invitation and sends the answer. Everything the buttons need is copied out of d first,
// because they are pressed long after this call has returned. Both buttons end in one
// C2S_DUEL_RESPOND for the same duel id, differing only in the accept flag.
void Duels::_open_duel_invite_popup(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const std::string duel_id = duel_id_of(d);
  const std::string from =
      utf8_truncate(strip_unsupported_glyphs(jstr(d, "fromName", "Racer")), 12);
  const std::string currency = jstr(d, "stakeCurrency", "gold");
  const int64_t stake = duel_stake_of(d);
  m_.assets.play_sfx("sfx_item_get.ogg");
  m_.modal._clear_modal(en_vi(en, "1v1 CHALLENGE", "KÈO THÁCH ĐẤU 1v1"), DUEL_INVITE_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  // The body is fetched only after _clear_modal has set up the new window, and it can be null;
  // then no widgets are added.
  if (!body) return;
  auto* vs = body->add<ui::HBoxContainer>({.separation = 8});
  add_side(m_, *vs, DUEL_IMAGE, from);
  vs->add<ui::Label>({.text = "VS",
                      .size = 24,
                      .color = palette::GOLD_FIGURE,
                      .v_align = ui::VAlign::center,
                      .v_flags = ui::SIZE_SHRINK_CENTER});
  add_side(m_, *vs, own_kart_icon(m_), utf8_truncate(own_name(m_), 12));
  const std::string s = WidgetKit::_fmt_compact(stake),
                    pot = WidgetKit::_fmt_compact(duel_pot(stake));
  m_.set_widget("duel_invite_pot_lbl", add_icon_line(m_, *body, duel_currency_icon(currency),
                                                     en ? "STAKE " + s + "   ►   WIN +" + pot
                                                        : "CƯỢC " + s + "   ►   THẮNG +" + pot,
                                                     15));
  ui::HBoxContainer* row = add_modal_button_row(*body);
  // Captures the id by value, and each button's handler holds its own copy of this lambda.
  auto answer = [this, duel_id](bool accept) {
    m_.net.send_op("C2S_DUEL_RESPOND", {{"duelId", duel_id}, {"accept", accept}});
    m_.modal.close();
  };
  const char* cta = "assets/ui/apple_art/btn_cta_green.jpg";
  auto* ok = add_row_button(
      m_, *row, en_vi(en, "► ACCEPT & RACE", "► NHẬN KÈO NGAY"), palette::ACCEPT,
      [answer] { answer(true); }, 170);
  ok->set_style(ui::ButtonState::normal, m_.kit._make_tex_btn_style(cta));
  // All three states use the same picture and differ by tint: factors above 1 brighten it under
  // the pointer, 0.8 darkens it while pressed.
  ok->set_style(ui::ButtonState::hover, m_.kit._make_tex_btn_style(cta, {1.18f, 1.18f, 1.18f, 1}));
  ok->set_style(ui::ButtonState::pressed, m_.kit._make_tex_btn_style(cta, {0.8f, 0.8f, 0.8f, 1}));
  m_.set_widget("btn_duel_accept", ok);
  m_.set_widget("btn_duel_decline", add_row_button(m_, *row, en_vi(en, "◄ DECLINE", "◄ TỪ CHỐI"),
                                                   palette::BUTTON, [answer] { answer(false); }));
}

// Opens the challenger's side of the wait and starts its clock. The countdown and the rematch flag
// go into members because update_duel_countdown carries on from them in later frames, without
// access to d.
void Duels::_open_duel_waiting_modal(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const std::string duel_id = duel_id_of(d);
  const std::string currency = jstr(d, "stakeCurrency", "gold");
  const int64_t stake = duel_stake_of(d);
  _duel_wait_is_rematch = jbool(d, "isRematch", false);
  _duel_wait_countdown = duel_wait_start(d);
  // Makes the next update_duel_countdown call return early, so that call neither takes time off
  // the wait nor replaces the first text.
  wait_just_opened_ = true;
  const char* title = _duel_wait_is_rematch ? en_vi(en, "REMATCH 1v1", "TÁI ĐẤU 1v1")
                                            : en_vi(en, "SOLO 1v1", "THÁCH ĐẤU 1v1");
  m_.modal._clear_modal(title, DUEL_WAIT_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const std::string me = utf8_truncate(own_name(m_), 10);
  const std::string target =
      utf8_truncate(strip_unsupported_glyphs(jstr(d, "targetName", "Racer")), 12);
  m_.set_widget("duel_wait_vs_lbl",
                add_icon_line(m_, *body, DUEL_IMAGE, me + "  VS  " + target, 17));
  m_.set_widget("duel_wait_pot_lbl", add_icon_line(m_, *body, duel_currency_icon(currency),
                                                   WidgetKit::_fmt_compact(stake) + "  ►  +" +
                                                       WidgetKit::_fmt_compact(duel_pot(stake)),
                                                   15));
  // Kept in a member besides the widget name, since update_duel_countdown rewrites this label. It
  // is read through get(), which is tested for null there.
  _duel_wait_lbl = add_modal_line(
      *body, en_vi(en, "Waiting... ", "Chờ đối thủ... ") +
                 std::to_string(duel_wait_seconds_shown(_duel_wait_countdown)) + "s");
  m_.set_widget("_duel_wait_lbl", _duel_wait_lbl.get());
  ui::HBoxContainer* row = add_modal_button_row(*body);
  m_.set_widget("btn_duel_cancel",
                add_row_button(
                    m_, *row, en_vi(en, "X CANCEL", "X HỦY KÈO"), {0.62f, 0.16f, 0.16f, 1},
                    [this, duel_id] {
                      // Zero stops update_duel_countdown at its early return, so a cancelled wait
                      // does not go on counting. Cancelling uses the same message as declining an
                      // invitation, with accept false.
                      _duel_wait_countdown = 0.0;
                      m_.net.send_op("C2S_DUEL_RESPOND", {{"duelId", duel_id}, {"accept", false}});
                      m_.modal.close();
                    },
                    120));
}

// Offers the stakes for a challenge to one player, plus a friend request and a look at the
// profile. Nothing is sent until a button is pressed, and each stake chip carries its complete
// challenge.
void Duels::_open_player_quick_challenge_modal(int64_t uid, const std::string& name) {
  // A challenge to oneself (one's own chat name or card) is nothing to send.
  if (is_own_uid(m_.net.profile, uid)) return;
  const bool en = m_.text_helpers._is_en();
  // The full filtered name is kept for the title and the friend request; only the picture's
  // caption is cut to 12 characters.
  const std::string target = strip_unsupported_glyphs(name);
  m_.modal._clear_modal("SOLO 1v1 • " + target, DUEL_SEND_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  auto* vs = body->add<ui::HBoxContainer>({.separation = 8});
  add_side(m_, *vs, own_kart_icon(m_), utf8_truncate(own_name(m_), 12));
  auto* mid = vs->add<ui::VBoxContainer>({.separation = 2, .v_flags = ui::SIZE_SHRINK_CENTER});
  mid->add<ui::Label>(
      {.text = "VS", .size = 24, .color = palette::GOLD_FIGURE, .h_align = ui::HAlign::center});
  mid->add<ui::Label>({.text = en_vi(en, "WIN +190%", "ĂN 190%"),
                       .size = 12,
                       .color = {0.30f, 0.92f, 0.52f, 1},
                       .h_align = ui::HAlign::center});
  add_side(m_, *vs, DUEL_IMAGE, utf8_truncate(target, 12));
  // The first row takes the stakes in gold or any other currency, the second those in coupons.
  // Both rows are made up front, so their order does not depend on the order of the stakes.
  ui::HBoxContainer* rows[2] = {add_modal_button_row(*body, 8), add_modal_button_row(*body, 8)};
  int i = 0;
  for (const DuelStake& s : duel_stakes()) {
    const bool coupons = std::string_view(s.currency) == "coupons";
    // Made with an empty handler; the real one is connected below, once the icon is set.
    ui::Button* chip = add_row_button(m_, *rows[coupons ? 1 : 0], s.label,
                                      coupons ? palette::ACTION : palette::SEND, {}, 92);
    ui::TextureRef icon = m_.kit.ui_texture(duel_currency_icon(s.currency));
    // Without a valid texture the chip simply keeps its label.
    if (icon.valid()) {
      chip->set_icon(icon);
      chip->set_expand_icon(true);  // as tall as the text, not the image's own size
    }
    // s is captured by value because the handler outlives the loop variable it refers to.
    chip->pressed.connect([this, uid, s] {
      m_.net.send_op("C2S_DUEL_CHALLENGE",
                     {{"targetUid", uid},
                      {"stakeCurrency", s.currency},
                      {"stakeAmount", s.amount},
                      {"stakeGold", std::string_view(s.currency) == "gold" ? s.amount : 0},
                      {"trackId", "RANDOM"}});
      m_.modal.close();
    });
    // The number follows the order of duel_stakes() across both rows and does not start again for
    // the coupons, so reordering the stakes renames the chips.
    m_.set_widget("duel_stake_" + std::to_string(i++), chip);
  }
  ui::HBoxContainer* foot = add_modal_button_row(*body);
  m_.set_widget(
      "btn_duel_add",
      add_row_button(
          m_, *foot, en_vi(en, "+ ADD", "+ KẾT BẠN"), palette::OFFER, [this, uid, target] {
            m_.net.send_op("C2S_FRIEND_ADD", {{"targetUid", uid}, {"targetName", target}});
            m_.modal.close();
          }));
  // Unlike the stake and friend buttons, this one does not close the window itself.
  m_.set_widget(
      "btn_duel_profile",
      add_row_button(m_, *foot, en_vi(en, "PROFILE", "SOI XE"), palette::BUTTON, [this, uid] {
        m_.net.send_op("C2S_PLAYER_PROFILE", {{"targetUid", uid}});
      }));
}

// Counts the wait down by dt, the seconds since the last call, and rewrites the label. Reaching
// zero only stops the count: this function sends no message and closes no window.
void Duels::update_duel_countdown(double dt) {
  double& left = _duel_wait_countdown;
  // The window shows its "Waiting..." text for the frame it opened in; the countdown takes over
  // from the next frame.
  if (std::exchange(wait_just_opened_, false)) return;
  // A wait that has run out (or never ran: timeoutSec 0) leaves its line as it last read.
  if (left <= 0.0) return;
  // Clamped so that a long frame cannot go below zero: 0.01 left and a dt of 0.016 give 0, and
  // that last value is still written. The time is taken off before the window is checked, so the
  // wait runs on even while its window is not showing.
  left = std::max(0.0, left - dt);
  ui::Label* lbl = _duel_wait_lbl.get();
  // The kind alone is not enough, because the host's seat menu opens as DUEL_WAIT_MODAL too; the
  // label must also still exist.
  if (!m_.modal.shows(DUEL_WAIT_MODAL) || !lbl) return;
  const bool en = m_.text_helpers._is_en();
  const char* prefix = _duel_wait_is_rematch
                           ? (en ? "Auto-leaving room in: " : "Tự động thoát phòng sau: ")
                           : (en ? "Invite expires in: " : "Lời mời hết hạn sau: ");
  // Built on the stack and written only when it changes: this runs every frame of the wait.
  char text[96];
  // The seconds must be an int to match %d. The limit on the buffer size means a longer prefix
  // would be cut, not overrun the array, so a new translation has to fit in 95 bytes with its
  // number.
  std::snprintf(text, sizeof text, "%s%ds", prefix, duel_wait_seconds_shown(left));
  if (lbl->text() != text) lbl->set_text(text);
}

}  // namespace zv

// The player card with its social actions and the private-message composer.
#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/line_edit.h"
#include "lobby/chat_rules.h"
#include "lobby/duels.h"
#include "lobby/social.h"
#include "lobby/social_modals.h"
#include "lobby/social_rows.h"
#include "lobby/social_rules.h"

namespace zv {

// Draws a racer's card from a received record, and the private-message composer that the card and
// the social rows open. Both drop the previous drawing's keys, clear the shared modal and fill its
// new body, registering their widgets as they go. The card's buttons send their op by uid or hand
// uid and name on to another dialog. In the composer the field, the mobile input and the send
// button all end in _send_dm, the one place where text is trimmed and blank text refused.
void Social::_open_player_profile_modal(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const int64_t uid = jint(d, "uid", 0);
  // Filtered once and then used throughout: the title, the first line, the dialogs opened from
  // here and the targetName of a friend request all carry the filtered name.
  const std::string name = strip_unsupported_glyphs(jstr(d, "nickname", "Racer"));
  // One's own card, from a leaderboard or a chat name, offers nothing to press on oneself.
  const bool own = is_own_uid(m_.net.profile, uid);
  // row_keys_ is shared with the friends dialog and the composer, so keys left from either must go
  // before this card replaces their widgets.
  row_keys_.forget();
  m_.modal._clear_modal(en_vi(en, "RACER PROFILE • ", "HỒ SƠ TAY ĐUA • ") + name, PROFILE_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const Json kart = m_.assets.find_kart(jint(d, "kartId", 10020));
  auto* card = body->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(palette::CARD, palette::FRAME, 16, 14, 10)});
  auto* row = card->add<ui::HBoxContainer>({.separation = 12});
  add_icon(m_, *row, jstr(kart, "iconPath"), 84);  // a spec without an icon shows no image
  auto* col = row->add<ui::VBoxContainer>({.separation = 4, .h_flags = ui::SIZE_EXPAND_FILL});
  const std::string rank =
      en ? jstr(d, "rankNameEn", "Bronze") : jstr(d, "rankNameVi", "Đồng");  // as received
  // Captures by reference, which holds only because it is called within this method; a button's
  // handler must copy what it needs instead.
  auto wrapped = [&](const std::string& text, Color c, const std::string& k) {
    auto* l = col->add<ui::Label>(
        {.text = text, .size = 15, .color = c, .autowrap = true, .h_flags = ui::SIZE_EXPAND_FILL});
    key(k, l);
  };
  // For "An" at level 12 with 340 points and no rank name, the English line reads "An  •  Lv.12  •
  // Bronze (340 RP)".
  wrapped(name + "  •  Lv." + std::to_string(jint(d, "level", 1)) + "  •  " + rank + " (" +
              std::to_string(jint(d, "rankPoints", 0)) + " RP)",
          WHITE, "card_line_1");
  // Wins and races are printed as a pair, such as 7/20, so a racer without races gets 0/0 and
  // nothing is divided.
  wrapped(en_vi(en, "Kart: ", "Siêu xe: ") + m_.i18n.item_name(kart) +
              "  •  Likes: " + std::to_string(jint(d, "likesCount", 0)) + "  •  Win: " +
              std::to_string(jint(d, "wins", 0)) + "/" + std::to_string(jint(d, "races", 0)),
          {0.80f, 0.88f, 1.0f, 1}, "card_line_2");
  const std::string clan = jstr(d, "clanName"), couple = jstr(d, "coupleName");
  // With neither a clan nor a couple there is no third line and no card_gold_lbl key, so code that
  // looks the key up must accept its absence.
  if (!clan.empty() || !couple.empty()) {
    std::string gold;
    if (!clan.empty()) gold += en_vi(en, "Clan: ", "Bang: ") + clan + "   ";
    if (!couple.empty()) gold += en_vi(en, "Couple: ", "Cặp đôi: ") + couple;
    wrapped(gold, palette::TITLE_GOLD, "card_gold_lbl");
  }
  ui::HBoxContainer* buttons = add_modal_button_row(*body, 10);
  // A record without isFriend counts as no friend, and the add button is offered.
  if (!own && !jbool(d, "isFriend", false))
    key("btn_card_add",
        add_row_button(
            m_, *buttons, en_vi(en, "+ ADD FRIEND", "+ KẾT BẠN"), palette::OFFER,
            [this, uid, name] {
              // uid and name are copies, as the record d may be gone before the press.
              m_.net.send_op("C2S_FRIEND_ADD", {{"targetUid", uid}, {"targetName", name}});
            },
            120));
  if (!own)
    key("btn_card_like",
        add_row_button(
            m_, *buttons, en_vi(en, "♦ LIKE", "♦ THẢ TIM"), {0.85f, 0.30f, 0.62f, 1},
            [this, uid] {
              m_.net.send_op("C2S_PLAYER_LIKE", {{"targetUid", uid}});
            },
            110));
  key("btn_card_dm", add_row_button(
                         m_, *buttons, en_vi(en, "♦ DM", "♦ NHẮN TIN"), palette::ACTION,
                         [this, uid, name] { _open_dm_modal(uid, name); }, 110));
  if (!own)
    key("btn_card_duel",
        add_row_button(
            m_, *buttons, "SOLO 1v1", palette::SEND,
            [this, uid, name] { m_.duels._open_player_quick_challenge_modal(uid, name); }, 110));
}

void Social::_open_dm_modal(int64_t target_uid, const std::string& target_name) {
  const bool en = m_.text_helpers._is_en();
  const std::string name = strip_unsupported_glyphs(target_name);
  row_keys_.forget();
  m_.modal._clear_modal(en_vi(en, "PRIVATE CHAT • ", "NHẮN TIN RIÊNG • ") + name, DM_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  auto* field = body->add<ui::LineEdit>();
  field->set_placeholder(en ? std::string("Type a private message...")
                            : "Chạm để nhập tin nhắn gửi " + name + "...");
  field->set_font_size(15);
  field->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  field->set_custom_minimum_size({200, 42});
  // Submitting from the field, from the mobile input below and from the send button must behave
  // alike, so none of them trims or checks the text itself.
  field->text_submitted.connect(
      [this, target_uid](const std::string& t) { _send_dm(target_uid, t); });
  m_.device._bind_mobile_input(
      field, [this, target_uid](const std::string& t) { _send_dm(target_uid, t); },
      en_vi(en, "SEND", "GỬI"));
  key("dm_input", field);
  ui::HBoxContainer* row = add_modal_button_row(*body);
  // Passing no tab returns to the one last chosen, and opening the dialog also asks for a fresh
  // list.
  key("btn_dm_back", add_row_button(
                         m_, *row, en_vi(en, "◄ BACK", "◄ QUAY LẠI"), palette::BUTTON,
                         [this] { _open_friends_modal(); }, 120));
  // The text is read at the press, not when the button is made. The weak reference makes the press
  // do nothing if the field has been freed.
  key("btn_dm_send", add_row_button(
                         m_, *row, en_vi(en, "► SEND", "► GỬI NGAY"), palette::SEND,
                         [this, target_uid, w = ui::WeakRef<ui::LineEdit>(field)] {
                           if (ui::LineEdit* f = w.get()) _send_dm(target_uid, f->text());
                         },
                         140));
}

void Social::_send_dm(int64_t target_uid, const std::string& text) {
  // An own copy, taken before anything closes: text may belong to the field that goes away with
  // the dialog.
  const std::string trimmed = trim_chat_text(text);
  if (trimmed.empty()) return;
  m_.net.send_op("C2S_DM_SEND", {{"targetUid", target_uid}, {"text", trimmed}});
  m_.modal.close();
}

}  // namespace zv

// Popups built from other players' records: the room invite, the friend request, the social
// dialog, the player card and the mailbox. Every name and text in them passes the glyph filter.
#include "lobby/social.h"

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/racer_names.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/social_modals.h"

namespace zv {

Social::Social(Main& m) : m_(m) { _register_ops(); }

void Social::_open_room_invite_popup(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const int64_t room_id = jint(d, "roomId", 0);
  const std::string from = strip_unsupported_glyphs(jstr(d, "fromName", "Racer"));
  const std::string room =
      strip_unsupported_glyphs(jstr(d, "roomName", "Room #" + std::to_string(room_id)));
  m_.modal._clear_modal(en_vi(en, "ROOM INVITE!", "LỜI MỜI VÀO PHÒNG ĐUA!"), ROOM_INVITE_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  add_modal_line(*body, en ? "♦ " + from + " invited you to join [" + room + "]!"
                           : "♦ Tay đua " + from + " mời bạn vào phòng [" + room + "] đua ngay!");
  ui::HBoxContainer* row = add_modal_button_row(*body);
  auto* join = row->add_child(
      m_.kit._make_btn(en_vi(en, "► JOIN ROOM", "► VÀO PHÒNG NGAY"), palette::OFFER, 160, 42, 14));
  join->pressed.connect([this, room_id] {
    m_.modal.close();
    m_.net.send_op("C2S_ROOM_JOIN", {{"roomId", room_id}});
  });
  auto* decline = row->add_child(
      m_.kit._make_btn(en_vi(en, "DECLINE", "BỎ QUA"), {0.24f, 0.28f, 0.38f, 1}, 110, 42, 13));
  decline->pressed.connect([this] { m_.modal.close(); });
}

void Social::_open_friend_request_popup(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const int64_t from_uid = jint(d, "fromUid", 0);
  m_.assets.play_sfx("sfx_item_get.ogg", 1.25f, 0.85f);
  m_.modal._clear_modal(en_vi(en, "FRIEND INVITE", "LỜI MỜI KẾT BẠN"), FRIEND_REQ_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  add_modal_line(*body, strip_unsupported_glyphs(jstr(d, "fromName", "Racer")), 17);
  const std::string level = std::to_string(jint(d, "level", 1));
  const std::string rank = strip_unsupported_glyphs(jstr(d, en ? "rankNameEn" : "rankNameVi"));
  add_modal_line(*body, en ? "Lv." + level + " • " + rank + " wants to add you!"
                           : "Lv." + level + " • " + rank + " muốn kết bạn với bạn!");
  ui::HBoxContainer* row = add_modal_button_row(*body);
  auto answer = [this, from_uid](bool accept) {
    m_.net.send_op("C2S_FRIEND_RESPOND", {{"fromUid", from_uid}, {"accept", accept}});
    m_.modal.close();
  };
  row->add_child(m_.kit._make_btn(en_vi(en, "► ACCEPT", "► ĐỒNG Ý"), palette::ACCEPT))
      ->pressed.connect([answer] { answer(true); });
  row->add_child(m_.kit._make_btn(en_vi(en, "◄ DECLINE", "◄ TỪ CHỐI")))->pressed.connect([answer] {
    answer(false);
  });
}

void Social::_open_friends_modal(const std::string& tab) {
  if (!tab.empty()) _social_tab = tab;
  // The dialog draws what is cached now and again when the fresh list arrives.
  _render_friends_modal();
  m_.net.send_op("C2S_SOCIAL_LIST", {{"query", _social_search_query}});
}

void Social::_render_friends_modal() {
  const bool en = m_.text_helpers._is_en();
  const Json& cache = _social_data_cache;
  const Json& friends =
      jhas(cache, "friends") ? jarr(cache, "friends") : jarr(m_.net.profile, "friends");
  m_.modal._clear_modal(en_vi(en, "♦ FRIENDS", "♦ BẠN BÈ"), FRIENDS_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  for (const Json& f : friends)
    if (f.is_object()) add_modal_line(*body, racer_display_name(f, en), 15, false);
}

void Social::_open_player_profile_modal(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  m_.modal._clear_modal(racer_display_name(d, en), PROFILE_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  add_modal_line(*body, racer_title_info(d, en).text);
  add_modal_line(*body, "Lv." + std::to_string(jint(d, "level", 1)));
}

void Social::_open_mail_modal(const Json& mails) {
  const bool en = m_.text_helpers._is_en();
  m_.modal._clear_modal(en_vi(en, "MAILBOX", "HỘP THƯ"), MAIL_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body || !mails.is_array()) return;
  for (const Json& mail : mails) {
    if (!mail.is_object()) continue;
    const int64_t id = jint(mail, "id", 0);
    const bool claimed = jint(mail, "claimed", 0) == 1;
    ui::HBoxContainer* row = body->add<ui::HBoxContainer>();
    add_modal_line(
        *row,
        strip_unsupported_glyphs(jstr(mail, "title", en_vi(en, "System Gift", "Quà hệ thống"))), 15,
        false);
    if (claimed) continue;
    const bool reward = jint(mail, "reward_gold") > 0 || jint(mail, "reward_coupons") > 0;
    const char* label = reward ? en_vi(en, "► CLAIM", "► NHẬN") : en_vi(en, "READ", "XEM");
    row->add_child(m_.kit._make_btn(label))->pressed.connect([this, id] {
      m_.net.send_op("C2S_MAIL_CLAIM", {{"mailId", id}});
    });
  }
}

}  // namespace zv

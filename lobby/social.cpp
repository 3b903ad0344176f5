// The social object's start (its registries), its row keys and the two popups other players
// reach the player through: the friend request and the room invitation.
#include "lobby/social.h"

#include "core/asset_mgr.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/social_modals.h"
#include "lobby/social_rows.h"

namespace zv {

// Registers the social ops and builds the two popups that answer another player's record. Each
// popup reads its fields, clears the shared modal under its own id, draws into the new body, and
// gives its buttons handlers that hold only copied ids. A session reset empties the cached list
// and the search query but leaves the chosen tab as it is.
Social::Social(Main& m) : m_(m) {
  _register_ops();
  // One account's friends, requests, couple and search are never drawn or pressed for the next.
  m_.session_resets.add("social", [this] {
    _social_data_cache = Json::object();
    _social_search_query.clear();
  });
}

namespace {

// The green call-to-action image face, brighter under the pointer.
void style_green_cta(Main& m, ui::Button& b) {
  const char* img = "assets/ui/apple_art/btn_cta_green.jpg";
  // One picture serves three states by tint: 1.18 on the colour channels under the pointer, 0.8
  // while pressed, alpha kept at 1.
  b.set_style(ui::ButtonState::normal, m.kit._make_tex_btn_style(img));
  b.set_style(ui::ButtonState::hover, m.kit._make_tex_btn_style(img, {1.18f, 1.18f, 1.18f, 1}));
  b.set_style(ui::ButtonState::pressed, m.kit._make_tex_btn_style(img, {0.8f, 0.8f, 0.8f, 1}));
}

}  // namespace

void Social::_open_room_invite_popup(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const int64_t room_id = jint(d, "roomId", 0);
  const std::string from = strip_unsupported_glyphs(jstr(d, "fromName", "Racer"));
  // A record without a room name is shown by its id, so roomId 7 reads "Room #7", in both
  // languages.
  const std::string room =
      strip_unsupported_glyphs(jstr(d, "roomName", "Room #" + std::to_string(room_id)));
  m_.modal._clear_modal(en_vi(en, "ROOM INVITE!", "LỜI MỜI VÀO PHÒNG ĐUA!"), ROOM_INVITE_MODAL);
  // Read after _clear_modal, since a pointer taken earlier could belong to the former contents.
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  add_modal_line(*body, en ? "♦ " + from + " invited you to join [" + room + "]!"
                           : "♦ Tay đua " + from + " mời bạn vào phòng [" + room + "] đua ngay!");
  ui::HBoxContainer* row = add_modal_button_row(*body);
  auto* join = row->add_child(
      m_.kit._make_btn(en_vi(en, "► JOIN ROOM", "► VÀO PHÒNG NGAY"), palette::OFFER, 160, 42, 14));
  m_.set_widget("btn_invite_join", join);
  // Holds the id alone, because d is the caller's record and need not exist any more when the
  // button is pressed.
  join->pressed.connect([this, room_id] {
    m_.modal.close();
    m_.net.send_op("C2S_ROOM_JOIN", {{"roomId", room_id}});
  });
  auto* decline = row->add_child(
      m_.kit._make_btn(en_vi(en, "DECLINE", "BỎ QUA"), {0.24f, 0.28f, 0.38f, 1}, 110, 42, 13));
  m_.set_widget("btn_invite_decline", decline);
  // Declining sends nothing; the popup just closes. The friend request below differs: its refusal
  // is sent to the server.
  decline->pressed.connect([this] { m_.modal.close(); });
}

void Social::_open_friend_request_popup(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const int64_t from_uid = jint(d, "fromUid", 0);
  // Played ahead of the body check, so the request is heard even when there is no dialog body to
  // draw into.
  m_.assets.play_sfx("sfx_item_get.ogg", 1.25f, 0.85f);
  m_.modal._clear_modal(en_vi(en, "FRIEND INVITE", "LỜI MỜI KẾT BẠN"), FRIEND_REQ_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  add_icon(m_, *body, kart_icon_path(m_, jint(d, "kartId", 10020)), 56);
  m_.set_widget("friend_req_name_lbl",
                add_modal_line(*body, strip_unsupported_glyphs(jstr(d, "fromName", "Racer")), 17));
  const std::string level = std::to_string(jint(d, "level", 1));
  // There is no fallback between languages: an English player whose record has only rankNameVi
  // reads "Bronze".
  const std::string rank = strip_unsupported_glyphs(en ? jstr(d, "rankNameEn", "Bronze")
                                                       : jstr(d, "rankNameVi", "Đồng"));
  add_modal_line(*body, en ? "Lv." + level + " • " + rank + " wants to add you!"
                           : "Lv." + level + " • " + rank + " muốn kết bạn với bạn!");
  ui::HBoxContainer* row = add_modal_button_row(*body);
  // Both buttons copy this one handler with from_uid inside, so accepting and refusing differ only
  // in the flag sent. The popup closes at once without waiting for a reply, and no new list is
  // asked here.
  auto answer = [this, from_uid](bool accept) {
    m_.net.send_op("C2S_FRIEND_RESPOND", {{"fromUid", from_uid}, {"accept", accept}});
    m_.modal.close();
  };
  auto* ok = row->add_child(m_.kit._make_btn(en_vi(en, "► ACCEPT", "► ĐỒNG Ý"), palette::ACCEPT));
  style_green_cta(m_, *ok);
  ok->pressed.connect([answer] { answer(true); });
  m_.set_widget("btn_friend_req_accept", ok);
  auto* no = row->add_child(m_.kit._make_btn(en_vi(en, "◄ DECLINE", "◄ TỪ CHỐI")));
  no->pressed.connect([answer] { answer(false); });
  m_.set_widget("btn_friend_req_decline", no);
}

}  // namespace zv

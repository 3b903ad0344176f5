// The lobby's rows of the op table, one table per owner (rooms, chat, duels, social), each row a
// call of one named handler below or of the screen operation it feeds.
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/log.h"
#include "lobby/chat.h"
#include "lobby/chat_rules.h"
#include "lobby/duel_modals.h"
#include "lobby/duels.h"
#include "lobby/room_modals.h"
#include "lobby/rooms.h"
#include "lobby/social.h"
#include "lobby/social_modals.h"
#include "presentation/finish_screen.h"

namespace zv {

// Each _register_ops hands the op table callbacks that capture this, so the feature object has to
// outlive the table. The row helper fixes the owner's name, here "rooms", and leaves a row to
// state just its op and its handler.
void Rooms::_register_ops() {
  auto row = [this](const char* op, OpHandler fn) { m_.ops.add(op, "rooms", std::move(fn)); };
  // A channel change and a plain list share one path, since channelId is applied only when the
  // record carries it. The false keeps the player on the current screen; S2C_ROOM_LEFT passes true
  // to go back to the lobby.
  row("S2C_CHANNEL_SELECTED", [this](const Json& d) { _handle_room_list(d, false); });
  row("S2C_ROOM_LIST", [this](const Json& d) { _handle_room_list(d, false); });
  row("S2C_ROOM_LEFT", [this](const Json& d) { _handle_room_list(d, true); });
  row("S2C_ROOM_STATE", [this](const Json& d) { _handle_room_state(d); });
}

void Chat::_register_ops() {
  auto row = [this](const char* op, OpHandler fn) { m_.ops.add(op, "chat", std::move(fn)); };
  row("S2C_CHAT_MSG", [this](const Json& d) { _push_world_chat_entry(d); });
  row("S2C_WORLD_HISTORY", [this](const Json& d) { _handle_world_history(d); });
  row("S2C_SYSTEM_NOTICE", [this](const Json& d) { _handle_system_notice(d); });
  row("S2C_DM_MSG", [this](const Json& d) { _handle_dm_msg(d); });
}

void Duels::_register_ops() {
  auto row = [this](const char* op, OpHandler fn) { m_.ops.add(op, "duels", std::move(fn)); };
  row("S2C_DUEL_INVITE", [this](const Json& d) { _open_duel_invite_popup(d); });
  row("S2C_DUEL_STATUS", [this](const Json& d) { _handle_duel_status(d); });
}

void Social::_register_ops() {
  auto row = [this](const char* op, OpHandler fn) { m_.ops.add(op, "social", std::move(fn)); };
  row("S2C_MAIL_LIST", [this](const Json& d) { _open_mail_modal(jarr(d, "mails")); });
  row("S2C_ROOM_INVITE_POPUP", [this](const Json& d) { _handle_room_invite(d); });
  row("S2C_SOCIAL_LIST", [this](const Json& d) { _handle_social_list(d); });
  row("S2C_FRIEND_REQUEST", [this](const Json& d) { _handle_friend_request(d); });
  row("S2C_PLAYER_PROFILE", [this](const Json& d) { _open_player_profile_modal(d); });
}

void Rooms::_handle_room_list(const Json& d, bool left_room) {
  if (jhas(d, "channelId")) m_.screens._sync_channel_dropdown(jstr(d, "channelId"));
  // The cache is replaced whole before the redraw, which reads it.
  rooms_cache_ = jarr(d, "rooms");
  _rebuild_room_list();
  if (!left_room) return;
  // Remembers the departed room so that _handle_room_state can drop a record of it that arrives
  // late. Without an id in current_room this becomes 0, which switches that check off.
  left_room_id_ = jint(current_room, "id", 0);
  // A track picked in the old room must not be confirmed by a state of the next one.
  _pending_track_choice.active = false;
  m_.screens._set_ui_state(UiState::lobby);
  m_.assets.play_bgm("bgm_lobby_1.ogg");
}

void Rooms::_handle_room_state(const Json& d) {
  const Json room = jobj(d, "room");
  // After leaving room 42, a record with id 42 stops here, before it can overwrite current_room or
  // bring the room screen back; one with id 43 passes. The test against 0 keeps a record without
  // an id from matching when no room was left.
  if (left_room_id_ != 0 && jint(room, "id", 0) == left_room_id_) {
    log_info("rooms", "a late state of the room the player left is ignored");
    return;
  }
  current_room = room;
  _rebuild_waiting_room();
  _confirm_track_choice();
  // In a race the record has refreshed the data and the waiting room by now, but control goes to
  // the finish screen: going on would take the player out of the race view.
  if (m_.screens.ui_state == UiState::racing) return m_.finish._on_room_state_while_racing();
  // The browser closes on the kind alone: its last opening may already be hidden.
  if (m_.modal._active_modal_kind == ROOMS_MODAL.name) m_.modal.close();
  m_.screens._set_ui_state(UiState::room);
}

void Chat::_handle_world_history(const Json& d) {
  refill_from_history(jarr(d, "messages"), _world_chat_buffer, _marquee_queue);
  if (!_marquee_queue.empty()) {
    if (ui::Label* lbl = world_marquee_lbl.get()) {
      // Index, text and scroll are reset together so that they describe the same message, the
      // first one. With an empty queue the label keeps what it shows.
      _marquee_idx = 0;
      lbl->set_text(_marquee_queue.front());
      set_marquee_scroll(320.0f);
    }
  }
  _render_world_chat_log();
}

void Chat::_handle_system_notice(const Json& d) {
  const std::string text = strip_unsupported_glyphs(jstr(d, "text"));
  // rfind from position 0 is a starts-with test, so the flag or the prefix alone makes a
  // broadcast. That branch returns early and adds no chat line here.
  if (jbool(d, "broadcast", false) || text.rfind("[Loa Toàn Máy Chủ]", 0) == 0) {
    m_.assets.play_sfx("sfx_item_get.ogg");
    m_.kit._show_toast("♦ " + text);
    _show_world_marquee(text);
    return;
  }
  m_.kit._show_toast(text);
  _push_world_chat_entry({{"uid", 0}, {"sender", "SERVER"}, {"scope", "server"}, {"text", text}});
}

void Duels::_handle_duel_status(const Json& d) {
  const std::string status = jstr(d, "status");
  if (status == "waiting") return _open_duel_waiting_modal(d);
  // An answer other than "waiting" ends the wait, so its window or the invitation closes first; a
  // different dialog the player has open stays.
  if (m_.modal.shows(DUEL_WAIT_MODAL) || m_.modal.shows(DUEL_INVITE_MODAL)) m_.modal.close();
  const bool en = m_.text_helpers._is_en();
  const std::string target = strip_unsupported_glyphs(jstr(d, "targetName"));
  if (status == "accepted") {
    m_.assets.play_sfx("sfx_item_get.ogg");
    m_.kit._show_toast(target + en_vi(en, " ACCEPTED! Entering 1v1 Duel...",
                                      " đã ĐỒNG Ý! Đang vào phòng Solo 1v1..."));
    return;
  }
  const std::string reason = strip_unsupported_glyphs(jstr(d, "reason"));
  const std::string declined = en_vi(en, "Duel invite declined.", "Lời thách đấu đã bị từ chối.");
  // A target "Mai" without a reason gives "Mai: Duel invite declined."; without a target the
  // prefix and its colon go too.
  m_.kit._show_toast((target.empty() ? "" : target + ": ") + (reason.empty() ? declined : reason));
}

void Social::_handle_room_invite(const Json& d) {
  if (m_.screens.ui_state == UiState::racing) return;
  _open_room_invite_popup(d);
}

void Social::_handle_social_list(const Json& d) {
  // A record that is not an object is stored as an empty one, so readers of the cache find an
  // object either way.
  _social_data_cache = d.is_object() ? d : Json::object();
  if (m_.modal.shows(FRIENDS_MODAL)) _render_friends_modal();
}

void Social::_handle_friend_request(const Json& d) {
  if (m_.screens.ui_state != UiState::racing) {
    _open_friend_request_popup(d);
  } else {
    const std::string from = strip_unsupported_glyphs(jstr(d, "fromName", "Racer"));
    m_.kit._show_toast("♦ " + from +
                       en_vi(m_.text_helpers._is_en(), " sent you a Friend Request!",
                             " gửi lời mời kết bạn! Xem ở nút BẠN sau ván đua!"));
  }
  // Sent after the popup and after the toast alike, with the last search text, so the refreshed
  // list still matches the player's search.
  m_.net.send_op("C2S_SOCIAL_LIST", {{"query", _social_search_query}});
}

void Chat::_handle_dm_msg(const Json& d) {
  const std::string from = strip_unsupported_glyphs(jstr(d, "fromName", "Racer"));
  const std::string to = strip_unsupported_glyphs(jstr(d, "toName", "Racer"));
  const std::string text = strip_unsupported_glyphs(jstr(d, "text"));
  m_.assets.play_sfx("sfx_item_get.ogg", 1.32f, 0.65f);
  append_log_line("#ff8ce6", "[MẬT] " + from + " -> " + to + ": " + text, true);
  m_.kit._show_toast("[PM] " + from + ": " + text);
}

}  // namespace zv

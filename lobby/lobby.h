// lobby/lobby.h: the top bar and bottom dock, the lobby and room panels, the chat dock with the
// news ticker, and the duel wait: the lobby's widgets and state that other features read.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/lifetime.h"
#include "engine/ui/containers.h"
#include "engine/ui/option_button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class Lobby {
 public:
  explicit Lobby(Main& m) : m_(m) { _register_ops(); }
  // Building (once, from the UI build, in this order)
  void _build_top_and_bottom_bars();
  void _build_lobby_and_room_ui();
  // Chat
  // Un-maximises the chat dock and relabels its expand button; layout is the caller's.
  void _unmaximize_chat();
  // Appends a record (at most 42 kept), puts ticker records on the ticker, redraws the log.
  void _push_world_chat_entry(const Json& d);
  // Redraws the chat log from the buffer under the active tab, or the welcome line when empty;
  // every outside text shown literally. Nothing before the log is built.
  void _render_world_chat_log();
  // News ticker
  // Shows the next queued message (wrapping); keeps the current text when the queue is empty.
  void _show_next_marquee_entry();
  // Filters and puts a text first (at most 16 kept, no twice) and shows it from the right edge.
  void _show_world_marquee(const std::string& text);
  // Rooms
  // Redraws the lobby's short room list from rooms_cache; skipped while the list is not built.
  void _rebuild_room_list();
  // Redraws the waiting room from current_room and fetches its track pack ahead of the race.
  void _rebuild_waiting_room();
  // Labels the waiting room's pick-map button with the number of tracks, when it exists.
  void _populate_map_dropdown();
  // A room or race record's track name in the current language; may be "".
  std::string _track_display_name(const Json& record) const;
  // Popups from other players' records (names and texts glyph-filtered)
  void _open_duel_invite_popup(const Json& d);     // "duel_invite": accept or decline
  void _open_duel_waiting_modal(const Json& d);    // "duel_wait": countdown and cancel
  void _open_friend_request_popup(const Json& d);  // "friend_req": accept or decline
  void _open_room_invite_popup(const Json& d);     // "invite": join or decline
  void _open_player_profile_modal(const Json& d);  // "profile": a racer's card
  void _render_friends_modal();                    // "friends": from _social_data_cache
  void _open_mail_modal(const Json& mails);        // "mail": one row per mail, claim buttons
  // Server records: the lobby's rows of the op table
  void _handle_room_list(const Json& d, bool left_room);  // channel, list, left the room
  void _handle_room_state(const Json& d);                 // the room record; "room" outside races
  void _handle_world_history(const Json& d);              // buffer and ticker refilled whole
  void _handle_system_notice(const Json& d);   // a broadcast to the ticker, else a log line
  void _handle_duel_status(const Json& d);     // waiting, accepted, or declined/ended
  void _handle_room_invite(const Json& d);     // ignored while racing
  void _handle_social_list(const Json& d);     // cached; redraws the friends dialog
  void _handle_friend_request(const Json& d);  // popup, or a toast while racing; then a list
  void _handle_dm_msg(const Json& d);          // a log line, a sound and a toast

  // Bars and panels (empty until built)
  ui::WeakRef<ui::Control> top_bar, bottom_dock, lobby_panel, room_panel;
  ui::WeakRef<ui::Control> left_events_box;        // the lobby's left event rail
  ui::WeakRef<ui::VBoxContainer> right_stack_box;  // the lobby's right column
  ui::WeakRef<ui::OptionButton> opt_channel;       // the channel drop-down, CHANNEL_IDS order
  std::map<std::string, ui::WeakRef<ui::Control>> event_red_dots;  // by event id
  std::string current_channel = "ch_rookie";                       // a ChannelId
  // Chat dock
  ui::WeakRef<ui::Control> chat_bar_panel, chat_history_popup;
  ui::WeakRef<ui::Button> btn_chat_expand, btn_chat_toggle;
  ui::WeakRef<ui::RichText> chat_log;
  bool _chat_expanded = true;    // the chat history popup is open
  bool _chat_maximized = false;  // the dock takes the tall layout
  // News ticker
  ui::WeakRef<ui::Control> world_marquee_panel, world_marquee_clip;
  ui::WeakRef<ui::Label> world_marquee_lbl;
  std::vector<std::string> _marquee_queue;  // messages shown in turn
  int _marquee_idx = 0;                     // index in _marquee_queue of the text shown
  float _marquee_scroll_x = 0.0f;           // px: the label's left edge inside the clip area
  // Duel wait
  ui::WeakRef<ui::Label> _duel_wait_lbl;  // the wait window's countdown line
  double _duel_wait_countdown = 0.0;      // s left, never below 0
  bool _duel_wait_is_rematch = false;     // the wait is a rematch's auto-leave
  // World chat and social
  std::vector<Json> _world_chat_buffer;  // ChatMessage records, oldest first; 42 after a live one
  std::string _chat_filter = "all";      // the active chat tab, a ChatFilter
  std::string _social_search_query;      // sent as `query` of C2S_SOCIAL_LIST

 private:
  void _register_ops();
  Main& m_;
  Lifetime life_;
};

}  // namespace zv

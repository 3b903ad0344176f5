// lobby/lobby.h: the top bar and bottom dock, the lobby and room panels, the chat dock with the
// news ticker, and the duel wait: the lobby's widgets and state that other features read.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lifetime.h"
#include "engine/ui/containers.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"
#include "lobby/chat_log_scroll.h"
#include "lobby/event_tile_face.h"

namespace zv {

class Main;

class Lobby {
 public:
  explicit Lobby(Main& m);
  // Building (once, from the UI build, in this order)
  void _build_top_and_bottom_bars();
  // The lobby screen, the news ticker and chat dock, then the room panel.
  void _build_lobby_and_room_ui();
  void _build_room_panel();  // the waiting room's panel, hidden until "room"
  // Top bar
  // Takes the channel of entry 0..3 at once and sends C2S_SELECT_CHANNEL; others do nothing.
  void _choose_channel(int index);
  // Switches to the other language as the player's choice and sends C2S_SET_LANG.
  void _toggle_lang();
  // Lobby screen
  // Sizes the event rail to the height above the chat history (compact tiles in a short view)
  // and puts the logo beside it; on every size change of the lobby.
  void _fit_event_rail();
  // The "360°" button: the showroom's next camera preset (wrapping) and a toast naming it.
  void _cycle_showroom_camera();
  // Sends C2S_ROOM_QUICK_JOIN for "speed", "item" or "cooper".
  void _quick_join(const std::string& mode);
  // Sends C2S_ROOM_CREATE on a random track; "duel" adds the 500 gold stake.
  void _quick_create(const std::string& mode);
  // Chat dock
  // Sends the trimmed text with the screen's scope and empties the field; blank sends nothing.
  void _send_chat(const std::string& text);
  void _set_chat_filter(const std::string& filter);  // a tab: restyles the tabs, redraws the log
  void _update_chat_tab_styles();  // the active tab in its colour and gold, the rest dark blue
  void _toggle_chat_history();     // opens or closes the history; closing un-maximises
  void _toggle_chat_maximize();    // maximises or restores the open history
  // Follows a log link: "join:<id>" joins a room, "player:<uid>:<name>" opens a challenge.
  void _on_chat_meta_clicked(const std::string& target);
  // Un-maximises the chat dock and relabels its expand button; layout is the caller's.
  void _unmaximize_chat();
  // Appends a record (past 42 the oldest one goes), puts ticker records on the ticker, redraws
  // the log.
  void _push_world_chat_entry(const Json& d);
  // Redraws the chat log from the buffer under the active tab, or the welcome line when empty;
  // every outside text shown literally. Nothing before the log is built.
  void _render_world_chat_log();
  // News ticker
  // Shows the next queued message (wrapping); keeps the current text when the queue is empty.
  void _show_next_marquee_entry();
  // Filters and puts a text first (at most 16 kept, no twice) and shows it from the right edge.
  void _show_world_marquee(const std::string& text);
  // Rooms: the room list and browser, the waiting room and the track picker
  // Redraws the lobby's short room list from rooms_cache (when built), then the open browser.
  void _rebuild_room_list();
  // Empties the browser's row list and fills it from rooms_cache (names glyph-filtered).
  void _populate_room_browser_rows(ui::VBoxContainer& list);
  // "rooms": the three create presets, refresh, the rows; then asks for a fresh list.
  void _open_room_browser_modal();
  std::string _mode_title_str(const std::string& mode) const;  // any other mode: speed's
  std::string _mode_tag_str(const std::string& mode) const;    // speed's but for item, cooper
  // A room or race record's track name in the current language; may be "". Not filtered.
  std::string _track_display_name(const Json& record) const;
  static std::string _map_preview_tex_path(const std::string& track_id);
  // Redraws the waiting room from current_room (any state, any number of times) and fetches its
  // track pack ahead of the race; sends nothing.
  void _rebuild_waiting_room();
  // "duel_wait": the host's menu for a seat: kick, and make host for a player.
  void _open_seat_host_action_modal(int64_t target_uid, const std::string& target_name,
                                    bool is_bot);
  // "map_picker": the catalog's tracks under a star filter (kept in _map_star_filter);
  // read-only for guests.
  void _open_map_picker_modal(int star_filter);
  // Labels the waiting room's pick-map button with the number of tracks, when it exists.
  void _populate_map_dropdown();
  // Remembers a picker choice ("" for random) until a room state confirms it, or for 10 s.
  void await_track_choice(const std::string& track_id, const std::string& toast);
  // On each room state: toasts a track choice that the record now shows; a refusal toasts nothing.
  void _confirm_track_choice();
  // Popups from other players' records (names and texts glyph-filtered)
  void _open_duel_invite_popup(const Json& d);            // "duel_invite": accept or decline
  void _open_duel_waiting_modal(const Json& d);           // "duel_wait": countdown and cancel
  void _open_friend_request_popup(const Json& d);         // "friend_req": accept or decline
  void _open_room_invite_popup(const Json& d);            // "invite": join or decline
  void _open_player_profile_modal(const Json& d);         // "profile": a racer's card
  void _render_friends_modal();                           // "friends": from _social_data_cache
  void _open_mail_modal(const Json& mails);               // "mail": one row per mail, claim buttons
  void _open_friends_modal(const std::string& tab = "");  // "friends"; "" keeps the last tab
  // "duel_send": a 1v1 challenge to a player of the chat or a card.
  void _open_player_quick_challenge_modal(int64_t uid, const std::string& name);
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
  // Top bar and dock (the profile labels are reached by widget key: lbl_player_info, ...)
  ui::WeakRef<ui::OptionButton> opt_channel;  // the channel drop-down, CHANNEL_IDS order
  ui::WeakRef<ui::Button> btn_top_mail, btn_top_tut, btn_top_lang;
  ui::WeakRef<ui::Control> mail_red_dot;
  std::map<std::string, ui::WeakRef<ui::Label>> dock_labels;  // by text key
  std::string current_channel = "ch_rookie";                  // a ChannelId
  // Lobby screen
  std::map<std::string, ui::WeakRef<ui::Label>> event_labels;      // tile captions by text key
  std::map<std::string, ui::WeakRef<ui::Control>> event_red_dots;  // by event id
  struct ModeCardLabel {
    std::string key;  // the title's text key
    ui::WeakRef<ui::Label> label;
  };
  std::map<std::string, ModeCardLabel> mode_card_labels;  // by card id
  ui::WeakRef<ui::Button> _lobby_evo_cta, btn_room_list_pill, btn_quick_create_pill;
  // Chat dock
  ui::WeakRef<ui::Control> chat_bar_panel, chat_history_popup;
  ui::WeakRef<ui::Button> btn_chat_expand, btn_chat_toggle, btn_chat_send;
  ui::WeakRef<ui::LineEdit> chat_input;
  std::map<std::string, ui::WeakRef<ui::Button>> _chat_tab_btns;  // by ChatFilter
  ui::WeakRef<ui::RichText> chat_log;
  ui::WeakRef<ChatLogScroll> chat_log_scroll;  // the log's scroll area; rests on the newest line
  bool _chat_expanded = true;                  // the chat history popup is open
  bool _chat_maximized = false;                // the dock takes the tall layout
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
  // Rooms
  int _map_star_filter = 0;  // the track picker's filter: 0, 2, 3, 4 or 5
  struct PendingTrackChoice {
    bool active = false;
    std::string track_id;  // "" for a random choice: the next room state confirms it
    std::string toast;     // shown once confirmed
    int seq = 0;           // counts choices, so that a timer forgets only its own
  } _pending_track_choice;
  // World chat and social
  std::vector<Json>
      _world_chat_buffer;  // ChatMessage records, oldest first; a live one past 42 drops one
  std::string _chat_filter = "all";     // the active chat tab, a ChatFilter
  std::string _social_search_query;     // sent as `query` of C2S_SOCIAL_LIST
  std::string _social_tab = "friends";  // the social dialog's tab on re-opening

 private:
  void _register_ops();
  void register_translations_and_resets();
  void build_lobby_panel(ui::Control& root);
  void build_event_rail(ui::Control& panel);
  void place_logo(float rail_w);  // right of a rail of that width, under the news strip
  void build_right_column(ui::VBoxContainer& col);
  // A rail tile: icon over caption, a hidden red dot; recorded in event_labels/event_red_dots.
  std::unique_ptr<ui::Button> _make_floating_event_tile(const std::string& event_id,
                                                        const std::string& icon_path,
                                                        const std::string& caption_key,
                                                        Color border, std::function<void()> action);
  // A mode card: full-bleed picture, darkened lower half, title; recorded in mode_card_labels.
  std::unique_ptr<ui::Button> _make_mode_emblem_card(const std::string& card_id,
                                                     const std::string& picture,
                                                     const std::string& title_key, Color border,
                                                     std::function<void()> action);
  void build_news_ticker(ui::Control& root);
  void build_chat_dock(ui::Control& root);
  void retranslate_bars_and_lobby();
  void retranslate_chat();
  struct EventRailTile {
    ui::WeakRef<ui::Button> tile;
    ui::WeakRef<EventTileFace> face;
  };
  std::vector<EventRailTile> event_rail_tiles_;  // the rail's tiles, top to bottom
  ui::WeakRef<ui::Control> lobby_logo_;          // empty when its picture did not load
  Main& m_;
  Lifetime life_;
};

}  // namespace zv

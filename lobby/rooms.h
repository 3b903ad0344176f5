// lobby/rooms.h: the room list and browser, the waiting room with its seats, and the track
// picker; and the room records every screen reads.
#pragma once

#include <cstdint>
#include <string>

#include "core/lifetime.h"
#include "core/row_keys.h"
#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"
#include "lobby/room_rules.h"

namespace zv {

class Main;

class Rooms {
 public:
  explicit Rooms(Main& m);
  // Building (once, from the lobby's build)
  void _build_room_panel();  // the waiting room's panel, hidden until "room"
  // Room list and browser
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
  // Waiting room
  // Redraws the waiting room from current_room (any state, any number of times) and fetches its
  // track pack ahead of the race; sends nothing.
  void _rebuild_waiting_room();
  // "duel_wait": the host's menu for a seat: kick, and make host for a player.
  void _open_seat_host_action_modal(int64_t target_uid, const std::string& target_name,
                                    bool is_bot);
  // Track picker
  // "map_picker": the catalog's tracks under a star filter (kept in _map_star_filter);
  // read-only for guests.
  void _open_map_picker_modal(int star_filter);
  // Labels the waiting room's pick-map button with the number of tracks, when it exists.
  void _populate_map_dropdown();
  // Remembers a picker choice ("" for random) until a room state confirms it, or for 10 s.
  void await_track_choice(const std::string& track_id, const std::string& toast);
  // On each room state outside races: toasts a track choice once the room's track changed to it
  // (to any other for a random choice); a refusal toasts nothing.
  void _confirm_track_choice();
  // Server records: the rooms' rows of the op table
  void _handle_room_list(const Json& d, bool left_room);  // channel, list, left the room
  void _handle_room_state(const Json& d);                 // the room record; "room" outside races

  // Room records
  // The session welcome's room list becomes rooms_cache; redraws nothing.
  void set_room_list(const Json& rooms);
  // The room the player is in now (the welcome's, a race load's, the finish's return room)
  // becomes current_room; redraws nothing.
  void set_current_room(const Json& room);
  const Json& rooms_cache() const { return rooms_cache_; }
  int map_star_filter() const { return _map_star_filter; }

  ui::WeakRef<ui::Control> room_panel;  // empty until built
  // The RoomState the player is in; {} after sign-out. Read anywhere; written only here (the room
  // rows, set_current_room).
  Json current_room = Json::object();

 private:
  void _register_ops();
  // The waiting room's sizes for the UI layer's size; redraws the seats when the fit changes.
  void fit_waiting_room_to_view();
  Json rooms_cache_ = Json::array();  // the RoomSummary list of the last welcome or list
  // The room S2C_ROOM_LEFT took the player out of: its late states are ignored until the player
  // asks to enter a room again (is_room_entry_op) or is placed in one; 0 for none.
  int64_t left_room_id_ = 0;
  ScopedConnection sent_listener_;                 // Net::op_sent, for the entry ops
  int _map_star_filter = 0;                        // the track picker's filter: 0, 2, 3, 4 or 5
  WaitingRoomFit room_fit_;                        // the waiting room's sizes now
  ui::WeakRef<ui::VBoxContainer> room_col_;        // the panel's rows; empty until built
  ui::WeakRef<ui::Control> room_generic_preview_;  // hidden in the compact fit
  ui::WeakRef<ui::HBoxContainer> room_map_row_;    // track and mode controls
  ui::WeakRef<ui::HBoxContainer> room_actions_;    // start or ready and the icon buttons
  struct PendingTrackChoice {
    bool active = false;
    std::string track_id;    // "" for a random choice: any other track confirms it
    std::string from_track;  // the room's trackId when the choice was made
    std::string toast;       // shown once confirmed
    int seq = 0;             // counts choices, so that a timer forgets only its own
  } _pending_track_choice;
  Main& m_;
  RowKeys list_keys_{m_};     // the lobby's short room list's keys of its last drawing (<= 2 * 5)
  RowKeys browser_keys_{m_};  // the browser's drawn rows' keys (<= 2 * 200 + 1)
  RowKeys picker_keys_{m_};   // the track picker's drawn cards' keys
  Lifetime life_;
};

}  // namespace zv

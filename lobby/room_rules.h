// The rules behind the room screens, as pure functions over the room and catalog records: the
// race modes with their titles, tags, colours and icons; track previews; who is host and who is
// ready; how each seat looks; the track picker's star filters and atmosphere looks.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

// Whether an op the client sends asks to enter a room (join, quick join, create, the duel ops):
// after one, the room the player left may send its states again.
bool is_room_entry_op(std::string_view op);

// The room browser draws at most this many rows; the rest are counted under them.
inline constexpr int MAX_BROWSER_ROWS = 200;

// Race modes, in the waiting room's drop-down order.
inline constexpr std::array<std::string_view, 7> RACE_MODES = {
    "speed", "item", "cooper", "knockout", "drift_king", "duel", "ghost"};

struct ModeLook {
  std::string_view mode;
  std::string_view title_key;  // text key of the title; "" for the inline pair below
  std::string_view title_vi, title_en;
  std::string_view tag_key;  // text key of the tag
  Color color;               // the mode's own colour, opaque
  std::string_view icon;     // packaged image
};
// The mode's row; any text outside RACE_MODES reads as "speed" (its title included).
const ModeLook& mode_look(std::string_view mode);
// The row for the tag, colour and icon: only speed, item and cooper have their own.
const ModeLook& mode_badge(std::string_view mode);
int mode_index(std::string_view mode);  // its place in RACE_MODES; 0 for any other text
std::string_view mode_at(int index);    // RACE_MODES[index], the index held within 0..6

// The preview picture of a track id (one of four groups, else the generic preview).
std::string map_preview_tex_path(std::string_view track_id);
inline constexpr const char* GENERIC_TRACK_PREVIEW = "assets/ui/mappreview.png";
inline constexpr const char* FIRST_TRACK_PREVIEW = "assets/ui/map_preview_1.png";

// Who the player is in a room. Seat records are read in order; bots count like players.
struct RoomRoles {
  bool is_host = false;          // the player's uid is the room's hostUid
  bool my_ready = false;         // the player's own seat record says ready
  bool all_guests_ready = true;  // no record but the host's is not ready
};
RoomRoles room_roles(const Json& room, int64_t my_uid);

// The waiting room's main button by role.
enum class MainButtonRole { start, wait, cancel, ready };
MainButtonRole main_button_role(const RoomRoles& roles);

// The seat record drawn in seat `index`: the first whose `seat` equals it; null when none.
const Json* seat_record(const Json& room, int index);
bool seat_locked(const Json& room, int index);  // any lockedSeats element, as an integer, equals

// How an occupied seat looks.
struct SeatLook {
  Color fill, border;
  std::string pill;  // "HOST", "OK" or "...", after "B•"/"R•" in "cooper"
  Color pill_color;
  bool host = false;       // the name is drawn gold
  bool clickable = false;  // the host's seat menu opens from it
};
SeatLook occupied_seat_look(const Json& room, const Json& seat, int index, int64_t my_uid);

// The waiting room's sizes (UI px): the full ones, or the compact ones of a short or narrow view,
// in which the 340 px panel of a 900 by 480 view still shows all six seats above the whole
// action row.
struct WaitingRoomFit {
  bool compact = false;
  float separation = 8;         // between the panel's rows
  float title_size = 15;        // the title's font
  float thumb_h = 56;           // the track pictures' height
  bool generic_preview = true;  // the generic preview beside the track's own picture
  float row_h = 36;             // the map row's buttons and drop-down
  float row_font = 13;          // their font
  float mode_w = 110;           // the drop-down's least width
  float seat_w = 150, seat_h = 64, seat_gap = 8;       // a seat's least size; between seats
  float kart_icon = 36;                                // the kart's picture in a seat
  float name_size = 13, line_size = 11;                // the seat's two lines
  float action_w = 46, action_h = 42;                  // an icon button of the action row
  float action_gap = 6;                                // between the action row's buttons
  float start_h = 44, start_font = 15, start_w = 120;  // the main button
};
inline constexpr float COMPACT_ROOM_BELOW_W = 1120, COMPACT_ROOM_BELOW_H = 600;
WaitingRoomFit fit_waiting_room(float view_w, float view_h);  // compact below either figure

// Track picker: the star filters (0 all, 2 up to two, 3, 4, 5 and up).
inline constexpr std::array<int, 5> STAR_FILTERS = {0, 2, 3, 4, 5};
int track_filter_stars(const Json& track);  // max(1, stars), a missing one read as 2
int track_card_stars(const Json& track);    // max(1, stars), a missing one read as 1
bool passes_star_filter(int filter, const Json& track);

// A track card's atmosphere tag: its label and the tint of the card's border.
struct AtmosphereTag {
  std::string_view id, label_vi, label_en;
  Color color;
};
const AtmosphereTag& atmosphere_tag(std::string_view atmosphere);  // any other reads as day

std::string diamonds(int n);  // n "♦"

}  // namespace zv

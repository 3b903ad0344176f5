/*
 * Turns mode names, track ids and room or track JSON into small results for the screens: looks,
 * roles, filter verdicts and sizes. Nothing here builds a widget, sends a message or keeps state
 * between calls; the tables are constant. Mode lookups go through mode_index, and room_roles
 * supplies the input for main_button_role. Unknown modes, tracks and atmospheres get a default
 * entry instead of an error, so callers can pass server values straight in.
 */
#include "lobby/room_rules.h"

#include <algorithm>

#include "core/palette.h"

namespace zv {

// The three room messages must match in full, while duel messages match by prefix: rfind with
// position 0 can only find the text at the very start.
bool is_room_entry_op(std::string_view op) {
  return op == "C2S_ROOM_JOIN" || op == "C2S_ROOM_QUICK_JOIN" || op == "C2S_ROOM_CREATE" ||
         op.rfind("C2S_DUEL_", 0) == 0;
}

namespace {

constexpr Color AMBER{1.0f, 0.72f, 0.22f, 1.0f};

// Rows must stay in the order of RACE_MODES, because mode_index's result is used directly as the
// subscript here. The first row doubles as the look of an unknown mode.
const ModeLook MODE_LOOKS[] = {
    {"speed", "mode_speed", "", "", "tag_speed", AMBER, "assets/ui/pro_icons/mode_speed.png"},
    {"item",
     "mode_item",
     "",
     "",
     "tag_item",
     {0.26f, 0.68f, 1.0f, 1.0f},
     "assets/ui/pro_icons/mode_item.png"},
    {"cooper",
     "mode_cooper",
     "",
     "",
     "tag_cooper",
     {0.20f, 0.90f, 0.88f, 1.0f},
     "assets/ui/pro_icons/mode_cooper.png"},
    {"knockout", "", "Sinh Tồn", "Knockout", "tag_speed", AMBER,
     "assets/ui/pro_icons/mode_speed.png"},
    {"drift_king", "", "Vua Drift", "Drift King", "tag_speed", AMBER,
     "assets/ui/pro_icons/mode_speed.png"},
    {"duel", "", "Solo 1v1", "Solo 1v1", "tag_speed", AMBER, "assets/ui/pro_icons/mode_speed.png"},
    {"ghost", "", "Bóng Ma Top 1", "Ghost Top 1", "tag_speed", AMBER,
     "assets/ui/pro_icons/mode_speed.png"},
};

const AtmosphereTag ATMOSPHERES[] = {
    {"day", "NGÀY", "DAY", {0.18f, 0.72f, 1.0f, 1.0f}},
    {"night", "ĐÊM", "NIGHT", {0.48f, 0.56f, 1.0f, 1.0f}},
    {"cyber", "CYBERPUNK", "CYBERPUNK", {0.95f, 0.36f, 0.82f, 1.0f}},
    {"sunset", "HOÀNG HÔN", "SUNSET", {1.0f, 0.58f, 0.20f, 1.0f}},
    {"storm", "BÃO TỐ", "STORM", {0.96f, 0.28f, 0.34f, 1.0f}},
};

// Groups with fewer than six ids leave the remaining slots as empty views.
struct PreviewGroup {
  std::array<std::string_view, 6> ids;
  const char* image;
};
const PreviewGroup PREVIEWS[] = {
    {{"MAP12", "MAP12_NIGHT"}, FIRST_TRACK_PREVIEW},
    {{"MAP11", "MAP11_NEON", "MAP14"}, "assets/ui/map_preview_2.png"},
    {{"MAP13", "MAP13_SUNSET", "MAP85", "MAP85_PRO"}, "assets/ui/map_preview_3.png"},
    {{"MAP26", "MAP08", "MAP08_NIGHT", "MAP24", "MAP47", "MAP47_STORM"},
     "assets/ui/map_preview_4.png"},
};

}  // namespace

const ModeLook& mode_look(std::string_view mode) { return MODE_LOOKS[mode_index(mode)]; }

// Only the first three rows serve as badges; a mode at index 3 or above borrows the first row's
// look.
const ModeLook& mode_badge(std::string_view mode) {
  const int i = mode_index(mode);
  return MODE_LOOKS[i <= 2 ? i : 0];
}

// An unknown mode gives 0, the same as the first mode, so the result cannot tell the two apart.
int mode_index(std::string_view mode) {
  for (size_t i = 0; i < RACE_MODES.size(); ++i)
    if (RACE_MODES[i] == mode) return static_cast<int>(i);
  return 0;
}

// Out-of-range positions stick to the ends: -1 gives the first mode and 9 the seventh.
std::string_view mode_at(int index) {
  return RACE_MODES[static_cast<size_t>(std::clamp(index, 0, 6))];
}

std::string map_preview_tex_path(std::string_view track_id) {
  // Must come before the search: an empty id would equal the unused slots of the first group and
  // return its picture.
  if (track_id.empty()) return GENERIC_TRACK_PREVIEW;
  for (const PreviewGroup& g : PREVIEWS)
    if (std::find(g.ids.begin(), g.ids.end(), track_id) != g.ids.end()) return g.image;
  return GENERIC_TRACK_PREVIEW;
}

// One pass over the seats finds both the viewer's ready state and whether a guest still holds up
// the start.
RoomRoles room_roles(const Json& room, int64_t my_uid) {
  RoomRoles r;
  const int64_t host = jint(room, "hostUid", 0);
  r.is_host = my_uid == host;
  bool mine_seen = false;
  for (const Json& s : jarr(room, "seats")) {
    const int64_t uid = jint(s, "uid", 0);
    const bool ready = jbool(s, "ready", false);
    // If the viewer's uid appears in several seats, the first one decides.
    if (uid == my_uid && !mine_seen) {
      r.my_ready = ready;
      mine_seen = true;
    }
    // The host's own ready flag is ignored, so it never blocks the start.
    if (uid != host && !ready) r.all_guests_ready = false;
  }
  return r;
}

MainButtonRole main_button_role(const RoomRoles& roles) {
  if (roles.is_host) return roles.all_guests_ready ? MainButtonRole::start : MainButtonRole::wait;
  return roles.my_ready ? MainButtonRole::cancel : MainButtonRole::ready;
}

// Returns a pointer to the seat's record, not a copy, or null when no record has that number. A
// record without a seat number reads as -1 and matches no real seat.
const Json* seat_record(const Json& room, int index) {
  for (const Json& s : jarr(room, "seats"))
    if (s.is_object() && jint(s, "seat", -1) == index) return &s;
  return nullptr;
}

bool seat_locked(const Json& room, int index) {
  for (const Json& v : jarr(room, "lockedSeats"))
    if (jint_v(v, -1) == index) return true;
  return false;
}

// The role picks the colours first, with host ahead of ready; cooper then adjusts them. In cooper,
// a ready guest in seat 3 gets the red fill and border and the pill "R•OK", still in the ready
// green.
SeatLook occupied_seat_look(const Json& room, const Json& seat, int index, int64_t my_uid) {
  const int64_t host = jint(room, "hostUid", 0);
  const int64_t uid = jint(seat, "uid", 0);
  SeatLook look;
  look.host = uid == host;
  const bool ready = jbool(seat, "ready", false);
  if (look.host) {
    look.fill = {0.30f, 0.22f, 0.04f, 0.90f};
    look.border = palette::GOLD_EDGE;
    look.pill = "HOST";
    look.pill_color = {1.0f, 0.55f, 0.10f, 1.0f};
  } else if (ready) {
    look.fill = {0.04f, 0.26f, 0.12f, 0.90f};
    look.border = {0.30f, 0.92f, 0.46f, 1.0f};
    look.pill = "OK";
    look.pill_color = {0.22f, 0.82f, 0.38f, 1.0f};
  } else {
    look.fill = {0.05f, 0.12f, 0.28f, 0.90f};
    look.border = {0.36f, 0.62f, 1.0f, 0.95f};
    look.pill = "...";
    look.pill_color = {0.50f, 0.54f, 0.60f, 1.0f};
  }
  if (jstr(room, "mode", "speed") == "cooper") {
    // Even seats race for blue, odd seats for red: the red team's colour wins over the role's.
    if (index % 2 == 1) {
      look.fill = {0.30f, 0.05f, 0.08f, 0.90f};
      look.border = palette::ALERT;
    }
    look.pill = (index % 2 == 0 ? "B•" : "R•") + look.pill;
  }
  // Only the host can click, and only on other players' seats.
  look.clickable = my_uid == host && uid != host;
  return look;
}

// A track without stars counts as 2 and values below 1 are raised to 1, so such a track passes
// filter 2 but not filter 3.
int track_filter_stars(const Json& track) {
  return static_cast<int>(std::max<int64_t>(1, jint(track, "stars", 2)));
}

int track_card_stars(const Json& track) {
  return static_cast<int>(std::max<int64_t>(1, jint(track, "stars", 1)));
}

// Filter 0 lets everything through, 2 means two or fewer and 5 means five or more; other values
// need an exact match.
bool passes_star_filter(int filter, const Json& track) {
  const int s = track_filter_stars(track);
  switch (filter) {
    case 0: return true;
    case 2: return s <= 2;
    case 5: return s >= 5;
    default: return s == filter;
  }
}

const AtmosphereTag& atmosphere_tag(std::string_view atmosphere) {
  for (const AtmosphereTag& a : ATMOSPHERES)
    if (a.id == atmosphere) return a;
  return ATMOSPHERES[0];
}

std::string diamonds(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "♦";
  return out;
}

// Being short in just one dimension is enough for the compact set; a view exactly at both limits
// keeps the defaults.
WaitingRoomFit fit_waiting_room(float view_w, float view_h) {
  WaitingRoomFit f;
  if (view_w >= COMPACT_ROOM_BELOW_W && view_h >= COMPACT_ROOM_BELOW_H) return f;
  f.compact = true;
  f.separation = 4;
  f.title_size = 13;
  f.thumb_h = 38;
  f.generic_preview = false;
  f.row_h = 30;
  f.row_font = 12;
  f.mode_w = 90;
  f.seat_w = 136;
  f.seat_h = 44;
  f.seat_gap = 6;
  f.kart_icon = 26;
  f.name_size = 12;
  f.line_size = 10;
  f.action_w = 34;
  f.action_h = 34;
  f.action_gap = 4;
  f.start_h = 34;
  f.start_font = 12;
  f.start_w = 96;
  return f;
}

}  // namespace zv

// lobby/lobby_rules.h: the lobby screen's tables (event tiles, mode cards, sub-mode pills, the
// showroom camera presets) and the payloads its buttons send, as plain data; the screen builds
// its widgets from them.
#pragma once

#include <string>
#include <vector>

#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

struct EventTileDef {
  const char* id;           // the red dot's key in event_red_dots
  const char* icon;         // asset path
  const char* caption_key;  // I18n key
  Color border;
};
// The rail's tiles top to bottom: rookie and VIP always, the two top-up tiles with payments.
std::vector<EventTileDef> lobby_event_tiles(bool payments_enabled);

// How the rail's tiles stand in the height between the rail's top and the chat history's top:
// full tiles (icon over caption) when they fit, else compact ones (icon beside caption) that share
// the height, never below a readable minimum.
struct EventRailFit {
  bool compact = false;
  float tile_h = 58;     // px
  float separation = 6;  // px between tiles
};
inline constexpr float EVENT_TILE_W = 62, EVENT_TILE_H = 58;
EventRailFit fit_event_rail(float avail_h, int tiles);

struct ModeCardDef {
  const char* id;  // also the quick-join mode
  const char* picture;
  const char* title_key;
  Color border;
};
extern const ModeCardDef MODE_CARDS[3];

struct SubModePill {
  const char* vi;
  const char* en;
  const char* mode;
};
extern const SubModePill SUB_MODE_PILLS[4];

// C2S_ROOM_QUICK_JOIN's payload for a mode card or the race-now button.
Json quick_join_payload(const std::string& mode);
// C2S_ROOM_CREATE's payload for a lobby preset: a random track, and the stake for "duel" only.
Json quick_create_payload(const std::string& mode);

constexpr int SHOWROOM_CAM_COUNT = 3;
// The preset after `idx` (0, 1, 2, then 0 again); an index out of range restarts at 0.
int next_showroom_cam(int idx);
// The preset's name in a language, for the "360°" toast.
std::string showroom_cam_name(int idx, bool is_en);

}  // namespace zv

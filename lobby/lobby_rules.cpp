/*
 * Holds the lobby's fixed tables and the small calculations behind its buttons and rail, with no
 * widgets and no changing state. The screen walks the tables to build its tiles, cards and pills,
 * sends the payloads made here, and passes a height and a tile count to get the rail's measures
 * back.
 */
#include "lobby/lobby_rules.h"

#include <algorithm>
#include <cmath>

namespace zv {

std::vector<EventTileDef> lobby_event_tiles(bool payments_enabled) {
  std::vector<EventTileDef> tiles = {
      {"rookie",
       "assets/ui/pro_icons/ic_gift_rookie.png",
       "ev_rookie",
       {0.35f, 0.95f, 0.55f, 0.9f}},
      {"vip", "assets/ui/pro_icons/ic_vip_crown.png", "ev_vip", {1.0f, 0.82f, 0.25f, 0.9f}},
  };
  if (payments_enabled) {
    tiles.push_back({"first",
                     "assets/ui/pro_icons/ic_first_topup.png",
                     "ev_first",
                     {1.0f, 0.42f, 0.38f, 0.9f}});
    tiles.push_back({"cumul",
                     "assets/ui/pro_icons/ic_cumul_topup.png",
                     "ev_cumul",
                     {0.78f, 0.55f, 1.0f, 0.9f}});
  }
  return tiles;
}

const ModeCardDef MODE_CARDS[3] = {
    {"speed", "assets/ui/apple_art/mode_speed.jpg", "card_speed", {0.30f, 0.75f, 1.0f, 0.95f}},
    {"item", "assets/ui/apple_art/mode_item.jpg", "card_item", {1.0f, 0.50f, 0.90f, 0.95f}},
    {"cooper", "assets/ui/apple_art/mode_cooper.jpg", "card_cooper", {0.40f, 1.0f, 0.55f, 0.95f}},
};

const SubModePill SUB_MODE_PILLS[4] = {
    {"Sinh Tồn", "Knockout", "knockout"},
    {"Vua Drift", "Drift King", "drift_king"},
    {"1v1", "1v1", "duel"},
    {"Bóng Ma", "Ghost", "ghost"},
};

Json quick_join_payload(const std::string& mode) { return {{"mode", mode}}; }

Json quick_create_payload(const std::string& mode) {
  Json d = {{"mode", mode}, {"trackId", "RANDOM"}};
  if (mode == "duel") d["stakeGold"] = 500;
  return d;
}

EventRailFit fit_event_rail(float avail_h, int tiles) {
  // Returns the default full-size fit and keeps the division below away from zero.
  if (tiles <= 0) return {};
  const float n = static_cast<float>(tiles);
  if (n * EVENT_TILE_H + (n - 1) * 6 <= avail_h) return {};
  const float sep = 4;
  // Four full tiles need 4 * 58 + 3 * 6 = 250 px. With 150 px each compact tile gets (150 - 12) /
  // 4 = 34.5, floored to 34. With 100 px the share is 22, raised to 26, so the rail then stands
  // 116 px high and overruns the height given.
  return {true, std::clamp(std::floor((avail_h - (n - 1) * sep) / n), 26.0f, 40.0f), sep};
}

int next_showroom_cam(int idx) { return idx >= 0 && idx < SHOWROOM_CAM_COUNT - 1 ? idx + 1 : 0; }

std::string showroom_cam_name(int idx, bool is_en) {
  static const char* const EN[SHOWROOM_CAM_COUNT] = {"Standard", "Close-Up", "Low Angle"};
  static const char* const VI[SHOWROOM_CAM_COUNT] = {"Toàn cảnh", "Cận Siêu Xe", "Góc Thấp"};
  if (idx < 0 || idx >= SHOWROOM_CAM_COUNT) idx = 0;
  return is_en ? EN[idx] : VI[idx];
}

}  // namespace zv

// store/store_rules.h: the store's arithmetic over plain records, free of widgets: the equipped
// set and its slots, expiry, the garage's cell rules, the shop's list, ownership, stock, tags,
// price lines, kart bars and pet steps, and the quick top-up's pack table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

// The equip slots, with the EquippedSet key of each and whether the garage takes it off.
struct EquipSlotDef {
  const char* slot;
  const char* key;
  bool toggles;
};
inline constexpr std::array<EquipSlotDef, 10> EQUIP_SLOTS{{{"kart", "kartId", false},
                                                           {"pet", "petId", false},
                                                           {"top", "topId", false},
                                                           {"hair", "hairId", false},
                                                           {"bottom", "bottomId", false},
                                                           {"glass", "glassId", true},
                                                           {"tail", "tailId", true},
                                                           {"wing", "wingId", true},
                                                           {"drift", "driftId", true},
                                                           {"underpan", "underpanId", true}}};
bool is_toggle_slot(const std::string& slot);
// True when the id is above 0 and one of the ten equipped ids (an empty slot's 0 never matches).
bool is_equipped_id(const Json& equipped, int64_t id);

// Garage
// Expired: the server's mark, or an expiry above 0 that is not later than now (Unix ms).
bool inventory_item_expired(const Json& item, int64_t now_ms);
// Whether an inventory category shows on a garage tab ("all", "kart", "pet", "outfit").
bool garage_tab_shows(const std::string& tab, const std::string& category);
Color garage_border(bool equipped, bool expired, const std::string& grade);
Color garage_name_color(const std::string& grade);
enum class GarageAction { open_events, unequip, equipped, equip };  // the cell's one button
GarageAction garage_action(bool equipped, bool expired, bool toggle_slot);

// Shop
Color shop_grade_color(const std::string& grade);  // the shop's colour of a grade
int grade_rank(const std::string& grade);          // "T" 0 .. "C" 4, anything else 5
// The listed entries of an item tab: the catalog's array in order without the starter kart;
// on "karts" the grade filter ("ALL", "T", "S", "A", "BC"; a missing grade reads "C") and the
// sort by grade rank, then by coupons × 100 + gold, higher first. At most `cap` entries.
std::vector<Json> shop_list(const Json& catalog, const std::string& tab, const std::string& filter,
                            size_t cap = 400);
// Owned: an inventory entry of the id with no expiry (a trial copy does not count); never on the
// tuning tab.
bool shop_owned(const Json& profile, const std::string& tab, int64_t id);
bool shop_exclusive(const Json& item, const std::string& tab);
struct StockInfo {
  int64_t remaining = 0, max = 5;
};
// The item's entry of globalShopStock, when it holds a non-empty record under the id.
std::optional<StockInfo> shop_stock(const Json& profile, int64_t id);
struct TextLook {
  std::string text;
  Color color;
};
TextLook shop_corner_tag(bool owned, bool exclusive, const std::optional<StockInfo>& stock,
                         const std::string& grade, Color border);
TextLook shop_price_line(bool owned, bool exclusive, int64_t gold, int64_t coupons, bool en);
Color shop_tile_border(bool owned, const std::string& grade);
// The four kart bars (speed, nitro, drift, accel) from the grade and the id, before the 10..100
// hold.
std::array<int64_t, 4> kart_bar_values(const std::string& grade, int64_t id);
// The pet's level-up label, and whether the step is still open (below level 30).
struct PetStep {
  std::string label;
  bool open;
};
PetStep pet_level_step(const Json& profile, int64_t pet_id);

// Quick top-up packs, in their order on screen.
struct TopupPack {
  const char* id;
  const char* coupons;      // the same in both languages
  const char* bonus_first;  // before the first top-up
  const char* bonus_after;  // after it
  const char* price_vi;     // VND
  const char* price_en;     // USD
  bool hot;
};
const std::array<TopupPack, 6>& topup_packs();

}  // namespace zv

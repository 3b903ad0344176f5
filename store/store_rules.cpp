/*
 * Works out what the garage, the shop and the quick top-up show, as free functions that read JSON
 * records and return colours, labels, lists and flags. They draw nothing, send nothing and change
 * no record. Ownership, exclusivity and stock are answered per item by small queries, and those
 * answers fit the parameters of the functions that build the corner tag, the price line and the
 * tile border. Missing fields fall back to a default at each read, so a partial record still gives
 * a result. In the functions made of successive tests the first match wins, so the order of the
 * tests is the rule itself.
 */
#include "store/store_rules.h"

#include <algorithm>

#include "core/format.h"

namespace zv {
namespace {

constexpr int64_t STARTER_KART_ID = 10020;
// The label in pet_level_step spells out "Lv.30" by hand, so a new limit has to be changed there
// too.
constexpr int64_t MAX_PET_LEVEL = 30;

Color rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// The remainder of a whole division, never negative (ids are positive, but records are outside
// data).
int64_t mod(int64_t a, int64_t n) {
  // C++ gives the remainder the sign of the dividend: -7 % 5 is -2, and adding 5 turns it into 3.
  const int64_t r = a % n;
  return r < 0 ? r + n : r;
}

// "BC" is the one filter that spans two grades. Any other string must equal the grade exactly, so
// a kart of an unlisted grade shows only under "ALL".
bool kart_passes_filter(const std::string& grade, const std::string& filter) {
  if (filter == "ALL") return true;
  if (filter == "BC") return grade == "B" || grade == "C";
  return grade == filter;
}

}  // namespace

bool is_toggle_slot(const std::string& slot) {
  for (const EquipSlotDef& s : EQUIP_SLOTS)
    if (slot == s.slot) return s.toggles;
  // An unknown slot name counts as one that can't be taken off, so garage_action offers no unequip
  // for it.
  return false;
}

bool is_equipped_id(const Json& equipped, int64_t id) {
  // A missing key reads as 0 below, so without this test an id of 0 would match the first empty
  // slot.
  if (id <= 0) return false;
  for (const EquipSlotDef& s : EQUIP_SLOTS)
    if (jint(equipped, s.key, 0) == id) return true;
  return false;
}

bool inventory_item_expired(const Json& item, int64_t now_ms) {
  // The server's mark decides alone, even when expiresAt is 0 or still ahead.
  if (jbool(item, "expired", false)) return true;
  const int64_t ends = jint(item, "expiresAt", 0);
  return ends > 0 && ends <= now_ms;
}

bool garage_tab_shows(const std::string& tab, const std::string& category) {
  // Tested before the tab, so tuning items stay hidden on "all" as well.
  if (category == "refit") return false;
  return tab == "all" || category == tab;
}

// Being equipped outranks being expired, and both outrank the grade. garage_action tests expiry
// first instead, so an equipped item that has expired gets the green border but the open_events
// button.
Color garage_border(bool equipped, bool expired, const std::string& grade) {
  if (equipped) return rgb(0.28f, 0.94f, 0.56f);
  if (expired) return rgb(0.95f, 0.36f, 0.28f);
  if (grade == "T") return rgb(1.0f, 0.36f, 0.24f);
  if (grade == "S") return rgb(1.0f, 0.78f, 0.18f);
  if (grade == "A") return rgb(0.76f, 0.36f, 1.0f);
  return rgb(0.24f, 0.62f, 0.96f);
}

Color garage_name_color(const std::string& grade) {
  if (grade == "T") return rgb(1.0f, 0.52f, 0.38f);
  if (grade == "S") return rgb(1.0f, 0.92f, 0.55f);
  return rgb(0.94f, 0.96f, 1.0f);
}

// Expiry is tested before the equipped flag, so an expired item can be neither equipped nor taken
// off from its button.
GarageAction garage_action(bool equipped, bool expired, bool toggle_slot) {
  if (expired) return GarageAction::open_events;
  if (equipped) return toggle_slot ? GarageAction::unequip : GarageAction::equipped;
  return GarageAction::equip;
}

Color shop_grade_color(const std::string& grade) {
  if (grade == "T") return rgb(1.0f, 0.36f, 0.26f);
  if (grade == "S") return rgb(1.0f, 0.78f, 0.16f);
  if (grade == "A") return rgb(0.78f, 0.38f, 1.0f);
  if (grade == "B") return rgb(0.22f, 0.72f, 1.0f);
  return rgb(0.54f, 0.68f, 0.82f);
}

int grade_rank(const std::string& grade) {
  // The position in this array is the rank, so the order matters, and the 5 in the loop and in the
  // final return must follow its length.
  static constexpr const char* ORDER[] = {"T", "S", "A", "B", "C"};
  for (int i = 0; i < 5; ++i)
    if (grade == ORDER[i]) return i;
  return 5;
}

// Filters first, sorts after. The cap counts the entries kept so far in catalog order, so once it
// is reached, later entries are not looked at, whatever their grade or price.
std::vector<Json> shop_list(const Json& catalog, const std::string& tab, const std::string& filter,
                            size_t cap) {
  std::vector<Json> out;
  const bool karts = tab == "karts";
  for (const Json& item : jarr(catalog, tab)) {
    if (out.size() >= cap) break;
    if (!item.is_object() || jint(item, "id", 0) == STARTER_KART_ID) continue;
    if (karts && !kart_passes_filter(jstr(item, "grade", "C"), filter)) continue;
    out.push_back(item);
  }
  if (karts) {
    // Equal karts keep their catalog order.
    std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
      const int ra = grade_rank(jstr(a, "grade", "C")), rb = grade_rank(jstr(b, "grade", "C"));
      if (ra != rb) return ra < rb;
      // One coupon weighs as much as 100 gold: a kart at 50 coupons and 900 gold scores 5900 and
      // comes before one at 5000 gold. The comparison below must stay strict, since the sort needs
      // equal karts to compare false both ways.
      auto value = [](const Json& k) {
        return jint(k, "priceCoupons", 0) * 100 + jint(k, "priceGold", 0);
      };
      return value(a) > value(b);
    });
  }
  return out;
}

bool shop_owned(const Json& profile, const std::string& tab, int64_t id) {
  if (tab == "refitItems") return false;
  // The scan goes on past a trial copy, so a permanent copy of the same id further down is still
  // found.
  for (const Json& item : jarr(profile, "inventory"))
    if (jint(item, "itemId", 0) == id && jint(item, "expiresAt", 0) <= 0) return true;
  return false;
}

// The flag is read for karts and pets alone; on other tabs it has no effect.
bool shop_exclusive(const Json& item, const std::string& tab) {
  return (tab == "karts" || tab == "pets") && jbool(item, "exclusive", false);
}

std::optional<StockInfo> shop_stock(const Json& profile, int64_t id) {
  // No stock record and an empty one both end as nullopt, which means unlimited as far as the tag
  // goes: no count is shown.
  const Json& entry = jobj(jobj(profile, "globalShopStock"), std::to_string(id));
  if (entry.empty()) return std::nullopt;
  return StockInfo{jint(entry, "remaining", 0), jint(entry, "max", 5)};
}

TextLook shop_corner_tag(bool owned, bool exclusive, const std::optional<StockInfo>& stock,
                         const std::string& grade, Color border) {
  const Color red = rgb(1.0f, 0.42f, 0.36f);
  // Red follows the stock, not the text: an exclusive item with a stock record shows "VIP" in red,
  // while an owned one keeps the border colour.
  const Color color = stock && !owned ? red : border;
  if (owned) return {"♦", color};
  if (exclusive) return {"VIP", color};
  // Grade "S" with 3 of 5 left gives "S 3/5".
  if (stock)
    return {grade + " " + std::to_string(stock->remaining) + "/" + std::to_string(stock->max),
            color};
  if (!grade.empty()) return {grade, color};
  return {"♦", color};
}

TextLook shop_price_line(bool owned, bool exclusive, int64_t gold, int64_t coupons, bool en) {
  if (owned) return {en ? "♦ OWNED" : "♦ ĐÃ CÓ", rgb(0.36f, 0.94f, 0.62f)};
  if (exclusive) return {"VIP", rgb(1.0f, 0.80f, 0.22f)};
  // Coupons show only when there is no gold price. An item with both prices shows the gold one,
  // and an item with neither falls through to the gold line with 0.
  if (gold <= 0 && coupons > 0)
    return {"♦ " + fmt_num(coupons) + (en ? " CP" : " Xu"), rgb(0.32f, 0.92f, 1.0f)};
  return {(en ? "Gold " : "Vàng ") + fmt_num(gold), rgb(1.0f, 0.88f, 0.36f)};
}

Color shop_tile_border(bool owned, const std::string& grade) {
  if (owned) return rgb(0.28f, 0.90f, 0.56f);
  if (!grade.empty()) return shop_grade_color(grade);
  return rgb(0.24f, 0.56f, 0.88f);
}

// The grade sets the level and the id spreads karts of one grade by a few points. Grade "A" with
// id 7 has base 82, 7 mod 5 = 2 and 7 mod 6 = 1, giving 84, 83, 84 and 82. The id is reduced
// before it is multiplied, so a huge id can't overflow the product.
std::array<int64_t, 4> kart_bar_values(const std::string& grade, int64_t id) {
  const int64_t base = grade == "T"   ? 96
                       : grade == "S" ? 90
                       : grade == "A" ? 82
                       : grade == "B" ? 70
                                      : 58;
  // The nitro bar is (3 × id) mod 5, the whole product taken modulo 5.
  return {base + mod(id, 5), base + mod(3 * mod(id, 5), 5), base - 3 + mod(5 * mod(id, 6), 6),
          base - 2 + mod(2 * mod(id, 6), 6)};
}

// A pet without a record counts as level 1. Its step costs 2500 + 1200 × 1 = 3700 gold, and the
// last one, from 29 to 30, costs 37300.
PetStep pet_level_step(const Json& profile, int64_t pet_id) {
  const int64_t level = jint(jobj(profile, "petLevels"), std::to_string(pet_id), 1);
  if (level >= MAX_PET_LEVEL) return {"MAX Lv.30", false};
  // A level below 1 (outside data) is costed as read; the server decides the step.
  const int64_t cost = 2500 + 1200 * level;
  return {"▲ Lv." + std::to_string(level) + " -> " + std::to_string(level + 1) + " (" +
              fmt_compact(cost) + "G)",
          true};
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. From pack_100k up both bonus texts are equal, so the first top-up changes the wording
// of the two smallest packs only.
const std::array<TopupPack, 6>& topup_packs() {
  // The bonus karts are those of the 200K, 500K and 1TR cumulative chests.
  static const std::array<TopupPack, 6> PACKS{{
      {"pack_20k", "200 Xu", "X2 LẦN ĐẦU", "+0% Bonus", "20.000đ", "$0.99", false},
      {"pack_50k", "520 Xu", "X2 + Rương 50K", "+4% Bonus", "50.000đ", "$2.49", false},
      {"pack_100k", "1.100 Xu", "PHỔ BIẾN NHẤT", "PHỔ BIẾN NHẤT", "100.000đ", "$4.99", true},
      {"pack_200k", "2.300 Xu", "+15% + Bão Cát", "+15% + Bão Cát", "200.000đ", "$9.99", false},
      {"pack_500k", "6.000 Xu", "+20% + Băng Tinh S", "+20% + Băng Tinh S", "500.000đ", "$24.99",
       true},
      {"pack_1m", "13.000 Xu", "+30% + Hoàng Kim S", "+30% + Hoàng Kim S", "1.000.000đ", "$49.99",
       true},
  }};
  return PACKS;
}

}  // namespace zv

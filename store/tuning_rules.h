// store/tuning_rules.h: the kart tuning's arithmetic over plain records, free of widgets: the
// five branches with their names, units, steps, icons and colours, the levels read from the
// profile, the gold cost, chance and coupon price of each step, the one-decimal bonus texts and
// the next branch still below the top.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

inline constexpr int REFIT_MAX_LEVEL = 29;  // levels per branch
inline constexpr int REFIT_BRANCHES = 5;

// One tuning branch; `key` is also the statKey the server is sent.
struct RefitBranchDef {
  const char* key;
  const char* name_en;
  const char* name_vi;
  const char* unit_en;
  const char* unit_vi;
  int64_t step_hundredths;  // bonus per level in hundredths of the unit (0.45 -> 45)
  const char* icon;         // under assets/ui/pro_icons/
  Color color;
};
// The branches in their order on screen.
const std::array<RefitBranchDef, REFIT_BRANCHES>& refit_branches();
// The branch of a key; "speed" for a key that names none.
const RefitBranchDef& refit_branch(const std::string& key);

// Levels
// A branch's level from the profile's kartRefit record: 0 when missing or not a number, held
// within 0..29.
int refit_level(const Json& kart_refit, const std::string& key);
int refit_total(const Json& kart_refit);  // the five levels summed, 0..145
// The first branch in table order still below 29; none when all five are at the top.
std::optional<std::string> next_unmaxed_branch(const Json& kart_refit);

// Prices of the step from level L to L + 1 (L held within 0..28)
int64_t refit_base_gold(int level);
// The base less the discount (held within 0..100 percent), halves away from zero, at least 500.
int64_t refit_gold_cost(int level, int64_t discount_pct);
int refit_chance_pct(int level);
int64_t refit_coupon_cost(int level);

// Texts
// num / den rounded to the nearest whole, halves away from zero; den above 0.
int64_t round_half_away(int64_t num, int64_t den);
// Hundredths written with one decimal, halves away from zero: 225 -> "2.3", -225 -> "-2.3".
std::string one_decimal(int64_t hundredths);
// The inspector's stat box: "+cur unit  ►  +next unit  (+step)" below the top, else
// "MAX +29  •  +cur unit".
std::string refit_stat_text(const RefitBranchDef& b, int level, bool en);

}  // namespace zv

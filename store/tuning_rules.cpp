/*
 * Works out what a kart tuning step costs, how likely it is and how its bonus reads, as functions
 * that keep no state between calls. One constant table gives the branches, and the readers take
 * levels from the kart's record and clamp them. Step prices and chances share one level clamp and
 * change formula at levels 10 and 20. Money, percentages and bonuses stay in whole numbers, with a
 * single rounding helper behind each division that can leave a fraction.
 */
#include "store/tuning_rules.h"

#include <algorithm>

namespace zv {
namespace {

// Row order carries meaning: the first row answers for unknown keys, and the search for an
// unfinished branch walks from the top.
constexpr std::array<RefitBranchDef, REFIT_BRANCHES> BRANCHES{{
    {"speed",
     "ENGINE",
     "ĐỘNG CƠ (ENGINE)",
     " km/h",
     " km/h",
     45,
     "mode_speed.png",
     {1.0f, 0.54f, 0.16f, 1.0f}},
    {"jet",
     "FUEL SYSTEM",
     "NHIÊN LIỆU (FUEL)",
     "% N2O",
     "% N2O",
     220,
     "ic_dock_refit.png",
     {0.24f, 0.82f, 1.0f, 1.0f}},
    {"accu",
     "TURBO INTAKE",
     "BƠM HƠI (INTAKE)",
     "% Charge",
     "% Khí",
     250,
     "mode_cooper.png",
     {0.18f, 0.92f, 0.72f, 1.0f}},
    {"wjet",
     "IGNITION",
     "ĐÁNH LỬA (IGNITION)",
     "% W-Jet",
     "% W-Jet",
     200,
     "badge_2x.png",
     {1.0f, 0.84f, 0.22f, 1.0f}},
    {"sjet",
     "SUSPENSION",
     "HỆ THỐNG TREO",
     "% Grip",
     "% Bám",
     180,
     "ic_dock_garage.png",
     {0.74f, 0.44f, 1.0f, 1.0f}},
}};

// A step starts at 0..28, so a branch already at 29 is priced like its last step, 28 to 29.
int step_level(int level) { return std::clamp(level, 0, REFIT_MAX_LEVEL - 1); }

}  // namespace

const std::array<RefitBranchDef, REFIT_BRANCHES>& refit_branches() { return BRANCHES; }

const RefitBranchDef& refit_branch(const std::string& key) {
  for (const RefitBranchDef& b : BRANCHES)
    if (key == b.key) return b;
  return BRANCHES[0];
}

int refit_level(const Json& kart_refit, const std::string& key) {
  // The clamp runs in 64 bits before the narrowing, so a huge stored number becomes 29 instead of
  // wrapping.
  const int64_t v = jint(kart_refit, key.c_str(), 0);
  return static_cast<int>(std::clamp<int64_t>(v, 0, REFIT_MAX_LEVEL));
}

int refit_total(const Json& kart_refit) {
  int total = 0;
  for (const RefitBranchDef& b : BRANCHES) total += refit_level(kart_refit, b.key);
  return total;
}

std::optional<std::string> next_unmaxed_branch(const Json& kart_refit) {
  for (const RefitBranchDef& b : BRANCHES)
    if (refit_level(kart_refit, b.key) < REFIT_MAX_LEVEL) return std::string(b.key);
  return std::nullopt;
}

// Each band starts above the end of the one before: level 9 gives 6550 and 10 gives 7500, 19 gives
// 20100 and 20 gives 24000. Level 28 gives 52000.
int64_t refit_base_gold(int level) {
  const int l = step_level(level);
  if (l < 10) return 2500 + 450 * l;
  if (l < 20) return 7500 + 1400 * (l - 10);
  return 24000 + 3500 * (l - 20);
}

int64_t round_half_away(int64_t num, int64_t den) {
  // Division truncates toward zero: -225 / 10 leaves q = -22 and r = -5, and the half moves it to
  // -23.
  const int64_t q = num / den, r = num % den;
  // The remainder takes the sign of num; a half or more moves away from zero.
  if (2 * (r < 0 ? -r : r) >= den) return num < 0 ? q - 1 : q + 1;
  return q;
}

int64_t refit_gold_cost(int level, int64_t discount_pct) {
  const int64_t d = std::clamp<int64_t>(discount_pct, 0, 100);
  // At level 28 with 15 percent off, 52000 * 85 / 100 is 44200; a full discount gives 0, which the
  // floor lifts to 500.
  return std::max<int64_t>(500, round_half_away(refit_base_gold(level) * (100 - d), 100));
}

int refit_chance_pct(int level) {
  const int l = step_level(level);
  if (l < 10) return std::max(70, 100 - 3 * l);
  if (l < 20) return std::max(25, 55 - 3 * (l - 10));
  // 1.5 per level past 20, in halves: 3 × (L − 20) / 2.
  return std::max(6, 18 - static_cast<int>(round_half_away(3 * (l - 20), 2)));
}

int64_t refit_coupon_cost(int level) {
  const int l = step_level(level);
  return l < 10 ? 15 : l < 20 ? 40 : 95;
}

std::string one_decimal(int64_t hundredths) {
  const int64_t tenths = round_half_away(hundredths, 10);
  // The sign is written separately because -3 tenths divides to 0 and would lose it; this way it
  // reads "-0.3".
  const int64_t a = tenths < 0 ? -tenths : tenths;
  return std::string(tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

std::string refit_stat_text(const RefitBranchDef& b, int level, bool en) {
  const int l = std::clamp(level, 0, REFIT_MAX_LEVEL);
  const std::string unit = en ? b.unit_en : b.unit_vi;
  // Each figure is rounded from hundredths on its own: "speed" at level 5 shows 225 as 2.3, 270 as
  // 2.7 and the 45 step as 0.5.
  const std::string cur = "+" + one_decimal(l * b.step_hundredths) + unit;
  if (l >= REFIT_MAX_LEVEL) return "MAX +29  •  " + cur;
  const int next = std::min(REFIT_MAX_LEVEL, l + 1);
  return cur + "  ►  +" + one_decimal(next * b.step_hundredths) + unit + "  (+" +
         one_decimal(b.step_hundredths) + ")";
}

}  // namespace zv

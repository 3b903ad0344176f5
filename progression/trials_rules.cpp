/*
 * Turns the profile and the stage catalog into the states and texts the trials dialog shows,
 * touching no widget and keeping no state between calls. Two constant tables fix the order and
 * wording of the licence cards and boss duels. Missing fields fall back to defaults, so an empty
 * profile gives no passed card and no stars. A stage row combines its catalog record with the
 * progress entry of the same id.
 */
#include "progression/trials_rules.h"

#include <algorithm>

#include "core/text_filter.h"
#include "presentation/race_time.h"

namespace zv {

// The reward figures are captions only: starting an exam sends nothing but the tier.
const LicenseCard LICENSE_CARDS[3] = {
    {1,
     "BẰNG B",
     "CLASS B",
     "assets/ui/apple_art/map_cyber_neon.jpg",
     "20K",
     "assets/icons/items/10590.png",
     "Blue Shark",
     {0.35f, 0.75f, 1.0f, 1.0f}},
    {2,
     "BẰNG A",
     "CLASS A",
     "assets/ui/apple_art/map_storm_wall.jpg",
     "50K",
     "assets/ui/pro_icons/ic_gem.png",
     "+200 Xu",
     {0.68f, 0.45f, 1.0f, 1.0f}},
    {3,
     "BẰNG S",
     "CLASS S",
     "assets/ui/apple_art/map_harbor_night.jpg",
     "100K",
     "assets/ui/pro_icons/ic_gem.png",
     "+500 Xu",
     {1.0f, 0.80f, 0.22f, 1.0f}},
};

const BossDuel BOSS_DUELS[3] = {
    {"npc_tavrin", "► Duel Tavrin", "► Đấu Nhanh Tavrin"},
    {"boss_dorsek", "► Duel Dorsek (MAP47)", "► Đấu Nhanh Dorsek (MAP47)"},
    {"boss_kelvard", "♦ Duel Kelvard (MAP85)", "♦ Đấu Kelvard (MAP85)"},
};

bool license_passed(const Json& profile, int tier) {
  // A missing tier reads as 0, below the lowest card's 1, so nothing counts as passed.
  return jint(profile, "licenseTier", 0) >= tier;
}

int64_t fuben_total_stars(const Json& profile) {
  int64_t total = 0;
  const Json& progress = jobj(profile, "fubenProgress");
  // Entries of 3, 2 and -5 give 5. A count above three is not cut to three here, unlike in the
  // star bar.
  for (const auto& [key, entry] : progress.items()) {
    // Clamped per entry so that a hostile count can neither overflow nor go below 0.
    total += std::clamp<int64_t>(jint(entry, "stars", 0), 0, 1000);
  }
  return total;
}

std::string fuben_star_bar(int64_t stars) {
  std::string bar;
  // The bar is three marks long for any input: -1 gives three dots, 5 gives three diamonds.
  for (int64_t i = 0; i < 3; ++i) bar += i < stars ? "♦" : "•";
  return bar;
}

StageRow fuben_stage_row(const Json& stage, const Json& progress_map, bool en) {
  StageRow row;
  row.stage_id = jint(stage, "stageId", 1);
  // Progress is keyed by the id in decimal text, so stage 4 is found under "4".
  const Json& progress = jobj(progress_map, std::to_string(row.stage_id));
  row.stars = jint(progress, "stars", 0);
  const int64_t best = jint(progress, "bestMs", 0);
  row.gold_border = row.stars >= 3;
  const std::string chapter =
      strip_unsupported_glyphs(en ? jstr(stage, "chapterEn") : jstr(stage, "chapterVi"));
  const std::string rival =
      strip_unsupported_glyphs(en ? jstr(stage, "rivalNameEn") : jstr(stage, "rivalNameVi"));
  row.first_line =
      "[" + fuben_star_bar(row.stars) + "] " + chapter + (en ? "  vs  " : "  đấu  ") + rival;
  const std::string target = fmt_ms(jint(stage, "threeStarMs", 60000));
  const std::string gold = std::to_string(jint(stage, "firstClearGold", 8000));
  const std::string coupons = std::to_string(jint(stage, "firstClearCoupons", 40));
  row.second_line =
      en ? "• 3♦ Target <= " + target + " | First Clear: +" + gold + " Gold & +" + coupons + " CP"
         : "• Mục tiêu 3♦ <= " + target + " | Thưởng đầu: +" + gold + " Vàng & +" + coupons + " Xu";
  // A best time of 0 means none is recorded, and the part is left out.
  if (best > 0) row.second_line += " • Best: " + fmt_ms(best);
  return row;
}

}  // namespace zv

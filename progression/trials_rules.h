// progression/trials_rules.h: what the trials dialog shows from the profile, as pure functions:
// the licence cards' states, the campaign's star total and each stage row's texts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

// The three licence cards, in their order; tiers 1 (B), 2 (A), 3 (S).
struct LicenseCard {
  int tier;
  const char* title_vi;
  const char* title_en;
  const char* art;
  const char* gold_label;
  const char* extra_icon;
  const char* extra_label;  // the same in both languages
  Color colour;
};
extern const LicenseCard LICENSE_CARDS[3];

// The three boss duels, in their order.
struct BossDuel {
  const char* id;
  const char* en;
  const char* vi;
};
extern const BossDuel BOSS_DUELS[3];

// A card is passed when the profile's licence tier reaches its tier.
bool license_passed(const Json& profile, int tier);
// The sum of `stars` over every entry of fubenProgress, stages the catalog lacks included.
int64_t fuben_total_stars(const Json& profile);
// "♦♦•" : one "♦" per star up to three, "•" for the rest.
std::string fuben_star_bar(int64_t stars);

// One stage row of the campaign tab.
struct StageRow {
  int64_t stage_id = 1;
  int64_t stars = 0;
  std::string first_line, second_line;
  bool gold_border = false;  // three stars or more
};
StageRow fuben_stage_row(const Json& stage, const Json& progress_map, bool en);

}  // namespace zv

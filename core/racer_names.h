// core/racer_names.h: a racer's shown name and title badge, read from any player record (a
// profile, a racer of a race, a standing). Pure functions of the record and the language; the
// main scene's `_racer_display_name` and `_racer_title_info` pass the current language.
#pragma once

#include <string>

#include "engine/gfx/math.h"
#include "engine/util/json.h"

namespace zv {

// A racer's title badge. `tier` is a TitleTier: "zorvik", "vip_high", "vip", "speed" and
// "rookie" are derived here; "duel" and "pro" come only from the server; any other value takes
// the default colours.
struct TitleInfo {
  std::string text;  // already through the glyph filter
  gfx::Color color;
  gfx::Color outline;
  std::string tier;
};

// The text and outline colours of a tier; unknown tiers (and "") get the rookie colours.
struct TitleColors {
  gfx::Color color, outline;
};
TitleColors title_tier_colors(const std::string& tier);

// In English the filtered `nicknameEn` when that is not empty, else the filtered `nickname`
// ("Racer" when missing; an empty or all-dropped nickname gives "").
std::string racer_display_name(const Json& record, bool en);
// The server's title in the current language (`titleEn` / `titleVi`) with its `titleTier`; when
// that text is empty, one derived from `role`, `rankPoints` and `vipTier`, first match wins: a
// game master or 1500+ points, any VIP tier, 600+ points, else the rookie badge.
TitleInfo racer_title_info(const Json& record, bool en);

}  // namespace zv

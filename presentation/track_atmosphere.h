// presentation/track_atmosphere.h: the five track looks (sky, ambient, fog, sun, exposure and
// colour adjustment) a race is drawn under, as a table the race load applies.
#pragma once

#include <optional>
#include <string_view>

#include "core/world_rules.h"
#include "engine/util/color.h"

namespace zv {

// One look. An empty optional leaves the environment's earlier value as it is.
struct AtmosphereLook {
  SkyColors sky;
  float ambient_energy = 0.64f;
  Color ambient_color{0.82f, 0.90f, 1.0f};
  bool fog = false;
  std::optional<Color> fog_color;    // unchanged when empty
  std::optional<float> fog_density;  // unchanged when empty
  float sun_energy = 1.04f;
  Color sun_color{1.0f, 0.96f, 0.90f};
  std::optional<float> exposure;  // tone-mapping exposure; unchanged when empty
  bool adjustment = false;        // the full-screen colour adjustment below
  float brightness = 1.0f, contrast = 1.0f, saturation = 1.0f;
};

// The look of a track's `atmosphere`: "night", "cyber", "sunset", "storm" match exactly (case
// too); anything else, "day" included, gets the day look.
const AtmosphereLook& track_atmosphere_look(std::string_view atmosphere);

}  // namespace zv

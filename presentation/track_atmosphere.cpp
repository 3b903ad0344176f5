// The track looks and how a race load puts one on the 3D world.
#include "presentation/track_atmosphere.h"

#include "core/main.h"
#include "presentation/race_vfx.h"

namespace zv {
namespace {

// Only the day look runs the colour adjustment and sets the exposure; it leaves the fog's colour
// and density as the last dark look set them, with the fog off.
const AtmosphereLook DAY_LOOK{
    .sky = {.top = {0.10f, 0.36f, 0.82f},
            .horizon = {0.56f, 0.80f, 0.98f},
            .ground_horizon = {0.32f, 0.42f, 0.56f},
            .ground_bottom = {0.14f, 0.20f, 0.30f}},
    .ambient_energy = 0.64f,
    .ambient_color = {0.82f, 0.90f, 1.0f},
    .fog = false,
    .fog_color = std::nullopt,
    .fog_density = std::nullopt,
    .sun_energy = 1.04f,
    .sun_color = {1.0f, 0.96f, 0.90f},
    .exposure = 0.95f,
    .adjustment = true,
    .brightness = 1.0f,
    .contrast = 1.06f,
    .saturation = 1.10f,
};

// The exposure stays empty in the four fogged looks, so a night race loaded after a day race still
// runs at the day's 0.95. Leaving out the adjustment fields keeps the adjustment off.
const AtmosphereLook NIGHT_LOOK{
    .sky = {.top = {0.02f, 0.05f, 0.16f},
            .horizon = {0.10f, 0.18f, 0.38f},
            .ground_horizon = {0.08f, 0.13f, 0.24f},
            .ground_bottom = {0.03f, 0.05f, 0.11f}},
    .ambient_energy = 0.78f,
    .ambient_color = {0.64f, 0.78f, 1.0f},
    .fog = true,
    .fog_color = Color{0.10f, 0.18f, 0.36f},
    .fog_density = 0.0012f,
    .sun_energy = 0.84f,
    .sun_color = {0.78f, 0.88f, 1.0f},
    .exposure = std::nullopt,
};

// As in the other fogged looks, the fog's colour stays near the sky's horizon colour, so that
// distant track fades towards the sky behind it. Change the two together.
const AtmosphereLook CYBER_LOOK{
    .sky = {.top = {0.06f, 0.02f, 0.20f},
            .horizon = {0.32f, 0.10f, 0.54f},
            .ground_horizon = {0.10f, 0.18f, 0.36f},
            .ground_bottom = {0.03f, 0.05f, 0.12f}},
    .ambient_energy = 0.84f,
    .ambient_color = {0.76f, 0.68f, 1.0f},
    .fog = true,
    .fog_color = Color{0.24f, 0.12f, 0.44f},
    .fog_density = 0.0014f,
    .sun_energy = 0.88f,
    .sun_color = {0.88f, 0.80f, 1.0f},
    .exposure = std::nullopt,
};

// The brightest of the fogged looks: its sun, at 1.15, is even stronger than the day's 1.04.
const AtmosphereLook SUNSET_LOOK{
    .sky = {.top = {0.24f, 0.16f, 0.40f},
            .horizon = {0.98f, 0.54f, 0.22f},
            .ground_horizon = {0.58f, 0.34f, 0.24f},
            .ground_bottom = {0.20f, 0.14f, 0.18f}},
    .ambient_energy = 0.90f,
    .ambient_color = {1.0f, 0.78f, 0.56f},
    .fog = true,
    .fog_color = Color{0.94f, 0.54f, 0.28f},
    .fog_density = 0.0011f,
    .sun_energy = 1.15f,
    .sun_color = {1.0f, 0.72f, 0.44f},
    .exposure = std::nullopt,
};

// The thickest fog of the set, at twice the sunset's density, goes with the weakest sun.
const AtmosphereLook STORM_LOOK{
    .sky = {.top = {0.04f, 0.07f, 0.13f},
            .horizon = {0.16f, 0.21f, 0.30f},
            .ground_horizon = {0.11f, 0.15f, 0.22f},
            .ground_bottom = {0.05f, 0.07f, 0.11f}},
    .ambient_energy = 0.78f,
    .ambient_color = {0.66f, 0.76f, 0.90f},
    .fog = true,
    .fog_color = Color{0.16f, 0.22f, 0.32f},
    .fog_density = 0.0022f,
    .sun_energy = 0.72f,
    .sun_color = {0.76f, 0.85f, 0.98f},
    .exposure = std::nullopt,
};

}  // namespace

// Returns a reference to one of this file's constants, so the caller may hold it without copying.
// An unknown name is no error: "Night" with a capital falls through to the day look.
const AtmosphereLook& track_atmosphere_look(std::string_view atmosphere) {
  if (atmosphere == "night") return NIGHT_LOOK;
  if (atmosphere == "cyber") return CYBER_LOOK;
  if (atmosphere == "sunset") return SUNSET_LOOK;
  if (atmosphere == "storm") return STORM_LOOK;
  return DAY_LOOK;
}

// Writes the chosen look over the shared environment in place. Whatever a look leaves empty
// carries over from the track loaded before, so the result can depend on the order of races.
void RaceVfx::_apply_track_atmosphere(const Json& track) {
  // Kept as it came, even without a 3D world: the racers' headlights compare it exactly.
  _current_track_atmosphere = jstr(track, "atmosphere", "day");
  gfx::WorldEnvironment* we = m_.world_env.get();
  if (!we) return;
  gfx::Environment& env = we->environment;
  const AtmosphereLook& look = track_atmosphere_look(_current_track_atmosphere);
  // Switched off first because only a look that asks for the adjustment turns it on again below;
  // without this, a night race after a day race would keep the day's contrast and saturation.
  env.adjustment_enabled = false;
  // An environment without a sky still takes the ambient light, fog and the rest.
  if (env.sky) {
    env.sky->top = look.sky.top;
    env.sky->horizon = look.sky.horizon;
    env.sky->ground_horizon = look.sky.ground_horizon;
    env.sky->ground_bottom = look.sky.ground_bottom;
  }
  env.ambient_energy = look.ambient_energy;
  env.ambient_color = look.ambient_color;
  env.fog_enabled = look.fog;
  // After a storm race the day look turns the fog off but leaves density 0.0022 in place; the next
  // fogged look overwrites both values.
  if (look.fog_color) env.fog_color = *look.fog_color;
  if (look.fog_density) env.fog_density = *look.fog_density;
  // The sun is a node of its own, apart from the environment, and may be absent; the exposure and
  // adjustment are applied either way.
  if (gfx::Light3D* sun = m_.sun_light.get()) {
    sun->energy = look.sun_energy;
    sun->color = look.sun_color;
  }
  if (look.exposure) env.exposure = *look.exposure;
  if (look.adjustment) {
    env.adjustment_enabled = true;
    env.brightness = look.brightness;
    env.contrast = look.contrast;
    env.saturation = look.saturation;
  }
}

}  // namespace zv

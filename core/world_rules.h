// The values the main scene's 3D world starts with and returns to outside races.
#pragma once

#include "engine/gfx/math.h"
#include "engine/util/color.h"

namespace zv {

struct SkyColors {
  Color top{0.03f, 0.08f, 0.22f};
  Color horizon{0.09f, 0.24f, 0.50f};
  Color ground_horizon{0.06f, 0.14f, 0.30f};
  Color ground_bottom{0.02f, 0.05f, 0.12f};
};

// What _setup_3d_environment builds.
struct WorldSetup {
  SkyColors sky;
  float ambient_sky_contribution = 0.65f;
  Color ambient_color{0.78f, 0.88f, 1.0f};
  float ambient_energy = 0.88f;
  float glow_intensity = 0.38f, glow_strength = 0.85f, glow_bloom = 0.10f,
        glow_hdr_threshold = 1.08f;
  float sun_pitch_deg = -48.0f, sun_yaw_deg = 35.0f;  // pitch applied before yaw
  float sun_energy = 1.25f;
  bool sun_shadows = false;
  float cam_fov_deg = 62.0f, cam_far = 2500.0f;
};
inline constexpr WorldSetup WORLD_SETUP{};

// The lobby's look, restored whenever a state other than "racing" is entered.
struct LobbyLook {
  float ambient_energy = 0.82f;
  Color ambient_color{0.78f, 0.88f, 1.0f};
  float sun_energy = 1.25f;
  Color sun_color{1, 1, 1};
  SkyColors sky;
  float cam_fov_deg = 58.0f;
  gfx::Vec3 cam_pos{-0.78f, 1.24f, 3.05f};
  gfx::Vec3 cam_target{-0.08f, 0.52f, 0.0f};
};
inline constexpr LobbyLook LOBBY_LOOK{};

}  // namespace zv

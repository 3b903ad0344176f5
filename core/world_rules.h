// The values the main scene's 3D world starts with and returns to outside races.
#pragma once

namespace zv {

struct Rgb3 {
  float r = 0, g = 0, b = 0;
};
struct Vec3f {
  float x = 0, y = 0, z = 0;
};

struct SkyColors {
  Rgb3 top{0.03f, 0.08f, 0.22f};
  Rgb3 horizon{0.09f, 0.24f, 0.50f};
  Rgb3 ground_horizon{0.06f, 0.14f, 0.30f};
  Rgb3 ground_bottom{0.02f, 0.05f, 0.12f};
};

// What _setup_3d_environment builds.
struct WorldSetupSpec {
  SkyColors sky;
  float ambient_sky_contribution = 0.65f;
  Rgb3 ambient_color{0.78f, 0.88f, 1.0f};
  float ambient_energy = 0.88f;
  float glow_intensity = 0.38f, glow_strength = 0.85f, glow_bloom = 0.10f,
        glow_hdr_threshold = 1.08f;
  float sun_pitch_deg = -48.0f, sun_yaw_deg = 35.0f;  // pitch applied before yaw
  float sun_energy = 1.25f;
  bool sun_shadows = false;
  float cam_fov_deg = 62.0f, cam_far = 2500.0f;
};
inline constexpr WorldSetupSpec WORLD_SETUP{};

// The lobby's look, restored whenever a state other than "racing" is entered.
struct LobbyLookSpec {
  float ambient_energy = 0.82f;
  Rgb3 ambient_color{0.78f, 0.88f, 1.0f};
  float sun_energy = 1.25f;
  Rgb3 sun_color{1, 1, 1};
  SkyColors sky;
  float cam_fov_deg = 58.0f;
  Vec3f cam_pos{-0.78f, 1.24f, 3.05f};
  Vec3f cam_target{-0.08f, 0.52f, 0.0f};
};
inline constexpr LobbyLookSpec LOBBY_LOOK{};

}  // namespace zv

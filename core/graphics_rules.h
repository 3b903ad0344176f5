// Graphics profiles ("perf", "balanced", "quality") and the per-kind tuning of model materials,
// as data and pure functions; Main applies the result to the viewport, camera, sky and lights.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

struct GlowParams {
  float intensity = 0.38f, strength = 0.85f, bloom = 0.10f, hdr_threshold = 1.08f;
};

// Everything one profile sets.
struct GraphicsSettings {
  std::string profile = "quality";  // the profile in force (unknown names fall back to quality)
  bool high_graphics = true;        // false exactly under "perf"
  float render_scale = 1.0f;        // 3D render scale
  int msaa = 2;                     // samples: 0 off, 2 for 2×; always 0 on a mobile device
  float cam_far = 1600.0f;          // main camera far plane, m
  bool tonemap_aces = true;
  bool glow_enabled = true;
  GlowParams glow;                // set in every profile, glow on or not
  bool sun_shadows = true;        // quality and not racing
  bool own_exhaust_light = true;  // the own kart's exhaust light shown
};

std::string normalize_graphics_profile(std::string_view name);
GraphicsSettings graphics_profile_settings(std::string_view name, bool is_mobile,
                                           std::string_view ui_state);
// The sun's shadow rule, applied with a profile and again whenever a race is left.
bool sun_shadows_for(std::string_view profile, std::string_view ui_state);
// A racer's exhaust light shows only under "quality" and only on the own kart.
bool exhaust_light_visible(std::string_view profile, int64_t racer_uid, int64_t own_uid);

// The material values _enhance_model_materials reads and writes.
struct MaterialTuning {
  bool has_metallic_texture = false;
  float metallic = 0.0f, roughness = 1.0f, specular = 0.5f;
  bool clearcoat_enabled = false;
  float clearcoat = 0.0f, clearcoat_roughness = 0.0f;
  bool rim_enabled = false;
  float rim = 0.0f, rim_tint = 0.0f;
  bool linear_mipmap_aniso = false;  // texture filtering: linear, mipmaps, anisotropic
  bool operator==(const MaterialTuning&) const = default;
};

// Applies one mode ("kart", "char", "wing", "track_dark", "track"; anything else only sets the
// filtering). Raising, lowering and clamping only, so applying twice equals applying once.
void tune_material(MaterialTuning& m, std::string_view mode);

}  // namespace zv

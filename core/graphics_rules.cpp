/*
 * Decides what each graphics profile and material mode means, without touching the scene. The
 * profile name is normalized first and every later choice tests the normalized name. Shadow and
 * exhaust rules are separate functions so that they can be asked again without rebuilding the
 * settings.
 */
#include "core/graphics_rules.h"

#include <algorithm>

#include "core/ui_state.h"

namespace zv {

std::string normalize_graphics_profile(std::string_view name) {
  if (name == "perf" || name == "balanced" || name == "quality") return std::string(name);
  return "quality";
}

// "balanced" has no sun shadows on any screen, so leaving a race brings them back only under
// "quality".
bool sun_shadows_for(std::string_view profile, std::string_view ui_state) {
  return profile == "quality" && ui_state != UiState::racing;
}

bool exhaust_light_visible(std::string_view profile, int64_t racer_uid, int64_t own_uid) {
  return profile == "quality" && racer_uid == own_uid;
}

GraphicsSettings graphics_profile_settings(std::string_view name, bool is_mobile,
                                           std::string_view ui_state) {
  GraphicsSettings s;
  s.profile = normalize_graphics_profile(name);
  const bool perf = s.profile == "perf", quality = s.profile == "quality";
  s.high_graphics = !perf;
  s.render_scale = perf ? 0.90f : 1.0f;
  // Needs both conditions: "quality" on a desktop gives 2, while "quality" on a phone and
  // "balanced" anywhere give 0.
  s.msaa = quality && !is_mobile ? 2 : 0;
  s.cam_far = perf ? 520.0f : (quality ? 1600.0f : 900.0f);
  s.tonemap_aces = true;
  s.glow_enabled = quality;
  s.sun_shadows = sun_shadows_for(s.profile, ui_state);
  s.own_exhaust_light = quality;
  return s;
}

void tune_material(MaterialTuning& m, std::string_view mode) {
  m.linear_mipmap_aniso = true;
  if (mode == "kart") {
    if (m.has_metallic_texture) {
      m.metallic = 1.0f;
      m.roughness = 1.0f;
    } else {
      // A floor for metallic and a ceiling for roughness: 0.10 and 0.50 become 0.42 and 0.22,
      // while 0.80 and 0.10 stay as they are.
      m.metallic = std::max(m.metallic, 0.42f);
      m.roughness = std::min(m.roughness, 0.22f);
    }
    m.specular = 0.72f;
    m.clearcoat_enabled = true;
    m.clearcoat = 0.88f;
    m.clearcoat_roughness = 0.12f;
    m.rim_enabled = true;
    m.rim = 0.34f;
    m.rim_tint = 0.45f;
  } else if (mode == "char") {
    // Pulls roughness into a band from both sides: 0.30 becomes 0.46, 0.90 becomes 0.72 and 0.60
    // is kept. Metallic, specular and clearcoat keep their values in this mode.
    m.roughness = std::clamp(m.roughness, 0.46f, 0.72f);
    m.rim_enabled = true;
    m.rim = 0.22f;
    m.rim_tint = 0.35f;
  } else if (mode == "wing") {
    m.metallic = std::max(m.metallic, 0.22f);
    m.roughness = std::min(m.roughness, 0.32f);
    m.rim_enabled = true;
    m.rim = 0.42f;
    m.rim_tint = 0.55f;
  } else if (mode == "track_dark") {
    m.roughness = std::min(m.roughness, 0.42f);
    m.specular = 0.62f;
  } else if (mode == "track") {
    m.roughness = std::clamp(m.roughness, 0.52f, 0.80f);
    m.specular = 0.48f;
  }
}

}  // namespace zv

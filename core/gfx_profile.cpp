/*
 * Carries the values computed by the graphics rules over to the live scene. A profile is worked
 * out as plain settings first, then written to the viewport, camera, environment, sun and exhaust
 * lights, skipping whichever of those nodes is absent. Materials take a similar route: their
 * values are copied into a MaterialTuning, adjusted by mode and written back in place.
 */
#include "core/gfx_profile.h"

#include <unordered_set>

#include "core/host_bridge.h"
#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "engine/gfx/scene_nodes.h"
#include "race/racer_nodes.h"

namespace zv {
namespace {

MaterialTuning tuning_of(const gfx::Material& m) {
  MaterialTuning t;
  t.has_metallic_texture = gfx::is_valid(m.metallic_texture);
  t.metallic = m.metallic;
  t.roughness = m.roughness;
  t.specular = m.specular;
  t.clearcoat_enabled = m.clearcoat_enabled;
  t.clearcoat = m.clearcoat;
  t.clearcoat_roughness = m.clearcoat_roughness;
  t.rim_enabled = m.rim_enabled;
  t.rim = m.rim;
  t.rim_tint = m.rim_tint;
  t.linear_mipmap_aniso = m.filter == gfx::TextureFilter::linear_mipmap_aniso;
  return t;
}

// has_metallic_texture is input only and is not written back. The filter is only ever switched on
// here, so a false flag leaves the material's own filter alone.
void write_tuning(gfx::Material& m, const MaterialTuning& t) {
  m.metallic = t.metallic;
  m.roughness = t.roughness;
  m.specular = t.specular;
  m.clearcoat_enabled = t.clearcoat_enabled;
  m.clearcoat = t.clearcoat;
  m.clearcoat_roughness = t.clearcoat_roughness;
  m.rim_enabled = t.rim_enabled;
  m.rim = t.rim;
  m.rim_tint = t.rim_tint;
  if (t.linear_mipmap_aniso) m.filter = gfx::TextureFilter::linear_mipmap_aniso;
}

// Visits a node before its children, and n must not be null. The child count is read again on each
// step.
void walk(gfx::Node3D* n, const std::function<void(gfx::Node3D*)>& fn) {
  fn(n);
  for (size_t i = 0; i < n->child_count(); ++i) walk(n->child(i), fn);
}

}  // namespace

// Nodes that do not exist yet are passed over and nothing is queued for them, so the profile has
// to be applied again once they are created.
void GfxProfile::_apply_graphics_profile(std::string_view name) {
  GraphicsSettings s =
      graphics_profile_settings(name, m_.device.is_mobile_device(), m_.screens.ui_state);
  _gfx_profile = s.profile;
  _high_graphics = s.high_graphics;
  viewport.render_scale = s.render_scale;
  viewport.msaa = s.msaa;
  if (auto* cam = m_.main_cam.get()) cam->far = s.cam_far;
  if (auto* we = m_.world_env.get()) {
    gfx::Environment& env = we->environment;
    env.tonemap = gfx::ToneMap::aces;
    env.glow_enabled = s.glow_enabled;
    env.glow_intensity = s.glow.intensity;
    env.glow_strength = s.glow.strength;
    env.glow_bloom = s.glow.bloom;
    env.glow_hdr_threshold = s.glow.hdr_threshold;
  }
  if (auto* sun = m_.sun_light.get()) sun->shadow_enabled = s.sun_shadows;
  const int64_t own_uid = jint(m_.net.profile, "id", -999);
  // Every racer is rewritten, not just the own kart, so leaving "quality" also hides a light that
  // was showing.
  for (auto& [uid, entry] : m_.racers.racer_nodes)
    if (auto* light = entry.ex_light.get())
      light->visible = exhaust_light_visible(_gfx_profile, uid, own_uid);
}

// Uses the profile already in force with the current screen state, so _apply_graphics_profile need
// not run again when only the screen changes.
void GfxProfile::apply_sun_shadow_rule() {
  if (auto* sun = m_.sun_light.get())
    sun->shadow_enabled = sun_shadows_for(_gfx_profile, m_.screens.ui_state);
}

void GfxProfile::_enhance_model_materials(gfx::Node3D* root, std::string_view mode) {
  if (!root) return;
  std::unordered_set<const gfx::Material*> done;
  walk(root, [&](gfx::Node3D* n) {
    auto* mi = n->as<gfx::MeshInstance3D>();
    if (!mi || !mi->mesh) return;
    for (size_t i = 0; i < mi->mesh->surface_count(); ++i) {
      gfx::MaterialRef mat = mi->get_active_material(i);
      // Copies of a model share materials: each is tuned once per call.
      if (!mat || !mat->is_standard || !done.insert(mat.get()).second) continue;
      MaterialTuning t = tuning_of(*mat);
      tune_material(t, mode);
      // This writes to the shared material itself, so other copies of the model change with it,
      // even those outside root.
      write_tuning(*mat, t);
    }
  });
}

}  // namespace zv

// The effects' shared meshes and materials and the race materials, each built once on first need.
#include "presentation/fx_resources.h"

#include "core/main.h"
#include "engine/gfx/primitives.h"
#include "presentation/race_hud.h"
#include "race/track_prep.h"

namespace zv {

using gfx::BlendMode;
using gfx::CullMode;
using gfx::make_material;
using gfx::Shading;
using gfx::Transparency;

namespace {

// The alpha-blended, unshaded look every effect material starts from.
gfx::Material effect_material(const Color& c, bool additive) {
  // The alpha in c sets the strength in both modes. Additive blending can only brighten what lies
  // behind, so overlapping pieces build up; mixing can also darken it. The description comes back
  // by value, so a caller can still add a texture, billboard or cull mode before make_material.
  return {.albedo = c,
          .shading = Shading::unshaded,
          .transparency = Transparency::alpha,
          .blend = additive ? BlendMode::add : BlendMode::mix};
}

// A two-sided additive trail with its own soft-puff texture.
gfx::MaterialRef trail_material(const Color& c) {
  gfx::Material m = effect_material(c, true);
  m.albedo_texture = TrackPrep::_make_soft_puff_tex();
  // The trail mesh is a flat quad, which would vanish from behind if its back faces were culled.
  m.cull = CullMode::disabled;
  return make_material(m);
}

// Squares of 8 pixels give 16 columns by 4 rows. Both counts are even, so the pattern continues
// without a seam when the texture is repeated.
gfx::TextureId make_checker_texture() {
  gfx::Image img = gfx::make_image(128, 32, {0.98f, 0.98f, 1.0f, 1});
  // A pixel turns dark when its column and row indices add up to an odd number: (8, 0) gives 1 + 0
  // and is dark, while (8, 8) gives 1 + 1 and keeps the light fill.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x)
      if ((x / 8 + y / 8) % 2 != 0) img.set_pixel(x, y, {0.06f, 0.08f, 0.12f, 1});
  return gfx::make_texture(std::move(img), {.mipmaps = false});
}

}  // namespace

// Each resource has its own guard, so a repeated call costs only the tests and leaves existing
// handles unchanged. Code that reads these members must call this first, as add_missile_smoke does
// for every puff; before that the handles are empty.
void FxResources::_ensure_shared_vfx_resources() {
  if (!_cached_smoke_mesh) _cached_smoke_mesh = gfx::make_quad({0.42f, 0.42f});
  if (!_cached_spark_mesh) _cached_spark_mesh = gfx::make_box({0.022f, 0.022f, 0.34f});
  // Thin in y and long in z, so an unrotated mark lies flat on level ground.
  if (!_cached_skid_mesh) _cached_skid_mesh = gfx::make_box({0.09f, 0.012f, 0.52f});
  if (!_cached_trail_mesh) _cached_trail_mesh = gfx::make_quad({0.14f, 1.35f});
  if (!_cached_shock_mesh)
    _cached_shock_mesh = gfx::make_torus(
        {.inner_radius = 0.54f, .outer_radius = 0.68f, .rings = 16, .ring_segments = 8});
  if (!_mat_smoke) {
    gfx::Material m = effect_material({0.92f, 0.96f, 1.0f, 0.32f}, false);
    m.albedo_texture = TrackPrep::_make_soft_puff_tex();
    // The puff is a flat quad too, but it turns to face the camera, so it is never seen edge-on
    // and needs no second side.
    m.billboard = gfx::Billboard::enabled;
    _mat_smoke = make_material(m);
  }
  if (!_mat_spark_gold)
    _mat_spark_gold = make_material(effect_material({1.0f, 0.78f, 0.18f, 0.92f}, true));
  // The high-charge spark is cyan, whatever its name says.
  if (!_mat_spark_purple)
    _mat_spark_purple = make_material(effect_material({0.35f, 0.92f, 1.0f, 0.95f}, true));
  // Mixed, not added: a near-black colour would add almost nothing to the road. At alpha 0.48
  // about half of the road still shows through.
  if (!_mat_skid) _mat_skid = make_material(effect_material({0.05f, 0.06f, 0.09f, 0.48f}, false));
  if (!_mat_trail_cyan) _mat_trail_cyan = trail_material({0.18f, 0.90f, 1.0f, 0.56f});
  if (!_mat_trail_purple) _mat_trail_purple = trail_material({0.95f, 0.34f, 1.0f, 0.62f});
  if (!_mat_shockwave) {
    gfx::Material m = effect_material({0.28f, 0.92f, 1.0f, 0.45f}, true);
    // With culling off the far walls of the tube are drawn as well, and additive blending lets
    // them brighten the ring.
    m.cull = CullMode::disabled;
    _mat_shockwave = make_material(m);
  }
}

// Safe to repeat, since each guard skips what exists. It includes the effect set, so one call
// readies both groups.
void FxResources::_ensure_shared_race_materials() {
  _ensure_shared_vfx_resources();
  // This must come before the banner and strip below: they store the texture handle when built,
  // and their guards never build them again to pick up a later one.
  if (!gfx::is_valid(_tex_checker_finish)) _tex_checker_finish = make_checker_texture();
  if (!_mat_gate_pillar)
    _mat_gate_pillar =
        make_material({.albedo = {0.10f, 0.14f, 0.24f, 1}, .metallic = 0.72f, .roughness = 0.25f});
  if (!_mat_gate_neon)
    _mat_gate_neon = make_material({.albedo = {0.18f, 0.92f, 1.0f, 1},
                                    .emission_enabled = true,
                                    .emission = {0.14f, 0.88f, 1.0f, 1},
                                    .emission_energy = 2.6f});
  if (!_mat_gate_gold)
    _mat_gate_gold = make_material({.albedo = {1.0f, 0.84f, 0.16f, 1},
                                    .emission_enabled = true,
                                    .emission = {1.0f, 0.78f, 0.10f, 1},
                                    .emission_energy = 2.2f});
  // Nearest-neighbour from a texture without mipmaps: the squares keep hard edges.
  if (!_mat_gate_banner)
    _mat_gate_banner = make_material({.albedo_texture = _tex_checker_finish,
                                      .emission_enabled = true,
                                      .emission = {1, 1, 1, 1},
                                      .emission_energy = 0.65f,
                                      .emission_texture = _tex_checker_finish,
                                      .filter = gfx::TextureFilter::nearest});
  // Unshaded, so the strip shows the checker at full strength in any light, while the banner is
  // lit and adds 0.65 of the same texture as its own glow.
  if (!_mat_gate_strip)
    _mat_gate_strip = make_material({.albedo_texture = _tex_checker_finish,
                                     .shading = Shading::unshaded,
                                     .filter = gfx::TextureFilter::nearest});
  // The flame pair carries the shading options of every kart's exhaust, so that the warm-up
  // prepares those shaders; whatever the flame image holds now is what it keeps.
  if (!_mat_racer_flame_sprite)
    _mat_racer_flame_sprite = make_material({.albedo = {0.55f, 0.96f, 1.0f, 0.95f},
                                             .albedo_texture = m_.hud.tex_flame_blue,
                                             .shading = Shading::unshaded,
                                             .transparency = Transparency::alpha,
                                             .blend = BlendMode::add,
                                             .cull = CullMode::disabled});
  // Unlike the sprite, the core has no texture, keeps the default shading and uses emission, so it
  // covers a different set of shader options.
  if (!_mat_racer_flame_core)
    _mat_racer_flame_core = make_material({.albedo = {0.18f, 0.88f, 1.0f, 0.82f},
                                           .emission_enabled = true,
                                           .emission = {0.15f, 0.78f, 1.0f, 1},
                                           .emission_energy = 3.0f,
                                           .transparency = Transparency::alpha,
                                           .blend = BlendMode::add});
  // Mixed at alpha 0.28, so roughly 72% of what is behind the shield stays visible.
  if (!_mat_racer_shield)
    _mat_racer_shield = make_material({.albedo = {0.25f, 0.88f, 1.0f, 0.28f},
                                       .emission_enabled = true,
                                       .emission = {0.2f, 0.8f, 1.0f, 1},
                                       .transparency = Transparency::alpha});
  if (!_mat_racer_ufo)
    _mat_racer_ufo = make_material({.albedo = {0.70f, 0.86f, 0.98f, 1},
                                    .metallic = 0.75f,
                                    .roughness = 0.22f,
                                    .emission_enabled = true,
                                    .emission = {0.12f, 0.78f, 1.0f, 1},
                                    .emission_energy = 1.4f});
  // The dome is mixed and nearly opaque, hiding most of what is behind it; the bolt below is
  // additive and only brightens.
  if (!_mat_racer_ufo_dome)
    _mat_racer_ufo_dome = make_material(effect_material({0.25f, 0.96f, 1.0f, 0.88f}, false));
  if (!_mat_racer_ufo_bolt)
    _mat_racer_ufo_bolt = make_material(effect_material({0.28f, 0.96f, 1.0f, 0.72f}, true));
  if (!_mat_racer_devil)
    _mat_racer_devil = make_material(effect_material({0.76f, 0.20f, 1.0f, 0.92f}, true));
}

}  // namespace zv

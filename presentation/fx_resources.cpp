#include "presentation/fx_resources.h"

#include "core/main.h"

namespace zv {

using gfx::make_material;

void FxResources::_ensure_shared_race_materials() {
  if (_mat_gate_pillar) return;
  gfx::Image checker = gfx::make_image(128, 32, {0.98f, 0.98f, 1.0f, 1});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x)
      if ((x / 8 + y / 8) % 2 != 0) checker.set_pixel(x, y, {0.03f, 0.04f, 0.07f, 1});
  _tex_checker_finish = gfx::make_texture(std::move(checker), {.mipmaps = false});
  _mat_gate_pillar =
      make_material({.albedo = {0.10f, 0.14f, 0.24f, 1}, .metallic = 0.72f, .roughness = 0.25f});
  _mat_gate_neon = make_material({.albedo = {0.18f, 0.92f, 1.0f, 1},
                                  .emission_enabled = true,
                                  .emission = {0.14f, 0.88f, 1.0f, 1},
                                  .emission_energy = 2.6f});
  _mat_gate_gold = make_material({.albedo = {1.0f, 0.84f, 0.16f, 1},
                                  .emission_enabled = true,
                                  .emission = {1.0f, 0.78f, 0.10f, 1},
                                  .emission_energy = 2.2f});
  _mat_gate_banner = make_material({.albedo_texture = _tex_checker_finish,
                                    .emission_enabled = true,
                                    .emission = {1, 1, 1, 1},
                                    .emission_energy = 0.65f,
                                    .emission_texture = _tex_checker_finish,
                                    .filter = gfx::TextureFilter::nearest});
  _mat_gate_strip = make_material({.albedo_texture = _tex_checker_finish,
                                   .shading = gfx::Shading::unshaded,
                                   .filter = gfx::TextureFilter::nearest});
  _mat_racer_shield = make_material({.albedo = {0.25f, 0.88f, 1.0f, 0.28f},
                                     .emission_enabled = true,
                                     .emission = {0.2f, 0.8f, 1.0f, 1},
                                     .transparency = gfx::Transparency::alpha});
  _mat_racer_ufo = make_material({.albedo = {0.70f, 0.86f, 0.98f, 1},
                                  .metallic = 0.75f,
                                  .roughness = 0.22f,
                                  .emission_enabled = true,
                                  .emission = {0.12f, 0.78f, 1.0f, 1},
                                  .emission_energy = 1.4f});
  _mat_racer_ufo_dome = make_material({.albedo = {0.25f, 0.96f, 1.0f, 0.88f},
                                       .shading = gfx::Shading::unshaded,
                                       .transparency = gfx::Transparency::alpha});
  _mat_racer_ufo_bolt = make_material({.albedo = {0.28f, 0.96f, 1.0f, 0.72f},
                                       .shading = gfx::Shading::unshaded,
                                       .transparency = gfx::Transparency::alpha,
                                       .blend = gfx::BlendMode::add});
  _mat_racer_devil = make_material({.albedo = {0.76f, 0.20f, 1.0f, 0.92f},
                                    .shading = gfx::Shading::unshaded,
                                    .transparency = gfx::Transparency::alpha,
                                    .blend = gfx::BlendMode::add});
}

void FxResources::_prewarm_race_pipelines() {
  _ensure_shared_race_materials();
  _prewarm_frames_left = 3;
}

void FxResources::update_pipeline_warmup(double) {
  if (_prewarm_frames_left <= 0) return;
  if (--_prewarm_frames_left == 0) m_.track_prep.release_chunk_margins();
}

}  // namespace zv

// presentation/fx_resources.h: the effects' shared meshes and materials and the pipeline warm-up.
#pragma once

#include "engine/gfx/material.h"

namespace zv {

class Main;

class FxResources {
 public:
  explicit FxResources(Main& m) : m_(m) {}
  // Shared materials
  // Builds the start arch's and the racers' shared materials once; later calls do nothing.
  void _ensure_shared_race_materials();
  // Warm-up
  // The race load's last step: the track's cells count as in view for the next 3 race frames.
  void _prewarm_race_pipelines();
  // Race frame section, first: counts the pipeline warm-up down; at its end the track cells are
  // culled again.
  void update_pipeline_warmup(double dt);

  int _prewarm_frames_left = 0;  // race frames of warm-up left, 0 when none
  gfx::TextureId _tex_checker_finish;
  gfx::MaterialRef _mat_gate_pillar, _mat_gate_neon, _mat_gate_gold, _mat_gate_banner,
      _mat_gate_strip;
  gfx::MaterialRef _mat_racer_shield, _mat_racer_ufo, _mat_racer_ufo_dome, _mat_racer_ufo_bolt,
      _mat_racer_devil;

 private:
  Main& m_;
};

}  // namespace zv

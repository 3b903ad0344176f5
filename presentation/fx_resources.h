// presentation/fx_resources.h: the effects' shared meshes and materials, the race materials of
// the start arch and the racer overlays, the recycling pool of hidden effect mesh nodes, and the
// pipeline warm-up of the race countdown. Everything here is built on first need and kept for the
// run; users never change a shared material (a user that needs another colour duplicates one).
#pragma once

#include <vector>

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/scene_nodes.h"

namespace zv {

class Main;

class FxResources {
 public:
  explicit FxResources(Main& m) : m_(m) {}
  // Shared resources
  // Builds each of the five effect meshes and seven effect materials that does not exist yet.
  void _ensure_shared_vfx_resources();
  // The effect resources, then the checker texture and each race material not built yet.
  void _ensure_shared_race_materials();
  // Effect pool
  // A mesh node under race_root, visible, at scale 1 and rotation zero, drawing `mesh` with
  // `material`; from the pool (last in, first out; freed entries dropped) or new. Null only
  // without a race root.
  gfx::MeshInstance3D* _acquire_vfx_mesh(const gfx::MeshRef& mesh,
                                         const gfx::MaterialRef& material);
  // Hides the node and keeps it for reuse, or frees it when the pool is full; a freed node is
  // ignored.
  void _release_vfx_mesh(gfx::NodeRef<gfx::MeshInstance3D> node);
  // Warm-up
  // The race load's last step: draws every race effect material tiny in front of the camera for
  // three race frames, fills the pool to 24 nodes, and keeps the track cells in view meanwhile.
  void _prewarm_race_pipelines();
  // Race frame section, first: counts the warm-up down; at its end the cluster goes and the track
  // cells are culled again.
  void update_pipeline_warmup(double dt);

  static constexpr size_t VFX_POOL_CAP = 96;       // hidden nodes kept at most
  static constexpr size_t PREWARM_POOL_FILL = 24;  // the warm-up tops the pool up to this
  static constexpr int PREWARM_FRAMES = 3;
  static constexpr float PREWARM_DISTANCE = 2.2f;  // m in front of the camera
  static constexpr float PREWARM_SCALE = 0.002f;   // well under a millimetre, yet drawn

  // Shared effect meshes
  gfx::MeshRef _cached_smoke_mesh;  // quad 0.42 x 0.42
  gfx::MeshRef _cached_spark_mesh;  // box 0.022 x 0.022 x 0.34, long along z
  gfx::MeshRef _cached_skid_mesh;   // box 0.09 x 0.012 x 0.52
  gfx::MeshRef _cached_trail_mesh;  // quad 0.14 x 1.35
  gfx::MeshRef _cached_shock_mesh;  // flat torus, radii 0.54 and 0.68
  // Shared effect materials, all unshaded
  gfx::MaterialRef _mat_smoke, _mat_spark_gold, _mat_spark_purple, _mat_skid, _mat_trail_cyan,
      _mat_trail_purple, _mat_shockwave;
  // Race materials
  const gfx::TextureId& tex_checker_finish() const { return _tex_checker_finish; }
  gfx::MaterialRef _mat_gate_pillar, _mat_gate_neon, _mat_gate_gold, _mat_gate_banner,
      _mat_gate_strip;
  gfx::MaterialRef _mat_racer_flame_sprite, _mat_racer_flame_core;  // drawn by the warm-up only
  gfx::MaterialRef _mat_racer_shield, _mat_racer_ufo, _mat_racer_ufo_dome, _mat_racer_ufo_bolt,
      _mat_racer_devil;

  // Hidden mesh nodes under race_root, newest last; at most VFX_POOL_CAP; may hold freed entries.
  std::vector<gfx::NodeRef<gfx::MeshInstance3D>> _vfx_pool;
  const gfx::NodeRef<>& prewarm_holder() const { return _prewarm_holder; }
  int prewarm_frames_left() const { return _prewarm_frames_left; }

 private:
  gfx::TextureId _tex_checker_finish;  // 128 x 32, 8-pixel squares, no mipmaps
  gfx::NodeRef<> _prewarm_holder;      // "ShaderPrewarmCluster" while a warm-up runs, else empty
  int _prewarm_frames_left = 0;        // race frames of warm-up left, 0 when none
  Main& m_;
};

}  // namespace zv

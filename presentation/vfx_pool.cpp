// The recycling pool of hidden effect mesh nodes under the race root, and the pipeline warm-up
// that draws every race effect material once during the countdown and fills the pool, so that
// the first drifts and boosts of a race neither prepare shaders nor create scene nodes.
#include <array>

#include "core/main.h"
#include "presentation/fx_resources.h"
#include "race/track_prep.h"

namespace zv {

using gfx::MeshInstance3D;

MeshInstance3D* FxResources::_acquire_vfx_mesh(const gfx::MeshRef& mesh,
                                               const gfx::MaterialRef& material) {
  MeshInstance3D* node = nullptr;
  // Some other path (a freed race root's children, a test) may have freed pooled nodes.
  while (!node && !_vfx_pool.empty()) {
    node = _vfx_pool.back().get();
    _vfx_pool.pop_back();
  }
  if (!node) {
    gfx::Node3D* root = m_.race_root.get();
    if (!root) return nullptr;
    node = root->add_child(gfx::make_node<MeshInstance3D>("VfxPiece"));
  }
  node->mesh = mesh;
  node->material_override = material;
  node->scale = {1, 1, 1};
  node->rotation = {};
  node->visible = true;
  return node;
}

void FxResources::_release_vfx_mesh(gfx::NodeRef<MeshInstance3D> ref) {
  MeshInstance3D* node = ref.get();
  if (!node) return;
  node->visible = false;
  if (_vfx_pool.size() < VFX_POOL_CAP)
    _vfx_pool.push_back(ref);
  else
    node->free();
}

void FxResources::_prewarm_race_pipelines() {
  _ensure_shared_race_materials();
  if (gfx::Node3D* old = _prewarm_holder.get()) old->free();
  _prewarm_holder.reset();
  _prewarm_frames_left = PREWARM_FRAMES;
  gfx::Node3D* root = m_.race_root.get();
  if (!root) return;
  gfx::Node3D* cluster = root->add_child(gfx::make_node<gfx::Node3D>("ShaderPrewarmCluster"));
  _prewarm_holder = cluster;
  if (gfx::Camera3D* cam = m_.main_cam.get())
    cluster->set_global_position(cam->global_position() + cam->forward() * PREWARM_DISTANCE);
  const std::array<const gfx::MaterialRef*, 14> mats = {&_mat_skid,
                                                        &_mat_smoke,
                                                        &_mat_spark_gold,
                                                        &_mat_spark_purple,
                                                        &_mat_trail_cyan,
                                                        &_mat_trail_purple,
                                                        &_mat_shockwave,
                                                        &_mat_racer_flame_sprite,
                                                        &_mat_racer_flame_core,
                                                        &_mat_racer_shield,
                                                        &_mat_racer_ufo,
                                                        &_mat_racer_ufo_dome,
                                                        &_mat_racer_ufo_bolt,
                                                        &_mat_racer_devil};
  for (const gfx::MaterialRef* mat : mats) {
    if (!*mat) continue;
    MeshInstance3D* n = gfx::add_mesh(*cluster, "PrewarmPiece", _cached_spark_mesh, {}, {},
                                      {PREWARM_SCALE, PREWARM_SCALE, PREWARM_SCALE});
    n->material_override = *mat;
  }
  // The pool counts its entries as they stand, freed ones included, as the acquire finds them.
  while (_vfx_pool.size() < PREWARM_POOL_FILL) {
    auto* n = root->add_child(gfx::make_node<MeshInstance3D>("VfxPiece"));
    n->visible = false;
    _vfx_pool.emplace_back(n);
  }
}

void FxResources::update_pipeline_warmup(double) {
  if (_prewarm_frames_left <= 0) return;
  if (--_prewarm_frames_left > 0) return;
  if (gfx::Node3D* cluster = _prewarm_holder.get()) cluster->free();
  _prewarm_holder.reset();
  m_.track_prep.release_chunk_margins();
}

}  // namespace zv

// The race's particles: drift smoke, wall sparks, drift sparks in the drift item's colour and
// shockwave rings, each a pooled node that flies, grows or shrinks and expires; and the frame step
// that moves them.
#include <algorithm>

#include "core/host_bridge.h"
#include "core/main.h"
#include "engine/util/log.h"
#include "presentation/fx_resources.h"
#include "presentation/kart_cosmetics.h"
#include "presentation/race_vfx.h"

namespace zv {

using gfx::Vec3;

bool RaceVfx::add_puff(const gfx::MeshRef& mesh, const gfx::MaterialRef& mat, const Vec3& pos,
                       const Vec3& rot, const Vec3& vel, float grav, float grow, double life) {
  gfx::MeshInstance3D* n = m_.fx_res._acquire_vfx_mesh(mesh, mat);
  if (!n) return false;
  n->set_global_position(pos);
  n->rotation = rot;
  vfx_puffs.push_back(
      {.node = n, .vel = vel, .grav = grav, .grow = grow, .life = life, .ring = false});
  return true;
}

void RaceVfx::add_spark(const KartFrame& k, const SparkEmitter& s, float side,
                        const gfx::MaterialRef& mat) {
  const float yaw = k.yaw + rnd_.range(-s.yaw_jitter, s.yaw_jitter);
  const Vec3 vel = spark_velocity(s, k.back, rnd_);
  add_puff(m_.fx_res._cached_spark_mesh, mat, kart_point(k, side, s.back, s.up), {0, yaw, 0}, vel,
           s.grav, s.grow, s.life);
}

void RaceVfx::_spawn_drift_smoke_pair(gfx::NodeRef<> kart) {
  KartFrame k;
  if (!spawn_frame(kart, false, k)) return;
  if (vfx_puffs.size() >= puff_cap(m_.device.is_mobile_device())) return;
  FxResources& fx = m_.fx_res;
  fx._ensure_shared_vfx_resources();
  for (float side : {-0.30f, 0.30f}) {
    const Vec3 vel{rnd_.range(-0.32f, 0.32f), rnd_.range(0.50f, 0.95f), rnd_.range(-0.32f, 0.32f)};
    // A billboard: the material turns it to the camera, so it takes no rotation.
    add_puff(fx._cached_smoke_mesh, fx._mat_smoke, kart_point(k, side, 0.46f, 0.10f), {}, vel, 0,
             2.4f, 0.28);
  }
}

void RaceVfx::_spawn_wall_sparks(gfx::NodeRef<> kart) {
  KartFrame k;
  if (!spawn_frame(kart, false, k)) return;
  const bool mobile = m_.device.is_mobile_device();
  if (vfx_puffs.size() >= puff_cap(mobile)) return;
  FxResources& fx = m_.fx_res;
  fx._ensure_shared_vfx_resources();
  const SparkEmitter& s = WALL_SPARKS;
  for (int i = 0, n = mobile ? 1 : 3; i < n; ++i)
    add_spark(k, s, rnd_.coin() ? -s.side : s.side, fx._mat_spark_gold);
}

gfx::MaterialRef RaceVfx::drift_spark_material(bool high_charge, int64_t drift_id) {
  FxResources& fx = m_.fx_res;
  gfx::MaterialRef mat = high_charge ? fx._mat_spark_purple : fx._mat_spark_gold;
  if (drift_id <= 0) return mat;
  auto it = _custom_spark_mats.find(drift_id);
  if (it == _custom_spark_mats.end()) {
    const Color c = KartCosmetics::_drift_trail_color(drift_id);
    // An id without a colour stores nothing: it is looked up again next time.
    if (KartCosmetics::is_none(c) || !fx._mat_spark_gold) return mat;
    gfx::MaterialRef own = fx._mat_spark_gold->duplicate();
    own->albedo = c.with_alpha(0.96f);
    it = _custom_spark_mats.emplace(drift_id, std::move(own)).first;
  }
  return it->second;
}

void RaceVfx::_spawn_drift_sparks(gfx::NodeRef<> kart, bool high_charge, int64_t drift_id) {
  KartFrame k;
  if (!spawn_frame(kart, false, k)) return;
  const bool mobile = m_.device.is_mobile_device();
  if (vfx_puffs.size() >= puff_cap(mobile)) return;
  FxResources& fx = m_.fx_res;
  fx._ensure_shared_vfx_resources();
  const gfx::MaterialRef mat = drift_spark_material(high_charge, drift_id);
  const SparkEmitter& s = DRIFT_SPARKS;
  if (mobile) {
    add_spark(k, s, rnd_.coin() ? -s.side : s.side, mat);
    return;
  }
  add_spark(k, s, -s.side, mat);
  add_spark(k, s, s.side, mat);
}

void RaceVfx::_spawn_shockwave_sphere(const Vec3& at) {
  if (!m_.scene_root() || !m_.race_root.get()) return;
  const size_t rings = static_cast<size_t>(
      std::count_if(vfx_puffs.begin(), vfx_puffs.end(), [](const VfxPuff& p) { return p.ring; }));
  if (rings >= MAX_RINGS) {
    // More hits at once than a race sees: the later rings are dropped.
    log_warn_once("race", "rings:cap", "more shockwave rings at once than a race shows; dropped");
    return;
  }
  FxResources& fx = m_.fx_res;
  fx._ensure_shared_vfx_resources();
  // The torus lies in the ground plane as built.
  if (add_puff(fx._cached_shock_mesh, fx._mat_shockwave, at + Vec3{0, 0.16f, 0}, {}, {}, 0, 3.0f,
               0.24))
    vfx_puffs.back().ring = true;
}

void RaceVfx::update_particles(double dt) {
  FxResources& fx = m_.fx_res;
  size_t kept = 0;
  for (size_t i = 0; i < vfx_puffs.size(); ++i) {
    VfxPuff& p = vfx_puffs[i];
    p.life -= dt;
    gfx::MeshInstance3D* n = p.node.get();
    if (p.life <= 0 || !n) {
      fx._release_vfx_mesh(p.node);
      continue;
    }
    // Pieces hang straight under the race root, which never moves: local is world space.
    const PuffMotion next = advance_puff({n->position, p.vel, n->scale.x}, p.grav, p.grow, dt);
    p.vel = next.vel;
    n->position = next.pos;
    n->scale = {next.scale, next.scale, next.scale};
    if (kept != i) vfx_puffs[kept] = std::move(p);
    ++kept;
  }
  vfx_puffs.resize(kept);
}

}  // namespace zv

// The race's flat marks: tyre skid marks and nitro-trail pieces in the drift item's colour, each a
// pooled node that narrows and shortens with its life; and the frame step that ages them.
#include "core/host_bridge.h"
#include "core/main.h"
#include "presentation/fx_resources.h"
#include "presentation/kart_cosmetics.h"
#include "presentation/race_vfx.h"

namespace zv {

using gfx::Vec3;

void RaceVfx::add_mark(const gfx::MeshRef& mesh, const gfx::MaterialRef& mat, const Vec3& pos,
                       const Vec3& rot, double life) {
  gfx::MeshInstance3D* n = m_.fx_res._acquire_vfx_mesh(mesh, mat);
  if (!n) return;
  n->set_global_position(pos);
  n->rotation = rot;
  skid_marks.push_back({.node = n, .life = life, .max_life = life});
}

void RaceVfx::_spawn_skid_pair(gfx::NodeRef<> kart) {
  KartFrame k;
  if (!spawn_frame(kart, true, k)) return;
  const bool mobile = m_.device.is_mobile_device();
  if (skid_marks.size() >= skid_cap(mobile)) return;
  FxResources& fx = m_.fx_res;
  fx._ensure_shared_vfx_resources();
  for (float side : {-0.28f, 0.28f})
    add_mark(fx._cached_skid_mesh, fx._mat_skid, kart_point(k, side, 0.36f, 0.02f), {0, k.yaw, 0},
             mobile ? 1.2 : 2.0);
}

gfx::MaterialRef RaceVfx::drift_trail_material(bool is_cww, int64_t drift_id) {
  FxResources& fx = m_.fx_res;
  gfx::MaterialRef mat = is_cww ? fx._mat_trail_purple : fx._mat_trail_cyan;
  if (drift_id <= 0) return mat;
  auto it = _custom_trail_mats.find(drift_id);
  if (it == _custom_trail_mats.end()) {
    const Color c = KartCosmetics::_drift_trail_color(drift_id);
    // An id without a colour stores nothing: it is looked up again next time.
    if (KartCosmetics::is_none(c) || !fx._mat_trail_cyan) return mat;
    gfx::MaterialRef own = fx._mat_trail_cyan->duplicate();
    own->albedo = c;
    it = _custom_trail_mats.emplace(drift_id, std::move(own)).first;
  }
  return it->second;
}

void RaceVfx::_spawn_nitro_trail_pair(gfx::NodeRef<> kart, bool is_cww, int64_t drift_id) {
  KartFrame k;
  if (!spawn_frame(kart, true, k)) return;
  if (skid_marks.size() >= trail_cap(m_.device.is_mobile_device())) return;
  FxResources& fx = m_.fx_res;
  fx._ensure_shared_vfx_resources();
  const gfx::MaterialRef mat = drift_trail_material(is_cww, drift_id);
  // The quad stands in its x-y plane: a pitch of -90 degrees lays its length along the kart.
  const Vec3 rot{-gfx::PI / 2, k.yaw, 0};
  for (float side : {-0.20f, 0.20f})
    add_mark(fx._cached_trail_mesh, mat, kart_point(k, side, 0.85f, 0.22f), rot, 0.22);
}

void RaceVfx::update_skid_marks(double dt) {
  FxResources& fx = m_.fx_res;
  size_t kept = 0;
  for (size_t i = 0; i < skid_marks.size(); ++i) {
    SkidPiece& s = skid_marks[i];
    s.life -= dt;
    gfx::MeshInstance3D* n = s.node.get();
    if (s.life <= 0 || !n) {
      fx._release_vfx_mesh(s.node);
      continue;
    }
    // Narrower and shorter with age; the thickness stays.
    const float r = mark_ratio(s.life, s.max_life);
    n->scale = {r, 1, r};
    if (kept != i) skid_marks[kept] = std::move(s);
    ++kept;
  }
  skid_marks.resize(kept);
}

}  // namespace zv

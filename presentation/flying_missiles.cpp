// Flying missiles: a small rocket from the shooter to its target along an arc that follows the
// target, trailing smoke from the shared particle pool and ending in a shockwave ring.
#include <algorithm>
#include <cmath>

#include "core/main.h"
#include "engine/gfx/primitives.h"
#include "engine/util/log.h"
#include "presentation/boost_pads.h"
#include "presentation/fx_resources.h"
#include "presentation/race_vfx.h"
#include "race/racer_nodes.h"

namespace zv {
namespace {

constexpr float QUARTER_TURN = gfx::PI / 2;
constexpr float FACE_AHEAD = 0.04f;     // flight share looked ahead to turn the nose
constexpr float FACE_MIN_SQ = 0.0004f;  // closer than 2 cm: keep the last heading
constexpr double MIN_DURATION = 0.05;   // s; a flight is never shorter
constexpr float SMOKE_RISE = 0.35f;     // m/s
constexpr float SMOKE_GROW = 2.0f;      // scale per s
constexpr double SMOKE_LIFE = 0.24;     // s

}  // namespace

gfx::Vec3 missile_point(const gfx::Vec3& start, const gfx::Vec3& dst, float q) {
  const gfx::Vec3 line = start + (dst - start) * q;
  return {line.x, line.y + BoostPads::MISSILE_ARC * std::sin(q * gfx::PI), line.z};
}

void BoostPads::ensure_missile_parts() {
  if (missile_body_mesh_) return;
  missile_body_mesh_ = gfx::make_cylinder(
      {.top_radius = 0.10f, .bottom_radius = 0.11f, .height = 0.58f, .radial_segments = 16});
  missile_nose_mesh_ = gfx::make_cylinder(
      {.top_radius = 0.01f, .bottom_radius = 0.11f, .height = 0.28f, .radial_segments = 16});
  missile_fin_mesh_ = gfx::make_box({0.36f, 0.03f, 0.18f});
  missile_jet_mesh_ =
      gfx::make_sphere({.radius = 0.12f, .height = 0.32f, .radial_segments = 16, .rings = 8});
  missile_body_mat_ = gfx::make_material({.albedo = {0.96f, 0.97f, 1.0f, 1},
                                          .emission_enabled = true,
                                          .emission = {0.35f, 0.38f, 0.45f, 1}});
  missile_red_mat_ = gfx::make_material({.albedo = {0.96f, 0.16f, 0.14f, 1},
                                         .emission_enabled = true,
                                         .emission = {0.95f, 0.18f, 0.12f, 1},
                                         .emission_energy = 1.6f});
  missile_jet_mat_ = gfx::make_material({.albedo = {1.0f, 0.65f, 0.12f, 0.95f},
                                         .shading = gfx::Shading::unshaded,
                                         .transparency = gfx::Transparency::alpha,
                                         .blend = gfx::BlendMode::add});
}

bool BoostPads::racer_point(int64_t uid, gfx::Vec3& out) const {
  const auto& nodes = m_.racers.racer_nodes;
  auto it = nodes.find(uid);
  if (it == nodes.end()) return false;
  const gfx::Node3D* root = it->second.root.get();
  if (!root) return false;
  out = root->global_position() + gfx::Vec3{0.0f, MISSILE_RAISE, 0.0f};
  return true;
}

void BoostPads::_spawn_flying_missile(int64_t src_uid, int64_t dst_uid) {
  gfx::Node3D* race = m_.race_root.get();
  gfx::Vec3 start, dst;
  if (!race || !racer_point(src_uid, start) || !racer_point(dst_uid, dst)) return;
  if (flying_missiles.size() >= MAX_MISSILES) {
    // A burst no race fires: the later launches are dropped.
    log_warn_once("race", "missiles:cap", "more missiles in flight than a race fires; dropped");
    return;
  }
  ensure_missile_parts();
  auto* node = race->add_child(gfx::make_node<gfx::Node3D>("FlyingMissile"));
  node->set_global_position(start);
  // The nose points along -z, the axis look_at turns toward the next point of the path.
  gfx::add_mesh(*node, "MissileBody", missile_body_mesh_, {}, {QUARTER_TURN, 0, 0})
      ->material_override = missile_body_mat_;
  gfx::add_mesh(*node, "MissileNose", missile_nose_mesh_, {0, 0, -0.42f}, {-QUARTER_TURN, 0, 0})
      ->material_override = missile_red_mat_;
  gfx::add_mesh(*node, "MissileFin", missile_fin_mesh_, {0, 0, 0.22f})->material_override =
      missile_red_mat_;
  gfx::add_mesh(*node, "MissileFin", missile_fin_mesh_, {0, 0, 0.22f}, {0, 0, QUARTER_TURN})
      ->material_override = missile_red_mat_;
  gfx::add_mesh(*node, "MissileJet", missile_jet_mesh_, {0, 0, 0.36f})->material_override =
      missile_jet_mat_;
  flying_missiles.push_back({.node = node,
                             .start = start,
                             .dst_uid = dst_uid,
                             .elapsed = 0.0,
                             .duration = MISSILE_FLIGHT,
                             .smoke_accum = 0.0});
}

void BoostPads::update_flying_missiles(double dt) {
  // From the last to the first, so that removing an entry keeps the rest of the walk valid.
  for (size_t k = flying_missiles.size(); k-- > 0;) {
    FlyingMissile& fm = flying_missiles[k];
    fm.elapsed += dt;
    const float p =
        static_cast<float>(std::clamp(fm.elapsed / std::max(MIN_DURATION, fm.duration), 0.0, 1.0));
    gfx::Node3D* node = fm.node.get();
    gfx::Vec3 dst;
    // A target that left the race takes its missile with it, without a ring.
    if (!node || !racer_point(fm.dst_uid, dst)) {
      if (node) node->free();
      flying_missiles.erase(flying_missiles.begin() + static_cast<long>(k));
      continue;
    }
    const gfx::Vec3 here = missile_point(fm.start, dst, p);
    node->set_global_position(here);
    const gfx::Vec3 next = missile_point(fm.start, dst, std::min(1.0f, p + FACE_AHEAD));
    const gfx::Vec3 d = next - here;
    if (d.x * d.x + d.y * d.y + d.z * d.z > FACE_MIN_SQ) node->look_at(next);
    fm.smoke_accum += dt;
    // While the particle list is crowded the count keeps growing; the puff comes with room.
    if (fm.smoke_accum >= MISSILE_SMOKE_GAP && m_.vfx.vfx_puffs.size() < MISSILE_SMOKE_ROOM) {
      fm.smoke_accum = 0.0;
      add_missile_smoke(here);
    }
    if (p >= 1.0f) {
      m_.vfx._spawn_shockwave_sphere(dst);
      node->free();
      flying_missiles.erase(flying_missiles.begin() + static_cast<long>(k));
    }
  }
}

void BoostPads::add_missile_smoke(const gfx::Vec3& at) {
  FxResources& fx = m_.fx_res;
  fx._ensure_shared_vfx_resources();
  gfx::MeshInstance3D* puff = fx._acquire_vfx_mesh(fx._cached_smoke_mesh, fx._mat_smoke);
  if (!puff) return;
  puff->set_global_position(at);
  m_.vfx.track_puff({.node = puff,
                     .vel = {0.0f, SMOKE_RISE, 0.0f},
                     .grav = 0.0f,
                     .grow = SMOKE_GROW,
                     .life = SMOKE_LIFE,
                     .ring = false});
}

}  // namespace zv

// presentation/boost_pads.h: boost pads on the road with their chevron wave, and missiles flying
// from the racer that fired them to their target. Both live under race_root until they end or the
// race effects are cleaned up. The server alone decides when a kart takes a pad.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/gfx/material.h"
#include "engine/gfx/math.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/node.h"
#include "engine/util/json.h"

namespace zv {

class Main;

// The scene entry of one pad.
struct BoostPadNode {
  gfx::NodeRef<> root;                   // under race_root
  std::array<gfx::MaterialRef, 4> mats;  // the pad's own chevron materials, chevron 0 (+z) first
};

// One missile in flight.
struct FlyingMissile {
  gfx::NodeRef<> node;       // under race_root
  gfx::Vec3 start;           // world point of the launch, fixed: the shooter may leave
  int64_t dst_uid = 0;       // the target racer; read afresh every frame
  double elapsed = 0.0;      // s flown
  double duration = 0.45;    // s of the whole flight
  double smoke_accum = 0.0;  // s since the last smoke puff
};

// Chevron i's alpha at game time t (s): 0.55 + 0.45 sin(9t - 1.3i), a band running toward -z.
float chevron_alpha(double t, int i);
// The missile's path at flight share q (0..1): the straight line from start to dst lifted by an
// arc 1.15 m high at mid-flight.
gfx::Vec3 missile_point(const gfx::Vec3& start, const gfx::Vec3& dst, float q);

class BoostPads {
 public:
  explicit BoostPads(Main& m) : m_(m) {}
  // Pads
  // Builds one pad of a race load's `boostPads` under race_root (missing keys read as 0); does
  // nothing without a race root.
  void _spawn_boost_pad_3d(const Json& spec);
  // Missiles
  // Launches one missile from the racer src_uid at the racer dst_uid; "MISSILE_FIRE". Nothing
  // when either has no racer node, there is no race root or MAX_MISSILES are in flight.
  void _spawn_flying_missile(int64_t src_uid, int64_t dst_uid);
  // Race frame sections
  void update_boost_pad_wave(double dt);   // the pads' chevron wave, from the game clock
  void update_flying_missiles(double dt);  // flight, trail smoke, arrival ring, lost targets
  // Frees every pad and flying missile of the race; the effects' clean-up. Twice does nothing.
  void _clear_race_objects();

  static constexpr float PAD_LIFT = 0.12f;           // m the pad floats over its road point
  static constexpr double MISSILE_FLIGHT = 0.45;     // s from launch to hit
  static constexpr float MISSILE_RAISE = 0.55f;      // m over the racer roots, both ends
  static constexpr float MISSILE_ARC = 1.15f;        // m over the straight line at mid-flight
  static constexpr double MISSILE_SMOKE_GAP = 0.05;  // s between trail puffs
  static constexpr size_t MISSILE_SMOKE_ROOM = 40;   // trail puffs only while fewer particles live
  static constexpr size_t MAX_MISSILES = 32;         // in flight at once; more launches dropped

  std::vector<BoostPadNode> boost_pad_nodes;   // in load order
  std::vector<FlyingMissile> flying_missiles;  // in launch order; at most MAX_MISSILES

 private:
  void ensure_pad_meshes();
  void ensure_missile_parts();
  // The target's aim point (its root raised), or false when it has no live racer node.
  bool racer_point(int64_t uid, gfx::Vec3& out) const;
  void add_missile_smoke(const gfx::Vec3& at);

  Main& m_;
  // Pad and missile shapes, built on first need and shared by every pad and missile (their
  // materials never change; only the chevron materials are a pad's own).
  gfx::MeshRef pad_base_mesh_, pad_rail_mesh_, pad_pillar_mesh_, pad_leg_mesh_;
  gfx::MaterialRef pad_base_mat_, pad_rail_mat_, pad_pillar_mat_;
  gfx::MeshRef missile_body_mesh_, missile_nose_mesh_, missile_fin_mesh_, missile_jet_mesh_;
  gfx::MaterialRef missile_body_mat_, missile_red_mat_, missile_jet_mat_;
};

}  // namespace zv

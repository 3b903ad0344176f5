// presentation/race_vfx.h: race effect particles, skid marks, trails and callouts.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/math.h"
#include "engine/gfx/node.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/ui/tween.h"
#include "engine/util/json.h"
#include "presentation/race_fx_rules.h"

namespace zv {

class Main;

// One live particle (smoke, spark, shockwave ring, missile smoke) on a pooled node.
struct VfxPuff {
  gfx::NodeRef<gfx::MeshInstance3D> node;
  gfx::Vec3 vel;      // m/s, world space
  float grav = 0.0f;  // m/s² taken off vel.y each frame
  float grow = 0.0f;  // uniform scale change per second; negative shrinks
  double life = 0.0;  // s left
  bool ring = false;  // a shockwave ring (at most RaceVfx::MAX_RINGS live)
};

// One live flat mark (a skid mark or a nitro-trail piece) on a pooled node.
struct SkidPiece {
  gfx::NodeRef<gfx::MeshInstance3D> node;
  double life = 0.0;      // s left
  double max_life = 0.0;  // s it started with
};

class RaceVfx {
 public:
  explicit RaceVfx(Main& m);  // registers its race-start and race-end steps
  // Removes every transient race effect (ghost car, boost pads, particles, marks, missiles,
  // magnet beams); when a race is loaded or left. A second call in a row does nothing.
  void _cleanup_transient_race_fx();
  // Item events
  void _handle_prop_fx(const Json& d);  // S2C_PROP_EVENT: hits, boosts and pickups
  // Callouts
  // Shows one big line of text at the top of the HUD (already in the current language).
  void _flash_callout(const std::string& text, const gfx::Color& color = {0.25f, 0.96f, 1.0f, 1});
  // Bursts at a kart node (an unscaled racer root); nothing when the node is gone, the race root
  // is missing or the list is at its cap (a burst is added whole).
  void _spawn_drift_smoke_pair(gfx::NodeRef<> kart);
  void _spawn_wall_sparks(gfx::NodeRef<> kart);
  void _spawn_skid_pair(gfx::NodeRef<> kart);
  void _spawn_drift_sparks(gfx::NodeRef<> kart, bool high_charge, int64_t drift_id = 0);
  void _spawn_nitro_trail_pair(gfx::NodeRef<> kart, bool is_cww, int64_t drift_id = 0);
  // One expanding ring lying flat at a world point; never refused for the puff cap, only when
  // MAX_RINGS rings live already.
  void _spawn_shockwave_sphere(const gfx::Vec3& at);
  static constexpr size_t MAX_RINGS = 32;
  // A puff placed elsewhere (the missiles' smoke), moved and freed with the rest from now on.
  void track_puff(const VfxPuff& p) { vfx_puffs.push_back(p); }
  // Atmosphere
  // Stores the track's `atmosphere` ("day" when missing) and puts its sky, ambient, fog and sun
  // on the world (track_atmosphere.cpp); the race load, before the racers.
  void _apply_track_atmosphere(const Json& track);
  std::string _current_track_atmosphere = "day";  // as it came; headlights on night-like tracks
  // Race frame sections
  void update_skid_marks(double dt);  // age, shrink and recycle marks and trails
  void update_particles(double dt);   // smoke, spark and shockwave particles

  // Live effects; entries leave when they expire, and only the clean-up empties a list at once.
  std::vector<VfxPuff> vfx_puffs;     // smoke, sparks, rings and missile smoke share one cap
  std::vector<SkidPiece> skid_marks;  // skid marks and trail pieces, each spawner its own cap
  // The drift colours' materials as they stand
  const std::unordered_map<int64_t, gfx::MaterialRef>& custom_spark_mats() const {
    return _custom_spark_mats;
  }
  const std::unordered_map<int64_t, gfx::MaterialRef>& custom_trail_mats() const {
    return _custom_trail_mats;
  }

 private:
  // The kart's world frame when a spawner may run: the race root and the kart node live, and for
  // marks the kart inside the scene.
  bool spawn_frame(const gfx::NodeRef<>& kart, bool marks, KartFrame& out) const;
  gfx::MaterialRef drift_spark_material(bool high_charge, int64_t drift_id);
  gfx::MaterialRef drift_trail_material(bool is_cww, int64_t drift_id);
  // False when the pool gave no node.
  bool add_puff(const gfx::MeshRef& mesh, const gfx::MaterialRef& mat, const gfx::Vec3& pos,
                const gfx::Vec3& rot, const gfx::Vec3& vel, float grav, float grow, double life);
  // One spark of the emitter's burst from the kart's side, turned a little off the kart's heading.
  void add_spark(const KartFrame& k, const SparkEmitter& s, float side,
                 const gfx::MaterialRef& mat);
  void add_mark(const gfx::MeshRef& mesh, const gfx::MaterialRef& mat, const gfx::Vec3& pos,
                const gfx::Vec3& rot, double life);
  FxRandom rnd_;
  ui::TweenPtr callout_tween_;  // the running callout animation, or null
  // Drift id -> a copy of the spark or trail material in that drift's colour; made on first use
  // and kept for the run (ids without a colour get no entry).
  std::unordered_map<int64_t, gfx::MaterialRef> _custom_spark_mats;  // spark copies by drift id
  std::unordered_map<int64_t, gfx::MaterialRef> _custom_trail_mats;  // trail copies by drift id
  Main& m_;
};

}  // namespace zv

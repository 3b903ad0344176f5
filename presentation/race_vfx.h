// presentation/race_vfx.h: race effect particles, skid marks, trails and callouts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gfx/math.h"
#include "engine/gfx/node.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class RaceVfx {
 public:
  explicit RaceVfx(Main& m) : m_(m) {}
  // Frees the race's transient effects; when a race is left.
  void _cleanup_transient_race_fx();
  // Item events
  void _handle_prop_fx(const Json& d);  // S2C_PROP_EVENT: hits, boosts and pickups
  // Callouts
  // Shows one big line of text at the top of the HUD (already in the current language).
  void _flash_callout(const std::string& text, const gfx::Color& color = {0.25f, 0.96f, 1.0f, 1});
  // Bursts at a kart node (an unscaled racer root); nothing when the node is gone.
  void _spawn_drift_smoke_pair(gfx::NodeRef<> kart);
  void _spawn_wall_sparks(gfx::NodeRef<> kart);
  void _spawn_skid_pair(gfx::NodeRef<> kart);
  void _spawn_drift_sparks(gfx::NodeRef<> kart, bool high_charge, int64_t drift_id = 0);
  void _spawn_nitro_trail_pair(gfx::NodeRef<> kart, bool is_cww, int64_t drift_id = 0);
  // One expanding ring lying flat at a world point.
  void _spawn_shockwave_sphere(const gfx::Vec3& at);
  // Atmosphere
  // Stores the track's `atmosphere` ("day" when missing) and puts its sky, ambient, fog and sun
  // on the world (track_atmosphere.cpp); the race load, before the racers.
  void _apply_track_atmosphere(const Json& track);
  std::string _current_track_atmosphere = "day";  // as it came; headlights on night-like tracks
  // Race frame sections
  void update_skid_marks(double dt);  // age, shrink and recycle marks and trails
  void update_particles(double dt);   // smoke, spark and shockwave particles

 private:
  Main& m_;
};

}  // namespace zv

// presentation/race_vfx.h: race effect particles, skid marks, trails and callouts.
#pragma once

#include <string>

#include "engine/gfx/math.h"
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
  // Atmosphere
  // Takes the track's `atmosphere` ("day" when missing); the race load, before the racers.
  void _apply_track_atmosphere(const Json& track);
  std::string _current_track_atmosphere = "day";  // as it came; headlights on night-like tracks
  // Race frame sections
  void update_skid_marks(double dt);  // age, shrink and recycle marks and trails
  void update_particles(double dt);   // smoke, spark and shockwave particles

 private:
  Main& m_;
};

}  // namespace zv

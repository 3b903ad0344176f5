// race/kart_placement.h: each frame's placement and animation of the karts, their effect timers
// and magnet beams. Owns the per-racer step, which places each racer (prediction for the own
// kart, else interpolation), animates it, and runs the chase camera after the own racer.
#pragma once

namespace zv {

class Main;

class KartPlacement {
 public:
  explicit KartPlacement(Main& m) : m_(m) {}
  // Race frame sections, in the order the race section calls them
  void update_effect_timers(double dt);            // start-boost pitch and emission timers
  void update_drift_timers(double dt);             // skid and drift-sound timers
  void update_racers_and_chase_camera(double dt);  // every racer in order, then the camera
  void update_magnet_beams(double dt);             // beams of ended magnets removed
  void reset_effect_timers(double dt);

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

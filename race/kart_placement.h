// race/kart_placement.h: each frame's placement and animation of the karts, their effect timers
// and magnet beams. Owns the per-racer step, which places each racer (prediction for the own
// kart, else interpolation), animates it, and runs the chase camera after the own racer.
#pragma once

#include "engine/gfx/math.h"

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

  double _rocket_pitch_timer = 0.0;  // s of nose-up after the own start boost
  // Chase camera smoothing; each flag false until its value was taken (the race load clears them)
  float _cam_smooth_yaw = 0.0f;  // rad
  bool _cam_yaw_inited = false;
  float _cam_smooth_y = 0.0f;  // m
  bool _cam_y_inited = false;
  gfx::Vec3 _cam_look_smooth;
  bool _cam_look_inited = false;
  double _wall_shake_timer = 0.0, _wall_shake_intensity = 0.0;  // s, m
  bool _pred_inited = false;  // the own kart's predicted pose is valid

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

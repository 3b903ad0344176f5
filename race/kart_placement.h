// race/kart_placement.h: each frame's placement and animation of the karts, their effect timers
// and magnet beams. Owns the per-racer step, which places each racer (prediction for the own
// kart, else interpolation), animates it, and runs the chase camera after the own racer.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/gfx/math.h"
#include "engine/gfx/scene_nodes.h"
#include "race/camera_presets.h"
#include "race/chase_camera_rules.h"
#include "race/prediction_rules.h"

namespace zv {

class Main;
struct RacerNodeEntry;

class KartPlacement {
 public:
  explicit KartPlacement(Main& m);  // registers its race-start step
  // The race load, once the racers stand: the camera behind the own kart, its smoothing seeded.
  void place_start_camera(const std::vector<gfx::Vec3>& cps);
  // Race frame sections, in the order the race section calls them
  void update_effect_timers(double dt);            // start-boost pitch and emission timers
  void update_drift_timers(double dt);             // skid and drift-sound timers
  void update_racers_and_chase_camera(double dt);  // every racer in order, then the camera
  void update_magnet_beams(double dt);             // beams of ended magnets removed
  void reset_effect_timers(double dt);
  // Item hits on the own kart
  // The chase camera shakes; intensity (0..1) and time (s) are only ever raised, never lowered.
  void shake_camera(double intensity, double sec);
  void pitch_rocket(double sec);  // the own kart's nose-up for sec s from now
  // The own racer is predicted this frame: in control, not auto-driven, finished or stunned.
  bool prediction_applies() const;
  // The own kart's prediction starts again from the drawn pose at its next predicted frame.
  void restart_prediction() { pred_.inited = false; }

  void free_magnet_beams();  // every magnet beam node freed (the race's effects clean-up)
  // The chase camera and the prediction as they stand
  float cam_smooth_yaw() const { return chase.yaw; }
  bool cam_yaw_inited() const { return chase.yaw_inited; }
  bool cam_look_inited() const { return chase.look_inited; }
  bool pred_inited() const { return pred_.inited; }

  double rocket_pitch_timer() const { return _rocket_pitch_timer; }  // s of nose-up left
  std::map<int64_t, gfx::NodeRef<>> magnet_beams;                    // by racer uid
  int _cam_preset_idx = DEFAULT_CAMERA_PRESET;  // a CameraPreset: 0 near, 1 mid, 2 far; the run
  // The chase camera's smoothing (each flag false until its value was taken; cleared at a race
  // start), its finish orbit (`celebrate_t`: 2.6 s by the own finish, 0 by the race's finish)
  // and its wall shake; stepped in place each frame.
  ChaseState chase;

 private:
  double _rocket_pitch_timer = 0.0;  // s of nose-up after the own start boost, never below 0
  float predict_own(RacerNodeEntry& e, double dt);
  void animate_racer(int64_t uid, RacerNodeEntry& e, float slip, bool own, double dt);
  void animate_rig(RacerNodeEntry& e, float svis, float slip, double dt);
  void update_magnet_beam(int64_t uid, RacerNodeEntry& e);
  // The racer's continuous effects when their gates are open, and the own drift sound.
  void emit_effects(RacerNodeEntry& e, float slip, bool own);
  void update_chase_camera(RacerNodeEntry& e, float slip, double dt);
  // After the camera moved: far tags fade and hide (name_tag_alphas); the own tags always show.
  void fade_far_name_tags();
  std::set<int64_t> beams_active_;     // racers whose magnet showed this frame
  double _vfx_emit_timer = 0.0;        // wall sparks and nitro trails, period 0.05 s
  double _skid_timer = 0.0;            // skid marks, drift smoke and sparks, period 0.06 s
  double _prev_drift_sfx_timer = 0.0;  // s before the drift sound may play again
  PredictionState pred_;  // the own kart's; `inited` false restarts it from the drawn pose
  Main& m_;
};

}  // namespace zv

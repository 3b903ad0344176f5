// presentation/coach.h: the tutorial driving coach: its panel, steps and pointer bubble.
#pragma once

#include <string>

#include "engine/ui/control.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class Coach {
 public:
  explicit Coach(Main& m);  // registers its race-start and race-end steps
  // Steps
  void _set_tutorial_step(int step);  // 1..5; writes the coach's captions
  // S2C_TUTORIAL_REWARD: closes the tutorial, in every screen state.
  void _handle_tutorial_reward(const Json& d);
  // Race frame section: places the tutorial's pointer bubble.
  void update_tutorial_pointer(double dt);
  // Input stream, at each send while the tutorial runs and the race can move, with what it sends
  // (dt: s since the previous send, at least 0.016): pulses the step's pad, advances the step
  // whose goal the input or the own racer's state met, and after 2 s of step 5 ends the coach
  // and sends C2S_TUTORIAL_COMPLETE once.
  void _tick_tutorial_coach(double dt, double steer, bool drift, bool wjet, bool nitro);
  // The HUD built them: the coach's step panel and the pointer bubble this coach shows.
  void attach_panels(ui::Control* panel, ui::Control* pointer) {
    coach_panel = panel;
    tut_pointer_panel = pointer;
  }

  ui::WeakRef<ui::Control> coach_panel, tut_pointer_panel;  // hidden when a race is left
  bool tutorial_active = false;  // the race is the tutorial (its load says so); off when left
  int tutorial_step = 0;         // 1..5 while the coach runs
  bool _tut_steered_left = false, _tut_steered_right = false;
  double tut_drift_accum() const { return _tut_drift_accum; }
  double tut_finish_timer() const { return _tut_finish_timer; }

 private:
  void advance_step(const char* sfx, const std::string& callout, Color colour);
  void end_coach_pads();           // the steering, drift and nitro pads back to scale 1
  double _tut_drift_accum = 0.0;   // s of drift held in the drift step
  double _tut_finish_timer = 0.0;  // s in the last step
  Main& m_;
};

}  // namespace zv

// presentation/coach.h: the tutorial driving coach: its panel, steps and pointer bubble.
#pragma once

#include "engine/ui/control.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class Coach {
 public:
  explicit Coach(Main& m) : m_(m) {}
  // Steps
  void _set_tutorial_step(int step);  // 1..5; writes the coach's captions
  // S2C_TUTORIAL_REWARD: closes the tutorial, in every screen state.
  void _handle_tutorial_reward(const Json& d);
  // Race frame section: places the tutorial's pointer bubble.
  void update_tutorial_pointer(double dt);

  ui::WeakRef<ui::Control> coach_panel, tut_pointer_panel;  // hidden when a race is left
  bool tutorial_active = false;  // the race is the tutorial; reset when a race is left
  int tutorial_step = 0;         // 1..5 while the coach runs
  bool _tut_steered_left = false, _tut_steered_right = false;
  double _tut_drift_accum = 0.0, _tut_finish_timer = 0.0;  // s

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

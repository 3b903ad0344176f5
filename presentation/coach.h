// presentation/coach.h: the tutorial driving coach: its panel, steps and pointer bubble.
#pragma once

#include "engine/ui/control.h"

namespace zv {

class Main;

class Coach {
 public:
  explicit Coach(Main& m) : m_(m) {}
  // Race frame section: places the tutorial's pointer bubble.
  void update_tutorial_pointer(double dt);

  ui::WeakRef<ui::Control> coach_panel, tut_pointer_panel;  // hidden when a race is left
  bool tutorial_active = false;  // the race is the tutorial; reset when a race is left

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

// A started Main for the kit's tests, with pointer helpers in UI units (the scale is 1).
#pragma once

#include <gtest/gtest.h>

#include "core/widget_kit.h"
#include "support/game_rig.h"

namespace zv::maintest {

// A left-button mouse event at p (UI units at scale 1), handled as the frame would.
inline void send_mouse(Main& m, platform::EventType t, ui::Vec2 p) {
  platform::Event e;
  e.type = t;
  e.button = platform::MouseButton::left;
  e.x = p.x;
  e.y = p.y;
  m.handle_input(e);
}

class Kit : public ::testing::Test {
 protected:
  void SetUp() override { m.init_main_scene(); }
  void frames(double sec, double dt = 1.0 / 60) {
    for (double t = 0; t < sec - 1e-9; t += dt) rig.step(dt);
  }
  void click(ui::Control& c) {
    m.kit.canvas->update_layout();
    ui::Vec2 p = c.global_rect().center();
    mouse(platform::EventType::mouse_motion, p);
    mouse(platform::EventType::mouse_down, p);
    mouse(platform::EventType::mouse_up, p);
  }
  void mouse(platform::EventType t, ui::Vec2 p) { send_mouse(m, t, p); }
  MainRig rig;
  Main& m = *rig.main;
};

}  // namespace zv::maintest

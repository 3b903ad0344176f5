// race/race_controls.h: the race controls (keyboard, touch pads, tilt, auto-drive) and the race
// input stream.
#pragma once

#include <map>
#include <string>

namespace zv {

class Main;

class RaceControls {
 public:
  explicit RaceControls(Main& m) : m_(m) {}
  // Auto-drive
  void _sync_auto_hud_visuals();  // the auto-drive button and pill in the current language
  // Race frame sections
  void update_keys_and_pads(double dt);  // T and V keys, auto pill, steering pads, W-Jet tap
  void send_race_input(double dt);       // gathers and streams the driver's input

  bool show_touch_controls = true;  // the touch pads are shown
  bool auto_gas_latched = false;    // gas held without a finger (on by default on mobile)
  bool tilt_steer_enabled = false;
  std::map<int, std::string> touch_fingers;  // finger index -> PadAction
  bool touch_left = false, touch_right = false, touch_brake = false, touch_drift = false;

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

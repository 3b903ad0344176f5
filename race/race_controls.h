// race/race_controls.h: the race controls (keyboard, touch pads, tilt, auto-drive) and the race
// input stream.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ui/widgets.h"

namespace zv {

class Main;

class RaceControls {
 public:
  explicit RaceControls(Main& m) : m_(m) {}
  // Auto-drive
  void _toggle_auto_drive();      // flips auto-drive and redraws its button and pill
  void _sync_auto_hud_visuals();  // the auto-drive button and pill in the current language
  // Touch pads
  // A round pad button of the given diameter (minimum and actual size, pivot at its centre)
  // with the pad's three faces and the kit's press feel (no haptic, no click sound).
  std::unique_ptr<ui::Button> _make_circle_pad(const std::string& text, Color colour,
                                               float diameter, int font_size = 16);
  // Race frame sections
  void update_keys_and_pads(double dt);  // T and V keys, auto pill, steering pads, W-Jet tap
  void send_race_input(double dt);       // gathers and streams the driver's input

  bool show_touch_controls = true;  // the touch pads are shown
  bool auto_gas_latched = false;    // gas held without a finger (on by default on mobile)
  bool tilt_steer_enabled = false;
  std::map<int, std::string> touch_fingers;  // finger index -> PadAction
  bool touch_left = false, touch_right = false, touch_brake = false, touch_drift = false;
  bool touch_reverse = false;                    // held with touch_brake by the reverse pad
  bool touch_nitro = false, touch_wjet = false;  // taps: the next input send clears them
  bool touch_swap_prop = false;  // a press on the item slots: the next send asks for a swap
  bool auto_drive_enabled = false;

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

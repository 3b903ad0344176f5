// race/race_controls.h: the race controls (keyboard, touch pads, tilt, auto-drive) and the race
// input stream.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/events.h"
#include "engine/ui/widgets.h"
#include "race/input_rules.h"

namespace zv {

class Main;
struct PadFlags;

class RaceControls {
 public:
  explicit RaceControls(Main& m);  // registers its race-start, race-end and screen steps
  // Auto-drive
  void _toggle_auto_drive();      // flips auto-drive and redraws its button and pill
  void _sync_auto_hud_visuals();  // the auto-drive button and pill in the current language
  // The tutorial race (the coach's start): the touch pads shown and the gas held.
  void begin_tutorial_controls();
  // Device defaults: the detected device's touch pads, latched gas and tilt steering.
  void apply_device_setup(bool show_touch, bool auto_gas, bool tilt_steer);
  // A press on the item slots: the next input send asks for a swap.
  void request_prop_swap() { touch_swap_prop = true; }
  // Touch pads
  // A round pad button of the given diameter (minimum and actual size, pivot at its centre)
  // with the pad's three faces and the kit's press feel (no haptic, no click sound).
  std::unique_ptr<ui::Button> _make_circle_pad(const std::string& text, Color colour,
                                               float diameter, int font_size = 16);
  // Race frame sections
  void update_keys_and_pads(double dt);  // T and V keys, auto pill, steering pads, W-Jet tap
  void send_race_input(double dt);       // gathers and streams the driver's input
  // The controls polled for this frame: keys, pads (flag, finger or pressed button), tilt.
  ControlSnapshot poll_controls() const;
  // Input events
  // Every event before the widgets see it: Esc closes the modal window (true: handled), a key
  // press in a race is latched for the race sections, the first touch switches to touch mode,
  // and race touches go to the finger tracking.
  bool handle_input_event(const platform::Event& e);
  // A lifted finger lets go of its pad even when a scroll drag claims the release; run first.
  void release_touch_finger(const platform::Event& e);
  // Finger tracking on the race pads
  std::string _hit_pad_action(Vec2 point) const;  // the first pad whose grown rect holds it
  bool _has_finger_action(const std::string& action) const;
  void _press_pad(const std::string& action);    // the action's press flags
  void _release_pad(const std::string& action);  // the action's held flags
  // A HUD pad button's flags pressed (on) or released; a press may also latch the gas.
  void apply_pad_flags(const PadFlags& f, bool on);

  bool show_touch_controls = true;  // the touch pads are shown
  bool auto_gas_latched = false;    // gas held without a finger (on by default on mobile)
  bool tilt_steer_enabled = false;
  std::map<int, std::string> touch_fingers;  // finger index -> PadAction
  bool touch_left = false, touch_right = false, touch_brake = false, touch_drift = false;
  bool touch_reverse = false;                    // held with touch_brake by the reverse pad
  bool touch_nitro = false, touch_wjet = false;  // taps: the next input send clears them
  bool touch_swap_prop = false;  // a press on the item slots: the next send asks for a swap
  bool auto_drive_enabled = false;
  // The stream
  float _last_local_steer = 0.0f;  // the last gather's steer, read by the prediction
  bool _last_local_drift = false;

 private:
  double _input_send_accum = 0.0;  // s since the last send
  std::string _prev_input_sig;     // signature of the last send
  bool _prev_t_key = false, _prev_v_key = false, _prev_w_key = false, _prev_up_arrow = false;
  HeldOneShots _held_one_shots;  // key-held nitro, item, swap and reset, once per input tick
  // Keys pressed since the race sections last read them: a tap between two frames (at a low
  // frame rate) is never seen held. At most 32, the oldest dropped.
  std::vector<platform::KeyCode> key_taps_;
  bool down_or_tapped(platform::KeyCode k) const;  // held now, or pressed since the last read
  Main& m_;
};

}  // namespace zv

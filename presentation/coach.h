// presentation/coach.h: the tutorial driving coach: its banner, steps, pointer bubble, finish
// button and reward.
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
  // Stores the step; while the HUD is built shows the banner exactly while the coach runs and the
  // bubble while it runs in steps 1..4; while it runs writes the step's captions (none outside
  // 1..5) in the language of the moment.
  void _set_tutorial_step(int step);
  // S2C_TUTORIAL_REWARD, in every screen state: ends the coach, marks the guide seen, takes the
  // rooms when sent, refreshes the header and room list, toasts the message; back to the lobby
  // (and its music) only from the tutorial race or the lobby itself.
  void _handle_tutorial_reward(const Json& d);
  // Race frame section: places the pointer bubble over the step's pad while it shows.
  void update_tutorial_pointer(double dt);
  // Input stream, at each send while the tutorial runs and the race can move, with what it sends
  // (dt: s since the previous send, at least 0.016): pulses the step's pad, advances the step
  // whose goal the input or the own racer's state met, and after 2 s of step 5 ends the coach
  // and sends C2S_TUTORIAL_COMPLETE.
  void _tick_tutorial_coach(double dt, double steer, bool drift, bool wjet, bool nitro);
  // The banner's "Done" button, at any moment the banner shows (the countdown included): ends
  // the coach, hides the banner and the bubble, and sends C2S_TUTORIAL_COMPLETE unless this
  // tutorial race already did.
  void press_done();
  // The HUD built them: the coach's step panel and the pointer bubble this coach shows.
  void attach_panels(ui::Control* panel, ui::Control* pointer) {
    coach_panel = panel;
    tut_pointer_panel = pointer;
  }

  ui::WeakRef<ui::Control> coach_panel, tut_pointer_panel;  // hidden outside the tutorial race
  bool tutorial_active = false;  // the coach runs: from a tutorial load to its end
  int tutorial_step = 0;         // 1..5 once a tutorial started; written by _set_tutorial_step
  bool _tut_steered_left = false, _tut_steered_right = false;  // step 1 saw each side
  double tut_drift_accum() const { return _tut_drift_accum; }
  double tut_finish_timer() const { return _tut_finish_timer; }
  bool tutorial_race() const { return tutorial_race_; }
  bool completion_sent() const { return complete_sent_; }

 private:
  void advance_step(const char* sfx, const std::string& callout, Color colour);
  // The coach stops: the flag, the bubble (and with `hide_banner` the banner), the pads.
  void end_coach(bool hide_banner);
  void send_complete_once();
  // The steering, drift and nitro pads back to scale 1; the W-Jet pad to its own pulse.
  void end_coach_pads();
  double _tut_drift_accum = 0.0;   // s of drift while steering in step 2, >= 0
  double _tut_finish_timer = 0.0;  // s in step 5, >= 0
  bool tutorial_race_ = false;     // the race on screen was loaded as the tutorial
  bool complete_sent_ = false;     // C2S_TUTORIAL_COMPLETE went for this tutorial race
  Main& m_;
};

}  // namespace zv

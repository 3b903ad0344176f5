// The tutorial driving coach: its step setter, the tick the input stream gives it, the pointer
// bubble and the reward.
#include "presentation/coach.h"

#include <cmath>

#include "core/asset_mgr.h"
#include "core/main.h"
#include "core/net.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "engine/ui/widgets.h"
#include "presentation/race_hud.h"
#include "presentation/race_vfx.h"
#include "race/race_controls.h"
#include "race/racer_nodes.h"

namespace zv {

namespace {

void set_pad_scale(ui::Button* pad, float k) {
  if (!pad) return;
  pad->set_pivot_offset(pad->size() * 0.5f);
  pad->set_scale({k, k});
}

}  // namespace

Coach::Coach(Main& m) : m_(m) {
  // The load says whether the race is the tutorial; the tutorial shows the touch pads and holds
  // the gas before its first step.
  m_.race_starts.add("coach", [this](const RaceStart& r) {
    tutorial_active = jbool(r.load, "isTutorial", false);
    _tut_steered_left = _tut_steered_right = false;
    _tut_drift_accum = _tut_finish_timer = 0.0;
    if (tutorial_active) {
      m_.controls.begin_tutorial_controls();
      _set_tutorial_step(1);
    } else if (ui::Control* panel = coach_panel.get()) {
      panel->set_visible(false);
    }
  });
  m_.race_ends.add("coach", [this] {
    tutorial_active = false;
    for (ui::Control* c : {coach_panel.get(), tut_pointer_panel.get()})
      if (c) c->set_visible(false);
  });
}

void Coach::_set_tutorial_step(int step) { tutorial_step = step; }

void Coach::_handle_tutorial_reward(const Json&) {}

void Coach::update_tutorial_pointer(double) {}

void Coach::_tick_tutorial_coach(double dt, double steer, bool drift, bool wjet, bool nitro) {
  if (!tutorial_active) return;
  RaceHud& h = m_.hud;
  const float p = 1.0f + 0.14f * std::sin(float(m_.clock.ticks_msec()) * 0.018f);
  const int step = tutorial_step;
  set_pad_scale(h.btn_pad_left.get(), step == 1 ? p : 1.0f);
  set_pad_scale(h.btn_pad_right.get(), step == 1 ? p : 1.0f);
  set_pad_scale(h.btn_pad_drift.get(), step == 2 ? p : 1.0f);
  set_pad_scale(h.btn_pad_nitro.get(), step == 4 ? p : 1.0f);
  // Outside step 3 the W-Jet pad belongs to the HUD's own pulse.
  if (step == 3) set_pad_scale(h.btn_pad_wjet.get(), p);

  const bool en = m_.text_helpers._is_en();
  const Json& own = m_.racers.my_racer_state;
  const std::string boost = jstr(own, "boostActive");
  switch (step) {
    case 1:
      if (steer > 0.2) _tut_steered_left = true;
      if (steer < -0.2) _tut_steered_right = true;
      if (_tut_steered_left && _tut_steered_right)
        advance_step("sfx_item_get.ogg",
                     en_vi(en, "OK! STEP 2: HOLD DRIFT!", "OK! BƯỚC 2: GIỮ DRIFT!"),
                     {0.28f, 1.0f, 0.72f, 1});
      break;
    case 2:
      // Drifting straight charges nothing: the step teaches drift and steer together.
      if (drift && std::fabs(steer) > 0.1) _tut_drift_accum += dt;
      if (_tut_drift_accum >= 0.35 || jint(own, "wjetReady", 0) > 0)
        advance_step("sfx_item_get.ogg",
                     en_vi(en, "OK! STEP 3: TAP BOOST!", "OK! BƯỚC 3: BẤM PHUN!"),
                     {1.0f, 0.85f, 0.22f, 1});
      break;
    case 3:
      if (wjet || boost == "MINI")
        advance_step("sfx_nitro.ogg",
                     en_vi(en, "OK! STEP 4: FIRE N2O!", "OK! BƯỚC 4: BẤM BÌNH N2O!"),
                     {1.0f, 0.48f, 0.15f, 1});
      break;
    case 4:
      if (nitro || boost == "NITRO" || boost == "CWW")
        advance_step("sfx_nitro.ogg",
                     en_vi(en, "AWESOME! ALMOST GRADUATED!", "TUYỆT ĐỈNH! SẮP TỐT NGHIỆP!"),
                     {1.0f, 0.38f, 0.88f, 1});
      break;
    case 5:
      _tut_finish_timer += dt;
      if (_tut_finish_timer < 2.0) break;
      // The banner keeps showing step 5 until the reward comes; the tick stops here, so the
      // op goes once.
      tutorial_active = false;
      if (ui::Control* bubble = tut_pointer_panel.get()) bubble->hide();
      end_coach_pads();
      m_.net.send_op("C2S_TUTORIAL_COMPLETE", Json::object());
      break;
    default: break;
  }
}

void Coach::advance_step(const char* sfx, const std::string& callout, Color colour) {
  m_.assets.play_sfx(sfx);
  m_.vfx._flash_callout(callout, colour);
  _set_tutorial_step(tutorial_step + 1);
}

void Coach::end_coach_pads() {
  RaceHud& h = m_.hud;
  for (ui::Button* pad :
       {h.btn_pad_left.get(), h.btn_pad_right.get(), h.btn_pad_drift.get(), h.btn_pad_nitro.get()})
    set_pad_scale(pad, 1.0f);
}

}  // namespace zv

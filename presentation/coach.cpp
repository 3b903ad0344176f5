// The tutorial driving coach: its step setter, the tick the input stream gives it, the pointer
// bubble, the finish button and the reward.
#include "presentation/coach.h"

#include <cmath>

#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/widgets.h"
#include "lobby/rooms.h"
#include "presentation/coach_captions.h"
#include "presentation/coach_rules.h"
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

void set_text(ui::Label* label, const char* text) {
  if (label && text) label->set_text(text);
}

}  // namespace

Coach::Coach(Main& m) : m_(m) {
  // The load says whether the race is the tutorial; the tutorial shows the touch pads and holds
  // the gas before its first step.
  m_.race_starts.add("coach", [this](const RaceStart& r) {
    tutorial_active = tutorial_race_ = jbool(r.load, "isTutorial", false);
    complete_sent_ = false;
    _tut_steered_left = _tut_steered_right = false;
    _tut_drift_accum = _tut_finish_timer = 0.0;
    if (tutorial_active) {
      m_.controls.begin_tutorial_controls();
      _set_tutorial_step(1);
      return;
    }
    end_coach(true);
  });
  // Leaving the race (the prompt, the reward, a sign-out) ends the coach with it.
  m_.race_ends.add("coach", [this] {
    tutorial_race_ = false;
    end_coach(true);
  });
}

void Coach::_set_tutorial_step(int step) {
  tutorial_step = step;
  ui::Control* banner = coach_panel.get();
  if (!banner) return;
  banner->set_visible(tutorial_active);
  if (ui::Control* bubble = tut_pointer_panel.get())
    bubble->set_visible(tutorial_active && step >= 1 && step <= 4);
  if (!tutorial_active) return;
  const TutorialCaption* c = tutorial_caption(step);
  if (!c) return;
  const bool en = m_.text_helpers._is_en();
  set_text(m_.find_widget<ui::Label>("lbl_coach_step"), en ? c->title_en : c->title_vi);
  set_text(m_.find_widget<ui::Label>("lbl_coach_desc"), en ? c->desc_en : c->desc_vi);
  set_text(m_.find_widget<ui::Label>("lbl_tut_pointer"), en ? c->pointer_en : c->pointer_vi);
}

void Coach::_handle_tutorial_reward(const Json& d) {
  // A late or repeated reward still credits, but pulls nobody out of a room or another race.
  const std::string& state = m_.screens.ui_state;
  const bool to_lobby = (state == UiState::racing && tutorial_race_) || state == UiState::lobby;
  m_.assets.play_sfx("sfx_win.ogg");
  m_.shell._mark_guide_seen();
  end_coach(true);
  if (const Json* rooms = jfind(d, "rooms"); rooms && rooms->is_array())
    m_.rooms.set_room_list(*rooms);
  m_.login._update_profile_hud();
  m_.rooms._rebuild_room_list();
  if (to_lobby) {
    m_.screens._set_ui_state(UiState::lobby);
    m_.assets.play_bgm("bgm_lobby_1.ogg");
  }
  const std::string message = jstr(d, "message");
  if (!message.empty()) m_.kit._show_toast(message);
}

void Coach::update_tutorial_pointer(double) {
  ui::Control* bubble = tut_pointer_panel.get();
  if (!tutorial_active || !bubble || !bubble->visible()) return;
  RaceHud& h = m_.hud;
  ui::Button* pad = nullptr;
  switch (tutorial_pointer_target(tutorial_step, _tut_steered_right)) {
    case TutorialPad::left: pad = h.btn_pad_left.get(); break;
    case TutorialPad::right: pad = h.btn_pad_right.get(); break;
    case TutorialPad::drift: pad = h.btn_pad_drift.get(); break;
    case TutorialPad::wjet: pad = h.btn_pad_wjet.get(); break;
    case TutorialPad::nitro: pad = h.btn_pad_nitro.get(); break;
    case TutorialPad::none: break;
  }
  if (!pad) return;
  const ui::Control* hud = h.race_hud.get();
  const float screen_w = hud ? hud->size().x : static_cast<float>(m_.window.width());
  // The pad's place in the layout, not its pulsing outline: the bubble bobs by its own beat.
  const ui::Control* cluster = pad->parent();
  const Vec2 top_left =
      cluster ? cluster->global_transform().apply(pad->position()) : pad->global_rect().pos;
  const Vec2 at =
      tutorial_pointer_position(top_left.x + pad->size().x / 2, top_left.y, bubble->size().x,
                                screen_w, static_cast<double>(m_.clock.ticks_msec()));
  const ui::Control* parent = bubble->parent();
  bubble->set_position(parent ? parent->to_local(at) : at);
}

void Coach::_tick_tutorial_coach(double dt, double steer, bool drift, bool wjet, bool nitro) {
  if (!tutorial_active) return;
  RaceHud& h = m_.hud;
  const float p = tutorial_pad_pulse(static_cast<double>(m_.clock.ticks_msec()));
  const int step = tutorial_step;
  set_pad_scale(h.btn_pad_left.get(), step == 1 ? p : 1.0f);
  set_pad_scale(h.btn_pad_right.get(), step == 1 ? p : 1.0f);
  set_pad_scale(h.btn_pad_drift.get(), step == 2 ? p : 1.0f);
  set_pad_scale(h.btn_pad_nitro.get(), step == 4 ? p : 1.0f);
  // Outside step 3 the W-Jet pad belongs to the HUD's own pulse.
  if (step == 3) set_pad_scale(h.btn_pad_wjet.get(), p);

  const bool en = m_.text_helpers._is_en();
  const RacerSnap& own = m_.racers.my_racer_state;
  const std::string& boost = own.boost;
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
      if (_tut_drift_accum >= 0.35 || own.wjet_ready > 0)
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
      // The banner keeps showing step 5 until the reward comes.
      end_coach(false);
      send_complete_once();
      break;
    default: break;
  }
}

void Coach::press_done() {
  ui::Control* banner = coach_panel.get();
  if (!banner || !banner->visible()) return;
  end_coach(true);
  send_complete_once();
}

void Coach::advance_step(const char* sfx, const std::string& callout, Color colour) {
  m_.assets.play_sfx(sfx);
  m_.vfx._flash_callout(callout, colour);
  _set_tutorial_step(tutorial_step + 1);
}

void Coach::end_coach(bool hide_banner) {
  tutorial_active = false;
  if (ui::Control* bubble = tut_pointer_panel.get()) bubble->hide();
  if (ui::Control* banner = coach_panel.get(); banner && hide_banner) banner->hide();
  end_coach_pads();
}

void Coach::send_complete_once() {
  // Step 5's end and the button may both come in one tutorial race: the server hears it once.
  if (complete_sent_) return;
  complete_sent_ = true;
  m_.net.send_op("C2S_TUTORIAL_COMPLETE", Json::object());
}

void Coach::end_coach_pads() {
  RaceHud& h = m_.hud;
  for (ui::Button* pad :
       {h.btn_pad_left.get(), h.btn_pad_right.get(), h.btn_pad_drift.get(), h.btn_pad_nitro.get()})
    set_pad_scale(pad, 1.0f);
  h.update_wjet_pad_pulse(0.0);
}

}  // namespace zv

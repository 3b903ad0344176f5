// The race HUD's live sections, run in each race frame: the W-Jet pad's pulse, the four alert
// labels and the speed lines' feed. All of it writes properties of built widgets.
#include <algorithm>

#include "core/i18n.h"
#include "core/main.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_rules.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"

namespace zv {

// The scale is worked out afresh from the clock on each call, so no phase is kept and the frame
// step goes unused. When neither W-Jet state holds the rule gives 1, which also brings the pad
// back to its normal size.
void RaceHud::update_wjet_pad_pulse(double) {
  ui::Button* pad = btn_pad_wjet.get();
  if (!pad) return;
  const RacerSnap& me = m_.racers.my_racer_state;
  // The rule's rates are per millisecond, hence the factor of 1000: 0.015 gives a beat of about
  // 419 ms, 0.022 one of about 286 ms.
  const float s = wjet_pulse_scale(me.start_qte, me.wjet_ready, m_.now() * 1000.0);
  pad->set_pivot_offset(pad->size() * 0.5f);
  pad->set_scale({s, s});
}

// Replaces the time left instead of adding to it, so a second warning restarts the count.
void RaceHud::warn_missile(double sec) { _missile_warn_timer = sec; }

void RaceHud::update_hud_alerts(double dt) {
  const double now = m_.now();
  const RacerSnap& me = m_.racers.my_racer_state;
  // Counted down before hazard_alert reads it: with 0.01 s left and a step of 0.016 s it stops at
  // 0, and this same frame already drops the missile text.
  _missile_warn_timer = std::max(0.0, _missile_warn_timer - dt);
  // write_own_hud decides whether this label and the turn warning are shown; only their blink is
  // driven here.
  if (ui::Label* l = lbl_wrong_way.get(); l && l->visible())
    l->set_modulate({1, 1, 1, wrong_way_alpha(now)});
  if (ui::Label* l = lbl_turn_warn.get(); l && l->visible()) l->set_modulate(turn_warn_tint(now));
  if (ui::Label* l = lbl_hazard_warn.get()) {
    const HazardAlert h = hazard_alert(_missile_warn_timer, me.cursed, now);
    l->set_visible(h.visible);
    if (h.visible) {
      const std::string text = m_.i18n.t(h.text_key);
      if (l->text() != text) l->set_text(text);
      l->set_font_color(h.color);
      l->set_modulate({1, 1, 1, h.alpha});
    }
  }
  if (ui::Label* l = lbl_finish_countdown.get()) {
    const FinishCountdownView v = finish_countdown_view(m_.race_load.race_can_move(),
                                                        _finish_countdown_sec, me.finished, now);
    l->set_visible(v.visible);
    if (v.visible) {
      const std::string text = std::to_string(_finish_countdown_sec);
      if (l->text() != text) l->set_text(text);
      l->set_pivot_offset(l->size() * 0.5f);
      l->set_scale({v.scale, v.scale});
      l->set_modulate({1, 1, 1, v.alpha});
    }
  }
}

void RaceHud::_set_speed_state(float speed_kmh, const std::string& boost, float dt) {
  if (SpeedLinesOverlay* lines = speed_lines()) lines->set_speed_state(speed_kmh, boost, dt);
}

void RaceHud::end_race_alerts() {
  // Without the zero, update_hud_alerts could show the countdown label again on the next frame.
  _finish_countdown_sec = 0;
  if (ui::Label* l = lbl_countdown.get()) l->set_text(""), l->hide();
  for (ui::Label* l : {lbl_wrong_way.get(), lbl_turn_warn.get(), lbl_hazard_warn.get(),
                       lbl_finish_countdown.get()})
    if (l) l->set_visible(false);
}

void RaceHud::show_race_parts() {
  for (ui::Control* c : {race_slot_frame.get(), minimap_widget.get(), tacho_widget.get(),
                         tex_n2o_bar.get(), static_cast<ui::Control*>(rank_list_vbox.get())})
    if (c) c->set_visible(true);
  if (auto* rank = lbl_rank.get())
    if (auto* holder = rank->parent()) holder->show();
}

}  // namespace zv

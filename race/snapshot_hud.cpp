// The snapshot's own-racer HUD: laps and their callouts, timer, speed, boost badge, tachometer,
// co-op and N2O gauges, item slots, the rocket-start window, the W-Jet button, the finish count
// and the driving warnings.
#include <algorithm>
#include <cmath>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "presentation/race_hud_rules.h"
#include "race/playback_clock.h"

namespace zv {

// Repaints the HUD from one snapshot `d` together with the stored own-racer state and the current
// room. Each widget is tested before use, so a HUD that is partly built or already gone skips
// those parts, while the lap and start-window bookkeeping still runs.
void PlaybackClock::apply_own_hud(const Json& d) {
  const Json& me = m_.racers.my_racer_state;
  RaceHud& h = m_.hud;
  const bool en = m_.text_helpers._is_en();
  const Json& room = m_.dispatch.current_room;
  const int64_t lap = jint(me, "lap", 1);
  const int64_t total = jint(room, "laps", 2);
  // _last_seen_lap is raised before the callout, so further snapshots of the same lap stay silent.
  // A jump from lap 1 to lap 3 gives one callout, for lap 3. Nothing is announced or recorded
  // until racing is allowed.
  if (m_.race_load.race_can_move && lap > m_.race_load._last_seen_lap) {
    // The cap keeps the narrowing to int within range whatever the snapshot holds.
    m_.race_load._last_seen_lap = static_cast<int>(std::min<int64_t>(lap, 1 << 20));
    // With laps = 2, lap 2 is the final one; a lap number beyond the total counts as final too.
    const bool final_lap = lap >= total;
    m_.assets.play_sfx("sfx_item_get.ogg", final_lap ? 1.38f : 1.24f, 0.92f);
    if (final_lap)
      m_.vfx._flash_callout(en ? "♦ FINAL LAP!" : "♦ VÒNG CUỐI!", {1.0f, 0.84f, 0.18f, 1});
    else
      m_.vfx._flash_callout(std::string(en ? "♦ LAP " : "♦ VÒNG ") + std::to_string(lap) + " / " +
                                std::to_string(total),
                            {0.28f, 0.94f, 1.0f, 1});
  }
  if (ui::Label* l = h.lbl_lap.get()) {
    std::string text = m_.i18n.t("hud_lap") + std::to_string(lap) + " / " + std::to_string(total);
    if (m_.race_load.active_exam_tier > 0 && m_.race_load.active_exam_limit_ms > 0)
      text += std::string(en ? " • Limit " : " • Hạn ") +
              RaceHud::_fmt_ms(m_.race_load.active_exam_limit_ms);
    l->set_text(text);
  }
  if (ui::Label* l = h.lbl_timer.get())
    l->set_text(RaceHud::_fmt_ms(std::max<int64_t>(0, jint(d, "elapsedMs", 0))));
  double kmh = jfloat(me, "speedKmh", 0);
  // NaN or infinity must be gone before the digits and the tachometer use the value, because clamp
  // lets NaN through.
  if (!std::isfinite(kmh)) kmh = 0;
  const std::string boost = jstr(me, "boostActive");
  if (ui::Label* l = h.lbl_speed.get()) l->set_text(speed_digits(kmh));
  if (ui::Label* l = h.lbl_boost_badge.get()) l->set_text(boost_badge_text(boost, en));
  if (auto* t = h.tacho())
    t->set_telemetry(static_cast<float>(std::trunc(std::clamp(kmh, -1e6, 1e6))), boost);

  if (ui::Control* wrap = h.cooper_bar_wrap.get()) {
    if (jstr(room, "mode", "") == "cooper") {
      const bool blue = jstr(me, "team", "blue") == "blue";
      // The racer's own gauge wins; the snapshot's value for the racer's team is the fallback. A
      // team other than "blue" reads cooperRed.
      const int64_t value = jint(me, "cooperGauge", jint(d, blue ? "cooperBlue" : "cooperRed", 0));
      wrap->show();
      if (ui::ProgressBar* p = h.cooper_prog.get()) p->set_value(static_cast<double>(value));
      if (ui::Label* l = h.lbl_cooper_bar.get()) l->set_text(cooper_bar_text(blue, value, en));
    } else {
      wrap->hide();
    }
  }
  const double n2o = own_n2o_gauge(me);
  if (ui::Range* g = h.n2o_gauge()) g->set_value(n2o);
  // The glow also shows during a boost, when the gauge itself may be far below 99.
  if (ui::TextureRect* g = h.tex_n2o_full_glow.get()) g->set_visible(n2o >= 99 || !boost.empty());

  const Json& slots = jarr(me, "propSlots");
  std::string first, second;
  if (jhas(me, "propSlots") && slots.empty()) {
    first = jstr(me, "heldProp");
  } else {
    first = slots.size() > 0 ? jstr_v(slots[0]) : "";
    second = slots.size() > 1 ? jstr_v(slots[1]) : "";
  }
  if (auto* t = h.tex_slot_1.get()) t->set_texture(h.prop_icon(first));
  if (auto* t = h.tex_slot_2.get()) t->set_texture(h.prop_icon(second));
  // Without a first prop the pad shows the NITRO icon, and the button below is dimmed to match.
  if (auto* t = h.tex_pad_nitro_icon.get())
    t->set_texture(h.prop_icon(first.empty() ? "NITRO" : first));
  if (ui::Button* b = h.btn_pad_nitro.get())
    b->set_modulate(first.empty() ? Color{0.55f, 0.6f, 0.7f, 0.55f} : Color{1, 1, 1, 1});

  const bool qte = jbool(me, "startQte");
  if (qte && !m_.race_load._prev_start_qte)
    m_.vfx._flash_callout(m_.i18n.t("callout_start_qte"), {1.0f, 0.90f, 0.22f, 1});
  // Stored after the test above, so the callout fires once, on the change from closed to open.
  // Stored earlier, the two values would be equal and it would never fire.
  m_.race_load._prev_start_qte = qte;
  if (ui::Button* b = h.btn_pad_wjet.get()) {
    const int64_t ready = jint(me, "wjetReady", 0);
    // The start window takes precedence over the ready count. Two or more ready charges read "x2",
    // one shows no text.
    if (qte) {
      b->set_modulate({1.45f, 1.28f, 0.42f, 1.0f});
      b->set_text("");
    } else if (ready > 0) {
      b->set_modulate({1.22f, 1.15f, 0.92f, 1.0f});
      b->set_text(ready >= 2 ? "x2" : "");
    } else {
      b->set_modulate({0.75f, 0.8f, 0.88f, 0.62f});
      b->set_text("");
    }
  }
  h._finish_countdown_sec = jint(d, "finishCountdownSec", 0);
  if (ui::Label* l = h.lbl_wrong_way.get()) {
    l->set_visible(jbool(me, "wrongWay"));
    l->set_text(m_.i18n.t("warn_wrong_way"));
  }
  if (ui::Label* l = h.lbl_turn_warn.get()) {
    const double turn = jfloat(me, "turnWarn", 0);
    // The sign picks the side: 0.4 shows the left arrows, -0.4 the right ones. Zero and non-finite
    // values hide the label.
    l->set_visible(turn != 0 && std::isfinite(turn));
    if (turn != 0) l->set_text(turn > 0 ? "◄ ◄ ◄" : "► ► ►");
  }
}

double own_n2o_gauge(const Json& own_state) {
  // Presence decides, not size: with n2oGauge 0 and nitroGauge 80 the result is 0.
  const double v = jhas(own_state, "n2oGauge") ? jfloat(own_state, "n2oGauge", 0)
                                               : jfloat(own_state, "nitroGauge", 0);
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace zv

// What a race snapshot writes onto the HUD: the minimap's racers, the mode banner, the position
// badge and the live rank list, and the own racer's lap, time, speed, gauges, item slots, pads
// and warnings. Called by the snapshot application once the racers' entries are updated.
#include <algorithm>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/rooms.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_rules.h"
#include "presentation/race_vfx.h"
#include "race/kart_anim_rules.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"

namespace zv {
namespace {

// More rows than a race can hold would only be a server's mistake drawn down the screen.
constexpr size_t MAX_RANK_ROWS = 16;

// Accepts a null label, so callers can pass a handle's get() directly, and skips the write when
// the text is unchanged, which is common as snapshots repeat most values.
void set_text(ui::Label* l, const std::string& t) {
  if (l && l->text() != t) l->set_text(t);
}

}  // namespace

// Writes what concerns the whole race first and the own racer's readouts last, because those need
// a state that may not have arrived yet.
void RaceHud::_write_snapshot_hud(const RaceSnapshot& snap) {
  const int64_t me = m_.racers.own_uid();
  if (MinimapWidget* map = minimap()) {
    std::vector<MinimapDot>& dots = map->racers_data;
    // The dots are rebuilt in the minimap's own vector before update_racers is called, which then
    // gets only the own uid.
    dots.clear();
    for (const RacerSnap& r : snap.racers)
      dots.push_back({r.uid, static_cast<float>(r.x), static_cast<float>(r.z)});
    map->update_racers(me);
  }
  const bool en = m_.text_helpers._is_en();
  if (ui::Label* banner = lbl_mode_hud_banner.get()) {
    const ModeBanner b = mode_banner(snap, snap.find(me), en);
    banner->set_visible(b.visible);
    if (b.visible) {
      set_text(banner, b.text);
      banner->set_font_color(b.color);
    }
  }
  write_rank_list(snap.racers, me);
  // Until the own racer has been seen, its lap, speed, gauges and warnings keep what they showed
  // before. The minimap, banner and rank list above are already up to date.
  if (!m_.racers.my_racer_seen) return;
  write_own_hud(snap, m_.racers.my_racer_state);
}

// Rows are kept from one snapshot to the next and refilled in sorted order, so a row stands for a
// place in the list and not for a racer.
void RaceHud::write_rank_list(const std::vector<RacerSnap>& racers, int64_t me) {
  // Falls back to "1 / 1" when the own rank is missing and the list is empty.
  set_text(lbl_rank.get(), std::to_string(m_.racers.my_racer_state.rank.or_(1)) + " / " +
                               std::to_string(std::max<size_t>(1, racers.size())));
  ui::VBoxContainer* list = rank_list_vbox.get();
  if (!list) return;
  // When the list box is another one than last time, the kept rows belong to the old box. They are
  // dropped here so that the loop below makes new ones in the present box.
  if (rank_rows_list_.get() != list) {
    rank_rows_.clear();
    rank_rows_list_ = list;
  }
  const bool en = m_.text_helpers._is_en();
  std::vector<const RacerSnap*>& sorted = sorted_scratch_;
  rank_list_order(racers, sorted);
  // Cut after sorting, so the racers left out are the last in order.
  if (sorted.size() > MAX_RANK_ROWS) sorted.resize(MAX_RANK_ROWS);
  auto plain = [this] {
    return m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.62f}, {1, 1, 1, 0.10f}, 6, 8, 2);
  };
  // Rows are only ever added. If the field shrinks from 8 to 6 racers, the two spare rows are
  // hidden further down and used again when needed.
  while (rank_rows_.size() < sorted.size()) {
    auto* row = list->add<ui::PanelContainer>(
        {.style = plain(), .min_size = {148, 22}, .mouse_filter = ui::MouseFilter::ignore});
    auto* lbl = row->add<ui::Label>(
        {.size = 12, .outline = {3, {0, 0, 0, 0.90f}}, .mouse_filter = ui::MouseFilter::ignore});
    // The false must match the plain style given above, since a style is later changed only when
    // this flag changes.
    rank_rows_.push_back({row, lbl, false});
  }
  for (size_t i = 0; i < rank_rows_.size(); ++i) {
    RankRow& row = rank_rows_[i];
    ui::PanelContainer* panel = row.panel.get();
    if (!panel) continue;
    panel->set_visible(i < sorted.size());
    if (i >= sorted.size()) continue;
    const RacerSnap& r = *sorted[i];
    // The name as the display-name rule has it: the English nickname in English, when given.
    const std::string& name = en && !r.nickname_en.empty() ? r.nickname_en : r.nickname;
    // A missing rank shows the row's own place, so the third row reads 3, and unsupported glyphs
    // go before the name is cut to length.
    set_text(row.label.get(), rank_row_text(r.rank.or_(static_cast<int64_t>(i) + 1),
                                            strip_unsupported_glyphs(name)));
    const bool mine = r.uid == me;
    // A new style is made only when the row passes to or from the own racer; an overtaking changes
    // two rows at most.
    if (mine == row.was_me) continue;
    row.was_me = mine;
    panel->set_style(mine ? m_.kit._make_panel_style({0.06f, 0.56f, 0.94f, 0.92f},
                                                     {0.55f, 0.96f, 1.0f, 0.96f}, 6, 8, 2)
                          : plain());
    if (ui::Label* l = row.label.get())
      l->set_font_color(mine ? Color{1.0f, 0.98f, 0.72f} : Color{0.86f, 0.95f, 1.0f});
  }
}

// Runs once per snapshot and sets states that last until the next one. The movement between
// snapshots, such as the blinks and the W-Jet pulse, is left to the frame updates, which read the
// same racer state.
void RaceHud::write_own_hud(const RaceSnapshot& snap, const RacerSnap& own) {
  const bool en = m_.text_helpers._is_en();
  RaceLoad& load = m_.race_load;
  const int64_t lap = own.lap;
  const int64_t total = jint(m_.rooms.current_room, "laps", 2);
  // The order of the test matters: while the race cannot move yet, note_lap_seen is not called at
  // all, so no lap is noted or announced before the go.
  if (load.race_can_move() && load.note_lap_seen(lap)) {
    // Not a test for equality, so a lap count beyond the total still counts as the last lap.
    // Without a value from the room the total is 2.
    const bool last = lap >= total;
    m_.assets.play_sfx("sfx_item_get.ogg", last ? 1.38f : 1.24f, 0.92f);
    if (last)
      m_.vfx._flash_callout(en_vi(en, "♦ FINAL LAP!", "♦ VÒNG CUỐI!"), {1.0f, 0.84f, 0.18f, 1});
    else
      m_.vfx._flash_callout(
          en_vi(en, "♦ LAP ", "♦ VÒNG ") + std::to_string(lap) + " / " + std::to_string(total),
          {0.28f, 0.94f, 1.0f, 1});
  }
  std::string lap_text = m_.i18n.t("hud_lap") + std::to_string(lap) + " / " + std::to_string(total);
  if (load.active_exam_tier > 0 && load.active_exam_limit_ms > 0)
    lap_text += en_vi(en, " • Limit ", " • Hạn ") + _fmt_ms(load.active_exam_limit_ms);
  set_text(lbl_lap.get(), lap_text);
  // A negative elapsed time is shown as zero.
  set_text(lbl_timer.get(), _fmt_ms(std::max<int64_t>(0, snap.elapsed_ms)));
  const double kmh = own.speed_kmh;
  const std::string& boost = own.boost;
  set_text(lbl_speed.get(), speed_digits(kmh));
  set_text(lbl_boost_badge.get(), boost_badge_text(boost, en));
  if (TachometerWidget* dial = tacho())
    dial->set_telemetry(static_cast<float>(speed_whole(kmh)), boost);

  if (ui::Control* wrap = cooper_bar_wrap.get()) {
    const bool coop = jstr(m_.rooms.current_room, "mode", "") == "cooper";
    wrap->set_visible(coop);
    if (coop) {
      const bool blue = own.team == "blue";
      // The racer's own gauge value comes first; only without it is the team's total from the
      // snapshot taken. Any team other than "blue" is treated as red.
      const int64_t value =
          own.has_cooper_gauge ? own.cooper_gauge : (blue ? snap.cooper_blue : snap.cooper_red);
      if (ui::ProgressBar* p = cooper_prog.get()) p->set_value(static_cast<double>(value));
      set_text(lbl_cooper_bar.get(), cooper_bar_text(blue, value, en));
    }
  }
  const double n2o = own.n2o();  // n2oGauge, else nitroGauge
  if (ui::Range* gauge = n2o_gauge()) gauge->set_value(n2o);
  // The glow needs 99, not a full 100, and also shows during any boost whatever the gauge reads.
  if (ui::TextureRect* glow = tex_n2o_full_glow.get())
    glow->set_visible(n2o >= 99 || !boost.empty());

  // Item slots: the first two of propSlots, or heldProp when that array is empty.
  const std::string& first = own.prop_first;
  const std::string& second = own.prop_second;
  if (ui::TextureRect* t = tex_slot_1.get()) t->set_texture(prop_icon(first));
  if (ui::TextureRect* t = tex_slot_2.get()) t->set_texture(prop_icon(second));
  // The nitro pad shows the first item held. With none it goes back to the nitro picture, and the
  // next step dims the pad.
  if (ui::TextureRect* t = tex_pad_nitro_icon.get())
    t->set_texture(prop_icon(first.empty() ? "NITRO" : first));
  if (ui::Button* pad = btn_pad_nitro.get())
    pad->set_modulate(first.empty() ? Color{0.55f, 0.6f, 0.7f, 0.55f} : WHITE);

  const bool qte = own.start_qte;
  // Called with false as well, so the loader is told when the window closes and not only when it
  // opens.
  if (load.note_start_qte(qte))
    m_.vfx._flash_callout(m_.i18n.t("callout_start_qte"), {1.0f, 0.90f, 0.22f, 1});
  if (ui::Button* wjet = btn_pad_wjet.get()) {
    const int64_t ready = own.wjet_ready;
    // The start window is tested before the ready count, the same priority as in wjet_pulse_scale,
    // so colour and pulse agree. One ready boost lights the pad without text, two or more add
    // "x2".
    if (qte) {
      wjet->set_modulate({1.45f, 1.28f, 0.42f, 1.0f});
      wjet->set_text("");
    } else if (ready > 0) {
      wjet->set_modulate({1.22f, 1.15f, 0.92f, 1.0f});
      wjet->set_text(ready >= 2 ? "x2" : "");
    } else {
      wjet->set_modulate({0.75f, 0.8f, 0.88f, 0.62f});
      wjet->set_text("");
    }
  }
  // Only stored here: update_hud_alerts decides in each frame whether the countdown label is
  // shown.
  _finish_countdown_sec = snap.finish_countdown_sec;
  if (ui::Label* l = lbl_wrong_way.get()) {
    const bool wrong = own.wrong_way;
    l->set_visible(wrong);
    if (wrong) set_text(l, m_.i18n.t("warn_wrong_way"));
  }
  if (ui::Label* l = lbl_turn_warn.get()) {
    const int64_t turn = own.turn_warn;
    l->set_visible(turn != 0);
    // The sign gives the side: above zero the arrows point left, below zero right.
    if (turn != 0) set_text(l, turn > 0 ? "◄ ◄ ◄" : "► ► ►");
  }
}

}  // namespace zv

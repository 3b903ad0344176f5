// presentation/race_hud.h: the race HUD, built once at start-up and never rebuilt; it resets
// its own elements at race starts and ends, snapshots write them and the frame animates them.
// Also its alerts and pulses and the leave-race prompt.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/lifetime.h"
#include "engine/gfx/image.h"
#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "presentation/race_hud_widgets.h"
#include "race/snapshot_decode.h"

namespace zv {

class Main;

// The N2O gauge: a base image with a fill image cut at the value (0..100, left to right).
class TextureGauge final : public ui::Range {
 public:
  TextureGauge() { set_mouse_filter(ui::MouseFilter::ignore); }
  ui::TextureRef base, fill;  // either may be missing: nothing drawn for it

 protected:
  void draw(ui::DrawContext& ctx) override;
};

class RaceHud {
 public:
  explicit RaceHud(Main& m);  // registers its re-translation and lifecycle steps
  // Building
  // Once, from the UI build, after the device detection: every element below at the margins in
  // force then (the HUD never moves after), hidden until the state is "racing".
  void _build_race_hud();
  // Alerts and pulses (race frame sections)
  void update_wjet_pad_pulse(double dt);  // the W-Jet pad's readiness pulse
  void update_hud_alerts(double dt);      // missile timer, wrong way, turn, hazard, finish count
  void warn_missile(double sec);          // the missile warning shows for sec s from now
  double missile_warn_timer() const { return _missile_warn_timer; }  // s, never below 0
  // Feeds the speed lines with the own speed (km/h), BoostMode and the frame time; (0, "", 1)
  // drops them at once (leaving a race, the finish screen).
  void _set_speed_state(float speed_kmh, const std::string& boost, float dt);
  // The race is over (the finish): the countdown and every warning hidden, the finish count 0.
  void end_race_alerts();
  // The item slots, rank, minimap and gauges the finish screen hid, shown again (the podium's end).
  void show_race_parts();
  // Snapshots
  // What one S2C_RACE_SNAPSHOT shows on the HUD, after the racers' entries took it: minimap
  // dots, mode banner, position badge and rank list, and (with an own record) lap, time, speed,
  // gauges, slots, pads and warnings; lap and rocket-start callouts once each.
  void _write_snapshot_hud(const RaceSnapshot& snap);
  // Leave-race prompt
  // The small confirmation in the modal window: stay closes it; leave sends C2S_ROOM_LEAVE and
  // goes to "lobby" at once, without waiting for the server.
  void _open_quit_race_confirm_modal();
  // Camera presets
  // The chase camera's next preset (near, mid, far, round again; the index is the placement's
  // `_cam_preset_idx`), named on the button and a toast.
  void _cycle_camera_preset();
  // A race time as "mm:ss.hh"; a negative time reads as 0.
  static std::string _fmt_ms(int64_t ms);
  // Typed views of the drawn widgets; null before the build.
  MinimapWidget* minimap() const { return dynamic_cast<MinimapWidget*>(minimap_widget.get()); }
  TachometerWidget* tacho() const { return dynamic_cast<TachometerWidget*>(tacho_widget.get()); }
  SpeedLinesOverlay* speed_lines() const {
    return dynamic_cast<SpeedLinesOverlay*>(speed_lines_widget.get());
  }
  ui::Range* n2o_gauge() const { return dynamic_cast<ui::Range*>(tex_n2o_bar.get()); }

  // The layer and its groups
  ui::WeakRef<ui::Control> race_hud;  // root of the HUD; shown only in "racing"
  ui::WeakRef<ui::Control> left_touch_pad, right_touch_pad;  // follow show_touch_controls
  ui::WeakRef<ui::Control> auto_status_pill;                 // shown while auto-drive is on
  ui::WeakRef<ui::Label> lbl_auto_status;
  // Item slots, rank and the gauges; hidden by the finish screen, shown again after the podium
  ui::WeakRef<ui::Control> race_slot_frame;        // a press asks for an item swap
  ui::WeakRef<ui::TextureRect> tex_slot_1;         // the active item (larger, right)
  ui::WeakRef<ui::TextureRect> tex_slot_2;         // the reserve item
  ui::WeakRef<ui::Label> lbl_rank;                 // "rank / racers"; its holder hides with it
  ui::WeakRef<ui::VBoxContainer> rank_list_vbox;   // one row per racer; rows only added
  ui::WeakRef<ui::Control> minimap_widget;         // a MinimapWidget
  ui::WeakRef<ui::Control> tacho_widget;           // a TachometerWidget
  ui::WeakRef<ui::Control> tex_n2o_bar;            // a TextureGauge, own n2oGauge 0..100
  ui::WeakRef<ui::TextureRect> tex_n2o_full_glow;  // full gauge or any boost
  ui::WeakRef<ui::Control> cooper_bar_wrap;        // the co-op gauge, only in "cooper"
  ui::WeakRef<ui::Label> lbl_cooper_bar;
  ui::WeakRef<ui::ProgressBar> cooper_prog;  // 0..100
  ui::WeakRef<ui::Label> lbl_speed;          // own speed, 3 digits
  ui::WeakRef<ui::Label> lbl_boost_badge;    // boost badge or "KM/H"
  // The top-right row and its buttons
  ui::WeakRef<ui::Label> lbl_lap, lbl_timer;             // the time card
  ui::WeakRef<ui::Button> btn_auto_hud;                  // restyled by _sync_auto_hud_visuals
  ui::WeakRef<ui::Button> btn_cam_hud;                   // its text names the preset after a cycle
  ui::WeakRef<ui::Button> btn_quick_chat;                // toggles the quick-chat bar
  ui::WeakRef<ui::Button> _btn_race_mic, _btn_race_spk;  // restyled by the voice toggles
  ui::WeakRef<ui::Button> btn_quit_race;                 // opens the leave-race prompt
  ui::WeakRef<ui::Control> quick_chat_bar;  // six quick-chat buttons; above the modal window
  // Banners and alerts
  ui::WeakRef<ui::Label> lbl_mode_hud_banner;  // special modes; written per snapshot
  ui::WeakRef<ui::Label> lbl_countdown;        // the start countdown's big digits
  ui::WeakRef<ui::Label> lbl_callout;          // race callouts, transparent when idle
  ui::WeakRef<ui::Label> lbl_turn_warn, lbl_wrong_way, lbl_hazard_warn, lbl_finish_countdown;
  // Touch pads
  ui::WeakRef<ui::Button> btn_pad_left, btn_pad_right, btn_pad_reverse, btn_pad_drift,
      btn_pad_nitro, btn_pad_wjet, btn_pad_brake;
  ui::WeakRef<ui::TextureRect> tex_pad_nitro_icon;  // the first slot's icon, or NITRO's
  // The finish screen's column
  ui::WeakRef<ui::VBoxContainer> finish_vbox;  // filled by the finish screen, 5 px gaps
  // Art
  std::map<std::string, ui::TextureRef> prop_tex_map;       // PropKind -> icon; loaded icons only
  gfx::TextureId tex_flame_blue, tex_flame_orange;          // for the kart flames
  ui::TextureRef prop_icon(const std::string& kind) const;  // invalid for "" and unknown kinds

  // Alert inputs
  int64_t _finish_countdown_sec = 0;  // the server's last finish count; 0 when none

 private:
  double _missile_warn_timer = 0.0;  // s the missile warning still shows, never below 0
  void build_top_left(ui::Control& hud);
  void build_top_right(ui::Control& hud);
  void build_bottom_centre(ui::Control& hud);
  void build_alert_labels(ui::Control& hud);
  void build_touch_pads(ui::Control& hud);
  void build_quick_chat_bar(ui::Control& hud);
  void build_coach_and_finish(ui::Control& hud);
  void retranslate();
  // A race start: alert inputs zeroed, countdown shown empty, warnings hidden, the co-op gauge
  // for "cooper" rooms, and speed, lap (of the track's laps), time and dial at their start.
  void start_race(const Json& room, const Json& track);
  void write_rank_list(const std::vector<RacerSnap>& racers, int64_t own_uid);
  void write_own_hud(const RaceSnapshot& snap, const RacerSnap& own);
  struct RankRow {
    ui::WeakRef<ui::PanelContainer> panel;
    ui::WeakRef<ui::Label> label;
    bool was_me = false;  // styled as the own row
  };
  std::vector<RankRow> rank_rows_;  // the rank list's rows, oldest first; only ever added
  ui::WeakRef<ui::VBoxContainer> rank_rows_list_;  // the list they were added to
  std::vector<const RacerSnap*> sorted_scratch_;   // the snapshot's racers by rank, per write
  ui::Button* make_icon_button(const std::string& icon, bool quit);
  ui::WeakRef<ui::Control> speed_lines_widget;  // a SpeedLinesOverlay, the lowest layer
  // The coach banner's parts (reached by widget key)
  ui::WeakRef<ui::Label> lbl_coach_step, lbl_coach_desc, lbl_tut_pointer;
  ui::WeakRef<ui::Button> btn_coach_done;
  Main& m_;
  Lifetime life_;
};

}  // namespace zv

// presentation/race_hud.h: the race HUD, built once at start-up and never rebuilt; the race
// features write its elements directly. Also its alerts and pulses.
#pragma once

#include <string>

#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"

namespace zv {

class Main;

class RaceHud {
 public:
  explicit RaceHud(Main& m) : m_(m) {}
  // Building
  void _build_race_hud();  // once, from the UI build
  // Alerts and pulses
  // The speed-lines overlay and boost look for a speed (km/h) and BoostMode; (0, "", 1) resets.
  void _set_speed_state(float speed_kmh, const std::string& boost, float intensity);
  void update_wjet_pad_pulse(double dt);  // race frame section
  void update_hud_alerts(double dt);      // race frame section: warnings, finish countdown

  ui::WeakRef<ui::Control> race_hud;  // root of the HUD; shown only in "racing"
  ui::WeakRef<ui::Control> left_touch_pad, right_touch_pad;  // follow show_touch_controls
  ui::WeakRef<ui::Control> auto_status_pill, cooper_bar_wrap;
  // Hidden by the podium, shown again when it ends
  ui::WeakRef<ui::Control> race_slot_frame, minimap_widget, tacho_widget;
  ui::WeakRef<ui::Control> tex_n2o_bar;  // texture progress bar
  ui::WeakRef<ui::VBoxContainer> rank_list_vbox;
  ui::WeakRef<ui::Label> lbl_rank;  // its holder panel hides with the podium

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

// presentation/race_hud.h: the race HUD, built once at start-up and never rebuilt; the race
// features write its elements directly. Also its alerts and pulses.
#pragma once

#include <cstdint>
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
  ui::WeakRef<ui::Label> lbl_rank;       // its holder panel hides with the podium
  ui::WeakRef<ui::Label> lbl_countdown;  // the start countdown's big digits
  ui::WeakRef<ui::Button> btn_cam_hud;   // the camera button; its text names the preset
  // Camera presets
  // The next chase-camera preset (near, mid, far, round again), named on the button and a toast.
  void _cycle_camera_preset();
  int _cam_preset_idx = 1;  // a CameraPreset: 0 near, 1 mid, 2 far; lasts for the run
  // A race time as "mm:ss.hh"; a negative time reads as 0.
  static std::string _fmt_ms(int64_t ms);

 private:
  Main& m_;
};

}  // namespace zv

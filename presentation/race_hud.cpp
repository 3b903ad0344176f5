#include "presentation/race_hud.h"

#include "core/asset_mgr.h"
#include "core/main.h"
#include "presentation/race_time.h"

namespace zv {

void RaceHud::_build_race_hud() {}

void RaceHud::_set_speed_state(float, const std::string&, float) {}

void RaceHud::update_wjet_pad_pulse(double) {}

void RaceHud::update_hud_alerts(double) {}

void RaceHud::_cycle_camera_preset() {
  _cam_preset_idx = next_camera_preset(_cam_preset_idx);
  const CameraFraming& p = camera_preset(_cam_preset_idx);
  const bool en = m_.text_helpers._is_en();
  const std::string name = en ? p.name_en : p.name_vi;
  if (ui::Button* btn = btn_cam_hud.get()) btn->set_text(name);
  m_.assets.play_sfx("sfx_item_get.ogg", 1.18f, 0.45f);
  m_.kit._show_toast((en ? "♦ Camera: " : "♦ Góc nhìn Camera: ") + name);
}

std::string RaceHud::_fmt_ms(int64_t ms) { return fmt_ms(ms); }

}  // namespace zv

#include "presentation/race_vfx.h"

#include "core/main.h"

namespace zv {

void RaceVfx::_cleanup_transient_race_fx() {}

void RaceVfx::_handle_prop_fx(const Json&) {}

void RaceVfx::_flash_callout(const std::string& text, const gfx::Color& color) {
  ui::Label* lbl = m_.hud.lbl_callout.get();
  if (!lbl) return;
  lbl->set_text(text);
  lbl->set_font_color(color);
}

void RaceVfx::_apply_track_atmosphere(const Json& track) {
  _current_track_atmosphere = jstr(track, "atmosphere", "day");
}

void RaceVfx::update_skid_marks(double) {}

void RaceVfx::update_particles(double) {}

}  // namespace zv

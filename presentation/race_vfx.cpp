#include "presentation/race_vfx.h"

#include "core/main.h"

namespace zv {

void RaceVfx::_cleanup_transient_race_fx() {}

void RaceVfx::_flash_callout(const std::string& text, const gfx::Color& color) {
  ui::Label* lbl = m_.hud.lbl_callout.get();
  if (!lbl) return;
  lbl->set_text(text);
  lbl->set_font_color(color);
}

void RaceVfx::_spawn_drift_smoke_pair(gfx::NodeRef<>) {}
void RaceVfx::_spawn_wall_sparks(gfx::NodeRef<>) {}
void RaceVfx::_spawn_skid_pair(gfx::NodeRef<>) {}
void RaceVfx::_spawn_drift_sparks(gfx::NodeRef<>, bool, int64_t) {}
void RaceVfx::_spawn_nitro_trail_pair(gfx::NodeRef<>, bool, int64_t) {}
void RaceVfx::_spawn_shockwave_sphere(const gfx::Vec3&) {}

void RaceVfx::update_skid_marks(double) {}

void RaceVfx::update_particles(double) {}

}  // namespace zv

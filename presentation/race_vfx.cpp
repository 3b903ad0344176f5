#include "presentation/race_vfx.h"

namespace zv {

void RaceVfx::_cleanup_transient_race_fx() {}

void RaceVfx::update_skid_marks(double) {}

void RaceVfx::update_particles(double) {}

}  // namespace zv

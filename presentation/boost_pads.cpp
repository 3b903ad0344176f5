#include "presentation/boost_pads.h"

namespace zv {

void BoostPads::_spawn_boost_pad_3d(const Json&) {}

void BoostPads::_spawn_flying_missile(int64_t, int64_t) {}

void BoostPads::update_boost_pad_wave(double) {}

void BoostPads::update_flying_missiles(double) {}

}  // namespace zv

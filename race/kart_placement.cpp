#include "race/kart_placement.h"

namespace zv {

void KartPlacement::update_effect_timers(double) {}

void KartPlacement::update_drift_timers(double) {}

void KartPlacement::update_racers_and_chase_camera(double) {}

void KartPlacement::update_magnet_beams(double) {}

void KartPlacement::reset_effect_timers(double) {}

}  // namespace zv

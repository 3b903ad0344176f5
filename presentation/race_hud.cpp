#include "presentation/race_hud.h"

namespace zv {

void RaceHud::_build_race_hud() {}

void RaceHud::_set_speed_state(float, const std::string&, float) {}

void RaceHud::update_wjet_pad_pulse(double) {}

void RaceHud::update_hud_alerts(double) {}

}  // namespace zv

#include "race/race_controls.h"

namespace zv {

void RaceControls::_sync_auto_hud_visuals() {}

void RaceControls::update_keys_and_pads(double) {}

void RaceControls::send_race_input(double) {}

}  // namespace zv

#include "race/race_load.h"

#include "core/main.h"

namespace zv {

void RaceLoad::_start_3d_race_scene(const Json& load) {
  m_.modal.close();
  m_.dispatch.current_room = jobj(load, "room");
  m_.screens._set_ui_state(UiState::racing);
}

void RaceLoad::_release_running_race() {
  race_can_move = true;
  race_countdown_left = 0.0;
  if (ui::Label* lbl = m_.hud.lbl_countdown.get()) lbl->set_text("");
}

}  // namespace zv

#include "race/race_controls.h"

#include "core/main.h"

namespace zv {

void RaceControls::_toggle_auto_drive() {
  auto_drive_enabled = !auto_drive_enabled;
  _sync_auto_hud_visuals();
}

void RaceControls::_sync_auto_hud_visuals() {
  // The quick-chat bar closes at every auto-drive toggle, race load and re-translation.
  if (ui::Control* bar = m_.hud.quick_chat_bar.get()) bar->hide();
}

void RaceControls::update_keys_and_pads(double) {}

void RaceControls::send_race_input(double) {}

}  // namespace zv

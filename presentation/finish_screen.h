// presentation/finish_screen.h: the finish screen with its reward cards.
#pragma once

#include "engine/ui/control.h"

namespace zv {

class Main;

class FinishScreen {
 public:
  explicit FinishScreen(Main& m) : m_(m) {}

  ui::WeakRef<ui::Control> finish_panel, _finish_card_popup;
  double _finish_card_hide_t = 0.0;  // s until the card popup hides, 0 when none
  double _finish_auto_room_t = 0.0;  // s until the return to the room, 0 when none

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

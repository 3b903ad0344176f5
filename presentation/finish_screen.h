// presentation/finish_screen.h: the finish screen with its reward cards.
#pragma once

#include <vector>

#include "engine/ui/widgets.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class FinishScreen {
 public:
  explicit FinishScreen(Main& m) : m_(m) {}
  // S2C_RACE_FINISH: the standings, the reward cards and the podium.
  void _show_race_finish_standings(const Json& d);

  std::vector<ui::WeakRef<ui::Button>> _finish_card_btns;  // the reward cards, in order
  ui::WeakRef<ui::Label> _finish_card_status_lbl;
  ui::WeakRef<ui::Button> _finish_card_close_btn;

  ui::WeakRef<ui::Control> finish_panel, _finish_card_popup;
  double _finish_card_hide_t = 0.0;  // s until the card popup hides, 0 when none
  double _finish_auto_room_t = 0.0;  // s until the return to the room, 0 when none

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

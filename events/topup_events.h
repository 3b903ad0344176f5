// events/topup_events.h: the top-up events dialog: the first top-up card (three gift days and
// its action row) and the cumulative card (the total, its bar and five chests), then the growth
// fund and season pass cards (growth_pass.h), on a focus that only highlights a card.
#pragma once

#include <string>

#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

class Main;
namespace ui {
class Control;
}

// The borders of the two top cards for a focus: the focused one bright, the other dimmer.
struct TopupCardBorders {
  Color first, cumul;
};
TopupCardBorders topup_card_borders(const std::string& focus_tab);

class TopUpEvents {
 public:
  explicit TopUpEvents(Main& m);
  // Dialog
  // "topup_events" on "first" or "cumul" (another focus lights neither card); while payments are
  // off only a toast, the window and _active_topup_tab left as they were. Called again to redraw.
  void _open_topup_events_modal(const std::string& focus_tab = "first");

  std::string _active_topup_tab = "first";  // the focus of the last opening; the redraws keep it

 private:
  void build_first_topup_card(ui::Control& body, Color border);
  void build_first_topup_slot(ui::Control& row, const Json& events, int day);
  void build_cumul_card(ui::Control& body, Color border);
  void build_chest(ui::Control& row, const Json& events, size_t index);
  Main& m_;
};

}  // namespace zv

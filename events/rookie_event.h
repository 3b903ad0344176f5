// events/rookie_event.h: the rookie event: seven daily login gifts and the one-time starter pack,
// drawn from the profile's events record, and the server's answer to every event claim.
#pragma once

#include "engine/util/json.h"

namespace zv {

class Main;
namespace ui {
class Control;
}

class RookieEvent {
 public:
  explicit RookieEvent(Main& m);
  // Dialog
  // "rookie": the reset countdown, the seven day cards and the starter pack, from the profile;
  // called again to redraw. Payments off or not, it opens.
  void _open_rookie_modal();
  // Server records: the events' row of the op table
  // Every event claim's answer: sound, header, toast, then the open event dialog redrawn.
  void _handle_event_gift_result(const Json& d);

 private:
  void build_day_card(ui::Control& row, const Json& events, int day);
  void build_pack_card(const Json& profile);
  Main& m_;
};

}  // namespace zv

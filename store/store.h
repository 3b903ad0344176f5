// store/store.h: the garage, shop, lottery, tuning, top-up, events and VIP plans.
// One object per dialog family, each in its own header in this folder and one member line in
// Main, owning its fields and registering its own ops, texts and resets in its constructor:
// Garage (garage.h), Shop (shop.h), TopUp (topup.h), Lottery (lottery.h), Tuning (tuning.h) and
// Vip (vip.h) so far; Events is created by the change that builds its dialogs. Until then its few
// operations and records live here, with the profile and garage syncs that redraw whichever store
// dialog is open.
#pragma once

#include <string>
#include <string_view>

#include "engine/util/json.h"

namespace zv {

class Main;

class Store {
 public:
  explicit Store(Main& m) : m_(m) { _register_ops(); }
  // Dialogs: each opens the one modal window with its kind
  void _open_rookie_modal();  // "rookie"
  // "topup_events" on "first" or "cumul"; a toast instead while payments are off.
  void _open_topup_events_modal(const std::string& focus_tab = "first");
  // Server records: the store's rows of the op table
  void _handle_profile_sync(const Json& d, bool garage);  // header, then the open dialog redrawn
  void _handle_event_gift_result(const Json& d);

  std::string _active_topup_tab = "first";  // "first" or "cumul"

 private:
  void _register_ops();
  Main& m_;
};

}  // namespace zv

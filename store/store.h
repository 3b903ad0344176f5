// store/store.h: the garage, shop, lottery, tuning, top-up, events and VIP plans.
// One object per dialog family, each in its own header in this folder and one member line in
// Main, owning its fields and registering its own ops, texts and resets in its constructor:
// Garage (garage.h), Shop (shop.h), TopUp (topup.h), Lottery (lottery.h), Tuning (tuning.h) and
// Vip (vip.h); the events are in events/. Store itself keeps the profile and garage syncs that
// redraw whichever store dialog is open.
#pragma once

#include "engine/util/json.h"

namespace zv {

class Main;

class Store {
 public:
  explicit Store(Main& m) : m_(m) { _register_ops(); }
  // Server records: the store's rows of the op table
  void _handle_profile_sync(const Json& d, bool garage);  // header, then the open dialog redrawn

 private:
  void _register_ops();
  Main& m_;
};

}  // namespace zv

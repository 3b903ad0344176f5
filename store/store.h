// store/store.h: the garage, shop, lottery, tuning, top-up, events and VIP plans.
// One object per dialog family, each in its own header in this folder and one member line in
// Main, owning its fields and registering its own ops, texts and resets in its constructor:
// Garage (garage.h), Shop (shop.h) and TopUp (topup.h) so far, the events in events/; Refit and
// Vip are each created by the change that builds its dialog. Until then their few operations and
// records live here, with the profile and garage syncs that redraw whichever store dialog is open.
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
  void _open_refit_modal();  // "refit": the equipped kart
  void _open_vip_modal();    // "vip"
  // The shop's lottery and VIP tabs: their views below the shop's tab row (kind "shop").
  void _render_lottery_into_modal();
  void _render_vip_cards_into_modal();
  // Server records: the store's rows of the op table
  void _handle_profile_sync(const Json& d, bool garage);  // header, then the open dialog redrawn
  void _handle_refit_result(const Json& d);  // ok: flash, spin, redraw; else top-up on request
  void _handle_vip_result(const Json& d);
  void _handle_treasure_result(const Json& d);  // header, then the sound and toast of the result

  double _refit_flash_timer = 0.0;  // s of showroom flash left after a tuning, 0..0.85

 private:
  void _register_ops();
  Main& m_;
};

}  // namespace zv

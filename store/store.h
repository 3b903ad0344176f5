// store/store.h: the garage, shop, lottery, tuning, top-up, events and VIP plans.
// One object per dialog family, each in its own header in this folder and one member line in
// Main, owning its fields and registering its own ops, texts and resets in its constructor:
// Garage, Shop, Refit, TopUp, Vip and Events, each created by the change that builds its dialog.
// Until then their few operations and records live here.
#pragma once

#include <string>
#include <string_view>

#include "engine/util/json.h"

namespace zv {

class Main;

class Store {
 public:
  explicit Store(Main& m) : m_(m) { _register_ops(); }
  // Dialogs: each opens the one modal window with its kind; "" re-opens on the kept tab
  void _open_garage_modal(const std::string& tab = "");  // "garage": all, kart, pet, outfit
  void _open_shop_modal(const std::string& tab = "");    // "shop"; the tab "vip" shows the plans
  void _open_refit_modal();                              // "refit": the equipped kart
  void _open_rookie_modal();                             // "rookie"
  void _open_vip_modal();                                // "vip"
  // Top-up (a toast instead while payments are off)
  // The quick top-up dialog; the currency counters' "+" buttons open it.
  void _open_quick_topup_modal();
  // The page's payment sheet on the web, the portal's top-up page natively.
  void _open_in_game_topup_sheet(const std::string& pack_id);
  void _open_topup_events_modal(const std::string& focus_tab = "first");  // "first" or "cumul"
  // Server records: the store's rows of the op table
  void _handle_profile_sync(const Json& d, bool garage);  // header, then the open dialog redrawn
  void _handle_shop_result(const Json& d);
  void _handle_refit_result(const Json& d);  // ok: flash, spin, redraw; else top-up on request
  void _handle_payment_credited(const Json& d);
  void _handle_event_gift_result(const Json& d);
  void _handle_vip_result(const Json& d);
  void _handle_treasure_result(const Json& d);  // header, then the sound and toast of the result

  std::string _active_garage_tab = "all";   // the garage's tab on re-opening
  std::string _active_shop_tab = "karts";   // a ShopTab
  std::string _active_topup_tab = "first";  // "first" or "cumul"
  double _refit_flash_timer = 0.0;          // s of showroom flash left after a tuning, 0..0.85

 private:
  void _register_ops();
  bool payments_off_toast();  // true (after the toast) while payments are off
  Main& m_;
};

}  // namespace zv

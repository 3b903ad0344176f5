// store/vip.h: the VIP plans: the status strip with the daily stipend, one card per plan on sale
// and the footer's tier step and top-up, drawn in their own dialog or in the shop's VIP tab.
#pragma once

#include <string>

#include "core/row_keys.h"
#include "engine/ui/containers.h"
#include "engine/util/json.h"

namespace zv {

class Main;
struct VipPlanView;

class Vip {
 public:
  explicit Vip(Main& m);
  // Dialog and shop tab
  // "vip": the dialog holding the VIP view.
  void _open_vip_modal();
  // Appends the status strip, the plan cards and the footer to modal_body from the current
  // profile; the shop calls it below its tab row (kind "shop").
  void _render_vip_cards_into_modal();
  // Purchases: each reads the profile's coupons at the press; short, the toast and the quick
  // top-up instead of a request.
  void buy_plan(const VipPlanView& plan);  // C2S_VIP_BUY_PLAN {planId}
  void buy_tier();                         // C2S_SHOP_BUY {"vip", 99999, "coupons"}
  // Server records: the VIP row of the op table
  // Sound, toast, header; while the window is open, the shop's VIP tab when the shop shows,
  // else this dialog, whatever it showed.
  void _handle_vip_result(const Json& d);

 private:
  void register_ops();
  void add_status_strip(ui::VBoxContainer& body, bool en);
  void add_plan_card(ui::GridContainer& grid, const VipPlanView& plan, size_t index, bool en);
  void add_footer(ui::VBoxContainer& body, bool en);
  Main& m_;
  RowKeys row_keys_{m_};  // the plan cards' keys of the last drawing
};

}  // namespace zv

// store/topup.h: the coupon top-up: the quick top-up grid of six packs, the hand-over of one pack
// to the page's payment sheet (web) or the portal's top-up page (native), the credit toast, and
// the payments switch that gates every top-up entry.
#pragma once

#include <string>

#include "core/row_keys.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class TopUp {
 public:
  explicit TopUp(Main& m);
  // Dialog and launch (each only a toast while payments are off)
  // "quick_topup": the info line, the rebates button and the six pack cards, from the profile.
  void _open_quick_topup_modal();
  // One pack: the page's __openTopupSheet(pack, username, lang) on the web, when the page has
  // it; natively the portal page "/topup?pack=" + pack.
  void _open_in_game_topup_sheet(const std::string& pack_id);
  // Server records: the top-up's row of the op table
  void _handle_payment_credited(const Json& d);  // sound, header, toast, the events redrawn

 private:
  void _register_ops();
  bool payments_off_toast();  // true (after the toast) while payments are off
  Main& m_;
  RowKeys row_keys_{m_};  // the pack cards' keys of the last drawing
};

}  // namespace zv

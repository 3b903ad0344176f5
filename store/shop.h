// store/shop.h: the item mall: karts, pets, outfits and tuning items for gold or coupons, with
// the kart grade filter and sort, limited stock, the inspector with buy, equip and pet level-up;
// the lottery and VIP tabs hand the body to their own views.
#pragma once

#include <cstdint>
#include <string>

#include "core/row_keys.h"
#include "engine/ui/containers.h"
#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class Shop {
 public:
  explicit Shop(Main& m);
  // Dialog
  // "shop": the tab row, the kart filter, the tiles and the inspector of the first listed item;
  // "" keeps the last tab.
  void _open_shop_modal(const std::string& tab = "");
  // Draws the inspector for one listed item of the current tab; nothing while the shop is shut.
  void show_in_inspector(const Json& item);
  const std::string& active_shop_tab() const { return _active_shop_tab; }
  const std::string& kart_grade_filter() const { return _shop_kart_grade_filter; }
  // Parts
  static Color _grade_color(const std::string& grade);  // the shop's grade colours
  // A label, a 0..100 bar filled up to the value held within 10..100, and that value.
  std::unique_ptr<ui::HBoxContainer> _make_stat_bar_row(const std::string& label, int64_t value,
                                                        Color color);
  // Server records: the shop's row of the op table
  void _handle_shop_result(const Json& d);  // toast, header, then top-up or the open dialog

 private:
  void _register_ops();
  void add_tile(ui::GridContainer& grid, const Json& item, size_t index);
  void add_buy_buttons(ui::HBoxContainer& row, const Json& item, bool en);
  Main& m_;
  RowKeys row_keys_{m_};                        // the item tiles' keys of the last drawing
  std::string _active_shop_tab = "karts";       // a ShopTab; for the run
  std::string _shop_kart_grade_filter = "ALL";  // "ALL", "T", "S", "A" or "BC"; for the run
  ui::WeakRef<ui::VBoxContainer> inspector_;    // the open shop's inspector column; empty when shut
};

}  // namespace zv

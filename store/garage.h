// store/garage.h: the garage: what the profile holds (karts, pets, outfits, accessories) by tab,
// drawn from the profile and the catalog, with equip and take-off through the server.
#pragma once

#include <cstdint>
#include <string>

#include "core/row_keys.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class Garage {
 public:
  explicit Garage(Main& m) : m_(m) {}
  // Dialog
  // "garage": the tab row, the trial kart's card, a cell per shown item; "" keeps the last tab.
  void _open_garage_modal(const std::string& tab = "");
  const std::string& active_garage_tab() const { return _active_garage_tab; }

  static constexpr size_t MAX_CELLS = 300;  // inventory entries drawn at most

 private:
  // The item's catalog record as the garage shows it; empty when it is not shown.
  Json garage_record(const Json& item) const;
  void add_trial_card(const Json& warning, bool en);
  Main& m_;
  RowKeys row_keys_{m_};                   // the item cells' keys of the last drawing
  std::string _active_garage_tab = "all";  // "all", "kart", "pet" or "outfit"; for the run
};

}  // namespace zv

// store/tuning.h: the kart tuning dialog: five branches of 29 levels for the equipped kart, the
// inspector of the selected branch with its cost, chance and coupon price, tuning for gold or
// coupons, and the tuning result with the showroom's flash and spin.
#pragma once

#include <cstdint>
#include <string>

#include "core/row_keys.h"
#include "engine/ui/containers.h"
#include "engine/util/json.h"

namespace zv {

class Main;
struct RefitBranchDef;

class Tuning {
 public:
  explicit Tuning(Main& m);
  // Dialog
  // "refit": the summary strip, the five branch cards and the inspector of the selected branch,
  // for the equipped kart (10020 when none is).
  void _open_refit_modal();
  // Selects a branch by key (stored as given; a key that names no branch shows "speed") and
  // draws the dialog again.
  void select_refit_part(const std::string& key);
  // Sends C2S_REFIT_UPGRADE for the shown branch of the equipped kart: "gold" tries at the shown
  // chance, "coupons" buys a sure level. Checks no balance.
  void tune(const std::string& pay_with);
  const std::string& selected_refit_part() const { return _selected_refit_part; }
  // Server records: the tuning's row of the op table
  // ok: sound, haptic, the showroom's flash and spin, toast, header, the dialog drawn while the
  // window is open (whatever it shows); else the toast and the top-up on request.
  void _handle_refit_result(const Json& d);

  double _refit_flash_timer = 0.0;  // s of showroom flash left after a tuning, 0..0.85

 private:
  void register_ops();
  int64_t equipped_kart_id() const;  // the equipped kart, 10020 when none
  void add_summary(ui::VBoxContainer& body, const Json& refit, bool en);
  void add_branch_card(ui::VBoxContainer& list, const RefitBranchDef& b, int level, bool chosen,
                       bool en);
  void add_inspector(ui::HBoxContainer& split, const RefitBranchDef& b, const Json& refit, bool en);
  Main& m_;
  RowKeys row_keys_{m_};                       // the branch cards' keys of the last drawing
  std::string _selected_refit_part = "speed";  // a branch key as stored; for the run
};

}  // namespace zv

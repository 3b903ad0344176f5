// progression/trials.h: the trials dialog: three licence exams (classes B, A, S) and the campaign
// of stages with its stars, an auto clear for coupons and three boss duels. Every start closes the
// dialog and asks the server for the race; the server decides who may race and what it pays.
#pragma once

#include <string>

#include "core/row_keys.h"
#include "engine/util/json.h"

namespace zv {

class Main;
namespace ui {
class VBoxContainer;
}

class Trials {
 public:
  explicit Trials(Main& m);
  // Dialog
  // Opens or redraws "fuben" from the profile on the tab given ("license" or "fuben"; "" keeps
  // the tab shown last).
  void _open_boss_modal(const std::string& tab = "");
  // Server records
  // A licence or campaign result: sound, toast, a plain line in the chat log, header refresh.
  void _handle_trial_result(const Json& d, const char* log_color);

  std::string _boss_modal_tab = "license";  // "license" or "fuben"; kept for the run

 private:
  void draw_license_tab(ui::VBoxContainer& body, bool en);
  void draw_fuben_tab(ui::VBoxContainer& body, bool en);
  Main& m_;
  RowKeys row_keys_{m_};  // the campaign stage rows' keys of the last drawing
};

}  // namespace zv

/*
 * Both helpers add a widget that the body owns; the returned pointer is only for further set-up
 * and must not be kept past the body's next clearing, as in ModalWindow::_clear_modal.
 */
#include "core/modal_parts.h"

namespace zv {

ui::Label* add_modal_line(ui::Control& body, const std::string& text, float font_size,
                          bool centered) {
  auto* lbl = body.add<ui::Label>(text);
  lbl->set_font_size(font_size);
  lbl->set_autowrap(true);
  lbl->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  if (centered) lbl->set_h_align(ui::HAlign::center);
  return lbl;
}

ui::HBoxContainer* add_modal_button_row(ui::Control& body, float spacing) {
  auto* row = body.add<ui::HBoxContainer>();
  row->set_separation(spacing);
  row->set_alignment(ui::BoxAlign::center);
  row->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  return row;
}

}  // namespace zv

// core/modal_parts.h: the two pieces most small dialogs are made of, added to a dialog's body.
#pragma once

#include <string>

#include "engine/ui/containers.h"
#include "engine/ui/label.h"

namespace zv {

// A word-wrapped line filling the body's width; centred unless asked otherwise.
ui::Label* add_modal_line(ui::Control& body, const std::string& text, float font_size = 15,
                          bool centered = true);
// A centred row for a dialog's buttons.
ui::HBoxContainer* add_modal_button_row(ui::Control& body, float spacing = 12);

}  // namespace zv

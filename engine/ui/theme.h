// The look controls take when they set nothing of their own: fonts, sizes, colours, style boxes.
#pragma once

#include <memory>

#include "engine/text/font.h"
#include "engine/ui/style_box.h"

namespace zv::ui {

struct Theme {
  text::FontSet fonts;  // regular and bold faces; drawing skips text while fonts are missing
  float font_size = 16;
  Color font_color{1, 1, 1, 1};
  Color font_outline_color{0, 0, 0, 1};
  Color font_disabled_color{0.6f, 0.6f, 0.6f, 0.7f};
  Color placeholder_color{1, 1, 1, 0.45f};
  Color selection_color{0.3f, 0.55f, 1.0f, 0.45f};
  Color caret_color{1, 1, 1, 1};
  Color link_color{0.45f, 0.8f, 1.0f, 1};
  StyleBoxPtr panel;  // Panel, PanelContainer
  StyleBoxPtr button_normal, button_hover, button_pressed, button_disabled;
  StyleBoxPtr line_edit_normal, line_edit_focus;
  StyleBoxPtr popup_panel;  // drop-down lists, tooltips
  StyleBoxPtr item_hover;   // a drop-down row under the pointer
  StyleBoxPtr slider_rail, slider_fill, slider_grabber;
  StyleBoxPtr progress_bg, progress_fill;
  StyleBoxPtr scroll_rail, scroll_grabber, scroll_grabber_hover, scroll_grabber_pressed;
  float scrollbar_width = 8;

  // A plain dark look over the given fonts, complete in every field.
  static std::shared_ptr<Theme> make_default(text::FontSet fonts);
};

// The theme of controls with no themed ancestor; starts as make_default with no fonts.
const std::shared_ptr<Theme>& get_default_theme();
void set_default_theme(std::shared_ptr<Theme> t);

// A flat box in one call, for themes and tests.
std::shared_ptr<StyleBoxFlat> make_flat(const Color& bg, float radius = 0, float border = 0,
                                        const Color& border_color = {1, 1, 1, 1});

}  // namespace zv::ui

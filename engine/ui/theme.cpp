/*
 * Builds the fallback look and holds the theme that controls share by default. make_default fills
 * a Theme with boxes from make_flat, and one slot, created on first use, keeps the current default
 * for the getter and setter.
 */
#include "engine/ui/theme.h"

namespace zv::ui {

std::shared_ptr<StyleBoxFlat> make_flat(const Color& bg, float radius, float border,
                                        const Color& border_color) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = bg;
  s->set_corner_radius_all(radius);
  s->set_border_width_all(border);
  s->border_color = border_color;
  return s;
}

// Font size, text colours and scroll bar width keep the initial values from the struct. Each style
// is its own object, so changing one leaves the others alone.
std::shared_ptr<Theme> Theme::make_default(text::FontSet fonts) {
  auto t = std::make_shared<Theme>();
  t->fonts = std::move(fonts);
  t->panel = make_flat({0.08f, 0.1f, 0.16f, 0.92f}, 6);
  auto btn = [](Color c) {
    auto s = make_flat(c, 6, 1, {1, 1, 1, 0.2f});
    s->set_content_margins(10, 5);
    return s;
  };
  t->button_normal = btn({0.16f, 0.22f, 0.36f, 1});
  t->button_hover = btn({0.22f, 0.3f, 0.46f, 1});
  t->button_pressed = btn({0.12f, 0.16f, 0.28f, 1});
  t->button_disabled = btn({0.12f, 0.13f, 0.18f, 0.6f});
  auto edit = [](Color border) {
    auto s = make_flat({0.03f, 0.05f, 0.1f, 0.9f}, 5, 1, border);
    s->set_content_margins(8, 5);
    return s;
  };
  t->line_edit_normal = edit({1, 1, 1, 0.25f});
  t->line_edit_focus = edit({0.4f, 0.75f, 1, 0.9f});
  t->popup_panel = make_flat({0.06f, 0.08f, 0.14f, 0.98f}, 5, 1, {1, 1, 1, 0.25f});
  t->popup_panel->set_content_margins(4, 4);
  t->item_hover = make_flat({0.25f, 0.45f, 0.8f, 0.6f}, 3);
  t->item_hover->set_content_margins(8, 3);
  t->slider_rail = make_flat({0.05f, 0.07f, 0.12f, 1}, 3);
  t->slider_rail->set_content_margins(0, 3);
  t->slider_fill = make_flat({0.3f, 0.65f, 1, 1}, 3);
  t->slider_grabber = make_flat({0.92f, 0.95f, 1, 1}, 8, 1, {0.2f, 0.4f, 0.8f, 1});
  // Margins of 8 give a minimum size of 16x16, at which the radius of 8 makes a circle.
  t->slider_grabber->set_content_margins(8, 8);
  t->progress_bg = make_flat({0.05f, 0.07f, 0.12f, 1}, 4);
  t->progress_fill = make_flat({0.25f, 0.8f, 0.45f, 1}, 4);
  t->scroll_rail = make_flat({0, 0, 0, 0.25f}, 3);
  t->scroll_grabber = make_flat({1, 1, 1, 0.35f}, 3);
  t->scroll_grabber_hover = make_flat({1, 1, 1, 0.5f}, 3);
  t->scroll_grabber_pressed = make_flat({1, 1, 1, 0.65f}, 3);
  return t;
}

namespace {
std::shared_ptr<Theme>& default_theme_slot() {
  // Being local to the function, the theme is built at the first call, whatever the order of
  // static initialisation.
  static std::shared_ptr<Theme> t = Theme::make_default({});
  return t;
}
}  // namespace

// The reference is to the slot itself and shows a theme set later; copy the pointer to keep the
// present one.
const std::shared_ptr<Theme>& get_default_theme() { return default_theme_slot(); }

// Null restores the built-in look without fonts.
void set_default_theme(std::shared_ptr<Theme> t) {
  default_theme_slot() = t ? std::move(t) : Theme::make_default({});
}

}  // namespace zv::ui

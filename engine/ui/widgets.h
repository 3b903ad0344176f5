// Basic widgets: Panel, ColorRect, TextureRect, Button, and the ranges (HSlider, ProgressBar).
#pragma once

#include <optional>
#include <string>

#include "engine/ui/label.h"

namespace zv::ui {

// Panel and PanelContainer.
struct PanelOptions {
  StyleBoxPtr style{};    // null: the theme's panel
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

// A style box filling the rect (the theme's panel unless set).
class Panel : public Control {
 public:
  using Options = PanelOptions;
  Panel() = default;
  explicit Panel(const PanelOptions& o);
  void set_style(StyleBoxPtr s) { style_ = std::move(s); }
  const StyleBoxPtr& style() const;

 protected:
  void draw(DrawContext& ctx) override;

 private:
  StyleBoxPtr style_;
};

class ColorRect : public Control {
 public:
  explicit ColorRect(Color c = WHITE) : color(c) {}
  Color color;

 protected:
  void draw(DrawContext& ctx) override;
};

enum class StretchMode : uint8_t {
  scale,                 // fills the rect, proportions lost
  tile,                  // repeats at texture size from the top-left
  keep,                  // texture size at the top-left
  keep_centered,         // texture size, centred
  keep_aspect,           // fits inside, proportions kept, at the top-left
  keep_aspect_centered,  // fits inside, centred
  keep_aspect_covered,   // covers the rect, centred, overflow cropped
};

struct TextureRectOptions {
  TextureRef texture{};
  StretchMode stretch = StretchMode::scale;
  bool expand = false;  // the texture size is not the minimum size
  bool flip_h = false, flip_v = false;
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

class TextureRect : public Control {
 public:
  using Options = TextureRectOptions;
  TextureRect() { set_mouse_filter(MouseFilter::pass); }
  explicit TextureRect(const TextureRectOptions& o);
  void set_texture(TextureRef t);
  TextureRef texture() const { return tex_; }
  void set_stretch_mode(StretchMode m) { stretch_ = m; }
  void set_expand(bool e);  // true: the texture size is not the minimum size
  bool flip_h = false, flip_v = false;

 protected:
  Vec2 get_minimum_size() const override;
  void draw(DrawContext& ctx) override;

 private:
  TextureRef tex_;
  StretchMode stretch_ = StretchMode::scale;
  bool expand_ = false;
};

enum class ButtonState : uint8_t { normal, hover, pressed, disabled };

// The faces of a button by state; null: the theme's.
struct ButtonStyles {
  StyleBoxPtr normal{}, hover{}, pressed{}, disabled{};
};

struct ButtonOptions {
  std::string text{};
  float size = 0;             // font size; 0: the theme's
  OptColor color{};           // font colour; unset: the theme's
  OptColor disabled_color{};  // font colour while disabled
  ButtonStyles styles{};
  Outline outline{};
  TextShadow shadow{};
  TextureRef icon{};
  bool expand_icon = false;
  bool bold = false;
  HAlign h_align = HAlign::center;
  bool toggle = false, disabled = false;
  std::string tooltip{};
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

// A clickable face with text and an optional icon. `pressed` fires on release over the button
// (mouse left button or a finger); toggle buttons flip button_pressed first.
class Button : public Control {
 public:
  using Options = ButtonOptions;
  explicit Button(std::string text = {});
  explicit Button(const ButtonOptions& o);
  void set_text(std::string t);
  const std::string& text() const { return label_text_; }
  void set_icon(TextureRef t);
  TextureRef icon() const { return icon_; }
  // The icon fills the content rect (kept in proportion); with text, the height beside it.
  void set_expand_icon(bool e);
  bool expand_icon() const { return expand_icon_; }
  void set_style(ButtonState s, StyleBoxPtr box);
  const StyleBoxPtr& style(ButtonState s) const;  // override, else the theme's
  void set_font_size(float s);
  float font_size() const;
  void set_font_color(ButtonState s, const Color& c) { colors_[static_cast<int>(s)] = c; }
  void set_font_shadow(const Color& c, Vec2 offset) { shadow_ = c, shadow_offset_ = offset; }
  void set_font_outline(float size, const Color& c) { outline_ = size, outline_color_ = c; }
  void set_bold(bool b);
  void set_h_align(HAlign a) { halign_ = a; }
  void set_disabled(bool d);  // disabling a held button ends its press (button_up, no click)
  bool disabled() const { return disabled_; }
  void set_toggle_mode(bool t) { toggle_ = t; }
  bool toggle_mode() const { return toggle_; }
  void set_pressed(bool p);  // toggle state; emits toggled, not pressed
  bool button_pressed() const { return on_; }
  bool is_hovered() const { return hovered_; }
  bool is_pressing() const { return pressing_; }
  ButtonState draw_state() const;
  void cancel_press();  // ends a held press without a click (touch scrolling took it)

  Signal<> pressed;      // a click
  Signal<bool> toggled;  // the toggle state changed
  Signal<> button_down;
  Signal<> button_up;

 protected:
  Vec2 get_minimum_size() const override;
  void draw(DrawContext& ctx) override;
  void on_gui_input(InputEvent& e) override;
  void on_mouse_enter() override { hovered_ = true; }
  void on_mouse_exit() override { hovered_ = false; }
  void on_visibility_changed() override { hovered_ = pressing_ = false; }
  void on_pointer_cancel() override { cancel_press(); }
  text::Font* font() const;

 private:
  std::string label_text_;
  TextureRef icon_;
  bool expand_icon_ = false;
  StyleBoxPtr styles_[4];
  std::optional<Color> colors_[4];
  Color shadow_{0, 0, 0, 0};
  Vec2 shadow_offset_{0, 1};
  float outline_ = 0;
  Color outline_color_{0, 0, 0, 1};
  float font_size_ = 0;
  bool bold_ = false;
  HAlign halign_ = HAlign::center;
  bool disabled_ = false, toggle_ = false, on_ = false;
  bool hovered_ = false, pressing_ = false;
  int press_finger_ = -2;
  TextRun run_;
};

// A value in [min, max] snapped to step (0: continuous).
class Range : public Control {
 public:
  void set_range(double min, double max);
  void set_step(double s) { step_ = s; }
  void set_value(double v);  // clamped and snapped; emits value_changed when it changes
  void set_value_no_signal(double v);
  double value() const { return value_; }
  double min_value() const { return min_; }
  double max_value() const { return max_; }
  double ratio() const;  // 0..1
  Signal<double> value_changed;

 protected:
  double snap(double v) const;
  double min_ = 0, max_ = 100, step_ = 1, value_ = 0;
};

// A horizontal slider: rail, fill up to the value and a grabber; drag or click to set.
class HSlider : public Range {
 public:
  HSlider();
  void set_editable(bool e) { editable_ = e; }
  StyleBoxPtr rail_style, fill_style, grabber_style;  // overrides of the theme's
  float wheel_step = 0;                               // 0: one step (or 1% when continuous)

 protected:
  Vec2 get_minimum_size() const override;
  void draw(DrawContext& ctx) override;
  void on_gui_input(InputEvent& e) override;

 private:
  void set_from_x(float x);
  bool dragging_ = false, editable_ = true;
};

// A bar filled to the value, with an optional percentage text.
class ProgressBar : public Range {
 public:
  ProgressBar();
  bool show_percentage = false;
  bool fill_from_end = false;
  StyleBoxPtr bg_style, fill_style;  // overrides of the theme's
  float font_size = 0;               // 0: the theme's

 protected:
  Vec2 get_minimum_size() const override;
  void draw(DrawContext& ctx) override;

 private:
  TextRun run_;
  std::string pct_;
};

}  // namespace zv::ui

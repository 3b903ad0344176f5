// Single-line text entry: placeholder, secret mode, a limit in code points, caret and selection,
// clipboard, and the changed and submitted notifications. Offsets are bytes into the UTF-8 text,
// always on code point boundaries.
#pragma once

#include <string>

#include "engine/ui/label.h"

namespace zv::ui {

struct LineEditOptions {
  std::string text{};
  std::string placeholder{};
  float size = 0;    // font size; 0: the theme's
  OptColor color{};  // unset: the theme's
  bool secret = false;
  int max_length = 0;  // code points; 0: no limit
  bool editable = true;
  StyleBoxPtr style{}, focus_style{};  // null: the theme's
  HAlign h_align = HAlign::left;
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

class LineEdit : public Control {
 public:
  using Options = LineEditOptions;
  LineEdit();
  explicit LineEdit(const LineEditOptions& o);
  void set_text(std::string t);  // no text_changed; cut to max_length; caret to the end
  const std::string& text() const { return text_; }
  void set_placeholder(std::string p) { placeholder_ = std::move(p); }
  const std::string& placeholder() const { return placeholder_; }
  void set_secret(bool s) { secret_ = s; }
  bool secret() const { return secret_; }
  void set_secret_character(std::string ch);  // the first code point of ch; "•" by default
  void set_max_length(int code_points);       // 0: no limit
  int max_length() const { return max_length_; }
  void set_editable(bool e) { editable_ = e; }
  bool editable() const { return editable_; }
  void set_font_size(float s);
  void set_font_color(const Color& c) { color_ = c, has_color_ = true; }
  void set_style(StyleBoxPtr normal, StyleBoxPtr focus) {
    style_ = std::move(normal), focus_style_ = std::move(focus);
  }
  void set_h_align(HAlign a) { halign_ = a; }

  // Editing, as the keys do it (also for tests and the host page's keyboard).
  void insert_text(std::string_view utf8);  // at the caret, replacing the selection; filtered
  void delete_backward();
  void delete_forward();
  void select_all();
  void deselect() { sel_anchor_ = caret_; }
  bool has_selection() const { return sel_anchor_ != caret_; }
  std::string selected_text() const;
  void set_caret(size_t byte_offset, bool extend_selection = false);
  size_t caret() const { return caret_; }
  void copy() const;
  void cut();
  void paste();

  Signal<const std::string&> text_changed;    // after each edit by the user
  Signal<const std::string&> text_submitted;  // Enter

 protected:
  Vec2 get_minimum_size() const override;
  void draw(DrawContext& ctx) override;
  void on_gui_input(InputEvent& e) override;
  void on_focus_changed(bool focused) override;

 private:
  const StyleBoxPtr& current_style() const;
  text::Font* font() const;
  float font_size() const;
  const std::string& shown() const;  // the text as drawn (masked in secret mode)
  size_t shown_offset(size_t byte_offset) const;
  size_t offset_at_x(float x) const;
  void erase_selection();
  void changed();

  std::string text_, placeholder_, mask_ = "\xE2\x80\xA2";
  mutable std::string masked_;
  bool secret_ = false, editable_ = true, selecting_ = false;
  int max_length_ = 0;
  size_t caret_ = 0, sel_anchor_ = 0;
  float scroll_x_ = 0;
  float font_size_ = 0;
  Color color_;
  bool has_color_ = false;
  HAlign halign_ = HAlign::left;
  StyleBoxPtr style_, focus_style_;
  TextRun run_;
};

}  // namespace zv::ui

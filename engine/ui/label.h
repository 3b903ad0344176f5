// Text widgets: Label (one style, wrapping, clipping, ellipsis, max lines) and the shared
// text-drawing helper.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/text/wrap.h"
#include "engine/ui/control.h"

namespace zv::ui {

enum class HAlign : uint8_t { left, center, right };
enum class VAlign : uint8_t { top, center, bottom };

// How one run of text looks.
struct TextStyle {
  float size = 16;
  Color color = WHITE;
  float outline_size = 0;  // pixels; drawn under the fill
  Color outline_color{0, 0, 0, 1};
  Color shadow_color{0, 0, 0, 0};  // alpha 0: no shadow
  Vec2 shadow_offset{1, 1};
};

// A text outline: drawn under the fill, size in pixels (0: none).
struct Outline {
  float size = 0;
  Color color = BLACK;
};
// A drop shadow under text (alpha 0: none).
struct TextShadow {
  Color color = TRANSPARENT;
  Vec2 offset{1, 1};
};

struct LabelOptions {
  std::string text{};
  float size = 0;    // font size; 0: the theme's
  OptColor color{};  // unset: the theme's
  Outline outline{};
  TextShadow shadow{};
  bool bold = false;
  HAlign h_align = HAlign::left;
  VAlign v_align = VAlign::top;
  bool autowrap = false, clip_text = false, ellipsis = false;
  int max_lines = -1;
  ZV_UI_CONTROL_OPTIONS;  // min_size, h_flags, v_flags, mouse_filter, z_index, visible, name
};

// Shaped text cached for drawing: reshaped only when the text, style, scale or atlas changes.
class TextRun {
 public:
  // Draws utf8 with its top-left at pos (local units); one glyph command per layer.
  void draw(DrawContext& ctx, text::Font& font, std::string_view utf8, const TextStyle& st,
            Vec2 pos);

 private:
  text::ShapedText fill_, outline_;
  std::string key_text_;
  float key_size_ = 0, key_outline_ = 0, key_scale_ = 0;
  uint32_t key_gen_ = 0;
  const text::Font* key_font_ = nullptr;
};

class Label : public Control {
 public:
  using Options = LabelOptions;
  explicit Label(std::string text = {});
  explicit Label(const LabelOptions& o);
  void set_text(std::string t);
  const std::string& text() const { return text_; }
  void set_font_size(float s);  // 0: the theme's
  void set_bold(bool b);
  void set_font_color(const Color& c) { color_ = c; }
  void set_outline(float size, const Color& c);
  void set_shadow(const Color& c, Vec2 offset) { shadow_ = c, shadow_offset_ = offset; }
  void set_h_align(HAlign a) { halign_ = a; }
  void set_v_align(VAlign a) { valign_ = a; }
  void set_autowrap(bool on);   // wrap at spaces to the control's width
  void set_clip_text(bool on);  // no minimum width; text past the edge is cut
  void set_ellipsis(bool on);   // like clip, but ends a cut line with "…"
  void set_max_lines(int n);    // -1: all; more lines are not drawn nor counted in the size
  float font_size() const;
  Color font_color() const;
  float outline_size() const { return outline_size_; }
  Color outline_color() const { return outline_color_; }
  HAlign h_align() const { return halign_; }
  text::Font* font() const;
  int line_count() const;  // after layout
  const std::vector<text::TextLine>& lines() const;

 protected:
  Vec2 get_minimum_size() const override;
  void draw(DrawContext& ctx) override;
  void on_resized() override;  // a wrapped label's height follows its width

 private:
  void relayout_lines() const;
  std::string text_;
  float font_size_ = 0;
  bool bold_ = false;
  std::optional<Color> color_;
  float outline_size_ = 0;
  Color outline_color_{0, 0, 0, 1};
  Color shadow_{0, 0, 0, 0};
  Vec2 shadow_offset_{1, 1};
  HAlign halign_ = HAlign::left;
  VAlign valign_ = VAlign::top;
  bool autowrap_ = false, clip_ = false, ellipsis_ = false;
  int max_lines_ = -1;
  mutable std::vector<text::TextLine> lines_;
  mutable float lines_width_ = -1;
  mutable bool lines_dirty_ = true;
  mutable float wrapped_height_ = 0;
  std::vector<TextRun> runs_;
  std::string ellipsized_;
};

}  // namespace zv::ui

/*
 * Lays out, measures and draws styled text, caching at two levels. Label splits its text into
 * lines of byte offsets, redone lazily by relayout_lines when the text, the font settings or the
 * wrap width change; measuring and drawing both go through that call. Each visible line then goes
 * to its own TextRun, which keeps the shaped glyphs between frames. Wrapping makes height depend
 * on width, so a new width leads to a new minimum size request.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/ui/theme.h"

namespace zv::ui {

// The cache key holds the text, sizes, scale, font and atlas generation. Colours, position and
// shadow are applied while drawing, so animating them costs no reshaping.
void TextRun::draw(DrawContext& ctx, text::Font& font, std::string_view s, const TextStyle& st,
                   Vec2 pos) {
  if (s.empty()) return;
  float rs = ctx.raster_scale;
  uint32_t gen = font.atlas().generation();
  if (key_text_ != s || key_size_ != st.size || key_outline_ != st.outline_size ||
      key_scale_ != rs || key_gen_ != gen || key_font_ != &font) {
    key_text_.assign(s.data(), s.size());
    key_size_ = st.size, key_outline_ = st.outline_size, key_scale_ = rs, key_font_ = &font;
    fill_.clear();
    outline_.clear();
    // Shaped at the drawn pixel size so glyphs stay sharp under the content scale.
    font.shape(s, {.size = st.size * rs}, fill_);
    // This pass may add glyphs to the same atlas, which is why the generation is read again after
    // it.
    if (st.outline_size > 0)
      font.shape(s, {.size = st.size * rs, .outline = st.outline_size * rs}, outline_);
    key_gen_ = font.atlas().generation();
    if (key_gen_ != gen) {
      // The outline pass cleared the atlas under the fill: shape the fill again.
      fill_.clear();
      font.shape(s, {.size = st.size * rs}, fill_);
    }
  }
  // Shaping used size * rs, so the 1/rs scale brings glyphs back to local units: size 16 at scale
  // 2 is shaped at 32 and drawn at half. The translation sits outside that scale, so pos stays in
  // local units.
  Transform2D xf = ctx.xf * Transform2D::translate(pos) * Transform2D::scale({1 / rs, 1 / rs});
  const text::GlyphAtlas* atlas = &font.atlas();
  if (st.shadow_color.a > 0) {
    Transform2D sx = ctx.xf * Transform2D::translate(pos + st.shadow_offset) *
                     Transform2D::scale({1 / rs, 1 / rs});
    // The shadow takes the outline's glyphs when there is an outline, so it matches the wider
    // silhouette. Shadow, outline and fill must be added in this order, since later ones cover
    // earlier ones.
    ctx.dl.add_glyphs(st.outline_size > 0 ? outline_ : fill_, atlas, sx,
                      st.shadow_color * ctx.modulate, s);
  }
  if (st.outline_size > 0 && st.outline_color.a > 0)
    ctx.dl.add_glyphs(outline_, atlas, xf, st.outline_color * ctx.modulate, s);
  ctx.dl.add_glyphs(fill_, atlas, xf, st.color * ctx.modulate, s);
}

Label::Label(std::string text) : text_(std::move(text)) { set_mouse_filter(MouseFilter::ignore); }

// Fields are written directly because lines_dirty_ starts out true, so the first use lays the
// lines out anyway. The shared control options go last, after the delegated constructor has set
// the ignore mouse filter.
Label::Label(const LabelOptions& o) : Label(o.text) {
  font_size_ = o.size;
  bold_ = o.bold;
  if (o.color.set) color_ = o.color.value;
  set_outline(o.outline.size, o.outline.color);
  set_shadow(o.shadow.color, o.shadow.offset);
  halign_ = o.h_align, valign_ = o.v_align;
  autowrap_ = o.autowrap, clip_ = o.clip_text, ellipsis_ = o.ellipsis;
  max_lines_ = o.max_lines;
  apply_control_options(*this, o);
}

void Label::set_text(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  lines_dirty_ = true;
  update_minimum_size();
}

void Label::set_font_size(float s) {
  font_size_ = s;
  lines_dirty_ = true;
  update_minimum_size();
}

void Label::set_bold(bool b) {
  bold_ = b;
  lines_dirty_ = true;
  update_minimum_size();
}

// Outline size takes no part in wrapping or in the minimum size, so neither is refreshed. Negative
// sizes become 0, which means no outline.
void Label::set_outline(float size, const Color& c) {
  outline_size_ = std::max(0.0f, size);
  outline_color_ = c;
}

void Label::set_autowrap(bool on) {
  autowrap_ = on;
  lines_dirty_ = true;
  update_minimum_size();
}

// Clipping changes only the reported minimum width, not where lines break, so the cached lines
// stay valid.
void Label::set_clip_text(bool on) {
  clip_ = on;
  update_minimum_size();
}

void Label::set_ellipsis(bool on) {
  ellipsis_ = on;
  update_minimum_size();
}

void Label::set_max_lines(int n) {
  max_lines_ = n;
  update_minimum_size();
}

float Label::font_size() const { return font_size_ > 0 ? font_size_ : theme().font_size; }
Color Label::font_color() const { return color_ ? *color_ : theme().font_color; }

text::Font* Label::font() const {
  const Theme& th = theme();
  return (bold_ && th.fonts.bold ? th.fonts.bold : th.fonts.regular).get();
}

// Const because measuring needs it too; the cache fields are mutable. Width counts as 0 without
// autowrap, so resizing such a label does not wrap it again.
void Label::relayout_lines() const {
  text::Font* f = font();
  float w = autowrap_ ? size().x : 0;
  if (!lines_dirty_ && w == lines_width_) return;
  lines_dirty_ = false;
  lines_width_ = w;
  lines_.clear();
  if (!f) return;
  // An autowrapped label not laid out yet has no width: it wraps only at newlines until it has.
  text::wrap_text(*f, text_, font_size(), autowrap_ && w > 0 ? w : 0, lines_);
}

// Height depends only on width, so a change of height alone asks for nothing.
void Label::on_resized() {
  if (autowrap_ && size().x != lines_width_) update_minimum_size();
}

// Counts the lines to show: 5 wrapped lines with a maximum of 3 give 3, and a negative maximum
// gives 5.
int Label::line_count() const {
  relayout_lines();
  int n = static_cast<int>(lines_.size());
  return max_lines_ >= 0 ? std::min(n, max_lines_) : n;
}

const std::vector<text::TextLine>& Label::lines() const {
  relayout_lines();
  return lines_;
}

Vec2 Label::get_minimum_size() const {
  text::Font* f = font();
  if (!f) return {};
  relayout_lines();
  int n = line_count();
  float lh = f->line_height(font_size());
  text::LineMetrics m = f->metrics(font_size());
  // Full line steps lie between lines, but the last adds only ascent and descent: 3 lines with
  // step 20, ascent 12 and descent 4 give 2 * 20 + 16 = 56.
  float h = n > 0 ? (n - 1) * lh + m.ascent + m.descent : 0;
  // Empty text still reserves one line, so a label does not collapse while its text is blank.
  if (text_.empty()) h = m.ascent + m.descent;
  float w = 0;
  if (!autowrap_ && !clip_ && !ellipsis_)
    for (auto& l : lines_) w = std::max(w, l.width);
  return {std::ceil(w), std::ceil(h)};
}

void Label::draw(DrawContext& ctx) {
  text::Font* f = font();
  if (!f || text_.empty()) return;
  relayout_lines();
  // A wrapped label that got its width only now asks its parent for the height that needs.
  if (autowrap_ && std::ceil(get_minimum_size().y) != std::ceil(combined_minimum_size().y))
    update_minimum_size();
  int n = line_count();
  float fs = font_size();
  text::LineMetrics m = f->metrics(fs);
  float total = n > 0 ? (n - 1) * m.line_height + m.ascent + m.descent : 0;
  float y = 0;
  if (valign_ == VAlign::center)
    y = std::floor((size().y - total) * 0.5f);
  else if (valign_ == VAlign::bottom)
    y = size().y - total;
  TextStyle st{fs, font_color(), outline_size_, outline_color_, shadow_, shadow_offset_};
  // Runs only grow in number, so line i keeps its cached glyphs when the count drops and rises
  // again.
  if (static_cast<int>(runs_.size()) < n) runs_.resize(static_cast<size_t>(n));
  bool clipping = clip_ || ellipsis_;
  if (clipping) ctx.dl.push_clip(global_rect());
  for (int i = 0; i < n; ++i) {
    const text::TextLine& l = lines_[static_cast<size_t>(i)];
    std::string_view s(text_.data() + l.begin, l.end - l.begin);
    float w = l.width;
    // True on the final visible line when max_lines_ hides others, so it gets an ellipsis even if
    // it fits the width.
    bool last_shown = max_lines_ >= 0 && i == n - 1 && static_cast<int>(lines_.size()) > n;
    if (ellipsis_ && (w > size().x || last_shown)) {
      // s becomes a view into ellipsized_, which must stay unchanged until this line is drawn. The
      // width is measured again because alignment needs that of the shortened text.
      ellipsized_ = text::ellipsize(*f, s, fs, size().x, last_shown);
      s = ellipsized_;
      w = f->measure(s, fs);
    }
    float x = 0;
    if (halign_ == HAlign::center)
      x = std::floor((size().x - w) * 0.5f);
    else if (halign_ == HAlign::right)
      x = size().x - w;
    runs_[static_cast<size_t>(i)].draw(ctx, *f, s, st, {x, y});
    y += m.line_height;
  }
  if (clipping) ctx.dl.pop_clip();
}

}  // namespace zv::ui

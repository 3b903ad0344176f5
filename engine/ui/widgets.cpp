/*
 * Measures, draws and handles input for the simple widgets: flat boxes, pictures, buttons, sliders
 * and progress bars. Layout asks get_minimum_size(), and the setters that change what it depends
 * on call update_minimum_size(); draw() then works in local coordinates and passes ctx.xf and
 * ctx.modulate on to the draw list. Styles resolve at the time of use, the widget's own first and
 * the theme's otherwise, and either may be null. The slider and the progress bar share the value
 * handling in Range, where set_value() snaps first and signals only a real change.
 */
#include "engine/ui/widgets.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/screen.h"
#include "engine/ui/theme.h"

namespace zv::ui {

// Panel, ColorRect

Panel::Panel(const PanelOptions& o) : style_(o.style) { apply_control_options(*this, o); }

const StyleBoxPtr& Panel::style() const { return style_ ? style_ : theme().panel; }

void Panel::draw(DrawContext& ctx) {
  if (const StyleBoxPtr& s = style()) s->draw(ctx.dl, local_rect(), ctx.xf, ctx.modulate);
}

void ColorRect::draw(DrawContext& ctx) {
  ctx.dl.add_rect(local_rect(), ctx.xf, color * ctx.modulate);
}

// TextureRect

TextureRect::TextureRect(const TextureRectOptions& o) : TextureRect() {
  tex_ = o.texture;
  stretch_ = o.stretch;
  expand_ = o.expand;
  flip_h = o.flip_h, flip_v = o.flip_v;
  apply_control_options(*this, o);
}

void TextureRect::set_texture(TextureRef t) {
  tex_ = t;
  update_minimum_size();
}

void TextureRect::set_expand(bool e) {
  expand_ = e;
  update_minimum_size();
}

// An expanding or empty picture asks for no room, so layout may shrink it freely; otherwise a
// 64x32 texture claims 64x32.
Vec2 TextureRect::get_minimum_size() const {
  if (expand_ || !tex_.valid()) return {};
  return {static_cast<float>(tex_.width), static_cast<float>(tex_.height)};
}

void TextureRect::draw(DrawContext& ctx) {
  if (!tex_.valid()) return;
  Vec2 s = size(), ts{static_cast<float>(tex_.width), static_cast<float>(tex_.height)};
  Rect2 r{{0, 0}, s};
  Rect2 uv{{0, 0}, {1, 1}};
  switch (stretch_) {
    case StretchMode::scale: break;
    case StretchMode::tile: {
      // Tiles are laid whole from the top left, so the last column and row can overhang and need
      // the clip: 64-wide tiles in a 100-wide control sit at 0 and 64, and the second is cut at
      // 100. The valid() check above keeps ts positive, without which these loops would not end.
      ctx.dl.push_clip(global_rect());
      for (float y = 0; y < s.y; y += ts.y)
        for (float x = 0; x < s.x; x += ts.x)
          ctx.dl.add_texture({{x, y}, ts}, ctx.xf, tex_, uv, ctx.modulate);
      ctx.dl.pop_clip();
      return;
    }
    case StretchMode::keep: r.size = ts; break;
    case StretchMode::keep_centered:
      r = {{std::floor((s.x - ts.x) / 2), std::floor((s.y - ts.y) / 2)}, ts};
      break;
    case StretchMode::keep_aspect:
    case StretchMode::keep_aspect_centered: {
      // The smaller ratio keeps the whole texture visible: 50x50 in a 200x100 control gives k =
      // min(4, 2) = 2, so 100x100, placed at x = 50 when centred.
      float k = std::min(s.x / ts.x, s.y / ts.y);
      r.size = ts * k;
      if (stretch_ == StretchMode::keep_aspect_centered) r.pos = (s - r.size) * 0.5f;
      break;
    }
    case StretchMode::keep_aspect_covered: {
      // Crop the texture, not the rect, so nothing is drawn outside the control.
      float k = std::max(s.x / ts.x, s.y / ts.y);
      // The visible share of the scaled texture per axis. For 50x50 in 200x100, k is 4 and the
      // scaled picture 200x200, so shown is (1, 0.5) and uv starts at (0, 0.25).
      Vec2 shown{s.x / (ts.x * k), s.y / (ts.y * k)};
      uv = {{(1 - shown.x) * 0.5f, (1 - shown.y) * 0.5f}, shown};
      break;
    }
  }
  // Mirroring starts at the far edge and runs backwards, which also holds for a cropped range:
  // start 0.25 with size 0.5 becomes start 0.75 with size -0.5.
  if (flip_h) uv.pos.x += uv.size.x, uv.size.x = -uv.size.x;
  if (flip_v) uv.pos.y += uv.size.y, uv.size.y = -uv.size.y;
  ctx.dl.add_texture(r, ctx.xf, tex_, uv, ctx.modulate);
}

// Button

Button::Button(std::string text) : label_text_(std::move(text)) {
  set_focus_mode(FocusMode::none);
  cursor = CursorShape::pointing_hand;
}

Button::Button(const ButtonOptions& o) : Button(o.text) {
  font_size_ = o.size;
  // An unset option leaves the slot empty, which draw() reads as "use the fallback colour".
  if (o.color.set) colors_[static_cast<int>(ButtonState::normal)] = o.color.value;
  if (o.disabled_color.set)
    colors_[static_cast<int>(ButtonState::disabled)] = o.disabled_color.value;
  // These slots are looked up by the integer value of ButtonState, so the order here must match
  // the enum's.
  styles_[0] = o.styles.normal, styles_[1] = o.styles.hover;
  styles_[2] = o.styles.pressed, styles_[3] = o.styles.disabled;
  set_font_outline(o.outline.size, o.outline.color);
  set_font_shadow(o.shadow.color, o.shadow.offset);
  icon_ = o.icon;
  expand_icon_ = o.expand_icon;
  bold_ = o.bold;
  halign_ = o.h_align;
  toggle_ = o.toggle, disabled_ = o.disabled;
  tooltip_text = o.tooltip;
  apply_control_options(*this, o);
}

void Button::set_text(std::string t) {
  if (t == label_text_) return;
  label_text_ = std::move(t);
  update_minimum_size();
}

void Button::set_icon(TextureRef t) {
  icon_ = t;
  update_minimum_size();
}

void Button::set_expand_icon(bool e) {
  expand_icon_ = e;
  update_minimum_size();
}

void Button::set_style(ButtonState s, StyleBoxPtr box) {
  styles_[static_cast<int>(s)] = std::move(box);
  update_minimum_size();
}

const StyleBoxPtr& Button::style(ButtonState s) const {
  if (const StyleBoxPtr& own = styles_[static_cast<int>(s)]) return own;
  const Theme& th = theme();
  switch (s) {
    case ButtonState::normal: return th.button_normal;
    case ButtonState::hover: return th.button_hover;
    case ButtonState::pressed: return th.button_pressed;
    case ButtonState::disabled: return th.button_disabled;
  }
  return th.button_normal;
}

void Button::set_font_size(float s) {
  font_size_ = s;
  update_minimum_size();
}

float Button::font_size() const { return font_size_ > 0 ? font_size_ : theme().font_size; }

void Button::set_bold(bool b) {
  bold_ = b;
  update_minimum_size();
}

// Falls back to the regular font when the theme has no bold one. The result can be null, so
// callers check it before measuring or drawing.
text::Font* Button::font() const {
  const Theme& th = theme();
  return (bold_ && th.fonts.bold ? th.fonts.bold : th.fonts.regular).get();
}

void Button::set_disabled(bool d) {
  disabled_ = d;
  // A held press ends here with its release, so what follows the press (the kit's press feel)
  // lets go now rather than when the pointer leaves.
  if (d && pressing_) {
    // Cleared before the signal, so a handler that disables the button again does not emit a
    // second button_up. The pointer's later release is then ignored by on_gui_input(), and no
    // click follows.
    pressing_ = false;
    button_up.emit();
  }
}

// Setting the current state again is silent, so handlers that mirror the state between buttons do
// not call each other endlessly.
void Button::set_pressed(bool p) {
  if (p == on_) return;
  on_ = p;
  toggled.emit(on_);
}

// Drops the press silently: neither button_up nor pressed is emitted, and the release that comes
// later finds no press to end.
void Button::cancel_press() {
  pressing_ = false;
  hovered_ = false;
}

// Disabled wins over everything. A held press looks pressed only while hovered_ is set, whereas a
// toggle that is on keeps the pressed look regardless.
ButtonState Button::draw_state() const {
  if (disabled_) return ButtonState::disabled;
  if ((pressing_ && hovered_) || (toggle_ && on_)) return ButtonState::pressed;
  if (hovered_) return ButtonState::hover;
  return ButtonState::normal;
}

Vec2 Button::get_minimum_size() const {
  Vec2 content;
  if (text::Font* f = font(); f && !label_text_.empty()) {
    text::LineMetrics m = f->metrics(font_size());
    content = {std::ceil(f->measure(label_text_, font_size())), m.ascent + m.descent};
  }
  if (icon_.valid() && !expand_icon_) {
    // The gap of 4 must match the one draw() puts between icon and text. An expanding icon adds
    // nothing here, as it is scaled to whatever room is left.
    content.x += static_cast<float>(icon_.width) + (label_text_.empty() ? 0 : 4);
    content.y = std::max(content.y, static_cast<float>(icon_.height));
  }
  Vec2 m;
  // Takes the largest box over all four states, so the button keeps its size when the state
  // changes: boxes of 16x8 and 20x6 together reserve 20x8.
  for (int i = 0; i < 4; ++i)
    if (const StyleBoxPtr& s = style(static_cast<ButtonState>(i))) m = vmax(m, s->minimum_size());
  return content + m;
}

void Button::draw(DrawContext& ctx) {
  ButtonState st = draw_state();
  const StyleBoxPtr& box = style(st);
  if (box) box->draw(ctx.dl, local_rect(), ctx.xf, ctx.modulate);
  Rect2 cr = box ? box->content_rect(local_rect()) : local_rect();
  float text_w = 0;
  text::Font* f = font();
  if (f && !label_text_.empty()) text_w = f->measure(label_text_, font_size());
  float text_x = -1;  // set when the icon shares the row with the text
  if (icon_.valid()) {
    Vec2 is{static_cast<float>(icon_.width), static_cast<float>(icon_.height)};
    Rect2 ir;
    if (expand_icon_ && text_w > 0) {
      // Beside the text, as tall as the content allows, the pair centred; never over the text.
      const float gap = 4;
      // Height limits the icon first, then the width left beside the text. With 100x20 of content,
      // text 40 wide and a 32x32 icon, k = min(0.625, 1.75), so the icon is 20x20 at x = 18 and
      // the text starts at 42. When the text fills the row, k falls to 0.
      float k = std::min(cr.size.y / is.y, std::max(0.0f, cr.size.x - text_w - gap) / is.x);
      ir.size = is * k;
      const float x0 = cr.pos.x + std::floor((cr.size.x - (ir.size.x + gap + text_w)) * 0.5f);
      ir.pos = {x0, cr.pos.y + (cr.size.y - ir.size.y) * 0.5f};
      text_x = x0 + ir.size.x + gap;
    } else if (expand_icon_) {
      float k = std::min(cr.size.x / is.x, cr.size.y / is.y);
      ir.size = is * k;
      ir.pos = cr.pos + (cr.size - ir.size) * 0.5f;
    } else {
      float gap = text_w > 0 ? 4 : 0;
      float x0 = cr.pos.x + std::floor((cr.size.x - (is.x + gap + text_w)) * 0.5f);
      ir = {{x0, cr.pos.y + std::floor((cr.size.y - is.y) * 0.5f)}, is};
      text_x = x0 + is.x + gap;
    }
    ctx.dl.add_texture(ir, ctx.xf, icon_, {{0, 0}, {1, 1}}, ctx.modulate);
  }
  if (!f || label_text_.empty()) return;
  const Theme& th = theme();
  Color c = colors_[static_cast<int>(st)] ? *colors_[static_cast<int>(st)]
            : colors_[0]                  ? *colors_[0]
                                          : th.font_color;
  // The button's own normal colour must not carry over to the disabled state, so without an own
  // disabled colour the theme's replaces it.
  if (st == ButtonState::disabled && !colors_[static_cast<int>(st)]) c = th.font_disabled_color;
  text::LineMetrics m = f->metrics(font_size());
  float x = cr.pos.x;
  if (text_x >= 0)
    x = text_x;
  else if (halign_ == HAlign::center)
    x += std::floor((cr.size.x - text_w) * 0.5f);
  else if (halign_ == HAlign::right)
    x += cr.size.x - text_w;
  float y = cr.pos.y + std::floor((cr.size.y - (m.ascent + m.descent)) * 0.5f);
  TextStyle ts{font_size(), c, outline_, outline_color_, shadow_, shadow_offset_};
  run_.draw(ctx, *f, label_text_, ts, {x, y});
}

void Button::on_gui_input(InputEvent& e) {
  using K = InputEvent::Kind;
  bool left = e.kind == K::mouse_button && e.button == platform::MouseButton::left;
  if (!(left || e.kind == K::touch)) return;
  // The mouse counts as finger -1, so only the pointer that made the latest press can end it.
  int who = e.kind == K::touch ? e.finger : -1;
  if (e.pressed) {
    // Accepted even when disabled, so the button still consumes the press.
    e.accept();
    if (disabled_) return;
    pressing_ = true;
    hovered_ = true;
    press_finger_ = who;
    button_down.emit();
    return;
  }
  if (!pressing_ || press_finger_ != who) return;
  e.accept();
  pressing_ = false;
  // Emitted before disabled_ is tested below, so a handler that disables the button here also
  // prevents the click.
  button_up.emit();
  // Released outside: no click, as with any desktop button.
  if (disabled_ || !has_point(e.local)) return;
  // The toggle flips first, so listeners of pressed already see the new state.
  if (toggle_) set_pressed(!on_);
  pressed.emit();
}

// Range

void Range::set_range(double mn, double mx) {
  // Guarantees min_ <= max_, which std::clamp in snap() requires: (10, 5) becomes 10..10, and a
  // non-finite maximum collapses to the minimum. The current value is then fitted to the new
  // range, which may emit value_changed.
  min_ = std::isfinite(mn) ? mn : 0;
  max_ = std::isfinite(mx) ? std::max(min_, mx) : min_;
  set_value(value_);
}

double Range::snap(double v) const {
  // Values often come from server numbers: a NaN would leave the bar and the grabber nowhere.
  if (!std::isfinite(v)) v = v > 0 ? max_ : min_;
  v = std::clamp(v, min_, max_);
  // Steps count from min_, not from zero, and the second clamp catches rounding past the end: in
  // 1..10 with step 6, 10 rounds to 13 and comes back to 10.
  if (step_ > 0) v = std::clamp(min_ + std::round((v - min_) / step_) * step_, min_, max_);
  return v;
}

void Range::set_value(double v) {
  // Snapping before the comparison means a drag that stays within one step emits nothing.
  v = snap(v);
  if (v == value_) return;
  value_ = v;
  value_changed.emit(value_);
}

void Range::set_value_no_signal(double v) { value_ = snap(v); }

double Range::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

// HSlider

HSlider::HSlider() { cursor = CursorShape::pointing_hand; }

Vec2 HSlider::get_minimum_size() const {
  const Theme& th = theme();
  const StyleBoxPtr& g = grabber_style ? grabber_style : th.slider_grabber;
  Vec2 gm = g ? g->minimum_size() : Vec2{16, 16};
  return {gm.x * 2, std::max(gm.y, 8.0f)};
}

void HSlider::draw(DrawContext& ctx) {
  const Theme& th = theme();
  const StyleBoxPtr& rail = rail_style ? rail_style : th.slider_rail;
  const StyleBoxPtr& fill = fill_style ? fill_style : th.slider_fill;
  const StyleBoxPtr& grab = grabber_style ? grabber_style : th.slider_grabber;
  Vec2 s = size();
  float rh = rail ? std::max(rail->minimum_size().y, 4.0f) : 6;
  Rect2 rr{{0, std::floor((s.y - rh) * 0.5f)}, {s.x, rh}};
  if (rail) rail->draw(ctx.dl, rr, ctx.xf, ctx.modulate);
  Vec2 gs = grab ? grab->minimum_size() : Vec2{16, 16};
  // The grabber travels the width minus its own, so it never leaves the rail. At ratio 0.5 with
  // width 200 and a grabber of 16, gx is 92 and the fill ends at 100, under the grabber's centre.
  float gx = static_cast<float>(ratio()) * (s.x - gs.x);
  if (fill) fill->draw(ctx.dl, {rr.pos, {gx + gs.x * 0.5f, rh}}, ctx.xf, ctx.modulate);
  if (grab) grab->draw(ctx.dl, {{gx, std::floor((s.y - gs.y) * 0.5f)}, gs}, ctx.xf, ctx.modulate);
}

void HSlider::set_from_x(float x) {
  const StyleBoxPtr& grab = grabber_style ? grabber_style : theme().slider_grabber;
  float gw = grab ? grab->minimum_size().x : 16;
  float track = std::max(1.0f, size().x - gw);
  // The inverse of the placement in draw(), putting the grabber's centre under the pointer: x =
  // 100 gives (100 - 8) / 184 = 0.5. The clamp lets a drag beyond the rail hold the end value.
  double r = std::clamp((x - gw * 0.5f) / track, 0.0f, 1.0f);
  set_value(min_ + r * (max_ - min_));
}

void HSlider::on_gui_input(InputEvent& e) {
  using K = InputEvent::Kind;
  if (!editable_) return;
  if ((e.kind == K::mouse_button && e.button == platform::MouseButton::left) ||
      e.kind == K::touch) {
    dragging_ = e.pressed;
    if (e.pressed) set_from_x(e.local.x);
    e.accept();
  } else if ((e.kind == K::mouse_motion || e.kind == K::touch_drag) && dragging_) {
    set_from_x(e.local.x);
    e.accept();
  } else if (e.kind == K::mouse_wheel) {
    // The wheel moves by its own step if set, else by the range's step, else by a hundredth of the
    // range.
    double st = wheel_step > 0 ? wheel_step : step_ > 0 ? step_ : (max_ - min_) / 100;
    set_value(value_ + (e.wheel > 0 ? st : -st));
    e.accept();
  }
}

// ProgressBar

ProgressBar::ProgressBar() {
  set_mouse_filter(MouseFilter::ignore);
  // Turns snapping off, so the bar can show any fraction.
  step_ = 0;
}

Vec2 ProgressBar::get_minimum_size() const {
  const Theme& th = theme();
  const StyleBoxPtr& bg = bg_style ? bg_style : th.progress_bg;
  Vec2 m = bg ? bg->minimum_size() : Vec2{};
  // Only the text's height is reserved; its width does not widen the bar.
  if (show_percentage && th.fonts.regular) {
    text::LineMetrics lm = th.fonts.regular->metrics(font_size > 0 ? font_size : th.font_size);
    m.y = std::max(m.y, lm.ascent + lm.descent);
  }
  return vmax(m, {1, 4});
}

void ProgressBar::draw(DrawContext& ctx) {
  const Theme& th = theme();
  const StyleBoxPtr& bg = bg_style ? bg_style : th.progress_bg;
  const StyleBoxPtr& fill = fill_style ? fill_style : th.progress_fill;
  Rect2 r = local_rect();
  if (bg) bg->draw(ctx.dl, r, ctx.xf, ctx.modulate);
  // Rounded to whole units, so a share under half a unit draws no fill at all. A quarter of 200
  // gives 50, which starts at x = 150 when filling from the end.
  float w = std::round(static_cast<float>(ratio()) * r.size.x);
  if (fill && w > 0) {
    Rect2 fr{{fill_from_end ? r.size.x - w : 0, 0}, {w, r.size.y}};
    fill->draw(ctx.dl, fr, ctx.xf, ctx.modulate);
  }
  if (show_percentage && th.fonts.regular) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(ratio() * 100)));
    pct_ = buf;
    float fs = font_size > 0 ? font_size : th.font_size;
    text::Font& f = *th.fonts.regular;
    text::LineMetrics lm = f.metrics(fs);
    Vec2 p{std::floor((r.size.x - f.measure(pct_, fs)) * 0.5f),
           std::floor((r.size.y - lm.ascent - lm.descent) * 0.5f)};
    run_.draw(ctx, f, pct_, {fs, th.font_color, 0, {}, {}, {}}, p);
  }
}

}  // namespace zv::ui

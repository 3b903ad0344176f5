/*
 * Edits a single line of UTF-8 text held with two byte offsets, a caret and a selection anchor;
 * equal offsets mean no selection. Input events and the clipboard end up in the same editing
 * methods, which check editable_, change the text, move both offsets and then emit text_changed.
 * In secret mode the real text is still what gets edited, while a masked copy is measured and
 * drawn, so offsets are converted between the two. Horizontal scrolling is settled during drawing.
 */
#include "engine/ui/line_edit.h"

#include <cmath>

#include "engine/text/utf8_iter.h"
#include "engine/ui/screen.h"
#include "engine/ui/theme.h"
#include "engine/util/utf8.h"

namespace zv::ui {

namespace {

// SDL key codes of the editing keys.
constexpr platform::KeyCode KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_RETURN = 13, KEY_DELETE = 127;
// SDL builds these codes from a scancode with bit 30 set, the bit on_gui_input tests at its end to
// let other non-character keys through.
constexpr platform::KeyCode KEY_RIGHT = 0x4000004F, KEY_LEFT = 0x40000050, KEY_HOME = 0x4000004A,
                            KEY_END = 0x4000004D, KEY_KP_ENTER = 0x40000058;

}  // namespace

LineEdit::LineEdit() {
  set_focus_mode(FocusMode::click);
  cursor = CursorShape::ibeam;
}

// The limit must be set before the text, so that set_text can cut it: a limit of 3 turns "hello"
// into "hel".
LineEdit::LineEdit(const LineEditOptions& o) : LineEdit() {
  max_length_ = std::max(0, o.max_length);
  set_text(o.text);
  placeholder_ = o.placeholder;
  font_size_ = o.size;
  if (o.color.set) set_font_color(o.color.value);
  secret_ = o.secret;
  editable_ = o.editable;
  style_ = o.style, focus_style_ = o.focus_style;
  halign_ = o.h_align;
  apply_control_options(*this, o);
}

// Both offsets move to the new end, because the old ones could lie past it or inside a code point.
void LineEdit::set_text(std::string t) {
  text_ = max_length_ > 0 ? utf8_truncate(t, static_cast<size_t>(max_length_)) : std::move(t);
  caret_ = sel_anchor_ = text_.size();
}

// Keeps only the first code point: "ab" gives "a". Empty input is ignored, so the mask keeps at
// least one byte, and shown_offset can multiply by its length.
void LineEdit::set_secret_character(std::string ch) {
  if (ch.empty()) return;
  size_t i = 0;
  text::next_cp(ch, i);
  mask_ = ch.substr(0, i);
}

void LineEdit::set_max_length(int n) {
  max_length_ = std::max(0, n);
  // Text within the new limit is left alone, which keeps the caret and selection; only a cut moves
  // them to the end.
  if (max_length_ > 0 && utf8_length(text_) > static_cast<size_t>(max_length_)) set_text(text_);
}

void LineEdit::set_font_size(float s) {
  font_size_ = s;
  update_minimum_size();
}

float LineEdit::font_size() const { return font_size_ > 0 ? font_size_ : theme().font_size; }
text::Font* LineEdit::font() const { return theme().fonts.regular.get(); }

const StyleBoxPtr& LineEdit::current_style() const {
  // A focused field without its own focus style takes the theme's focus style, not its own normal
  // one.
  if (has_focus()) return focus_style_ ? focus_style_ : theme().line_edit_focus;
  return style_ ? style_ : theme().line_edit_normal;
}

// In secret mode the result refers to masked_, which the next call rebuilds. One mask character
// stands for each code point, not each byte.
const std::string& LineEdit::shown() const {
  if (!secret_) return text_;
  masked_.clear();
  size_t n = utf8_length(text_);
  for (size_t i = 0; i < n; ++i) masked_ += mask_;
  return masked_;
}

// Converts an offset in text_ to one in shown(). With the default three-byte mask, offset 3 in
// "aéb" follows two code points and maps to 6.
size_t LineEdit::shown_offset(size_t off) const {
  if (!secret_) return off;
  return utf8_length(std::string_view(text_).substr(0, off)) * mask_.size();
}

// Bytes of the form 10xxxxxx continue a code point, so the offset steps back past them: offset 1
// inside "é" becomes 0. The end of the text is already a boundary and is not read. With extend,
// the anchor stays and the selection grows or shrinks.
void LineEdit::set_caret(size_t off, bool extend) {
  off = std::min(off, text_.size());
  // Never between the bytes of one code point.
  while (off > 0 && off < text_.size() && (static_cast<unsigned char>(text_[off]) & 0xC0) == 0x80)
    --off;
  caret_ = off;
  if (!extend) sel_anchor_ = off;
}

std::string LineEdit::selected_text() const {
  size_t a = std::min(caret_, sel_anchor_), b = std::max(caret_, sel_anchor_);
  return text_.substr(a, b - a);
}

void LineEdit::select_all() {
  sel_anchor_ = 0;
  caret_ = text_.size();
}

// The caret can lie on either side of the anchor, hence min and max. Without a selection nothing
// is removed. It emits no signal; callers do so once their whole edit is done.
void LineEdit::erase_selection() {
  size_t a = std::min(caret_, sel_anchor_), b = std::max(caret_, sel_anchor_);
  text_.erase(a, b - a);
  caret_ = sel_anchor_ = a;
}

void LineEdit::changed() { text_changed.emit(text_); }

void LineEdit::insert_text(std::string_view in) {
  if (!editable_) return;
  // One line only: newlines, tabs and other control characters are dropped; bad bytes too.
  std::string clean;
  for (size_t i = 0; i < in.size();) {
    size_t start = i;
    char32_t cp = text::next_cp(in, i);
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) continue;
    // Copies the original bytes of the accepted code point, so nothing has to be encoded again.
    clean.append(in.substr(start, i - start));
  }
  bool had_sel = has_selection();
  if (clean.empty() && !had_sel) return;
  // The selection goes first so that its characters free room under the limit. With limit 5,
  // "hello" and "ell" selected, two remain, so inserting "abcd" adds "abc" and gives "habco".
  erase_selection();
  if (max_length_ > 0) {
    // The inner min keeps this unsigned subtraction from wrapping round if the text is already
    // over the limit.
    size_t room =
        static_cast<size_t>(max_length_) - std::min<size_t>(utf8_length(text_), max_length_);
    clean = utf8_truncate(clean, room);
  }
  text_.insert(caret_, clean);
  caret_ += clean.size();
  sel_anchor_ = caret_;
  // When the limit leaves no room and nothing was selected, the text is unchanged and no signal
  // goes out.
  if (!clean.empty() || had_sel) changed();
}

void LineEdit::delete_backward() {
  if (!editable_) return;
  if (has_selection()) {
    erase_selection();
  } else {
    if (caret_ == 0) return;
    // Removes a whole code point, which may be several bytes, so the caret lands on a boundary.
    size_t p = text::prev_cp_offset(text_, caret_);
    text_.erase(p, caret_ - p);
    caret_ = sel_anchor_ = p;
  }
  changed();
}

// The caret stays where it is, since only text after it goes away.
void LineEdit::delete_forward() {
  if (!editable_) return;
  if (has_selection()) {
    erase_selection();
  } else {
    if (caret_ >= text_.size()) return;
    size_t n = caret_;
    text::next_cp(text_, n);
    text_.erase(caret_, n - caret_);
  }
  changed();
}

void LineEdit::copy() const {
  // A secret field never hands its text out.
  if (secret_ || !has_selection()) return;
  if (UiScreen* s = screen(); s && s->clipboard()) s->clipboard()->set(selected_text());
}

void LineEdit::cut() {
  // Repeats the checks of copy(), which returns silently; without them a secret field would lose
  // text that never reached the clipboard.
  if (secret_ || !editable_ || !has_selection()) return;
  copy();
  erase_selection();
  changed();
}

// Goes through insert_text, so pasted text gets the same filter, length limit and editable check
// as typed text.
void LineEdit::paste() {
  UiScreen* s = screen();
  if (!s || !s->clipboard()) return;
  insert_text(s->clipboard()->get());
}

Vec2 LineEdit::get_minimum_size() const {
  // Measures with the normal style even when focused, so gaining focus does not shift the layout.
  // The width allows for two font sizes, whatever the text: 32 plus margins at size 16.
  const StyleBoxPtr& st = style_ ? style_ : theme().line_edit_normal;
  Vec2 m = st ? st->minimum_size() : Vec2{};
  if (text::Font* f = font()) {
    text::LineMetrics lm = f->metrics(font_size());
    m.y += lm.ascent + lm.descent;
    m.x += font_size() * 2;
  }
  return m;
}

// Finds the code point boundary nearest to x by walking the advances and comparing with each
// glyph's middle. With a left margin of 4, no scroll and advances of 10, x = 8 gives offset 0 and
// x = 10 gives the offset after the first character. Secret mode measures the mask but still
// returns offsets into text_.
size_t LineEdit::offset_at_x(float x) const {
  text::Font* f = font();
  if (!f) return 0;
  const StyleBoxPtr& st = current_style();
  float pen = (st ? st->content_margin[SIDE_LEFT] : 0) - scroll_x_;
  float fs = font_size();
  char32_t prev = 0;
  for (size_t i = 0; i < text_.size();) {
    size_t at = i;
    char32_t cp = text::next_cp(text_, i);
    char32_t shown_cp = cp;
    if (secret_) {
      size_t k = 0;
      shown_cp = text::next_cp(mask_, k);
    }
    float adv = f->advance(shown_cp, prev, fs);
    if (x < pen + adv * 0.5f) return at;
    pen += adv;
    prev = shown_cp;
  }
  return text_.size();
}

void LineEdit::draw(DrawContext& ctx) {
  const StyleBoxPtr& st = current_style();
  if (st) st->draw(ctx.dl, local_rect(), ctx.xf, ctx.modulate);
  text::Font* f = font();
  if (!f) return;
  const Theme& th = theme();
  Rect2 cr = st ? st->content_rect(local_rect()) : local_rect();
  float fs = font_size();
  text::LineMetrics lm = f->metrics(fs);
  float y = cr.pos.y + std::floor((cr.size.y - lm.ascent - lm.descent) * 0.5f);
  const std::string& s = shown();
  bool empty = text_.empty();
  // Measured on the shown text, masked or not. In a content width of 100, a caret at 150 scrolls
  // the text by 52 and appears at 98, leaving space for its own width.
  float caret_x = f->measure(std::string_view(s).substr(0, shown_offset(caret_)), fs);
  // Keep the caret in view by scrolling the text sideways.
  if (caret_x - scroll_x_ > cr.size.x - 2) scroll_x_ = caret_x - cr.size.x + 2;
  if (caret_x - scroll_x_ < 0) scroll_x_ = caret_x;
  // Once the text fits again, for example after a deletion, any leftover scroll is dropped.
  if (f->measure(s, fs) <= cr.size.x) scroll_x_ = 0;
  float x0 = cr.pos.x - scroll_x_;
  if (halign_ == HAlign::center && scroll_x_ == 0)
    x0 = cr.pos.x + std::floor((cr.size.x - f->measure(empty ? placeholder_ : s, fs)) * 0.5f);
  ctx.dl.push_clip(global_rect());
  // Drawn before the text so that the glyphs stay on top of the highlight.
  if (has_selection()) {
    size_t a = std::min(caret_, sel_anchor_), b = std::max(caret_, sel_anchor_);
    float xa = f->measure(std::string_view(s).substr(0, shown_offset(a)), fs);
    float xb = f->measure(std::string_view(s).substr(0, shown_offset(b)), fs);
    ctx.dl.add_rect({{x0 + xa, y}, {xb - xa, lm.ascent + lm.descent}}, ctx.xf,
                    th.selection_color * ctx.modulate);
  }
  if (empty) {
    if (!placeholder_.empty())
      run_.draw(ctx, *f, placeholder_, {.size = fs, .color = th.placeholder_color}, {x0, y});
  } else {
    run_.draw(ctx, *f, s, {.size = fs, .color = has_color_ ? color_ : th.font_color}, {x0, y});
  }
  if (has_focus() && editable_) {
    // In an empty centred field x0 is where the placeholder starts, so the caret is put at the
    // middle instead, where typed text will appear.
    float cx = (empty && halign_ == HAlign::center) ? cr.pos.x + cr.size.x * 0.5f : x0 + caret_x;
    ctx.dl.add_rect({{std::floor(cx), y}, {1.5f, lm.ascent + lm.descent}}, ctx.xf,
                    th.caret_color * ctx.modulate);
  }
  ctx.dl.pop_clip();
}

// Tells the host when text input should start and stop. Losing focus also ends a drag selection,
// so later motion does not extend it.
void LineEdit::on_focus_changed(bool focused) {
  UiScreen* s = screen();
  if (s && s->text_input_handler) s->text_input_handler(focused);
  if (!focused) selecting_ = false;
}

void LineEdit::on_gui_input(InputEvent& e) {
  using K = InputEvent::Kind;
  bool shift = e.mods & platform::MOD_SHIFT;
  bool ctrl = e.mods & (platform::MOD_CTRL | platform::MOD_GUI);
  switch (e.kind) {
    case K::mouse_button:
    case K::touch:
      if (e.kind == K::mouse_button && e.button != platform::MouseButton::left) return;
      // A press places the caret, or extends the selection with shift; later motion extends from
      // that anchor until the release clears selecting_.
      if (e.pressed) set_caret(offset_at_x(e.local.x), shift);
      selecting_ = e.pressed;
      e.accept();
      return;
    case K::mouse_motion:
    case K::touch_drag:
      if (selecting_) {
        set_caret(offset_at_x(e.local.x), true);
        e.accept();
      }
      return;
    case K::text:
      // Text arriving with Ctrl or the GUI key held is consumed but not inserted, so a shortcut
      // does not also type its letter.
      if (!ctrl) insert_text(e.text);
      e.accept();
      return;
    case K::key: break;
    default: return;
  }
  if (!e.pressed) return;
  platform::KeyCode k = e.key;
  if (k == KEY_TAB) return;  // focus moves are the screen's business
  // Accepts first and takes it back at the end for keys left to the game. Plain letter keys thus
  // stay consumed here, while their characters arrive as text events.
  e.accept();
  if (ctrl && (k == 'a' || k == 'A')) return select_all();
  if (ctrl && (k == 'c' || k == 'C')) return copy();
  if (ctrl && (k == 'x' || k == 'X')) return cut();
  if (ctrl && (k == 'v' || k == 'V')) return paste();
  switch (k) {
    case KEY_BACKSPACE: return delete_backward();
    case KEY_DELETE: return delete_forward();
    case KEY_LEFT:
      // A plain arrow collapses the selection to its edge without a further step: with 2 to 5
      // selected, left goes to 2 and right to 5.
      if (has_selection() && !shift) return set_caret(std::min(caret_, sel_anchor_));
      return set_caret(text::prev_cp_offset(text_, caret_), shift);
    case KEY_RIGHT: {
      if (has_selection() && !shift) return set_caret(std::max(caret_, sel_anchor_));
      size_t n = caret_;
      if (n < text_.size()) text::next_cp(text_, n);
      return set_caret(n, shift);
    }
    case KEY_HOME: return set_caret(0, shift);
    case KEY_END: return set_caret(text_.size(), shift);
    case KEY_RETURN:
    case KEY_KP_ENTER: text_submitted.emit(text_); return;
    default: break;
  }
  // Other keys (Esc, function keys) are left to the game.
  if (k & (1 << 30) || k == 27) e.accepted = false;
}

}  // namespace zv::ui

/*
 * Turns markup into styled spans, wraps them into lines of segments and draws those with text runs
 * kept between frames. parse_into appends to spans_ and metas_; relayout, called by the queries
 * and by draw, derives segs_, lines_ and breaks_ from them; reuse_runs then pairs the segments
 * with runs_. Replaced content or a new font size sets dirty_ for a full layout, while appended
 * spans carry on from the last line and drop_first_line cuts the front off a clean layout.
 * Segments refer to spans by index and byte range, so an edit of spans_ must shift them alike or
 * set dirty_.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/text/utf8_iter.h"
#include "engine/ui/theme.h"

namespace zv::ui {

namespace {

int hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Succeeds only when strtof consumes the whole string, so "12px" fails, as do an empty string and
// one over 8 characters. A value out of range is clamped, not refused: between 4 and 128, "200"
// gives 128. On failure out keeps its value.
bool parse_number(std::string_view s, float lo, float hi, float& out) {
  if (s.empty() || s.size() > 8) return false;
  std::string tmp(s);
  char* end = nullptr;
  float v = std::strtof(tmp.c_str(), &end);
  if (end != tmp.c_str() + tmp.size() || !std::isfinite(v)) return false;
  out = std::clamp(v, lo, hi);
  return true;
}

}  // namespace

std::string rich_escape(std::string_view plain) {
  std::string out;
  out.reserve(plain.size());
  for (char c : plain) {
    // Escaping the opening bracket is enough, since parse_into starts a tag at '[' and takes a
    // lone ']' as text: "[b]" becomes "[lb]b]", which parses back to "[b]".
    if (c == '[')
      out += "[lb]";
    else
      out += c;
  }
  return out;
}

// The '#' is optional. Hex is tried before the names, and a hex string whose length is not 3, 6 or
// 8 falls through to the name table. out is written only on success.
bool parse_color(std::string_view s, Color& out) {
  if (!s.empty() && s[0] == '#') s.remove_prefix(1);
  auto all_hex = [&] {
    for (char c : s)
      if (hexval(c) < 0) return false;
    return !s.empty();
  };
  if (all_hex() && (s.size() == 3 || s.size() == 6 || s.size() == 8)) {
    if (s.size() == 3) {
      // Dividing by 15 lets one digit span the full range: "f80" gives 1, 8/15 and 0, the same as
      // "ff8800".
      out = {hexval(s[0]) / 15.0f, hexval(s[1]) / 15.0f, hexval(s[2]) / 15.0f, 1};
      return true;
    }
    auto byte = [&](size_t i) { return (hexval(s[i]) * 16 + hexval(s[i + 1])) / 255.0f; };
    out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
    return true;
  }
  static const struct {
    const char* name;
    Color c;
  } names[] = {{"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
               {"red", {1, 0.25f, 0.25f, 1}},   {"green", {0.3f, 0.9f, 0.4f, 1}},
               {"blue", {0.3f, 0.5f, 1, 1}},    {"yellow", {1, 0.9f, 0.2f, 1}},
               {"cyan", {0.3f, 0.95f, 1, 1}},   {"aqua", {0.3f, 0.95f, 1, 1}},
               {"magenta", {1, 0.3f, 1, 1}},    {"gray", {0.6f, 0.6f, 0.6f, 1}},
               {"grey", {0.6f, 0.6f, 0.6f, 1}}, {"orange", {1, 0.6f, 0.15f, 1}},
               {"purple", {0.7f, 0.4f, 1, 1}},  {"pink", {1, 0.6f, 0.8f, 1}},
               {"gold", {1, 0.84f, 0, 1}},      {"lime", {0.6f, 1, 0.3f, 1}},
               {"transparent", {0, 0, 0, 0}}};
  for (auto& n : names)
    if (s == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

void RichText::clear() {
  spans_.clear();
  metas_.clear();
  dirty_ = true;
  update_minimum_size();
}

void RichText::set_text(std::string_view markup) {
  spans_.clear();
  metas_.clear();
  dirty_ = true;
  parse_into(markup);
}

// When the layout covers the first break, segments, lines, breaks and runs are shifted by the
// amounts cut from spans_. This works because text after a break starts on a fresh line and does
// not depend on what stood before it.
void RichText::drop_first_line() {
  size_t k = 0, at = std::string::npos;
  for (; k < spans_.size() && at == std::string::npos; ++k) at = spans_[k].text.find('\n');
  if (at == std::string::npos) return clear();
  --k;  // the span holding the first break
  // Laid out up to past that break: the other lines move up as they are.
  const bool laid = !dirty_ && k < laid_spans_ && !breaks_.empty();
  // With "ab\ncd" the break is at 2, so cut is 3 and the span keeps "cd"; the segment for "cd"
  // moves from bytes 3 to 5 to bytes 0 to 2. A span emptied by the cut goes along with those
  // before it.
  spans_[k].text.erase(0, at + 1);
  const size_t cut = at + 1;
  const size_t gone = k + (spans_[k].text.empty() ? 1 : 0);  // spans removed whole
  spans_.erase(spans_.begin(), spans_.begin() + static_cast<long>(gone));
  // A press in progress is forgotten, since payload indices may be renumbered below.
  press_meta_ = -1;
  if (laid) {
    const int first = breaks_.front();  // the layout line after the break
    size_t n = 0;
    while (n < segs_.size() && segs_[n].line < first) ++n;
    segs_.erase(segs_.begin(), segs_.begin() + static_cast<long>(n));
    for (Segment& sg : segs_) {
      // k is the old span number, so the byte shift has to come before sg.span is lowered.
      if (static_cast<size_t>(sg.span) == k) sg.begin -= cut, sg.end -= cut;
      sg.span -= static_cast<int>(gone);
      sg.line -= first;
    }
    const float dy = lines_[static_cast<size_t>(first)].y;
    lines_.erase(lines_.begin(), lines_.begin() + first);
    for (Line& l : lines_) l.y -= dy;
    breaks_.erase(breaks_.begin());
    for (int& b : breaks_) b -= first;
    laid_spans_ -= gone;
    // Runs match segments by index, so the same number goes from the front; appended segments not
    // drawn yet have no run, hence the min. Stale runs belong to an earlier layout and are left
    // for reuse_runs to match by key.
    if (!runs_stale_) {
      runs_.erase(runs_.begin(), runs_.begin() + static_cast<long>(std::min(n, runs_.size())));
      run_keys_.erase(run_keys_.begin(),
                      run_keys_.begin() + static_cast<long>(std::min(n, run_keys_.size())));
    }
  } else {
    dirty_ = true;
  }
  // Link payloads of dropped lines go once they outnumber the live ones.
  size_t live = 0;
  for (const RichSpan& sp : spans_) live += sp.meta >= 0;
  // With 70 payloads and 30 link spans, 70 > 64 and 70 > 60, so the list is compacted. Spans that
  // share a payload move it once and then share its new index through moved.
  if (metas_.size() > 64 && metas_.size() > 2 * live) {
    std::vector<std::string> kept;
    std::vector<int> moved(metas_.size(), -1);
    for (RichSpan& sp : spans_) {
      if (sp.meta < 0) continue;
      int& to = moved[static_cast<size_t>(sp.meta)];
      if (to < 0) {
        to = static_cast<int>(kept.size());
        kept.push_back(std::move(metas_[static_cast<size_t>(sp.meta)]));
      }
      sp.meta = to;
    }
    metas_ = std::move(kept);
  }
  update_minimum_size();
}

// New spans never merge into old ones, so a clean layout only has to place the new spans.
void RichText::append_text(std::string_view markup) { parse_into(markup); }

std::string RichText::parsed_text() const {
  std::string s;
  for (auto& sp : spans_) s += sp.text;
  return s;
}

void RichText::set_font_size(float s) {
  font_size_ = s;
  dirty_ = true;
  update_minimum_size();
}

void RichText::set_fit_content(bool f) {
  fit_content_ = f;
  update_minimum_size();
}

// Scans for tags and emits the text between them. cur is the style in force, and each stack entry
// keeps the style from before its tag, which closing restores. Both are local, so a tag left open
// ends with the call.
void RichText::parse_into(std::string_view m) {
  struct Open {
    std::string name;
    RichSpan before;
  };
  std::vector<Open> stack;
  RichSpan cur;
  size_t first_new = spans_.size();
  auto same_style = [](const RichSpan& a, const RichSpan& b) {
    return a.size == b.size && a.bold == b.bold && a.has_color == b.has_color &&
           a.color == b.color && a.outline_size == b.outline_size &&
           a.outline_color == b.outline_color && a.meta == b.meta;
  };
  auto emit = [&](std::string_view txt) {
    if (txt.empty()) return;
    // Joins neighbours of one style within this call: "a[lb]b" emits "a", "[" and "b" into the
    // single span "a[b".
    if (spans_.size() > first_new && same_style(spans_.back(), cur)) {
      spans_.back().text.append(txt);
      return;
    }
    RichSpan sp = cur;
    sp.text.assign(txt.data(), txt.size());
    spans_.push_back(std::move(sp));
  };
  size_t i = 0, lit = 0;
  while (i < m.size()) {
    if (m[i] != '[') {
      ++i;
      continue;
    }
    size_t close = m.find(']', i + 1);
    if (close == std::string_view::npos) break;
    std::string_view tag = m.substr(i + 1, close - i - 1);
    std::string_view name = tag.substr(0, tag.find('='));
    std::string_view arg = tag.find('=') == std::string_view::npos ? std::string_view{}
                                                                   : tag.substr(tag.find('=') + 1);
    bool ok = true;
    RichSpan next = cur;
    std::string literal;
    if (tag == "lb") {
      literal = "[";
    } else if (tag == "rb") {
      literal = "]";
    } else if (!tag.empty() && tag[0] == '/') {
      std::string_view n = tag.substr(1);
      if (n == "size") n = "font_size";
      if (n == "meta") n = "url";
      // The innermost match is closed together with the tags opened inside it: in
      // "[b][color=red]x[/b]y" the y is neither bold nor red, and a later [/color] finds nothing
      // open and shows as typed.
      auto it =
          std::find_if(stack.rbegin(), stack.rend(), [&](const Open& o) { return o.name == n; });
      if (it == stack.rend()) {
        ok = false;
      } else {
        next = it->before;
        stack.erase(std::next(it).base(), stack.end());
      }
    } else if (tag == "b") {
      next.bold = true;
    } else if (name == "color" && parse_color(arg, next.color)) {
      next.has_color = true;
    } else if ((name == "font_size" || name == "size") && parse_number(arg, 4, 128, next.size)) {
      name = "font_size";
    } else if (name == "outline_size" && parse_number(arg, 0, 32, next.outline_size)) {
    } else if (name == "outline_color" && parse_color(arg, next.outline_color)) {
    } else if (name == "url" || name == "meta") {
      std::string payload(arg);
      if (tag.find('=') == std::string_view::npos) {
        // [url]payload[/url]: the shown text is the payload itself.
        size_t end = m.find("[/url]", close + 1);
        payload = std::string(
            m.substr(close + 1, end == std::string_view::npos ? m.size() : end - close - 1));
      }
      // Each link gets its own entry, even for equal payloads, so adjacent links differ in meta
      // and stay separate spans.
      metas_.push_back(payload);
      next.meta = static_cast<int>(metas_.size()) - 1;
      name = "url";
    } else {
      ok = false;
    }
    if (!ok) {
      // lit stays put, so the bracket joins the next text emitted. Going on by one character still
      // finds a tag further in: "[x[b]" shows "[x" and then turns bold on.
      ++i;  // not a tag: the bracket shows as typed
      continue;
    }
    emit(m.substr(lit, i - lit));
    if (!literal.empty()) {
      emit(literal);
    } else if (tag[0] != '/') {
      stack.push_back({std::string(name), cur});
    }
    cur = next;
    i = lit = close + 1;
  }
  emit(m.substr(lit));
  update_minimum_size();
}

text::Font* RichText::span_font(const RichSpan& s) const {
  // Bold falls back to the regular font. The result may be null, and relayout then makes no
  // segments for the span, so draw does not meet it.
  const Theme& th = theme();
  return (s.bold && th.fonts.bold ? th.fonts.bold : th.fonts.regular).get();
}

float RichText::span_size(const RichSpan& s) const {
  return s.size > 0 ? s.size : font_size_ > 0 ? font_size_ : theme().font_size;
}

// Greedy wrapping. dirty_ or a new width restarts from one empty line; otherwise the spans from
// laid_spans_ on are placed, starting at pen_ on the last line. The layout state is mutable so
// that const queries can bring it up to date first.
void RichText::relayout() const {
  const float w = size().x;
  if (dirty_ || w != laid_width_) {
    dirty_ = false;
    laid_width_ = w;
    runs_stale_ = true;
    segs_.clear();
    lines_.assign(1, Line{});
    pen_ = 0;
    laid_spans_ = 0;
    breaks_.clear();
  } else if (laid_spans_ == spans_.size()) {
    return;
  }
  // Lines before the last one are final; appended spans carry on from the last line.
  const int first_line = static_cast<int>(lines_.size()) - 1;
  int line = first_line;
  float& pen = pen_;
  auto new_line = [&] {
    lines_[static_cast<size_t>(line)].width = pen;
    lines_.emplace_back();
    ++line;
    pen = 0;
  };
  auto add_seg = [&](int span, uint32_t b, uint32_t e, float width) {
    if (!segs_.empty()) {
      Segment& s = segs_.back();
      // Joins consecutive tokens of one span and line, so "two words" is one segment with one run,
      // not three.
      if (s.span == span && s.line == line && s.end == b) {
        s.end = e;
        s.width += width;
        pen += width;
        return;
      }
    }
    segs_.push_back({span, b, e, pen, width, line});
    pen += width;
  };
  for (int si = static_cast<int>(laid_spans_); si < static_cast<int>(spans_.size()); ++si) {
    const RichSpan& sp = spans_[static_cast<size_t>(si)];
    text::Font* f = span_font(sp);
    if (!f) continue;
    float fs = span_size(sp);
    std::string_view t = sp.text;
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '\n') {
        new_line();
        // Hard breaks are recorded and wraps are not: drop_first_line needs the place where the
        // next text line starts.
        breaks_.push_back(line);
        ++i;
        continue;
      }
      bool space = t[i] == ' ';
      size_t j = i;
      while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
      std::string_view tok = t.substr(i, j - i);
      float tw = f->measure(tok, fs);
      if (space) {
        // Spaces at the start of a line are dropped. Elsewhere they may pass the width without
        // wrapping, and the word after them wraps instead.
        if (pen > 0) add_seg(si, static_cast<uint32_t>(i), static_cast<uint32_t>(j), tw);
      } else if (w > 0 && pen + tw > w && pen > 0) {
        new_line();
        continue;  // place the word again on the fresh line
      } else if (w > 0 && tw > w) {
        // A word wider than the box, on a line of its own: cut it into lines in one pass.
        size_t k = i, piece = i;
        float acc = 0;
        char32_t prev = 0;
        while (k < j) {
          size_t at = k;
          char32_t cp = text::next_cp(t, k);
          float a = f->advance(cp, prev, fs);
          // at > piece keeps at least one character per line, so a box narrower than a glyph still
          // makes progress. With advances of 10 and a width of 25, "abcde" becomes "ab", "cd" and
          // "e".
          if (acc + a > w && at > piece) {
            add_seg(si, static_cast<uint32_t>(piece), static_cast<uint32_t>(at), acc);
            new_line();
            piece = at;
            acc = 0;
            a = f->advance(cp, 0, fs);
          }
          acc += a;
          prev = cp;
        }
        add_seg(si, static_cast<uint32_t>(piece), static_cast<uint32_t>(j), acc);
      } else {
        add_seg(si, static_cast<uint32_t>(i), static_cast<uint32_t>(j), tw);
      }
      i = j;
    }
  }
  laid_spans_ = spans_.size();
  lines_[static_cast<size_t>(line)].width = pen;
  // The segments on the lines laid now (segments run in line order).
  size_t first_seg = segs_.size();
  while (first_seg > 0 && segs_[first_seg - 1].line >= first_line) --first_seg;
  // Trailing spaces do not count toward a line's width (alignment).
  for (size_t si = first_seg; si < segs_.size(); ++si) {
    const Segment& s = segs_[si];
    const std::string& t = spans_[static_cast<size_t>(s.span)].text;
    if (t[s.begin] == ' ' && s.begin + 1 <= s.end && t.find_first_not_of(' ', s.begin) >= s.end) {
      bool last = si + 1 == segs_.size() || segs_[si + 1].line != s.line;
      if (last) lines_[static_cast<size_t>(s.line)].width -= s.width;
    }
  }
  // Line boxes: the tallest text on each line; empty lines take the default size.
  const Theme& th = theme();
  float def = font_size_ > 0 ? font_size_ : th.font_size;
  // Appended text may be taller than what the carried-on line held, so that line's box is rebuilt
  // from its old and new segments together.
  for (size_t li = static_cast<size_t>(first_line); li < lines_.size(); ++li)
    lines_[li].ascent = lines_[li].height = 0;
  for (size_t si = first_seg; si < segs_.size(); ++si) {
    const Segment& s = segs_[si];
    const RichSpan& sp = spans_[static_cast<size_t>(s.span)];
    text::LineMetrics m = span_font(sp)->metrics(span_size(sp));
    Line& l = lines_[static_cast<size_t>(s.line)];
    // The parts above and below the baseline grow separately: 12 above and 4 below, then 20 above
    // and 5 below, give an ascent of 20 and a height of 25.
    float below = l.height - l.ascent;
    l.ascent = std::max(l.ascent, m.ascent);
    l.height = l.ascent + std::max(below, m.descent + m.line_gap);
  }
  float y = first_line > 0 ? lines_[static_cast<size_t>(first_line) - 1].y +
                                 lines_[static_cast<size_t>(first_line) - 1].height
                           : 0;
  for (size_t li = static_cast<size_t>(first_line); li < lines_.size(); ++li) {
    Line& l = lines_[li];
    // The height is still 0 when no segment fell on the line, as between two breaks in a row.
    if (l.height == 0 && th.fonts.regular) {
      text::LineMetrics m = th.fonts.regular->metrics(def);
      l.ascent = m.ascent;
      l.height = m.line_height;
    }
    l.y = y;
    y += l.height;
  }
}

// A fitted height depends on the wrap width, so a new width asks for a new minimum. Without
// fit_content_ the next relayout notices the width by itself.
void RichText::on_resized() {
  if (fit_content_ && size().x != laid_width_) update_minimum_size();
}

int RichText::line_count() const {
  relayout();
  return spans_.empty() ? 0 : static_cast<int>(lines_.size());
}

float RichText::content_height() const {
  relayout();
  if (spans_.empty() || lines_.empty()) return 0;
  return lines_.back().y + lines_.back().height;
}

Vec2 RichText::get_minimum_size() const {
  if (!fit_content_) return {};
  return {0, std::ceil(content_height())};
}

// Uses the same alignment offset as draw; the two must stay alike or clicks miss the shown text.
// The pointer leads into metas_ and holds only until the content changes.
const std::string* RichText::meta_at(Vec2 p) const {
  relayout();
  for (auto& s : segs_) {
    const RichSpan& sp = spans_[static_cast<size_t>(s.span)];
    if (sp.meta < 0) continue;
    const Line& l = lines_[static_cast<size_t>(s.line)];
    float off = halign_ == HAlign::center  ? std::floor((size().x - l.width) * 0.5f)
                : halign_ == HAlign::right ? size().x - l.width
                                           : 0;
    Rect2 r{{s.x + off, l.y}, {s.width, l.height}};
    if (r.has_point(p)) return &metas_[static_cast<size_t>(sp.meta)];
  }
  return nullptr;
}

// The style is a tail of fixed length, so keys of different texts cannot coincide. Colour is left
// out: a recoloured segment keeps its run, and draw passes the colour each time.
std::string RichText::run_key(const Segment& s) const {
  const RichSpan& sp = spans_[static_cast<size_t>(s.span)];
  std::string key(sp.text, s.begin, s.end - s.begin);
  const float style[3] = {span_size(sp), sp.outline_size >= 0 ? sp.outline_size : outline_,
                          sp.bold ? 1.0f : 0.0f};
  key.append(reinterpret_cast<const char*>(style), sizeof(style));
  return key;
}

void RichText::reuse_runs() {
  if (!runs_stale_) {
    // Only appended: the old segments and their runs are unchanged.
    for (size_t i = run_keys_.size(); i < segs_.size(); ++i) run_keys_.push_back(run_key(segs_[i]));
    runs_.resize(segs_.size());
    return;
  }
  runs_stale_ = false;
  // Equal lines give equal keys, so two lines "ok" hold two entries; erasing a used entry stops
  // one run from being moved out twice.
  std::unordered_multimap<std::string, size_t> old;
  old.reserve(run_keys_.size());
  for (size_t i = 0; i < run_keys_.size() && i < runs_.size(); ++i) old.emplace(run_keys_[i], i);
  std::vector<TextRun> runs(segs_.size());
  std::vector<std::string> keys(segs_.size());
  for (size_t i = 0; i < segs_.size(); ++i) {
    keys[i] = run_key(segs_[i]);
    auto it = old.find(keys[i]);
    if (it == old.end()) continue;
    runs[i] = std::move(runs_[it->second]);
    old.erase(it);
  }
  runs_ = std::move(runs);
  run_keys_ = std::move(keys);
}

void RichText::draw(DrawContext& ctx) {
  relayout();
  // A new minimum asked for while drawing leaves a layout pending, which makes
  // UiScreen::build_draw_list run its second pass.
  if (fit_content_ && std::ceil(content_height()) != combined_minimum_size().y)
    update_minimum_size();
  reuse_runs();
  const Theme& th = theme();
  Color base = has_color_ ? color_ : th.font_color;
  for (size_t i = 0; i < segs_.size(); ++i) {
    const Segment& s = segs_[i];
    const RichSpan& sp = spans_[static_cast<size_t>(s.span)];
    const Line& l = lines_[static_cast<size_t>(s.line)];
    text::Font* f = span_font(sp);
    float fs = span_size(sp);
    text::LineMetrics m = f->metrics(fs);
    float off = halign_ == HAlign::center  ? std::floor((size().x - l.width) * 0.5f)
                : halign_ == HAlign::right ? size().x - l.width
                                           : 0;
    TextStyle st;
    st.size = fs;
    st.color = sp.has_color ? sp.color : sp.meta >= 0 ? th.link_color : base;
    st.outline_size = sp.outline_size >= 0 ? sp.outline_size : outline_;
    st.outline_color = sp.outline_size >= 0 ? sp.outline_color : outline_color_;
    std::string_view txt(sp.text.data() + s.begin, s.end - s.begin);
    // Puts mixed sizes on one baseline: on a line with ascent 20, text with ascent 12 starts 8
    // lower.
    Vec2 pos{s.x + off, l.y + l.ascent - m.ascent};
    runs_[i].draw(ctx, *f, txt, st, pos);
    if (sp.meta >= 0) {
      // Links are underlined so they read as clickable.
      ctx.dl.add_rect({{pos.x, pos.y + m.ascent + 1.5f}, {s.width, 1}}, ctx.xf,
                      st.color * ctx.modulate);
    }
  }
}

// A click needs press and release on the same link. UiScreen sends the release to the control that
// took the press even if the pointer has left it, so a release elsewhere ends up at the last line
// and clears press_meta_.
void RichText::on_gui_input(InputEvent& e) {
  if (!e.is_left_press()) return;
  const std::string* meta = meta_at(e.local);
  int idx = meta ? static_cast<int>(meta - metas_.data()) : -1;
  if (e.pressed) {
    press_meta_ = idx;
    if (idx >= 0) e.accept();
    return;
  }
  if (idx >= 0 && idx == press_meta_) {
    e.accept();
    std::string payload = *meta;  // the handler may rebuild this text
    // Cleared before the emit, so no member is written after the handler has run.
    press_meta_ = -1;
    meta_clicked.emit(payload);
    return;
  }
  press_meta_ = -1;
}

}  // namespace zv::ui

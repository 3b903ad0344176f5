/*
 * Splits text into lines by summing code point advances from Font, and shortens text to fit a
 * width with an ellipsis. Lines are byte ranges into the source, so the caller must keep that
 * string.
 */
#include "engine/text/wrap.h"

#include "engine/text/utf8_iter.h"

namespace zv::text {

namespace {

bool is_space(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Width of [b, e) without its trailing spaces, and the end trimmed to match.
TextLine trimmed(const Font& font, std::string_view s, uint32_t b, uint32_t e, float size) {
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return {b, e, font.measure(s.substr(b, e - b), size)};
}

}  // namespace

void wrap_text(const Font& font, std::string_view s, float size, float max_width,
               std::vector<TextLine>& out) {
  out.clear();
  uint32_t start = 0;
  // break_end is where the run starts and break_next is where the following word starts. In "ab
  // cd" they are 2 and 3. A break_end equal to start means there is nowhere to break.
  uint32_t break_end = 0, break_next = 0;  // last space run in the current line
  bool in_space = false;
  float w = 0;
  char32_t prev = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t at = static_cast<uint32_t>(i);
    char32_t cp = next_cp(s, i);
    if (cp == '\n') {
      out.push_back(trimmed(font, s, start, at, size));
      start = static_cast<uint32_t>(i);
      break_end = break_next = start;
      in_space = false;
      w = 0;
      prev = 0;
      continue;
    }
    if (is_space(cp)) {
      if (!in_space) break_end = at;
      in_space = true;
      w += font.advance(cp, prev, size);
      prev = cp;
      continue;  // spaces hang past the edge instead of wrapping
    }
    if (in_space) break_next = at;
    in_space = false;
    float adv = font.advance(cp, prev, size);
    // The at > start test gives every line at least one code point, even when a single glyph is
    // wider than the box.
    if (max_width > 0 && w + adv > max_width && at > start) {
      if (break_end > start) {
        out.push_back(trimmed(font, s, start, break_end, size));
        start = break_next;
      } else {
        // One word wider than the box: split it where it overflows.
        out.push_back({start, at, w});
        start = at;
      }
      break_end = break_next = start;
      // Measured afresh because w still counted the text that went to the previous line. The range
      // includes cp, since i is already past it.
      w = font.measure(s.substr(start, i - start), size);
      prev = cp;
      continue;
    }
    w += adv;
    prev = cp;
  }
  // Runs even for an empty rest, so "" gives one line and "a\n" gives two.
  out.push_back(trimmed(font, s, start, static_cast<uint32_t>(s.size()), size));
}

std::string ellipsize(const Font& font, std::string_view s, float size, float max_width,
                      bool force) {
  if (!force && font.measure(s, size) <= max_width) return std::string(s);
  const char* dots = font.has_glyph(0x2026) ? "\xE2\x80\xA6" : "...";
  // Goes negative when the dots alone are too wide; the loop then stops at the first code point
  // and only the dots are returned.
  float room = max_width - font.measure(dots, size);
  float w = 0;
  char32_t prev = 0;
  size_t keep = 0;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = next_cp(s, i);
    w += font.advance(cp, prev, size);
    if (w > room) break;
    keep = i;
    prev = cp;
  }
  while (keep > 0 && s[keep - 1] == ' ') --keep;
  return std::string(s.substr(0, keep)) + dots;
}

}  // namespace zv::text

// Line breaking for labels and rich text: greedy, at spaces, words wider than the box split.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.h"

namespace zv::text {

// One line of wrapped text: bytes [begin, end) of the source, trailing spaces excluded.
struct TextLine {
  uint32_t begin = 0, end = 0;
  float width = 0;  // advance width of the line's text
};

// Breaks utf8 into lines no wider than max_width (<= 0: only at '\n'). Always yields one line.
void wrap_text(const Font& font, std::string_view utf8, float size, float max_width,
               std::vector<TextLine>& out);

// The longest prefix of utf8 that fits max_width with "…" appended ("..." when the font lacks
// it); returns utf8 itself when it fits whole, unless `force` (text was cut after it).
std::string ellipsize(const Font& font, std::string_view utf8, float size, float max_width,
                      bool force = false);

}  // namespace zv::text

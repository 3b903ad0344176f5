// Allocation-free UTF-8 stepping for text layout and editing.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/util/utf8.h"

namespace zv::text {

// Decodes the code point at s[i] and advances i; invalid bytes decode as U+FFFD, one byte each.
// A letter with combining marks that compose into one letter reads as that letter (NFC), so
// text sent decomposed measures, shapes and steps as it would precomposed.
inline char32_t next_cp(std::string_view s, size_t& i) { return utf8_next_composed(s, i); }

// Byte offset of the code point before byte offset i (0 stays 0).
inline size_t prev_cp_offset(std::string_view s, size_t i) {
  if (i == 0) return 0;
  size_t j = i - 1;
  while (j > 0 && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80 && i - j < 4) --j;
  return j;
}

}  // namespace zv::text

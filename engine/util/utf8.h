// UTF-8 helpers for names, chat and text entry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// Decodes the code point at s[i] (i < s.size()); returns its byte length, or 0 when the bytes
// there are not strict UTF-8 (overlong, surrogate, above U+10FFFF, truncated).
inline size_t utf8_decode_at(std::string_view s, size_t i, char32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  unsigned char c = b(0);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len;
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Decodes the code point at s[i] and advances i; invalid bytes decode as U+FFFD, one byte each.
inline char32_t utf8_next(std::string_view s, size_t& i) {
  char32_t cp;
  size_t n = utf8_decode_at(s, i, cp);
  if (n == 0) {
    ++i;
    return 0xFFFD;
  }
  i += n;
  return cp;
}

// As utf8_next, but a letter followed by combining marks (U+0300..U+036F) that compose into one
// precomposed letter (NFC: "e" U+0323 U+0302 is "ệ") is read as that letter, i past the marks.
// Anything else comes one code point at a time, as utf8_next gives it.
char32_t utf8_next_composed(std::string_view s, size_t& i);

// Strict decode: false on overlong forms, surrogates, values above U+10FFFF or truncation.
bool utf8_decode(std::string_view s, std::u32string& out);
// Decodes, replacing every invalid sequence with U+FFFD.
std::u32string utf8_decode_lossy(std::string_view s);
std::string utf8_encode(std::u32string_view cps);
void utf8_append(std::string& out, char32_t cp);
// Count of code points (invalid bytes count one each).
size_t utf8_length(std::string_view s);
// The first n code points of s, never cutting a sequence.
std::string utf8_truncate(std::string_view s, size_t n);
// Upper-cases ASCII and the Latin letters Vietnamese uses (including đ, ơ, ư and every tone mark).
char32_t upper_cp(char32_t c);
std::string utf8_upper(std::string_view s);

}  // namespace zv

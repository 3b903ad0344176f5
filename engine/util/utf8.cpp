#include "engine/util/utf8.h"

namespace zv {

bool utf8_decode(std::string_view s, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = utf8_decode_at(s, i, cp);
    if (n == 0) return false;
    out.push_back(cp);
    i += n;
  }
  return true;
}

std::u32string utf8_decode_lossy(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = utf8_decode_at(s, i, cp);
    if (n == 0) {
      out.push_back(0xFFFD);
      ++i;
    } else {
      out.push_back(cp);
      i += n;
    }
  }
  return out;
}

void utf8_append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string utf8_encode(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t c : cps) utf8_append(out, c);
  return out;
}

size_t utf8_length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) {
    char32_t cp;
    size_t len = utf8_decode_at(s, i, cp);
    i += len ? len : 1;
  }
  return n;
}

std::string utf8_truncate(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t count = 0; i < s.size() && count < n; ++count) {
    char32_t cp;
    size_t len = utf8_decode_at(s, i, cp);
    i += len ? len : 1;
  }
  return std::string(s.substr(0, i));
}

char32_t upper_cp(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Latin-1: à..þ except ÷.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;  // ÿ -> Ÿ
  // Latin Extended-A runs in pairs, but the parity flips twice: ā..ķ and ŋ..ŷ have the upper
  // letter even (đ, ĩ, ũ live here), ĺ..ň and ź..ž have it odd. ı and ĸ are unpaired.
  if (c == 0x131) return 'I';
  if (c >= 0x100 && c <= 0x137 && (c & 1)) return c - 1;
  if (c >= 0x139 && c <= 0x148 && !(c & 1)) return c - 1;
  if (c >= 0x14A && c <= 0x177 && (c & 1)) return c - 1;
  if (c >= 0x179 && c <= 0x17E && !(c & 1)) return c - 1;
  if (c == 0x1A1 || c == 0x1B0) return c - 1;  // ơ -> Ơ, ư -> Ư
  // Latin Extended Additional (ạ ả ấ ... ỹ): upper even, lower odd, except the unpaired
  // letters ẖ..ẟ in between.
  if (c >= 0x1E00 && c <= 0x1EFF && (c < 0x1E96 || c > 0x1E9F) && (c & 1)) return c - 1;
  return c;
}

std::string utf8_upper(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : utf8_decode_lossy(s)) utf8_append(out, upper_cp(c));
  return out;
}

}  // namespace zv

#include "engine/util/utf8.h"

#include <algorithm>
#include <cstdint>

namespace zv {

namespace {

struct LatinPair {
  char32_t letter, mark, composed;
};
#include "engine/util/latin_compose_table.inc"

// Combining class of a combining diacritical mark; 0 for anything else (a starter).
int mark_class(char32_t cp) { return cp >= 0x300 && cp < 0x370 ? MARK_CLASS[cp - 0x300] : 0; }

char32_t mark_singleton(char32_t m) {
  for (const auto& p : MARK_SINGLETONS)
    if (p[0] == m) return p[1];
  return m;
}

// The precomposed letter of letter + mark, 0 when there is none.
char32_t compose_pair(char32_t letter, char32_t mark) {
  const LatinPair key{letter, mark, 0};
  const auto* end = std::end(LATIN_PAIRS);
  const auto* it = std::lower_bound(
      std::begin(LATIN_PAIRS), end, key, [](const LatinPair& a, const LatinPair& b) {
        return a.letter != b.letter ? a.letter < b.letter : a.mark < b.mark;
      });
  return it != end && it->letter == letter && it->mark == mark ? it->composed : 0;
}

// The pair a precomposed letter is made of; false for one that is not in the table.
bool decompose_one(char32_t composed, char32_t& letter, char32_t& mark) {
  for (const LatinPair& p : LATIN_PAIRS)
    if (p.composed == composed) {
      letter = p.letter;
      mark = p.mark;
      return true;
    }
  return false;
}

}  // namespace

char32_t utf8_next_composed(std::string_view s, size_t& i) {
  size_t j = i;
  char32_t base = utf8_next(s, j);
  char32_t cp;
  size_t n = j < s.size() ? utf8_decode_at(s, j, cp) : 0;
  if (n == 0 || mark_class(cp) == 0) {
    i = j;
    return base;
  }
  // NFC over one letter and its marks: the letter decomposed fully, the marks in canonical
  // order (a stable sort by combining class), then each mark composed onto the letter unless
  // an earlier mark left standing has a class at least its own.
  constexpr size_t MAX_MARKS = 16;
  char32_t marks[MAX_MARKS];
  size_t count = 0;
  char32_t letter = base, l, m;
  while (decompose_one(letter, l, m) && count < 4) {
    marks[count++] = m;
    letter = l;
  }
  std::reverse(marks, marks + count);
  size_t end = j;
  while (end < s.size() && count < MAX_MARKS) {
    n = utf8_decode_at(s, end, cp);
    if (n == 0 || mark_class(cp) == 0) break;
    marks[count++] = mark_singleton(cp);
    end += n;
  }
  if (end < s.size() && utf8_decode_at(s, end, cp) && mark_class(cp) != 0) {
    i = j;  // more marks than any letter carries: left as they are
    return base;
  }
  std::stable_sort(marks, marks + count,
                   [](char32_t a, char32_t b) { return mark_class(a) < mark_class(b); });
  int blocked_from = 0;  // class of the last mark left standing (0: none)
  bool left = false;
  for (size_t k = 0; k < count; ++k) {
    int c = mark_class(marks[k]);
    char32_t composed = blocked_from >= c ? 0 : compose_pair(letter, marks[k]);
    if (composed) {
      letter = composed;
    } else {
      left = true;
      blocked_from = c;
    }
  }
  if (left) {
    i = j;
    return base;
  }
  i = end;
  return letter;
}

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

/*
 * Reads JSON text in one forward pass, moving a cursor p_ over s_ instead of building a document.
 * A caller enters a container with begin_object or begin_array, loops on next_key or next_element
 * until it returns false, and consumes one value per round with a read, an _or reader or
 * skip_value. That false means either the closing bracket or a failure, so the results count only
 * once finish() returns true. Failure is sticky: after fail(), peek reports none, and later reads
 * fail or give their default.
 */
#include "engine/util/json_scan.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/util/utf8.h"
#if defined(__GLIBCXX__)
#include <charconv>
#endif

namespace zv {

namespace {

// The nearest double to the text of a JSON number (already checked), as strtod gives it.
double to_double(std::string_view t) {
#if defined(__GLIBCXX__)
  // from_chars ignores the locale and needs no terminating NUL, so the text is read in place. When
  // the value is out of range it leaves v unchanged, so v is returned only on success.
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec == std::errc()) return v;
    // Out of range: strtod's infinity or zero, as the document parser stores it.
#endif
  // strtod needs a NUL-terminated text, and the decimal point may be overwritten, so it works on a
  // copy: up to 63 characters on the stack, longer ones in a string.
  char buf[64];
  std::string big;
  char* z = buf;
  if (t.size() >= sizeof(buf)) {
    big.assign(t);
    z = big.data();
  } else {
    std::memcpy(buf, t.data(), t.size());
    buf[t.size()] = 0;
  }
  // strtod reads the locale's decimal point; the document parser swaps it in the same way.
  if (const char* dp = std::localeconv()->decimal_point; dp && dp[0] && dp[0] != '.')
    if (char* dot = std::strchr(z, '.')) *dot = dp[0];
  return std::strtod(z, nullptr);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes of one well-formed UTF-8 sequence starting at s[p] (a lead byte >= 0x80), 0 if bad:
// no overlong forms, no surrogates, nothing above U+10FFFF.
size_t utf8_sequence(std::string_view s, size_t p) {
  // An index past the end counts as a bad byte, so a sequence cut off by the end of the text is
  // refused. The narrowed second-byte ranges below do the strict part: after E0 and F0 they shut
  // out overlong forms, after ED surrogates, after F4 values above U+10FFFF.
  auto cont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
    if (i >= s.size()) return false;
    const unsigned c = static_cast<unsigned char>(s[i]);
    return c >= lo && c <= hi;
  };
  const unsigned c = static_cast<unsigned char>(s[p]);
  if (c >= 0xC2 && c <= 0xDF) return cont(p + 1) ? 2 : 0;
  if (c == 0xE0) return cont(p + 1, 0xA0) && cont(p + 2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(p + 1) && cont(p + 2) ? 3 : 0;
  if (c == 0xED) return cont(p + 1, 0x80, 0x9F) && cont(p + 2) ? 3 : 0;
  if (c == 0xF0) return cont(p + 1, 0x90) && cont(p + 2) && cont(p + 3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(p + 1) && cont(p + 2) && cont(p + 3) ? 4 : 0;
  if (c == 0xF4) return cont(p + 1, 0x80, 0x8F) && cont(p + 2) && cont(p + 3) ? 4 : 0;
  return 0;
}

}  // namespace

// Follows the same rules as jint_v, so both ways of reading agree: an unsigned 2^63 clamps to
// INT64_MAX and -2.7 becomes -2.
int64_t jint_n(const JsonNumber& n, int64_t def) {
  switch (n.kind) {
    case JsonNumber::Kind::uint:
      return n.u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                 ? std::numeric_limits<int64_t>::max()
                 : static_cast<int64_t>(n.u);
    case JsonNumber::Kind::sint: return n.i;
    case JsonNumber::Kind::real:
      if (!std::isfinite(n.d)) return def;
      // The limits are tested before the cast because converting a double outside the int64 range
      // is undefined.
      if (n.d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
      if (n.d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
      return static_cast<int64_t>(std::trunc(n.d));
  }
  return def;
}

double jfloat_n(const JsonNumber& n, double def) {
  double f = n.kind == JsonNumber::Kind::uint   ? static_cast<double>(n.u)
             : n.kind == JsonNumber::Kind::sint ? static_cast<double>(n.i)
                                                : n.d;
  return std::isfinite(f) ? f : def;
}

bool JsonScan::fail() {
  failed_ = true;
  return false;
}

void JsonScan::skip_ws() {
  while (p_ < s_.size()) {
    const char c = s_[p_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++p_;
  }
}

size_t JsonScan::value_start() {
  skip_ws();
  return p_;
}

// Judges by the first character alone, so "tree" reports boolean and is refused later by
// literal(). It also leaves p_ on that character, which the readers rely on when they index s_[p_]
// without a bounds check.
JsonScan::Kind JsonScan::peek() {
  if (failed_) return Kind::none;
  skip_ws();
  if (p_ >= s_.size()) return Kind::none;
  switch (s_[p_]) {
    case '{': return Kind::object;
    case '[': return Kind::array;
    case '"': return Kind::string;
    case 't':
    case 'f': return Kind::boolean;
    case 'n': return Kind::null;
    default: return s_[p_] == '-' || is_digit(s_[p_]) ? Kind::number : Kind::none;
  }
}

bool JsonScan::open(char c) {
  if (failed_) return false;
  skip_ws();
  if (p_ >= s_.size() || s_[p_] != c) return fail();
  // The document parser refuses deeper texts; so does this reader.
  if (depth_ >= MAX_JSON_DEPTH) return fail();
  ++p_;
  // Levels count from 1, so first_ is indexed from 1 to MAX_JSON_DEPTH.
  first_[++depth_] = true;
  return true;
}

bool JsonScan::begin_object() { return open('{'); }
bool JsonScan::begin_array() { return open('['); }

// Steps to the next member or leaves the container. In "[1,2]" the first call clears first_ and
// stops at 1, the second consumes the comma, and the third consumes the bracket and returns false
// without setting failed_.
bool JsonScan::next_member(char close) {
  if (failed_ || depth_ <= 0) return fail();
  skip_ws();
  if (p_ >= s_.size()) return fail();
  if (s_[p_] == close) {
    ++p_;
    --depth_;
    return false;
  }
  if (!first_[depth_]) {
    if (s_[p_] != ',') return fail();
    ++p_;
    skip_ws();
  }
  first_[depth_] = false;
  return true;
}

// The key may point into key_buf_, which the next key with escapes overwrites, even one in a
// nested object. Use or copy it before reading the value.
bool JsonScan::next_key(std::string_view& key) {
  if (!next_member('}')) return false;
  // This also refuses a trailing comma: in {"a":1,} the cursor is on the brace here, not on a
  // quote.
  if (p_ >= s_.size() || s_[p_] != '"') return fail();
  if (!scan_string(&key_buf_, &key)) return false;
  skip_ws();
  if (p_ >= s_.size() || s_[p_] != ':') return fail();
  ++p_;
  return true;
}

bool JsonScan::next_element() {
  if (!next_member(']')) return false;
  // A ']' right after a ',' is not an element.
  if (p_ < s_.size() && s_[p_] == ']') return fail();
  return true;
}

// Reads the string at p_ (its opening quote). Without escapes `view` points into the text;
// with them the decoded text goes to `out` and `view` points at it. Either may be null.
bool JsonScan::scan_string(std::string* out, std::string_view* view) {
  ++p_;
  const size_t start = p_;
  bool escaped = false;
  while (true) {
    if (p_ >= s_.size()) return fail();
    const unsigned char c = static_cast<unsigned char>(s_[p_]);
    if (c == '"') break;
    if (c < 0x20) return fail();
    if (c == '\\') {
      if (!escaped && out) out->assign(s_.substr(start, p_ - start));  // the plain part so far
      escaped = true;
      if (++p_ >= s_.size()) return fail();
      const char e = s_[p_++];
      char plain = 0;
      switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
          auto hex4 = [&](uint32_t& v) {
            if (p_ + 4 > s_.size()) return false;
            v = 0;
            for (int i = 0; i < 4; ++i) {
              const int h = hex_value(s_[p_ + i]);
              if (h < 0) return false;
              v = v * 16 + static_cast<uint32_t>(h);
            }
            p_ += 4;
            return true;
          };
          uint32_t cp = 0;
          if (!hex4(cp)) return fail();
          if (cp >= 0xDC00 && cp <= 0xDFFF) return fail();  // a lone low surrogate
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t lo = 0;
            if (p_ + 2 > s_.size() || s_[p_] != '\\' || s_[p_ + 1] != 'u') return fail();
            p_ += 2;
            if (!hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return fail();
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          if (out) utf8_append(*out, cp);
          continue;
        }
        default: return fail();
      }
      if (out) *out += plain;
      continue;
    }
    size_t n = 1;
    if (c >= 0x80 && (n = utf8_sequence(s_, p_)) == 0) return fail();
    // Bytes are copied one by one only after the first escape; until then the string is a plain
    // slice of the text.
    if (escaped && out) out->append(s_.substr(p_, n));
    p_ += n;
  }
  // A key without escapes is read in place; only a string read is copied out.
  if (out && !escaped && !view) out->assign(s_.substr(start, p_ - start));
  if (view) *view = escaped && out ? std::string_view(*out) : s_.substr(start, p_ - start);
  ++p_;
  return true;
}

bool JsonScan::read_string(std::string& out) {
  if (peek() != Kind::string) return fail();
  return scan_string(&out, nullptr);
}

bool JsonScan::read_number(JsonNumber& out) {
  if (peek() != Kind::number) return fail();
  const size_t start = p_;
  const bool neg = s_[p_] == '-';
  if (neg) ++p_;
  if (p_ >= s_.size() || !is_digit(s_[p_])) return fail();
  // A leading zero ends the integer part, so "01" reads as 0 and the leftover 1 is refused by the
  // next step or by finish().
  if (s_[p_] == '0') {
    ++p_;
  } else {
    while (p_ < s_.size() && is_digit(s_[p_])) ++p_;
  }
  const size_t int_end = p_;
  bool real = false;
  if (p_ < s_.size() && s_[p_] == '.') {
    real = true;
    ++p_;
    if (p_ >= s_.size() || !is_digit(s_[p_])) return fail();
    while (p_ < s_.size() && is_digit(s_[p_])) ++p_;
  }
  if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
    real = true;
    ++p_;
    if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
    if (p_ >= s_.size() || !is_digit(s_[p_])) return fail();
    while (p_ < s_.size() && is_digit(s_[p_])) ++p_;
  }
  const std::string_view text = s_.substr(start, p_ - start);
  if (!real) {
    // Integers that fit are kept exactly; larger ones become doubles, as in the document.
    uint64_t mag = 0;
    bool overflow = false;
    for (size_t i = start + (neg ? 1 : 0); i < int_end; ++i) {
      const uint64_t d = static_cast<uint64_t>(s_[i] - '0');
      // Tests before multiplying, since the product would wrap. With mag at 1844674407370955161, a
      // next digit of 5 still fits (UINT64_MAX) and a 6 overflows.
      if (mag > (std::numeric_limits<uint64_t>::max() - d) / 10) {
        overflow = true;
        break;
      }
      mag = mag * 10 + d;
    }
    if (!overflow && !neg) {
      out = {JsonNumber::Kind::uint, mag, 0, 0.0};
      return true;
    }
    if (!overflow && mag <= uint64_t(1) << 63) {
      // The magnitude 2^63 has no positive int64 counterpart to negate, so INT64_MIN is given
      // directly.
      const int64_t v = mag == uint64_t(1) << 63 ? std::numeric_limits<int64_t>::min()
                                                 : -static_cast<int64_t>(mag);
      out = {JsonNumber::Kind::sint, 0, v, 0.0};
      return true;
    }
  }
  out = {JsonNumber::Kind::real, 0, 0, to_double(text)};
  // The document parser refuses a number beyond the double range (1e400) as an overflow.
  if (!std::isfinite(out.d)) return fail();
  return true;
}

// Call only after peek() has found a character at p_. A text that ends early gives a shorter
// slice, which does not match.
bool JsonScan::literal(std::string_view word) {
  if (s_.substr(p_, word.size()) != word) return fail();
  p_ += word.size();
  return true;
}

// Skipped values are checked as strictly as read ones. It recurses once per level, and the depth
// limit in open() bounds that.
bool JsonScan::skip_value() {
  switch (peek()) {
    case Kind::object: {
      // The result can be ignored: if open() refuses, failed_ makes next_key return false and the
      // final test reports it.
      begin_object();
      for (std::string_view k; next_key(k);)
        if (!skip_value()) return false;
      return !failed_;
    }
    case Kind::array:
      begin_array();
      while (next_element())
        if (!skip_value()) return false;
      return !failed_;
    case Kind::string: return scan_string(nullptr, nullptr);
    case Kind::number: {
      JsonNumber n;
      return read_number(n);
    }
    case Kind::boolean: return literal(s_[p_] == 't' ? "true" : "false");
    case Kind::null: return literal("null");
    case Kind::none: break;
  }
  return fail();
}

// A value of another type is consumed and gives def, so the caller's loop stays in step. Malformed
// text also gives def, and only the failed state tells the two apart.
int64_t JsonScan::int_or(int64_t def) {
  if (peek() != Kind::number) {
    skip_value();
    return def;
  }
  JsonNumber n;
  return read_number(n) ? jint_n(n, def) : def;
}

double JsonScan::float_or(double def) {
  if (peek() != Kind::number) {
    skip_value();
    return def;
  }
  JsonNumber n;
  return read_number(n) ? jfloat_n(n, def) : def;
}

bool JsonScan::bool_or(bool def) {
  if (peek() != Kind::boolean) {
    skip_value();
    return def;
  }
  const bool v = s_[p_] == 't';
  return literal(v ? "true" : "false") ? v : def;
}

std::string JsonScan::string_or(const std::string& def) {
  if (peek() != Kind::string) {
    skip_value();
    return def;
  }
  std::string out;
  return read_string(out) ? out : def;
}

// True only when each opened container was closed and nothing but whitespace remains.
bool JsonScan::finish() {
  if (failed_ || depth_ != 0) return false;
  skip_ws();
  return p_ == s_.size();
}

}  // namespace zv

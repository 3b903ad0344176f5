/*
 * Turns signed counts into short display text. Both public functions format the unsigned magnitude
 * and put the minus sign back last, so rounding is symmetric around zero.
 */
#include "core/format.h"

#include <cstdio>

namespace zv {
namespace {

// The magnitude as unsigned, so the most negative value does not overflow.
uint64_t magnitude(int64_t n) {
  return n < 0 ? uint64_t(0) - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

std::string millions(uint64_t v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v) / 1000000.0);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the zero loop, so whole zeros survive: 10,000,000 goes "10.00", "10.", "10M".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s + "M";
}

std::string grouped(uint64_t v) {
  std::string digits = std::to_string(v);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes wherever a multiple of three digits remains: 12345 gets one at i = 2, giving
    // "12,345".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string fmt_num(int64_t n) {
  uint64_t v = magnitude(n);
  std::string body = v >= 1000000 ? millions(v) : grouped(v);
  return n < 0 ? "-" + body : body;
}

std::string fmt_compact(int64_t n) {
  uint64_t v = magnitude(n);
  if (v < 10000) return fmt_num(n);
  // Adding 500 rounds the integer division: 12,499 gives "12K" and 12,500 gives "13K".
  std::string body = v >= 1000000 ? millions(v) : std::to_string((v + 500) / 1000) + "K";
  return n < 0 ? "-" + body : body;
}

}  // namespace zv

#include "core/text_filter.h"

#include "engine/util/utf8.h"

namespace zv {
namespace {

bool kept(char32_t c) {
  return c < 0x2300 || c == U'►' || c == U'◄' || c == U'▲' || c == U'▼' || c == U'♦';
}
bool is_space(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0xA0 ||
         c == 0x3000;
}

}  // namespace

std::string strip_unsupported_glyphs(std::string_view s) {
  std::u32string cps = utf8_decode_lossy(s);
  std::u32string out;
  out.reserve(cps.size());
  for (char32_t c : cps)
    if (kept(c) && c != 0xFFFD) out.push_back(c);
  size_t b = 0, e = out.size();
  while (b < e && is_space(out[b])) ++b;
  while (e > b && is_space(out[e - 1])) --e;
  return utf8_encode(std::u32string_view(out).substr(b, e - b));
}

}  // namespace zv

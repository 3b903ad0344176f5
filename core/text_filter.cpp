#include "core/text_filter.h"

#include "engine/util/utf8.h"

namespace zv {
namespace {

bool is_format_char(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}
bool is_control(char32_t c) {
  return (c < 0x20 && c != '\n' && c != '\t') || (c >= 0x7F && c <= 0x9F);
}
bool kept(char32_t c) {
  if (c >= 0x2300) return c == U'►' || c == U'◄' || c == U'▲' || c == U'▼' || c == U'♦';
  return !is_control(c) && !is_format_char(c);
}
bool is_space(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == 0xA0; }

}  // namespace

std::string strip_unsupported_glyphs(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t keep_end = 0;  // bytes of `out` up to the last kept character that is not white space
  for (size_t i = 0; i < s.size();) {
    char32_t c;
    size_t n = utf8_decode_at(s, i, c);
    if (n == 0) {  // not strict UTF-8: this byte goes, the next one is read afresh
      ++i;
      continue;
    }
    i += n;
    if (!kept(c)) continue;
    if (out.empty() && is_space(c)) continue;
    out.append(s.data() + i - n, n);
    if (!is_space(c)) keep_end = out.size();
  }
  out.resize(keep_end);
  return out;
}

void cap_string_member(Json& rec, std::string_view key, size_t cap) {
  if (!rec.is_object()) return;
  auto it = rec.find(std::string(key));
  if (it == rec.end() || !it->is_string()) return;
  const std::string& v = it->get_ref<const std::string&>();
  // A code point takes at most four bytes: shorter texts need no count.
  if (v.size() > cap && utf8_length(v) > cap) *it = utf8_truncate(v, cap);
}

}  // namespace zv

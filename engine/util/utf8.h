// UTF-8 helpers for names, chat and text entry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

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

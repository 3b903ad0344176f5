// The glyph filter for texts from players and the server: keeps what the UI font can draw.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Keeps code points below U+2300 and ►◄▲▼♦, drops every other one, trims white space at the
// edges. Invalid UTF-8 bytes are dropped.
std::string strip_unsupported_glyphs(std::string_view s);

}  // namespace zv

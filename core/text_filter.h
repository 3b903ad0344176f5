// The glyph filter for texts from players and the server: keeps what the UI font can draw, and
// nothing that could make one text look like another.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Keeps code points below U+2300 and ►◄▲▼♦, and drops every other one. Also drops control
// characters but line feed and tab, zero-width and direction-formatting characters (U+200B-200F,
// U+202A-202E, U+2060-2069, U+FEFF: they let a name pose as another or hide text) and every
// byte that is not strict UTF-8 (lone surrogates included). Trims white space at the edges.
std::string strip_unsupported_glyphs(std::string_view s);

}  // namespace zv

// The glyph filter for texts from players and the server: keeps what the UI font can draw, and
// nothing that could make one text look like another.
#pragma once

#include <string>
#include <string_view>

#include "engine/util/json.h"

namespace zv {

// Keeps code points below U+2300 and ►◄▲▼♦, and drops every other one. Also drops control
// characters but line feed and tab, zero-width and direction-formatting characters (U+200B-200F,
// U+202A-202E, U+2060-2069, U+FEFF: they let a name pose as another or hide text) and every
// byte that is not strict UTF-8 (lone surrogates included). Trims white space at the edges.
std::string strip_unsupported_glyphs(std::string_view s);

// The longest names and texts from other players the client keeps, in code points: a record is
// cut to these when it arrives, so one huge name can never cost a frame to lay out.
constexpr size_t SHOWN_NAME_CAP = 64;
constexpr size_t SHOWN_TEXT_CAP = 512;
// The string member `key` of the object `rec` cut to `cap` code points, when it is longer.
void cap_string_member(Json& rec, std::string_view key, size_t cap);

}  // namespace zv

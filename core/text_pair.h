// core/text_pair.h: the inline English/Vietnamese text pairs: the short texts a screen writes in
// place rather than through the text table, chosen by the language test
// (TextHelpers::_is_en): `en_vi(en, "LEAVE RACE?", "RỜI TRẬN ĐUA?")`.
#pragma once

namespace zv {

// The English text when `en`, else the Vietnamese one; both outlive the call (literals).
constexpr const char* en_vi(bool en, const char* en_text, const char* vi_text) {
  return en ? en_text : vi_text;
}

}  // namespace zv

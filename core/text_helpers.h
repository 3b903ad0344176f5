// core/text_helpers.h: the small text, name and feedback helpers every screen uses: the language
// test behind inline text pairs, the glyph filter and the page's vibration pulse.
#pragma once

#include <string>
#include <string_view>

#include "core/racer_names.h"

namespace zv {

class Main;

class TextHelpers {
 public:
  explicit TextHelpers(Main& m) : m_(m) {}
  bool _is_en() const;  // the language test behind every inline text pair
  // Keeps code points below U+2300 and a few arrows; trims the edges. For server and player text.
  static std::string _strip_unsupported_glyphs(std::string_view s);
  // A vibration through the page ("light", "medium", "heavy"); nothing natively.
  void _haptic(const std::string& kind);
  // A player record's name in the current language, filtered ("Racer" when it has none).
  std::string _racer_display_name(const Json& record) const;
  // A player record's title badge in the current language: text, colours and tier.
  TitleInfo _racer_title_info(const Json& record) const;

 private:
  Main& m_;
};

}  // namespace zv

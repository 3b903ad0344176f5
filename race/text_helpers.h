// race/text_helpers.h: the small text, name and feedback helpers every screen uses: the language
// test behind inline text pairs, the glyph filter and the page's vibration pulse.
#pragma once

#include <string>
#include <string_view>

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

 private:
  Main& m_;
};

}  // namespace zv

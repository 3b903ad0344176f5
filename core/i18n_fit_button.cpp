#include "core/i18n.h"
#include "engine/text/font.h"

namespace zv {

TextMeasure font_text_measure(std::shared_ptr<const text::Font> font) {
  if (!font) return {};
  return [font = std::move(font)](std::string_view s, int font_size) {
    return font->measure(s, static_cast<float>(font_size));
  };
}

}  // namespace zv

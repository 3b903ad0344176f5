/*
 * Fits a button's minimum width to its text, measured with the theme's font or, failing that, with
 * the injected measurement.
 */
#include "core/i18n.h"
#include "engine/text/font.h"
#include "engine/ui/theme.h"
#include "engine/ui/widgets.h"

namespace zv {

TextMeasure font_text_measure(std::shared_ptr<const text::Font> font) {
  if (!font) return {};
  // The lambda shares ownership of the font, so the measurement stays usable after the caller
  // drops its own pointer.
  return [font = std::move(font)](std::string_view s, float font_size) {
    return font->measure(s, font_size);
  };
}

void I18n::fit_button(ui::Button& button, const std::string& text, float margin) const {
  button.set_text(text);
  const std::shared_ptr<text::Font>& font = button.theme().fonts.regular;
  const float size = fit_font_size(button.font_size());
  float width = 0;
  if (font)
    width = font->measure(text, size);
  else if (deps_.measure)
    width = deps_.measure(text, size);
  else
    return;
  // The old width is not consulted, so a shorter text can narrow the button again.
  button.set_custom_minimum_size({fit_min_width(width, margin), button.custom_minimum_size().y});
}

}  // namespace zv

/*
 * Forwards the language test to i18n, the glyph filter to core/text_filter and vibration to the
 * page's host function, if there is one.
 */
#include "race/text_helpers.h"

#include "core/i18n.h"
#include "core/main.h"
#include "core/text_filter.h"

namespace zv {

bool TextHelpers::_is_en() const { return m_.i18n.lang() == "en"; }

std::string TextHelpers::_strip_unsupported_glyphs(std::string_view s) {
  return strip_unsupported_glyphs(s);
}

void TextHelpers::_haptic(const std::string& kind) {
  if (m_.host && m_.host->has_function("__triggerHaptic"))
    m_.host->call("__triggerHaptic", Json::array({kind}));
}

}  // namespace zv

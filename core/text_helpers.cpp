/*
 * Binds the free text and name functions to the running client by supplying its current language,
 * and passes vibration requests to the page.
 */
#include "core/text_helpers.h"

#include "core/i18n.h"
#include "core/main.h"
#include "core/text_filter.h"

namespace zv {

bool TextHelpers::_is_en() const { return m_.i18n.lang() == "en"; }

std::string TextHelpers::_strip_unsupported_glyphs(std::string_view s) {
  return strip_unsupported_glyphs(s);
}

void TextHelpers::_haptic(const std::string& kind) {
  // Without a host page, or on a page that lacks this function, the request is dropped silently.
  if (m_.host && m_.host->has_function("__triggerHaptic"))
    m_.host->call("__triggerHaptic", Json::array({kind}));
}

std::string TextHelpers::_racer_display_name(const Json& record) const {
  return racer_display_name(record, _is_en());
}

TitleInfo TextHelpers::_racer_title_info(const Json& record) const {
  return racer_title_info(record, _is_en());
}

}  // namespace zv

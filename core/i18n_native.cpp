// Kept apart from the service so that builds and tests that inject their own system services
// do not link the platform window module.
#include "core/i18n.h"
#include "engine/platform/window.h"

namespace zv {

I18nSystem native_i18n_system() {
  return I18nSystem{
      .system_locale = [] { return platform::system_locale(); },
      .utc_offset_minutes = [] { return platform::utc_offset_minutes(); },
      .time_zone_name = [] { return platform::time_zone_name(); },
  };
}

}  // namespace zv

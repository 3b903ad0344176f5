// The browser's probe of the device's traits: the host system from the user agent, and a touch
// screen as the primary pointer (touch points and a coarse pointer).
#include <emscripten/emscripten.h>

#include "engine/platform/device.h"

namespace zv::platform {
namespace {

// clang-format off
EM_JS(int, zv_device_mobile_os, (), {
  try { return /Android|iPhone|iPad|iPod/i.test(navigator.userAgent) ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(int, zv_device_touch_primary, (), {
  try {
    return navigator.maxTouchPoints > 0 && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  } catch (e) { return 0; }
});
// clang-format on

}  // namespace

DeviceTraits probe_device_traits() {
  return {.mobile_os = zv_device_mobile_os() != 0, .touch_primary = zv_device_touch_primary() != 0};
}

}  // namespace zv::platform

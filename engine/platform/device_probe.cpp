// The desktop probe of the device's traits: the system SDL was built for, and on Linux the
// kernel's list of input devices.
#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/device.h"

namespace zv::platform {

DeviceTraits probe_device_traits() {
  DeviceTraits t;
  const std::string os = SDL_GetPlatform();
  t.mobile_os = os == "Android" || os == "iOS";
  std::ifstream f("/proc/bus/input/devices");
  if (f) {
    std::ostringstream text;
    text << f.rdbuf();
    t.touch_primary = touch_screen_only_pointer(text.str());
  }
  return t;
}

}  // namespace zv::platform

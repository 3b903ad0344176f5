// Device traits: the test hook, the headless answer, and the reading of Linux's input device list.
#include "engine/platform/device.h"

#include <cctype>
#include <string>
#include <utility>

#include "engine/platform/window_backends.h"

namespace zv::platform {

DeviceTraits probe_device_traits();  // the platform's own probe (device_probe*.cpp)

namespace {

std::function<DeviceTraits()>& traits_hook() {
  static std::function<DeviceTraits()> hook;
  return hook;
}

// The lowest hex word of a bitmap line ("B: REL=143" or "B: KEY=... 0 0"): its last token.
unsigned long low_word(std::string_view value) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
    value.remove_suffix(1);
  const size_t cut = value.find_last_of(' ');
  if (cut != std::string_view::npos) value.remove_prefix(cut + 1);
  unsigned long v = 0;
  for (char c : value.substr(0, 16)) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return 0;
    v = v * 16 + static_cast<unsigned long>(d);
  }
  return v;
}

struct InputDevice {
  unsigned long prop = 0, ev = 0, rel = 0;
};

// Bits of <linux/input.h>, written out so that the rule builds on every platform.
constexpr unsigned long PROP_POINTER = 1ul << 0, PROP_DIRECT = 1ul << 1;
constexpr unsigned long EV_REL_BIT = 1ul << 2, EV_ABS_BIT = 1ul << 3;
constexpr unsigned long REL_XY = (1ul << 0) | (1ul << 1);

}  // namespace

DeviceTraits device_traits() {
  if (traits_hook()) return traits_hook()();
  if (headless_window_count() > 0) return {};
  return probe_device_traits();
}

void set_device_traits_hook(std::function<DeviceTraits()> hook) { traits_hook() = std::move(hook); }

bool touch_screen_only_pointer(std::string_view text) {
  bool touch = false, other = false;
  InputDevice dev;
  auto close_device = [&] {
    if ((dev.prop & PROP_DIRECT) && (dev.ev & EV_ABS_BIT)) touch = true;
    if (((dev.ev & EV_REL_BIT) && (dev.rel & REL_XY) == REL_XY) || (dev.prop & PROP_POINTER))
      other = true;
    dev = {};
  };
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line == "\r") {
      close_device();
      continue;
    }
    if (line.rfind("B: PROP=", 0) == 0) dev.prop = low_word(line.substr(8));
    if (line.rfind("B: EV=", 0) == 0) dev.ev = low_word(line.substr(6));
    if (line.rfind("B: REL=", 0) == 0) dev.rel = low_word(line.substr(7));
  }
  close_device();
  return touch && !other;
}

}  // namespace zv::platform

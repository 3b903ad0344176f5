// What kind of device the game runs on, as the system (or the browser) reports it: read once at
// start-up to choose between the desktop and the mobile profile.
#pragma once

#include <functional>
#include <string_view>

namespace zv::platform {

struct DeviceTraits {
  bool mobile_os = false;      // Android or iOS, natively or as the browser's host system
  bool touch_primary = false;  // a touch screen is the pointing device (no mouse or touchpad)
};

// The device's traits. Never blocks; while a headless window is open (tests, tools) it reports a
// desktop with a mouse, unless a test hook is set.
DeviceTraits device_traits();
// Tests decide what the device reports; an empty hook restores the real probe.
void set_device_traits_hook(std::function<DeviceTraits()> hook);

// Linux: from the text of /proc/bus/input/devices, whether some input device is a touch screen
// (a direct absolute pointer) and none is another pointer (a mouse's relative X and Y, or a
// touchpad's pointer property).
bool touch_screen_only_pointer(std::string_view proc_input_devices);

}  // namespace zv::platform

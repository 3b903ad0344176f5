// Device detection from what the system reports: the reading of Linux's input device list, and
// the start-up that turns a phone, a tablet or a touch-only screen into the mobile profile.
#include <gtest/gtest.h>

#include "core/host_bridge.h"
#include "core/main.h"
#include "engine/platform/device.h"
#include "engine/platform/host_page.h"
#include "race/race_controls.h"
#include "support/game_rig.h"

namespace zv {
namespace {

// Devices as /proc/bus/input/devices lists them (the lines that matter).
const char* const KEYBOARD = "I: Bus=0011\nN: Name=\"AT keyboard\"\nB: PROP=0\nB: EV=120013\n";
const char* const MOUSE = "N: Name=\"USB Mouse\"\nB: PROP=0\nB: EV=17\nB: REL=903\n";
const char* const WHEEL_ONLY = "N: Name=\"Consumer keys\"\nB: PROP=0\nB: EV=1f\nB: REL=1040\n";
const char* const TOUCHPAD = "N: Name=\"Touchpad\"\nB: PROP=5\nB: EV=1b\nB: ABS=2e0800000003\n";
const char* const TOUCHSCREEN = "N: Name=\"Touchscreen\"\nB: PROP=2\nB: EV=b\nB: ABS=2608000 3\n";
const char* const JOYSTICK = "N: Name=\"Pad\"\nB: PROP=0\nB: EV=1b\nB: ABS=3003f\n";

std::string devices(std::initializer_list<const char*> list) {
  std::string out;
  for (const char* d : list) out += std::string(d) + "\n";
  return out;
}

TEST(DeviceTraits, ATouchScreenCountsOnlyAsTheOnlyPointer) {
  struct Case {
    const char* name;
    std::string text;
    bool touch_only;
  } cases[] = {
      {"nothing", "", false},
      {"desktop", devices({KEYBOARD, MOUSE}), false},
      {"tablet", devices({KEYBOARD, TOUCHSCREEN}), true},
      {"tablet, no blank line at the end", std::string(KEYBOARD) + "\n" + TOUCHSCREEN, true},
      {"touch laptop with a touchpad", devices({KEYBOARD, TOUCHPAD, TOUCHSCREEN}), false},
      {"touch screen and a mouse", devices({TOUCHSCREEN, MOUSE}), false},
      {"a wheel is no pointer", devices({TOUCHSCREEN, WHEEL_ONLY}), true},
      {"a pad is no touch screen", devices({KEYBOARD, JOYSTICK}), false},
      {"garbage", "B: PROP=zz\nB: EV=\n\n\nB: REL=\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::touch_screen_only_pointer(c.text), c.touch_only);
  }
}

// What the system reports, for one rig's start-up.
struct TraitsScope {
  explicit TraitsScope(platform::DeviceTraits t) {
    platform::set_device_traits_hook([t] { return t; });
  }
  ~TraitsScope() { platform::set_device_traits_hook(nullptr); }
};

TEST(DeviceDetection, TheStartUpAsksTheSystem) {
  struct Case {
    const char* name;
    platform::DeviceTraits traits;
    bool page_mobile_flag;
    bool mobile;
  } cases[] = {
      {"desktop", {}, false, false},
      {"phone system", {.mobile_os = true}, false, true},
      {"touch-only screen", {.touch_primary = true}, false, true},
      {"desktop page that says mobile", {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraitsScope scope(c.traits);
    platform::FakeHostPage page;
    if (c.page_mobile_flag) page.globals["__KESTROM_IS_MOBILE__"] = true;
    testrig::GameRig rig(1280, 720, &page);
    Main& m = *rig.main;
    m.init_main_scene();
    EXPECT_EQ(m.device.is_mobile_device(), c.mobile);
    EXPECT_EQ(m.controls.show_touch_controls, c.mobile);
  }
  // Without a hook a headless start-up is a desktop, whatever the machine has.
  testrig::GameRig rig;
  rig.main->init_main_scene();
  EXPECT_FALSE(rig.main->device.is_mobile_device());
}

}  // namespace
}  // namespace zv

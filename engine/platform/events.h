// Input and window events, as the platform delivers them to the game thread.
#pragma once

#include <cstdint>
#include <string>

namespace zv::platform {

// Key codes are SDL's keycodes: printable keys are their character ('a', ' ', '1'), others have
// bit 30 set. Named constants for the keys the game uses live in keys.h.
using KeyCode = int32_t;

// The pointer's shape over the window: the UI picks it from the control under the pointer.
enum class CursorShape : uint8_t { arrow, pointing_hand, ibeam };

enum class EventType {
  quit,
  window_resized,
  key_down,
  key_up,
  text_input,
  mouse_down,
  mouse_up,
  mouse_motion,
  mouse_wheel,
  touch_down,
  touch_up,
  touch_motion,
  focus_lost,
  focus_gained,
};

enum class MouseButton : uint8_t { none = 0, left = 1, middle = 2, right = 3 };

enum KeyMod : uint16_t { MOD_NONE = 0, MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4, MOD_GUI = 8 };

struct Event {
  EventType type = EventType::quit;
  KeyCode key = 0;      // key_down / key_up
  uint16_t mods = 0;    // KeyMod bits
  bool repeat = false;  // key_down from auto-repeat
  std::string text;     // text_input, UTF-8
  MouseButton button = MouseButton::none;
  float x = 0, y = 0;         // window pixels (mouse, touch)
  float dx = 0, dy = 0;       // motion delta, or wheel steps (dy > 0 scrolls up)
  int finger = 0;             // touch: finger index, 0 for the first finger down
  int width = 0, height = 0;  // window_resized: new drawable size in pixels
};

}  // namespace zv::platform

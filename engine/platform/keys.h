// Named key codes (SDL keycode values) for the keys the game reads. Printable keys are their
// lower-case character; the others are the key's scancode with bit 30 set.
#pragma once

#include "engine/platform/events.h"

namespace zv::platform::keys {

// Setting bit 30 keeps scancodes apart from characters: scancode 80 alone would equal 'P', but
// scancode_key(80) gives 0x40000050. Because it is constexpr, the results can serve as case
// labels.
constexpr KeyCode scancode_key(int scancode) { return scancode | (1 << 30); }

// Letters and digits: their character.
constexpr KeyCode KEY_A = 'a', KEY_B = 'b', KEY_C = 'c', KEY_D = 'd', KEY_E = 'e', KEY_F = 'f',
                  KEY_G = 'g', KEY_H = 'h', KEY_I = 'i', KEY_J = 'j', KEY_K = 'k', KEY_L = 'l',
                  KEY_M = 'm', KEY_N = 'n', KEY_O = 'o', KEY_P = 'p', KEY_Q = 'q', KEY_R = 'r',
                  KEY_S = 's', KEY_T = 't', KEY_U = 'u', KEY_V = 'v', KEY_W = 'w', KEY_X = 'x',
                  KEY_Y = 'y', KEY_Z = 'z';
// These are the digit characters, so KEY_1 is 49, not the number 1; subtract KEY_0 to get a
// digit's value.
constexpr KeyCode KEY_0 = '0', KEY_1 = '1', KEY_2 = '2', KEY_3 = '3', KEY_4 = '4', KEY_5 = '5',
                  KEY_6 = '6', KEY_7 = '7', KEY_8 = '8', KEY_9 = '9';

// Editing and control keys.
constexpr KeyCode KEY_SPACE = ' ';
// Enter is carriage return (13), not '\n', and differs from KEY_KP_ENTER, so code that accepts
// either key must test both.
constexpr KeyCode KEY_ENTER = '\r';
constexpr KeyCode KEY_ESCAPE = 0x1B;
constexpr KeyCode KEY_TAB = '\t';
constexpr KeyCode KEY_BACKSPACE = '\b';
// Delete has a character code like Backspace and Escape, so a clear bit 30 does not prove that a
// key is printable.
constexpr KeyCode KEY_DELETE = 0x7F;
constexpr KeyCode KEY_KP_ENTER = scancode_key(88);
constexpr KeyCode KEY_INSERT = scancode_key(73);
constexpr KeyCode KEY_HOME = scancode_key(74);
constexpr KeyCode KEY_PAGE_UP = scancode_key(75);
constexpr KeyCode KEY_END = scancode_key(77);
constexpr KeyCode KEY_PAGE_DOWN = scancode_key(78);

// Arrows.
constexpr KeyCode KEY_RIGHT = scancode_key(79);
// The arrows run right, left, down, up (79 to 82), so neighbouring codes do not follow a clockwise
// order.
constexpr KeyCode KEY_LEFT = scancode_key(80);
constexpr KeyCode KEY_DOWN = scancode_key(81);
constexpr KeyCode KEY_UP = scancode_key(82);

// Modifiers.
constexpr KeyCode KEY_LCTRL = scancode_key(224);
// These codes name the physical key in a key event and are not the KeyMod bits held in
// Event::mods. Left and right differ by 4: 225 is left Shift, 229 right Shift.
constexpr KeyCode KEY_LSHIFT = scancode_key(225);
constexpr KeyCode KEY_LALT = scancode_key(226);
constexpr KeyCode KEY_LGUI = scancode_key(227);
constexpr KeyCode KEY_RCTRL = scancode_key(228);
constexpr KeyCode KEY_RSHIFT = scancode_key(229);
constexpr KeyCode KEY_RALT = scancode_key(230);

// Function keys F1-F12.
constexpr KeyCode KEY_F1 = scancode_key(58), KEY_F2 = scancode_key(59), KEY_F3 = scancode_key(60),
                  KEY_F4 = scancode_key(61), KEY_F5 = scancode_key(62), KEY_F6 = scancode_key(63),
                  KEY_F7 = scancode_key(64), KEY_F8 = scancode_key(65), KEY_F9 = scancode_key(66),
                  KEY_F10 = scancode_key(67), KEY_F11 = scancode_key(68),
                  KEY_F12 = scancode_key(69);

}  // namespace zv::platform::keys

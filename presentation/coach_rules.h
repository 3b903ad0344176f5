// presentation/coach_rules.h: the tutorial coach's arithmetic: the pad pulse, which pad the
// pointer bubble points at, and where the bubble hovers over it. Pure functions over the frame
// clock in milliseconds; the coach reads the pads and writes the widgets.
#pragma once

#include "engine/util/vec2.h"

namespace zv {

// The pad a tutorial step teaches; none outside steps 1..4.
enum class TutorialPad { none, left, right, drift, wjet, nitro };

// 1 + 0.14 sin(t_ms × 0.018): the scale of the pad the current step pulses.
float tutorial_pad_pulse(double t_ms);
// Step 1 the right pad until the player steered right, then the left one; 2 drift; 3 W-Jet;
// 4 nitro; none otherwise.
TutorialPad tutorial_pointer_target(int step, bool steered_right);
// The bubble's top-left corner in UI pixels: centred over the pad (taking the bubble as at least
// 220 wide), 10 px clear of both sides of the screen, 52 px above the pad's top bobbing 8 px with
// sin(t_ms × 0.014), and never above 72 px.
Vec2 tutorial_pointer_position(float pad_centre_x, float pad_top, float bubble_w, float screen_w,
                               double t_ms);

}  // namespace zv

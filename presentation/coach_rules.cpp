#include "presentation/coach_rules.h"

#include <algorithm>
#include <cmath>

namespace zv {

float tutorial_pad_pulse(double t_ms) {
  return 1.0f + 0.14f * static_cast<float>(std::sin(t_ms * 0.018));
}

TutorialPad tutorial_pointer_target(int step, bool steered_right) {
  switch (step) {
    case 1: return steered_right ? TutorialPad::left : TutorialPad::right;
    case 2: return TutorialPad::drift;
    case 3: return TutorialPad::wjet;
    case 4: return TutorialPad::nitro;
    default: return TutorialPad::none;
  }
}

Vec2 tutorial_pointer_position(float pad_centre_x, float pad_top, float bubble_w, float screen_w,
                               double t_ms) {
  const float w = std::max(220.0f, bubble_w);
  const float bob = 8.0f * static_cast<float>(std::sin(t_ms * 0.014));
  // A screen narrower than the bubble keeps it at the left margin rather than off the left edge.
  const float x = std::clamp(pad_centre_x - w / 2.0f, 10.0f, std::max(10.0f, screen_w - w - 10.0f));
  const float y = std::max(72.0f, pad_top - 52.0f + bob);
  return {x, y};
}

}  // namespace zv

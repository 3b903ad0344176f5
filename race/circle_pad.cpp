/*
 * Builds a round, glowing button whose three looks are all derived from one colour, and hands its
 * ownership to the caller.
 */
#include <algorithm>

#include "core/main.h"
#include "core/widget_kit.h"
#include "race/race_controls.h"

namespace zv {

std::unique_ptr<ui::Button> RaceControls::_make_circle_pad(const std::string& text, Color colour,
                                                           float diameter, int font_size) {
  const float r = colour.r, g = colour.g, b = colour.b;
  // Captures by reference, which holds only because it is called within this function. Each call
  // makes a separate style box, so the looks share no settings.
  auto face = [&](Color fill, Color rim, float rim_w, float glow_a, float glow_size) {
    auto box = std::make_shared<ui::StyleBoxFlat>();
    box->bg_color = fill;
    box->border_color = rim;
    box->set_border_width_all(rim_w);
    // Far more than half the diameter, to round the square into a circle.
    box->set_corner_radius_all(999);
    box->anti_aliasing_size = 1.5f;
    box->shadow_color = colour.with_alpha(glow_a);
    box->shadow_size = glow_size;
    box->shadow_offset = {0, 0};
    return box;
  };
  // The three styles grow steadily stronger: fill opacity 0.56, 0.68, 0.84 and glow size 12, 15,
  // 18.
  auto pad = std::make_unique<ui::Button>(ui::ButtonOptions{
      .text = text,
      .size = static_cast<float>(font_size),
      .color = {0.96f, 0.99f, 1.0f},
      .styles = {face({0.18f * r + 0.02f, 0.18f * g + 0.04f, 0.22f * b + 0.08f, 0.56f},
                      colour.lightened(0.42f).with_alpha(0.94f), 3, 0.42f, 12),
                 face({0.34f * r + 0.03f, 0.34f * g + 0.05f, 0.38f * b + 0.10f, 0.68f},
                      colour.lightened(0.62f), 3, 0.58f, 15),
                 face({0.78f * r + 0.08f, 0.78f * g + 0.08f, 0.78f * b + 0.08f, 0.84f},
                      {1.0f, 1.0f, 1.0f, 0.98f}, 4, 0.75f, 18)},
      .outline = {4, {0.0f, 0.02f, 0.06f, 0.92f}},
      .min_size = {diameter, diameter}});
  pad->set_size({diameter, diameter});
  // The pivot is the centre, so scaling leaves the pad in place. It has to change together with
  // the size.
  pad->set_pivot_offset({diameter / 2, diameter / 2});
  m_.kit._wire_btn_feedback(*pad, pad.get(), "", false);
  return pad;
}

}  // namespace zv

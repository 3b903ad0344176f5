// Colours shared by the generated icons and models, so an item's icon matches its model.
#pragma once

#include <cstdint>
#include <string>

namespace zv::assetgen {

struct Col3 {
  float r, g, b;
};

struct KartStyle {
  Col3 body;    // main paint
  Col3 accent;  // stripes, spoiler, trim
  Col3 glow;    // emissive trim
  int shape;    // 0 rounded, 1 wedge, 2 open-wheel racer
};

KartStyle kart_style(int64_t id);
Col3 grade_color(const std::string& grade);
// A stable pleasant colour for any id (hue spread over the wheel).
Col3 id_color(int64_t id, float sat = 0.7f, float val = 0.95f);
Col3 hsv(float h, float s, float v);

}  // namespace zv::assetgen

// Checks on rendered pictures that the screenshot tests share.
#pragma once

#include <algorithm>

#include "engine/gfx/image.h"
#include "engine/ui/types.h"

namespace zv::testrig {

// The spread of brightness (r + g + b, 0..3) inside a rectangle of the picture, sampled every
// second pixel: something is drawn there when it is well above 0 (text or an icon is not one
// flat colour). Pixels outside the picture are skipped.
inline float spread(const gfx::Image& img, const ui::Rect2& r) {
  float lo = 3, hi = 0;
  for (int y = static_cast<int>(r.pos.y); y < static_cast<int>(r.pos.y + r.size.y); y += 2)
    for (int x = static_cast<int>(r.pos.x); x < static_cast<int>(r.pos.x + r.size.x); x += 2) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const gfx::Color c = img.get_pixel(x, y);
      const float v = c.r + c.g + c.b;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  return hi - lo;
}

}  // namespace zv::testrig

// Plain value types of the UI: points, rectangles, colours and 2D affine transforms.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/util/color.h"
#include "engine/util/vec2.h"

namespace zv::ui {

using zv::BLACK;
using zv::Color;
using zv::TRANSPARENT;
using zv::Vec2;
using zv::vmax;
using zv::WHITE;

// A colour a widget may leave unset (then the theme's applies); set from a Color or channels.
struct OptColor {
  bool set = false;
  Color value;
  OptColor() = default;
  OptColor(const Color& c) : set(true), value(c) {}  // NOLINT: implicit on purpose
  OptColor(float r, float g, float b, float a = 1) : set(true), value{r, g, b, a} {}
};

struct Rect2 {
  Vec2 pos, size;
  float left() const { return pos.x; }
  float top() const { return pos.y; }
  float right() const { return pos.x + size.x; }
  float bottom() const { return pos.y + size.y; }
  Vec2 end() const { return pos + size; }
  Vec2 center() const { return pos + size * 0.5f; }
  bool has_point(Vec2 p) const {
    return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
  }
  Rect2 intersection(const Rect2& o) const {
    float x0 = std::max(left(), o.left()), y0 = std::max(top(), o.top());
    float x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    return {{x0, y0}, {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
  }
  Rect2 grow(float l, float t, float r, float b) const {
    return {{pos.x - l, pos.y - t}, {size.x + l + r, size.y + t + b}};
  }
  bool operator==(const Rect2&) const = default;
};

// p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Transform2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Transform2D operator*(const Transform2D& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Transform2D inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Transform2D r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  bool axis_aligned() const { return b == 0 && c == 0; }
  bool operator==(const Transform2D&) const = default;
  static Transform2D translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Transform2D scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Transform2D rotate(float rad) {
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

// Where a texture lives for the renderer: an opaque id the renderer resolves, plus its size.
struct TextureRef {
  unsigned id = 0;   // 0: no texture
  unsigned gen = 0;  // generation of the id, for owners that recycle ids
  int width = 0, height = 0;
  bool valid() const { return id != 0 && width > 0 && height > 0; }
};

}  // namespace zv::ui

// The one colour type of the engine and the game: the UI, the 3D scene and the pure rules files
// all pass this.
#pragma once

namespace zv {

// Linear RGBA, channels usually 0..1; tints above 1 brighten (and HDR emission goes above 1).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
  Color with_alpha(float na) const { return {r, g, b, na}; }
  // Red, green and blue moved k of the way to white, or scaled by (1 - k) toward black.
  Color lightened(float k) const { return {r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k, a}; }
  Color darkened(float k) const { return {r * (1 - k), g * (1 - k), b * (1 - k), a}; }
  static Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 1};
inline constexpr Color TRANSPARENT{0, 0, 0, 0};

}  // namespace zv

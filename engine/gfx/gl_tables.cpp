// A small lookup table the full-screen passes read instead of working per pixel: the sky by the
// view direction's height. Remade only when its inputs change.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/detail/gl_renderer_impl.h"

namespace zv::gfx::gl_impl {

namespace {

constexpr int SKY_N = 256;  // per half of the sky; must match the shaders' sky_at

// Blends the colour channels only: alpha is always 1, and t is not clamped here, so callers keep
// it within 0..1.
Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Energy multiplies the linear value, after the sRGB decode, so it scales light evenly; the result
// may exceed 1.
Color scaled(const Color& srgb, float e) {
  Color l = srgb_to_linear(srgb);
  return {l.r * e, l.g * e, l.b * e, 1};
}

// The procedural sky at height y of the view direction; lower picks the colours below the
// horizon (y = 0 belongs to both halves).
Color sky_color(const ProceduralSky& s, float y, bool lower) {
  // The clamp keeps acos from returning NaN when y lies slightly outside -1..1.
  const float ang = std::acos(std::clamp(y, -1.0f, 1.0f));
  const float half_pi = PI * 0.5f;
  if (!lower) {
    // k rises from 0 at the horizon to 1 straight up. With curve 0.5 and y = 0.5 the angle is 60
    // degrees, k = 1/3 and t = 1 - (2/3)^2 = 0.56. A smaller curve reaches the top colour sooner;
    // the 0.001 floor prevents a division by zero.
    float k = 1 - ang / half_pi;
    float t = std::clamp(1 - std::pow(1 - k, 1 / std::max(0.001f, s.curve)), 0.0f, 1.0f);
    return mix(scaled(s.horizon, s.energy), scaled(s.top, s.energy), t);
  }
  float k = (ang - half_pi) / half_pi;
  float t = std::clamp(1 - std::pow(1 - k, 1 / std::max(0.001f, s.ground_curve)), 0.0f, 1.0f);
  return mix(scaled(s.ground_horizon, s.energy), scaled(s.ground_bottom, s.energy), t);
}

GLuint make_table_texture() {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

void GlRendererImpl::update_sky_table(const Environment& env) {
  const Color bg = srgb_to_linear(env.background_color), fog = srgb_to_linear(env.fog_color);
  const float fog_w = env.fog_enabled ? std::clamp(env.fog_sky_affect, 0.0f, 1.0f) : 0.0f;
  const ProceduralSky s = env.sky.value_or(ProceduralSky{});
  // Holds each value the texels depend on. The sky flag is needed because without a sky the
  // default ProceduralSky fills the remaining fields, which could equal those of a real one.
  const SkyKey key = {bg.r,
                      bg.g,
                      bg.b,
                      fog.r,
                      fog.g,
                      fog.b,
                      fog_w,
                      env.sky ? 1.0f : 0.0f,
                      s.top.r,
                      s.top.g,
                      s.top.b,
                      s.horizon.r,
                      s.horizon.g,
                      s.horizon.b,
                      s.ground_horizon.r,
                      s.ground_horizon.g,
                      s.ground_horizon.b,
                      s.ground_bottom.r,
                      s.ground_bottom.g,
                      s.ground_bottom.b,
                      s.energy,
                      s.curve,
                      s.ground_curve};
  if (sky_tex_ && key == sky_key_) return;
  sky_key_ = key;
  table_.resize(SKY_N * 2 * 4);
  // The brightest channel of the whole table, fog included. It is reset only on a rebuild, so it
  // stays in step with the texture after an early return.
  sky_max_ = 0;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < SKY_N; ++i) {
      // Column 0 is the horizon in both rows and column 255 is straight up or down: row 1, column
      // 51 gives y = -0.2. At the horizon y cannot tell the halves apart, so the row is passed on
      // as well.
      float y = (row == 0 ? 1.0f : -1.0f) * i / (SKY_N - 1);
      Color c = env.sky ? sky_color(*env.sky, y, row == 1) : bg;
      c = mix(c, fog, fog_w);
      float* px = &table_[(row * SKY_N + i) * 4];
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 1;
      sky_max_ = std::max({sky_max_, c.r, c.g, c.b});
    }
  // The texture is created once; later rebuilds replace its image under the same name.
  if (!sky_tex_) sky_tex_ = make_table_texture();
  glBindTexture(GL_TEXTURE_2D, sky_tex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, SKY_N, 2, 0, GL_RGBA, GL_FLOAT, table_.data());
}

}  // namespace zv::gfx::gl_impl

/*
 * A small software painter for generated images. Shapes are functions giving the signed distance
 * in pixels to an edge, negative inside, and paints are functions giving a colour at a point.
 * Canvas evaluates both at pixel centres and blends the result into a float RGBA buffer, where
 * later calls draw over earlier ones. Text is rasterized into a coverage mask first and then goes
 * through the same blend. Saving converts the buffer to 8-bit channels and creates the parent
 * folders.
 */
#include "tools/assetgen/canvas.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/util/utf8.h"

namespace zv::assetgen {

Rgba rgb(float r, float g, float b, float a) { return Rgba{r, g, b, a}; }

Rgba mix(Rgba x, Rgba y, float t) {
  return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
              x.a + (y.a - x.a) * t};
}

Rgba shade(Rgba c, float k) {
  if (k >= 1.0f) return mix(c, rgb(1, 1, 1, c.a), std::min(1.0f, k - 1.0f));
  return Rgba{c.r * k, c.g * k, c.b * k, c.a};
}

Paint solid(Rgba c) {
  return [c](float, float) { return c; };
}

Paint linear_gradient(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
  // The floor on the squared length avoids dividing by zero when both ends coincide.
  float dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-6f, dx * dx + dy * dy);
  return [=](float x, float y) {
    // Projects the point onto the gradient axis. From (0,0) to (100,0), x = 25 gives t = 0.25 at
    // any y, and past either end the end colour continues.
    float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f);
    return mix(c0, c1, t);
  };
}

Paint radial_gradient(float cx, float cy, float r, Rgba inner, Rgba outer) {
  return [=](float x, float y) {
    float t = std::clamp(std::hypot(x - cx, y - cy) / std::max(1e-6f, r), 0.0f, 1.0f);
    return mix(inner, outer, t);
  };
}

Sdf sd_circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf sd_ellipse(float cx, float cy, float rx, float ry) {
  // Scaled-circle distance; exact enough for anti-aliasing at icon sizes.
  return [=](float x, float y) {
    float nx = (x - cx) / rx, ny = (y - cy) / ry;
    float k = std::hypot(nx, ny);
    // With radii 20 and 10, a point 30 to the right of the centre has k = 1.5 and gets a distance
    // of 5. Both radii must be nonzero.
    return (k - 1.0f) * std::min(rx, ry);
  };
}

Sdf sd_round_rect(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // The box is shrunk by the radius here and grown back by it in the distance, which rounds the
  // corners. Keep the radius within half the shorter side, or these extents go negative.
  float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf sd_segment(float ax, float ay, float bx, float by, float half_width) {
  return [=](float x, float y) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Position of the nearest point along the segment. Clamping it gives round caps, and a segment
    // of zero length becomes a disc.
    float h = std::clamp((px * dx + py * dy) / std::max(1e-6f, dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * h, py - dy * h) - half_width;
  };
}

// Takes x, y pairs; the last point joins back to the first by itself. An empty list yields a huge
// distance and so draws nothing.
Sdf sd_polygon(std::vector<float> xy) {
  return [xy = std::move(xy)](float x, float y) {
    size_t n = xy.size() / 2;
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
      float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
      float h = std::clamp((wx * ex + wy * ey) / std::max(1e-6f, ex * ex + ey * ey), 0.0f, 1.0f);
      d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
      // Even-odd test: each edge crossed by a ray to the right flips the state, so winding
      // direction does not matter. The first condition also rules out horizontal edges, for which
      // the division would be by zero.
      if (((ay > y) != (by > y)) && (x < (bx - ax) * (y - ay) / (by - ay) + ax)) inside = !inside;
    }
    return inside ? -d : d;
  };
}

Sdf sd_ring(Sdf shape, float half_width) {
  return [=](float x, float y) { return std::fabs(shape(x, y)) - half_width; };
}

Sdf sd_union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Sdf sd_subtract(Sdf a, Sdf b) {
  // Inside only where the point is in a and outside b.
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Canvas::Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(size_t(w) * h, fill) {}

// Source-over with straight alpha: colours are weighted by alpha and divided by the combined
// alpha. White at 0.5 over black at 0.5 gives alpha 0.75 and a grey of 0.67. Coordinates are not
// checked, so callers must stay within the canvas.
void Canvas::blend(int x, int y, Rgba c, float cover) {
  Rgba& d = px_[size_t(y) * w_ + x];
  float sa = std::clamp(c.a * cover, 0.0f, 1.0f);
  float oa = sa + d.a * (1.0f - sa);
  if (oa <= 1e-6f) {
    d = Rgba{0, 0, 0, 0};
    return;
  }
  d.r = (c.r * sa + d.r * d.a * (1.0f - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1.0f - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1.0f - sa)) / oa;
  d.a = oa;
}

void Canvas::fill(const Sdf& shape, const Paint& paint, float opacity) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      // Turns distance into edge coverage over one pixel: -0.5 is full, 0 is half, 0.5 is none.
      // This is why shapes must measure in pixels.
      float cover = std::clamp(0.5f - shape(fx, fy), 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      blend(x, y, paint(fx, fy), cover * opacity);
    }
  }
}

void Canvas::glow(const Sdf& shape, Rgba c, float radius) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float d = shape(x + 0.5f, y + 0.5f);
      if (d >= radius) continue;
      // Full strength inside, then a squared falloff: at half the radius the strength is 0.25. The
      // division is reached only when 0 < d < radius, so a zero radius does no harm.
      float t = d <= 0 ? 1.0f : 1.0f - d / radius;
      blend(x, y, c, t * t);
    }
  }
}

namespace {

// Read once, on first use. If the file cannot be opened the vector stays empty, and text then
// returns false.
const std::vector<unsigned char>& font_bytes() {
  static std::vector<unsigned char> bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

}  // namespace

// Centres the string on (cx, cy). Returns false before touching any pixel if the font cannot be
// loaded.
bool Canvas::text(const std::string& utf8, float cx, float cy, float px_height, Rgba c,
                  float outline_px, Rgba outline) {
  const auto& bytes = font_bytes();
  stbtt_fontinfo font;
  if (bytes.empty() || !stbtt_InitFont(&font, bytes.data(), 0)) return false;
  float scale = stbtt_ScaleForPixelHeight(&font, px_height);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  std::u32string cps = utf8_decode_lossy(utf8);
  // Measured with the same advances and kerning as the drawing loop below; the two must stay in
  // step or the text drifts off centre.
  float width = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, int(cps[i]), &adv, &lsb);
    width += adv * scale;
    if (i + 1 < cps.size())
      width += scale * stbtt_GetCodepointKernAdvance(&font, int(cps[i]), int(cps[i + 1]));
  }
  // Glyph coverage into a canvas-sized mask, then the outline by dilation, then the fill.
  std::vector<float> mask(size_t(w_) * h_, 0.0f);
  float pen = cx - width * 0.5f;
  // descent is negative in stb_truetype, so this centres the span from ascent to descent on cy.
  // With 1000, -300 and a scale of 0.05, the baseline sits 17.5 pixels below cy.
  float baseline = cy + (ascent + descent) * 0.5f * scale;
  for (size_t i = 0; i < cps.size(); ++i) {
    int gw = 0, gh = 0, xo = 0, yo = 0;
    // The fraction of the pen position goes to the rasterizer and the whole part to the placement:
    // 12.3 splits into 0.3 and 12.
    float sx = pen - std::floor(pen);
    unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&font, scale, scale, sx, 0, int(cps[i]),
                                                          &gw, &gh, &xo, &yo);
    int ox = int(std::floor(pen)) + xo, oy = int(std::lround(baseline)) + yo;
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        int px = ox + x, py = oy + y;
        if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
        float& m = mask[size_t(py) * w_ + px];
        // Adds up where neighbouring glyphs touch, capped at full coverage.
        m = std::min(1.0f, m + bmp[y * gw + x] / 255.0f);
      }
    stbtt_FreeBitmap(bmp, nullptr);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, int(cps[i]), &adv, &lsb);
    pen += adv * scale;
    if (i + 1 < cps.size())
      pen += scale * stbtt_GetCodepointKernAdvance(&font, int(cps[i]), int(cps[i + 1]));
  }
  if (outline_px > 0.0f) {
    int r = int(std::ceil(outline_px));
    std::vector<float> dil(mask.size(), 0.0f);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float best = 0;
        for (int dy = -r; dy <= r && best < 1.0f; ++dy)
          for (int dx = -r; dx <= r; ++dx) {
            int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
            // Weight by distance, with a soft rim: for a 2-pixel outline, a neighbour 2 pixels
            // away counts half and one at 2.5 or more counts nothing.
            float fall =
                std::clamp(outline_px + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            best = std::max(best, mask[size_t(py) * w_ + px] * fall);
          }
        dil[size_t(y) * w_ + x] = best;
      }
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (dil[size_t(y) * w_ + x] > 0) blend(x, y, outline, dil[size_t(y) * w_ + x]);
  }
  // Drawn after the outline, which also fills the area under the letters and would otherwise cover
  // them.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (mask[size_t(y) * w_ + x] > 0) blend(x, y, c, mask[size_t(y) * w_ + x]);
  return true;
}

void Canvas::grain(float amount, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-amount, amount);
  for (auto& p : px_) {
    // One offset for all three channels changes brightness without tinting. Alpha is left alone.
    float n = u(rng);
    p.r = std::clamp(p.r + n, 0.0f, 1.0f);
    p.g = std::clamp(p.g + n, 0.0f, 1.0f);
    p.b = std::clamp(p.b + n, 0.0f, 1.0f);
  }
}

namespace {

// Accepts 3 or 4 channels. Values are clamped and rounded, so 0.5 becomes 128; with 3 channels,
// half-transparent white also comes out as 128.
std::vector<unsigned char> to_bytes(const std::vector<Rgba>& px, int channels) {
  std::vector<unsigned char> out(px.size() * channels);
  for (size_t i = 0; i < px.size(); ++i) {
    const Rgba& p = px[i];
    float v[4] = {p.r, p.g, p.b, p.a};
    if (channels == 3) {
      // JPEG has no alpha: flatten over black.
      for (int k = 0; k < 3; ++k) v[k] *= p.a;
    }
    for (int k = 0; k < channels; ++k)
      out[i * channels + k] =
          static_cast<unsigned char>(std::lround(std::clamp(v[k], 0.0f, 1.0f) * 255.0f));
  }
  return out;
}

}  // namespace

bool make_parent_dirs(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return !ec;
}

bool write_bytes_file(const std::string& path, const void* data, size_t size) {
  // The result is ignored because a missing folder makes the open below fail, and that is
  // reported.
  make_parent_dirs(path);
  // Empty data counts as a failure and leaves any existing file untouched.
  FILE* f = size == 0 ? nullptr : std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first so the file is closed even after a short write; buffered data may also fail
  // only at this point.
  return std::fclose(f) == 0 && ok;
}

bool Canvas::save_png(const std::string& path) const {
  make_parent_dirs(path);
  auto bytes = to_bytes(px_, 4);
  // The last argument is the row stride in bytes, with no padding between rows.
  return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

bool Canvas::save_jpg(const std::string& path, int quality) const {
  make_parent_dirs(path);
  auto bytes = to_bytes(px_, 3);
  return stbi_write_jpg(path.c_str(), w_, h_, 3, bytes.data(), quality) != 0;
}

}  // namespace zv::assetgen

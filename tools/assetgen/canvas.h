// A small anti-aliased RGBA canvas for the generated icons and UI art: signed-distance shapes,
// gradients, text from a TrueType font, PNG and JPEG output.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zv::assetgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
Rgba rgb(float r, float g, float b, float a = 1.0f);
Rgba mix(Rgba x, Rgba y, float t);
Rgba shade(Rgba c, float k);  // k > 1 lightens toward white, k < 1 darkens

// Signed distance in pixels (negative inside) of a point of the canvas.
using Sdf = std::function<float(float x, float y)>;
// The colour of a shape at a point.
using Paint = std::function<Rgba(float x, float y)>;

Paint solid(Rgba c);
Paint linear_gradient(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
Paint radial_gradient(float cx, float cy, float r, Rgba inner, Rgba outer);

Sdf sd_circle(float cx, float cy, float r);
Sdf sd_ellipse(float cx, float cy, float rx, float ry);
Sdf sd_round_rect(float x0, float y0, float x1, float y1, float radius);
Sdf sd_segment(float ax, float ay, float bx, float by, float half_width);
Sdf sd_polygon(std::vector<float> xy);     // closed polygon, even-odd inside
Sdf sd_ring(Sdf shape, float half_width);  // an outline of another shape
Sdf sd_union(Sdf a, Sdf b);
Sdf sd_subtract(Sdf a, Sdf b);

class Canvas {
 public:
  Canvas(int w, int h, Rgba fill = rgb(0, 0, 0, 0));
  int width() const { return w_; }
  int height() const { return h_; }
  // Composites the shape over the canvas (straight alpha), anti-aliased over one pixel.
  void fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
  // A soft glow: the shape blurred outward by `radius` pixels.
  void glow(const Sdf& shape, Rgba c, float radius);
  // Draws text centred on (cx, cy) with a pixel height; returns false when no font loads.
  bool text(const std::string& utf8, float cx, float cy, float px_height, Rgba c,
            float outline_px = 0.0f, Rgba outline = rgb(0, 0, 0));
  // Adds random per-pixel brightness noise (grain), seeded.
  void grain(float amount, unsigned seed);
  Rgba at(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  void set(int x, int y, Rgba c) { px_[size_t(y) * w_ + x] = c; }
  bool save_png(const std::string& path) const;
  bool save_jpg(const std::string& path, int quality = 88) const;

 private:
  void blend(int x, int y, Rgba c, float cover);
  int w_, h_;
  std::vector<Rgba> px_;
};

// Creates the parent folders of a file path.
bool make_parent_dirs(const std::string& path);
// Writes a whole file, creating its folders; false (and a message) on failure.
bool write_bytes_file(const std::string& path, const void* data, size_t size);

}  // namespace zv::assetgen

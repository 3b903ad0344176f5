#include "engine/gfx/detail/label_geometry.h"

#include <algorithm>

#include "engine/gfx/draw_list.h"
#include "engine/text/font.h"

namespace zv::gfx {

namespace {

void add_quads(const text::ShapedText& st, float w, float h, float px, const Color& c,
               SurfaceArrays& out) {
  for (const text::GlyphQuad& q : st.quads) {
    uint32_t base = (uint32_t)out.positions.size();
    // Pixels have y down; the label's metres have y up, centred on the origin.
    float x0 = (q.x0 - w * 0.5f) * px, x1 = (q.x1 - w * 0.5f) * px;
    float y0 = (h * 0.5f - q.y0) * px, y1 = (h * 0.5f - q.y1) * px;
    out.positions.insert(out.positions.end(), {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
    out.uvs.insert(out.uvs.end(), {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}});
    for (int i = 0; i < 4; ++i) {
      out.normals.push_back({0, 0, 1});
      out.colors.push_back(c);
    }
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace

bool build_label_geometry(const Label3D& label, SurfaceArrays& out, uint32_t& atlas_generation) {
  out = SurfaceArrays{};
  const std::shared_ptr<text::Font>& font = label.font ? label.font : default_label_font();
  if (!font || label.text.empty()) return false;
  float size = (float)std::clamp(label.font_size, 1, 512);
  float outline = (float)std::clamp(label.outline_size, 0, 64);
  text::ShapedText fill, edge;
  text::ShapeOptions o;
  o.size = size;
  if (outline > 0) {
    o.outline = outline;
    font->shape(label.text, o, edge);
  }
  o.outline = 0;
  font->shape(label.text, o, fill);
  // Shaping may have refilled the atlas: shape again so every quad is from one generation.
  if (outline > 0 && edge.atlas_generation != fill.atlas_generation) {
    edge.clear();
    o.outline = outline;
    font->shape(label.text, o, edge);
  }
  atlas_generation = fill.atlas_generation;
  float px = label.pixel_size;
  if (outline > 0) {
    // Fading a label (its modulate alpha) fades the outline with it.
    Color oc = srgb_to_linear(label.outline_modulate);
    oc.a *= label.modulate.a;
    add_quads(edge, fill.width, fill.height, px, oc, out);
  }
  add_quads(fill, fill.width, fill.height, px, srgb_to_linear(label.modulate), out);
  return !out.positions.empty();
}

}  // namespace zv::gfx

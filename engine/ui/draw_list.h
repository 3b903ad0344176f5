// What controls draw, recorded as commands: tests read them without a GPU, the GL batcher renders
// them in order. Every command carries the transform from its local rect to UI-layer units.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/text/font.h"
#include "engine/ui/types.h"

namespace zv::ui {

enum class DrawCmdType : uint8_t { rect, texture, glyphs, clip_push, clip_pop, path };
enum class LineJoin : uint8_t { miter, bevel, round };
enum class LineCap : uint8_t { butt, square, round };

// How a path is stroked; the width is in local units.
struct Stroke {
  float width = 1;
  LineJoin join = LineJoin::miter;
  LineCap cap = LineCap::butt;  // open paths only
  float miter_limit = 4;        // longer miters (as a multiple of the width) become bevels
};

struct DrawCmd {
  DrawCmdType type = DrawCmdType::rect;
  Rect2 rect;         // local rect (rect, texture); the clip rect in UI units (clip_push)
  Transform2D xform;  // local to UI-layer units
  Color color;        // fill (rect), tint (texture, glyphs)
  // rect: a rounded box with a border, or a soft shadow when shadow_blur > 0.
  float radius[4] = {0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
  float border[4] = {0, 0, 0, 0};  // left, top, right, bottom
  Color border_color{0, 0, 0, 0};
  float shadow_blur = 0;  // >0: a soft shadow: full strength this far inside rect's edge, 0 at it
  float aa = 1;           // anti-aliasing width of the edges in pixels
  // texture: uv rect of the texture.
  TextureRef texture;
  Rect2 uv{{0, 0}, {1, 1}};
  // glyphs: quads [glyph_begin, glyph_begin + glyph_count) of DrawList::glyphs, drawn from atlas.
  const text::GlyphAtlas* atlas = nullptr;
  uint32_t glyph_begin = 0, glyph_count = 0;
  std::string_view text;  // the text drawn (tests); valid until the control changes
  // path: points [point_begin, point_begin + point_count) of DrawList::points (local units),
  // a convex polygon filled when `filled`, else stroked (round the loop when `closed`).
  uint32_t point_begin = 0, point_count = 0;
  Stroke stroke;
  bool filled = false, closed = false;
};

class DrawList {
 public:
  void clear() {
    cmds.clear();
    glyphs.clear();
    points.clear();
    clip_depth_ = 0;
  }
  void add_rect(const Rect2& r, const Transform2D& xf, const Color& fill);
  DrawCmd& add_box(const Rect2& r, const Transform2D& xf, const Color& fill);  // fill in the rest
  void add_texture(const Rect2& r, const Transform2D& xf, TextureRef tex, const Rect2& uv,
                   const Color& tint);
  // Copies run's quads (in units of 1/raster_scale) and records one glyph command.
  void add_glyphs(const text::ShapedText& run, const text::GlyphAtlas* atlas, const Transform2D& xf,
                  const Color& color, std::string_view txt);
  void push_clip(const Rect2& ui_rect);  // intersected with the enclosing clip
  void pop_clip();

  // Vector drawing in local units, antialiased, batched with boxes and glyphs. Angles are
  // radians with y down (growing angles turn clockwise); fewer than two points draw nothing.
  void add_line(Vec2 a, Vec2 b, const Transform2D& xf, const Color& c, const Stroke& st = {});
  void add_polyline(std::span<const Vec2> pts, const Transform2D& xf, const Color& c,
                    const Stroke& st = {}, bool closed = false);
  void add_arc(Vec2 center, float radius, float a0, float a1, const Transform2D& xf, const Color& c,
               const Stroke& st = {});
  void add_circle(Vec2 center, float radius, const Transform2D& xf, const Color& c,
                  const Stroke& st = {});
  void add_disc(Vec2 center, float radius, const Transform2D& xf, const Color& c);
  void add_convex_polygon(std::span<const Vec2> pts, const Transform2D& xf, const Color& c);
  std::span<const Vec2> path_points(const DrawCmd& c) const {
    return {points.data() + c.point_begin, c.point_count};
  }

  std::vector<DrawCmd> cmds;
  std::vector<text::GlyphQuad> glyphs;
  std::vector<Vec2> points;  // of the path commands

 private:
  DrawCmd* add_path(std::span<const Vec2> pts, const Transform2D& xf, const Color& c);
  void add_arc_path(Vec2 center, float radius, float a0, float a1, const Transform2D& xf,
                    const Color& c);
  std::vector<Rect2> clips_;
  int clip_depth_ = 0;
};

// True when some command of the list paints the whole view, (0, 0) to `view` in UI units, fully
// opaque inside the clip open at that point: an axis-aligned texture with a full-alpha tint whose
// pixels are all opaque (opaque_texture says which), or a square-cornered box of full alpha that
// overlaps the view by its anti-aliased fringe. What lies under the UI need not be drawn then.
bool covers_view(const DrawList& dl, Vec2 view,
                 const std::function<bool(const TextureRef&)>& opaque_texture);
// The parts of the frame, in pixels (UI units times scale, y down), that commands paint fully
// opaque by the same rules: a rounded box by the cross inside its corners, less its anti-aliased
// fringe and a see-through border; each within the clip open at that point. Pieces under min_px
// on a side are left out; at most max_count, the largest kept.
std::vector<Rect2> opaque_regions(const DrawList& dl, float scale,
                                  const std::function<bool(const TextureRef&)>& opaque_texture,
                                  float min_px = 48, size_t max_count = 16);

}  // namespace zv::ui

/*
 * Records UI drawing as a flat list of commands and works out from that list which parts of the
 * view are painted opaque. The add functions append to `cmds`; glyph quads and path points go into
 * shared arrays, and a command refers to its share by start index and count. Clip changes are
 * commands too, each carrying the clip that results. covers_view and opaque_regions therefore walk
 * the list once in order, keeping only the current clip. Commands must not be reordered, since a
 * clip applies to those that follow it.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/vector_mesh.h"

namespace zv::ui {

void DrawList::add_rect(const Rect2& r, const Transform2D& xf, const Color& fill) {
  if (fill.a <= 0) return;
  add_box(r, xf, fill);
}

// Has no alpha test, unlike add_rect, so a box with a clear fill can still carry a border. The
// reference points into `cmds` and dies when a later append reallocates it; set the remaining
// fields at once.
DrawCmd& DrawList::add_box(const Rect2& r, const Transform2D& xf, const Color& fill) {
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::rect;
  c.rect = r;
  c.xform = xf;
  c.color = fill;
  return c;
}

void DrawList::add_texture(const Rect2& r, const Transform2D& xf, TextureRef tex, const Rect2& uv,
                           const Color& tint) {
  if (!tex.valid() || tint.a <= 0) return;
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::texture;
  c.rect = r;
  c.xform = xf;
  c.color = tint;
  c.texture = tex;
  c.uv = uv;
}

void DrawList::add_glyphs(const text::ShapedText& run, const text::GlyphAtlas* atlas,
                          const Transform2D& xf, const Color& color, std::string_view txt) {
  if (run.quads.empty() || color.a <= 0) return;
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::glyphs;
  c.xform = xf;
  c.color = color;
  c.atlas = atlas;
  // Must be read before the insert below: with 10 quads stored and a run of 3, the command covers
  // quads 10 to 12.
  c.glyph_begin = static_cast<uint32_t>(glyphs.size());
  c.glyph_count = static_cast<uint32_t>(run.quads.size());
  c.text = txt;
  glyphs.insert(glyphs.end(), run.quads.begin(), run.quads.end());
}

bool covers_view(const DrawList& dl, Vec2 view,
                 const std::function<bool(const TextureRef&)>& opaque_texture) {
  // Written as a negated test so that a NaN size is refused too.
  if (!(view.x > 0 && view.y > 0)) return false;
  // A negative width means no clip; a width of 0 is a real clip that hides everything.
  Rect2 clip{{0, 0}, {-1, -1}};  // none
  // Whether the command's rect, placed and clipped, holds the view grown by `margin`.
  auto holds_view = [&](const DrawCmd& c, float margin) {
    if (!c.xform.axis_aligned()) return false;
    // Two opposite corners are enough once the sides are known to be parallel to the axes. min and
    // abs put them in order when the transform mirrors the rect.
    const Vec2 p0 = c.xform.apply(c.rect.pos), p1 = c.xform.apply(c.rect.end());
    Rect2 box{{std::min(p0.x, p1.x), std::min(p0.y, p1.y)},
              {std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)}};
    if (clip.size.x >= 0) box = box.intersection(clip);
    // For an 800 by 600 view and a margin of 1 the box must reach from (-1, -1) to (801, 601),
    // which keeps its soft edge outside the view.
    return box.left() <= -margin && box.top() <= -margin && box.right() >= view.x + margin &&
           box.bottom() >= view.y + margin;
  };
  for (const DrawCmd& c : dl.cmds) {
    switch (c.type) {
      case DrawCmdType::clip_push:
      // A pop carries the restored clip, so both kinds are handled alike.
      case DrawCmdType::clip_pop: clip = c.rect; break;
      case DrawCmdType::rect: {
        bool square = true;
        for (int i = 0; i < 4; ++i) square = square && c.radius[i] <= 0;
        bool bordered = false;
        for (int i = 0; i < 4; ++i) bordered = bordered || c.border[i] > 0;
        // Rounded corners, a shadow's fade or a see-through border would let the world show, so
        // one of them is enough to rule the box out.
        if (square && c.shadow_blur <= 0 && c.color.a >= 1 &&
            (!bordered || c.border_color.a >= 1) && holds_view(c, std::max(c.aa, 1.0f)))
          return true;
        break;
      }
      case DrawCmdType::texture:
        // The callback is asked last, only about textures that already cover the view.
        if (c.color.a >= 1 && c.texture.valid() && holds_view(c, 0) && opaque_texture(c.texture))
          return true;
        break;
      default: break;
    }
  }
  return false;
}

std::vector<Rect2> opaque_regions(const DrawList& dl, float scale,
                                  const std::function<bool(const TextureRef&)>& opaque_texture,
                                  float min_px, size_t max_count) {
  std::vector<Rect2> out;
  if (!(scale > 0)) return out;
  Rect2 clip{{0, 0}, {-1, -1}};  // none
  // The command's rect placed in pixels, cut by the clip and shrunk by `inset` (x, y) pixels.
  auto add = [&](const DrawCmd& c, float inset_x, float inset_y) {
    const Vec2 p0 = c.xform.apply(c.rect.pos) * scale, p1 = c.xform.apply(c.rect.end()) * scale;
    // The inset comes off both sides: a 100 pixel width with an inset of 2 starts 2 pixels in and
    // is 96 wide. The clip is applied afterwards, so edges made by the clip are not shrunk.
    Rect2 box{{std::min(p0.x, p1.x) + inset_x, std::min(p0.y, p1.y) + inset_y},
              {std::abs(p1.x - p0.x) - 2 * inset_x, std::abs(p1.y - p0.y) - 2 * inset_y}};
    if (clip.size.x >= 0) box = box.intersection(Rect2{clip.pos * scale, clip.size * scale});
    if (box.size.x >= min_px && box.size.y >= min_px) out.push_back(box);
  };
  for (const DrawCmd& c : dl.cmds) {
    switch (c.type) {
      case DrawCmdType::clip_push:
      case DrawCmdType::clip_pop: clip = c.rect; break;
      case DrawCmdType::rect: {
        if (c.shadow_blur > 0 || c.color.a < 1 || !c.xform.axis_aligned()) break;
        // Local units to pixels along each axis.
        const float sx = std::abs(c.xform.a) * scale, sy = std::abs(c.xform.d) * scale;
        float r = 0;
        // The largest radius stands for all four corners, which can only make the result smaller.
        for (float v : c.radius) r = std::max(r, v);
        float bx = 0, by = 0;
        // An opaque border counts as part of the covered area; a see-through one is cut away,
        // using the wider of each pair of opposite sides.
        if (c.border_color.a < 1) {
          bx = std::max(c.border[0], c.border[2]);
          by = std::max(c.border[1], c.border[3]);
        }
        // One pixel more than the fringe, for the rounding of the world's pixels.
        const float fringe = std::max(c.aa, 1.0f) + 1;
        // A 200 by 100 box with radius 10, no border, aa 1 and unit scales has a fringe of 2. This
        // bar is 196 by 76 and the next one 176 by 96; together they form the cross. With radius 0
        // both would be the same, so the second is skipped.
        add(c, bx * sx + fringe, (r + by) * sy + fringe);
        if (r > 0) add(c, (r + bx) * sx + fringe, by * sy + fringe);
        break;
      }
      case DrawCmdType::texture:
        if (c.color.a >= 1 && c.texture.valid() && c.xform.axis_aligned() &&
            opaque_texture(c.texture))
          add(c, 1, 1);
        break;
      default: break;
    }
  }
  if (out.size() > max_count) {
    // Only the first max_count places get sorted, by falling area. A list that already fits keeps
    // its drawing order.
    std::partial_sort(
        out.begin(), out.begin() + (long)max_count, out.end(),
        [](const Rect2& a, const Rect2& b) { return a.size.x * a.size.y > b.size.x * b.size.y; });
    out.resize(max_count);
  }
  return out;
}

void DrawList::push_clip(const Rect2& ui_rect) {
  // `clips_` never shrinks, not even in clear(), so its storage is reused; entries at or above
  // clip_depth_ are stale.
  if (clip_depth_ >= static_cast<int>(clips_.size())) clips_.resize(clip_depth_ + 1);
  // The entry below already includes its own ancestors, so one intersection is enough. Inside a
  // clip spanning x 0 to 100, pushing 50 to 150 gives 50 to 100.
  Rect2 r = clip_depth_ > 0 ? clips_[clip_depth_ - 1].intersection(ui_rect) : ui_rect;
  clips_[clip_depth_++] = r;
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::clip_push;
  c.rect = r;
}

void DrawList::pop_clip() {
  // A pop without a matching push records nothing.
  if (clip_depth_ == 0) return;
  --clip_depth_;
  DrawCmd& c = cmds.emplace_back();
  c.type = DrawCmdType::clip_pop;
  // The clip in force after the pop, so the renderer needs no stack of its own.
  c.rect = clip_depth_ > 0 ? clips_[clip_depth_ - 1] : Rect2{{0, 0}, {-1, -1}};
}

// Returns null when nothing was recorded; otherwise the pointer holds only until `cmds` grows.
// `pts` must not view into `points`, as path_points does, because a vector cannot insert a range
// of itself.
DrawCmd* DrawList::add_path(std::span<const Vec2> pts, const Transform2D& xf, const Color& c) {
  if (pts.size() < 2 || c.a <= 0) return nullptr;
  DrawCmd& cmd = cmds.emplace_back();
  cmd.type = DrawCmdType::path;
  cmd.xform = xf;
  cmd.color = c;
  cmd.point_begin = static_cast<uint32_t>(points.size());
  cmd.point_count = static_cast<uint32_t>(pts.size());
  points.insert(points.end(), pts.begin(), pts.end());
  return &cmd;
}

void DrawList::add_line(Vec2 a, Vec2 b, const Transform2D& xf, const Color& c, const Stroke& st) {
  const Vec2 pts[2] = {a, b};
  add_polyline(pts, xf, c, st);
}

void DrawList::add_polyline(std::span<const Vec2> pts, const Transform2D& xf, const Color& c,
                            const Stroke& st, bool closed) {
  if (st.width <= 0) return;
  if (DrawCmd* cmd = add_path(pts, xf, c)) cmd->stroke = st, cmd->closed = closed;
}

void DrawList::add_convex_polygon(std::span<const Vec2> pts, const Transform2D& xf,
                                  const Color& c) {
  // Two points would pass add_path's own check but enclose no area.
  if (pts.size() < 3) return;
  if (DrawCmd* cmd = add_path(pts, xf, c)) cmd->filled = true;
}

// The arc's points go straight into `points`, so a circle per frame allocates nothing.
void DrawList::add_arc_path(Vec2 center, float radius, float a0, float a1, const Transform2D& xf,
                            const Color& c) {
  if (radius <= 0 || c.a <= 0) return;
  // A tenth of a UI unit, whatever the transform's scale.
  float scale = std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c));
  size_t first = points.size();
  arc_points(center, radius, a0, a1, 0.1f / std::max(scale, 1e-3f), points);
  DrawCmd& cmd = cmds.emplace_back();
  cmd.type = DrawCmdType::path;
  cmd.xform = xf;
  cmd.color = c;
  cmd.point_begin = static_cast<uint32_t>(first);
  // arc_points decides how many points it appends, so the count is taken from the growth.
  cmd.point_count = static_cast<uint32_t>(points.size() - first);
}

void DrawList::add_arc(Vec2 center, float radius, float a0, float a1, const Transform2D& xf,
                       const Color& c, const Stroke& st) {
  if (st.width <= 0) return;
  // add_arc_path returns nothing, so growth of `cmds` is the sign that a command was recorded.
  // Without that check, back() could be an earlier command and would get this stroke.
  size_t n = cmds.size();
  add_arc_path(center, radius, a0, a1, xf, c);
  if (cmds.size() > n) cmds.back().stroke = st;
}

void DrawList::add_circle(Vec2 center, float radius, const Transform2D& xf, const Color& c,
                          const Stroke& st) {
  if (st.width <= 0) return;
  size_t n = cmds.size();
  add_arc_path(center, radius, 0, 2 * 3.14159265f, xf, c);
  if (cmds.size() == n) return;
  // The loop closes by itself: drop the end point that repeats the start.
  DrawCmd& cmd = cmds.back();
  // The new command's points are the last ones in the array, so this removes only its own. The
  // count has to drop with it, or the range would run past the end.
  points.pop_back();
  --cmd.point_count;
  cmd.stroke = st;
  cmd.closed = true;
}

// Built like add_circle, but filled: a polygon's outline needs no repeated start point either.
void DrawList::add_disc(Vec2 center, float radius, const Transform2D& xf, const Color& c) {
  size_t n = cmds.size();
  add_arc_path(center, radius, 0, 2 * 3.14159265f, xf, c);
  if (cmds.size() == n) return;
  points.pop_back();
  --cmds.back().point_count;
  cmds.back().filled = true;
}

}  // namespace zv::ui

/*
 * Draws the race HUD's minimap, speed dial, pad icons and speed lines as vector commands. Setters
 * store new values and mark the control dirty. On the next frame draw() has the widget record
 * itself once in its own pixels, and later frames copy that recording under the current transform
 * and tint. The minimap must be fitted to the checkpoints before racers land in the right place.
 * The dial and the speed lines take their thresholds and colours from the pure functions in
 * hud_draw.
 */
#include "presentation/race_hud_widgets.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

using ui::Color;
using ui::DrawList;
using ui::Stroke;
using ui::Vec2;

// Identity: widgets record in their own pixels, and draw() adds the on-screen transform at replay.
const ui::Transform2D ID{};

// Element i of a checkpoint as a number; short arrays and non-numbers read as 0.
float cp_elem(const Json& cp, size_t i) {
  if (!cp.is_array() || i >= cp.size()) return 0.0f;
  const float v = static_cast<float>(jfloat_v(cp[i], 0.0));
  return std::isfinite(v) ? v : 0.0f;
}

float num(const Json& rec, const char* key) {
  // Cast first: a double beyond a float's range is finite, its float is not.
  const float v = static_cast<float>(jfloat(rec, key, 0.0));
  return std::isfinite(v) ? v : 0.0f;
}

void polyline(DrawList& dl, const std::vector<Vec2>& pts, const Color& c, float width,
              bool closed = false) {
  dl.add_polyline(pts, ID, c,
                  Stroke{.width = width, .join = ui::LineJoin::round, .cap = ui::LineCap::round},
                  closed);
}

// Square-ended, so the dial's segments keep the small gaps between them.
void segment(DrawList& dl, const std::vector<Vec2>& pts, const Color& c, float width) {
  dl.add_polyline(pts, ID, c, Stroke{.width = width, .join = ui::LineJoin::round});
}

}  // namespace

// Drawn controls

HudDrawnControl::HudDrawnControl() { set_mouse_filter(ui::MouseFilter::ignore); }

// Several requests between two frames lead to one recording, so redraw_requests_ can run ahead of
// redraws_. A resize or visibility change sets dirty_ without counting as a request.
void HudDrawnControl::queue_redraw() {
  dirty_ = true;
  ++redraw_requests_;
}

void HudDrawnControl::draw(ui::DrawContext& ctx) {
  if (dirty_) {
    recorded_.clear();
    draw_widget(recorded_);
    // Cleared after the recording, so a redraw requested from inside draw_widget would be lost.
    dirty_ = false;
    ++redraws_;
  }
  // Replays the recording under this frame's transform and modulate.
  ui::DrawList& dl = ctx.dl;
  // Taken before the points are appended, because commands refer to their points by index. With
  // 120 points already in the frame's list, a recorded point_begin of 10 becomes 130.
  const uint32_t base = static_cast<uint32_t>(dl.points.size());
  dl.points.insert(dl.points.end(), recorded_.points.begin(), recorded_.points.end());
  for (const ui::DrawCmd& src : recorded_.cmds) {
    if (src.type == ui::DrawCmdType::clip_push) {
      // Both corners are transformed and the rectangle rebuilt from them: a mirroring transform
      // swaps the corners, and min and fabs still give a non-negative size.
      const Vec2 a = ctx.xf.apply(src.rect.pos), b = ctx.xf.apply(src.rect.end());
      dl.push_clip(
          {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}});
      continue;
    }
    if (src.type == ui::DrawCmdType::clip_pop) {
      dl.pop_clip();
      continue;
    }
    ui::DrawCmd& c = dl.cmds.emplace_back(src);
    c.xform = ctx.xf * src.xform;
    // Tinting the copy leaves the recording untouched, so a fade needs no new recording.
    c.color = src.color * ctx.modulate;
    c.border_color = src.border_color * ctx.modulate;
    c.point_begin += base;
  }
}

// Minimap

void MinimapWidget::set_checkpoints(const Json& checkpoints) {
  track_pts.clear();
  const size_t n = checkpoints.is_array() ? checkpoints.size() : 0;
  if (n < 2) {
    queue_redraw();
    return;
  }
  // The bounds start at the first checkpoint, not at 0, so a track far from the world origin still
  // fills the map.
  float x0 = cp_elem(checkpoints[0], 0), x1 = x0;
  float z0 = cp_elem(checkpoints[0], 2), z1 = z0;
  for (const Json& cp : checkpoints) {
    const float x = cp_elem(cp, 0), z = cp_elem(cp, 2);
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    z0 = std::min(z0, z), z1 = std::max(z1, z);
  }
  min_xz = {x0, z0};
  // A track flat in one direction is fitted over a span of 1, never divided by 0.
  const float span_x = std::max(1.0f, x1 - x0), span_z = std::max(1.0f, z1 - z0);
  // A HUD still hidden at race load may not be laid out yet: fit into the widget's own size.
  const Vec2 sz = vmax(size(), custom_minimum_size());
  // Leaves 14 pixels free on each side, with a floor of 80 for the fitted area. A 178 x 128 widget
  // gives 150 x 100.
  const float w = std::max(80.0f, sz.x - 28.0f), h = std::max(80.0f, sz.y - 28.0f);
  // The smaller ratio serves both axes, so the track keeps its shape. A 300 x 100 world span in
  // 150 x 100 pixels gives min(0.5, 1) = 0.5, and the offset in a 178 x 128 widget is then (14,
  // 39).
  scale_xz = std::min(w / span_x, h / span_z);
  offset_px = {(sz.x - span_x * scale_xz) / 2.0f, (sz.y - span_z * scale_xz) / 2.0f};
  track_pts.reserve(n + 1);
  // Needs min_xz, scale_xz and offset_px from above, since _world_to_map reads all three.
  for (const Json& cp : checkpoints)
    track_pts.push_back(_world_to_map(cp_elem(cp, 0), cp_elem(cp, 2)));
  // Only a circuit closes: a point-to-point track ends far from its start.
  const float dx = cp_elem(checkpoints[n - 1], 0) - cp_elem(checkpoints[0], 0);
  const float dz = cp_elem(checkpoints[n - 1], 2) - cp_elem(checkpoints[0], 2);
  // Repeating the first point closes the line, as the track is drawn as an open polyline. A last
  // checkpoint 30 and 40 units off the start is 50 away and closes; one 60 and 80 off is 100 away
  // and stays open.
  if (std::sqrt(dx * dx + dz * dz) < 65.0f) track_pts.push_back(track_pts.front());
  queue_redraw();
}

// Replaces the previous dots: anything but an array leaves none, and entries that are not objects
// are skipped.
void MinimapWidget::update_racers(const Json& racers, int64_t self_uid) {
  racers_data.clear();
  if (racers.is_array())
    for (const Json& r : racers)
      if (r.is_object()) racers_data.push_back({jint(r, "uid", 0), num(r, "x"), num(r, "z")});
  update_racers(self_uid);
}

void MinimapWidget::update_racers(int64_t self_uid) {
  my_uid = self_uid;
  queue_redraw();
}

// min_xz.y holds a world z. With min_xz (-150, -50), scale 0.5 and offset (14, 39), the world
// origin lands on (89, 64), the middle of a 178 x 128 widget.
Vec2 MinimapWidget::_world_to_map(float world_x, float world_z) const {
  return {offset_px.x + (world_x - min_xz.x) * scale_xz,
          offset_px.y + (world_z - min_xz.y) * scale_xz};
}

void MinimapWidget::draw_minimap(DrawList& dl) {
  const Vec2 sz = size();
  const ui::Rect2 all{{0, 0}, sz};
  dl.add_rect(all, ID, {0.02f, 0.05f, 0.12f, 0.68f});
  auto frame = [&](float inset, float width, const Color& c) {
    const float l = inset, t = inset, r = sz.x - inset, b = sz.y - inset;
    dl.add_polyline(std::vector<Vec2>{{l, t}, {r, t}, {r, b}, {l, b}}, ID, c,
                    Stroke{.width = width}, true);
  };
  frame(1.0f, 2.0f, {0.18f, 0.88f, 1.0f, 0.82f});
  frame(4.0f, 1.0f, {0.18f, 0.88f, 1.0f, 0.18f});
  // A racer far off the fitted box must not paint over the rest of the HUD.
  dl.push_clip(all);
  if (track_pts.size() >= 2) {
    // Painted back to front: a dark outline, a translucent glow, then the thin bright core.
    // Another order would bury the core.
    polyline(dl, track_pts, {0.01f, 0.03f, 0.09f, 0.95f}, 8.0f);
    polyline(dl, track_pts, {0.16f, 0.86f, 1.0f, 0.32f}, 6.0f);
    polyline(dl, track_pts, {0.45f, 0.96f, 1.0f, 0.96f}, 2.8f);
    dl.add_disc(track_pts.front(), 5.5f, ID, {1.0f, 0.92f, 0.25f});
    dl.add_disc(track_pts.front(), 2.5f, ID, WHITE);
  }
  // The own dot is held back and drawn last, so rivals never cover it. If several records carry
  // my_uid, only the last is drawn.
  const MinimapDot* own = nullptr;
  for (const MinimapDot& r : racers_data) {
    if (r.uid == my_uid) {
      own = &r;
      continue;
    }
    const Vec2 p = _world_to_map(r.x, r.z);
    dl.add_disc(p, 4.8f, ID, {0.02f, 0.05f, 0.12f, 0.95f});
    dl.add_disc(p, 3.2f, ID, {1.0f, 0.30f, 0.34f, 0.98f});
  }
  if (own) {
    const Vec2 p = _world_to_map(own->x, own->z);
    dl.add_disc(p, 9.2f, ID, {1.0f, 0.66f, 0.08f, 0.38f});
    dl.add_disc(p, 6.2f, ID, {1.0f, 0.86f, 0.14f, 0.85f});
    dl.add_disc(p, 3.6f, ID, {1.0f, 1.0f, 0.88f});
  }
  dl.pop_clip();
}

// Tachometer

void TachometerWidget::set_telemetry(float speed, const std::string& mode) {
  // Compares with the stored speed, not the last one received, so slow changes add up: from 100,
  // 100.5 is ignored but 100.9 is taken.
  if (std::fabs(speed - speed_kmh) < 0.8f && mode == boost_mode) return;
  speed_kmh = speed;
  boost_mode = mode;
  queue_redraw();
}

void TachometerWidget::draw_tachometer(DrawList& dl) {
  const Vec2 sz = size();
  const Vec2 c{0.5f * sz.x, 0.84f * sz.y};
  // The tighter side decides: a 200 x 120 widget allows 92 by width and 88.8 by height, so r is
  // 88.8.
  const float r = std::min(0.46f * sz.x, 0.74f * sz.y);
  segment(dl, hud_draw::arc(c, r + 3.0f, 190, 350, 44), {0.02f, 0.05f, 0.12f, 0.72f}, 18.0f);
  polyline(dl, hud_draw::arc(c, r + 12.5f, 190, 350, 44), {0.24f, 0.88f, 1.0f, 0.34f}, 1.4f);
  const float ratio = std::clamp(speed_kmh / 320.0f, 0.0f, 1.0f);
  const int lit = hud_draw::tacho_lit_segments(speed_kmh);
  // The gap between neighbours: 0.018 rad off each end of an 8-degree segment.
  const float gap = 0.018f / DEG;
  for (int i = 0; i < 20; ++i) {
    const auto seg =
        hud_draw::arc(c, r + 3.0f, 190.0f + 8.0f * i + gap, 190.0f + 8.0f * (i + 1) - gap, 4);
    if (i < lit) {
      const Color col = hud_draw::tacho_segment_color(i, boost_mode);
      segment(dl, seg, col.with_alpha(0.30f), 15.0f);
      segment(dl, seg, col, 9.0f);
    } else {
      segment(dl, seg, {0.82f, 0.92f, 1.0f, 0.12f}, 8.0f);
    }
  }
  // The marker follows the unrounded ratio and glides while the segments light in steps. At 160
  // km/h it stands at 270 degrees, straight up, with 10 segments lit.
  const float a = (190.0f + (350.0f - 190.0f) * ratio) * DEG;
  const Vec2 tip{c.x + (r + 3.0f) * std::cos(a), c.y + (r + 3.0f) * std::sin(a)};
  dl.add_disc(tip, 6.2f, ID, {1.0f, 0.85f, 0.30f, 0.42f});
  dl.add_disc(tip, 3.2f, ID, {1, 1, 1, 0.98f});
}

// Pad icons

void CockpitIconOverlay::draw_cockpit_icon(DrawList& dl) {
  const Vec2 sz = size();
  const Vec2 c = sz * 0.5f;
  const float r = 0.30f * std::min(sz.x, sz.y);
  const Color hi{0.96f, 0.99f, 1.0f, 0.95f};
  const Color glow = accent.with_alpha(0.42f);
  auto twice = [&](const std::vector<Vec2>& pts, float glow_w, float hi_w) {
    polyline(dl, pts, glow, glow_w);
    polyline(dl, pts, hi, hi_w);
  };
  // Icon coordinates are in units of r around the centre, y down, so the icons scale with the pad.
  auto at = [&](float x, float y) { return Vec2{c.x + x * r, c.y + y * r}; };
  if (icon_kind == "left" || icon_kind == "right") {
    // The sign mirrors the two chevrons: their tips lie at o + 0.34 for right and o - 0.34 for
    // left.
    const float s = icon_kind == "left" ? -1.0f : 1.0f;
    for (float o : {-0.24f, 0.24f})
      twice({at(o - 0.22f * s, -0.62f), at(o + 0.34f * s, 0), at(o - 0.22f * s, 0.62f)}, 8, 3.8f);
  } else if (icon_kind == "drift") {
    twice(hud_draw::arc(at(0, 0.22f), 0.78f * r, 205, 335, 18), 7, 3.2f);
    polyline(dl, hud_draw::arc(at(0, 0.48f), 0.54f * r, 210, 330, 14), {1.0f, 0.86f, 0.28f, 0.90f},
             2.4f);
  } else if (icon_kind == "wjet") {
    for (float o : {-0.26f, 0.22f})
      twice({at(-0.54f, o + 0.24f), at(0, o - 0.28f), at(0.54f, o + 0.24f)}, 7, 3.2f);
  } else if (icon_kind == "brake") {
    // 24 points from 0 to 345 lie 15 degrees apart, and closing the line draws the last 15. Ending
    // at 360 would repeat the first point.
    polyline(dl, hud_draw::arc(c, 0.64f * r, 0, 345, 24), hi, 2.8f, true);
    polyline(dl, hud_draw::arc(c, 0.86f * r, -38, 38, 10), hi, 4.2f);
    polyline(dl, hud_draw::arc(c, 0.86f * r, 142, 218, 10), hi, 4.2f);
  }
}

// Speed lines

void SpeedLinesOverlay::set_speed_state(float speed_kmh, const std::string& mode, float dt) {
  boost_mode = mode;
  const float before = intensity;
  const float target = hud_draw::speed_lines_target(speed_kmh, mode);
  // Covers a share of dt * 10 of the remaining distance: from 0 toward 0.72, a dt of 0.05 gives
  // 0.36. The cap at 1 makes a dt of 0.1 or more land on the target instead of overshooting.
  intensity += (target - intensity) * std::min(1.0f, dt * 10.0f);
  phase += dt * 26.0f;
  // The last frame above the threshold is redrawn too, so the lines are cleared.
  if (intensity > 0.02f || before > 0.02f) queue_redraw();
}

void SpeedLinesOverlay::draw_speed_lines(DrawList& dl) {
  const Vec2 sz = size();
  // Returning here leaves the list empty, as draw() has just cleared it; that is how faded lines
  // disappear.
  if (intensity <= 0.02f || sz.x < 10.0f || sz.y < 10.0f) return;
  const Vec2 c = sz * 0.5f;
  // Distance from the centre to a corner. Lines start at 0.56 to 0.74 of it, keeping the middle of
  // the view free, and end at 0.98 to 1.12.
  const float D = std::sqrt(c.x * c.x + c.y * c.y);
  Color base{0.76f, 0.96f, 1.0f, 0.34f * intensity};
  if (boost_mode == "CWW")
    base = {0.96f, 0.48f, 1.0f, 0.42f * intensity};
  else if (boost_mode == "TEAM_NITRO")
    base = {0.22f, 0.86f, 1.0f, 0.44f * intensity};
  else if (boost_mode == "NITRO")
    base = {1.0f, 0.80f, 0.36f, 0.38f * intensity};
  const Color hi{1, 1, 1, 0.52f * intensity};
  for (int i = 0; i < 38; ++i) {
    // Varies each line by its index instead of by random numbers, so the same phase gives the same
    // picture.
    const float k = i * 1.6180339f;
    // Lines sit about 9.5 degrees apart and shift by at most 0.05 rad, about 2.9 degrees, so
    // neighbours cannot swap places.
    const float ang = 2.0f * 3.14159265f * i / 38.0f + std::sin(3.1f * k) * 0.05f;
    // The fractional part: the outer end grows with the phase, then jumps back.
    const float a = phase + 7.3f * k - std::floor(phase + 7.3f * k);
    const float mix = 0.5f + 0.5f * std::sin(5.7f * k + 1.8f * phase);
    const float inner = D * (0.56f + (0.74f - 0.56f) * mix);
    const float outer = D * (0.98f + 0.14f * a);
    const float width = 1.4f + 1.8f * (0.5f + 0.5f * std::cos(4.3f * k + 2.4f * phase));
    const Vec2 dir{std::cos(ang), std::sin(ang)};
    dl.add_line(c + dir * inner, c + dir * outer, ID, i % 3 == 0 ? hi : base,
                Stroke{.width = width});
  }
}

// Arithmetic

namespace hud_draw {

// Adding 0.5 before floor rounds to the nearest segment: 100 km/h is 6.25 and lights 6, 110 is
// 6.875 and lights 7.
int tacho_lit_segments(float speed_kmh) {
  const float ratio = std::clamp(speed_kmh / 320.0f, 0.0f, 1.0f);
  return static_cast<int>(std::floor(ratio * 20.0f + 0.5f));
}

// Boost modes are tested before the speed zones and colour the whole dial. Otherwise segments 0 to
// 9 are cyan, 10 to 14 yellow and 15 to 19 orange; "MINI" keeps these zones too.
Color tacho_segment_color(int i, const std::string& mode) {
  const float frac = i / 19.0f;
  if (mode == "CWW") return {1.0f, 0.24f, 0.74f};
  if (mode == "TEAM_NITRO") return {0.14f, 0.82f, 1.0f};
  if (mode == "NITRO" || frac > 0.75f) return {1.0f, 0.54f, 0.08f};
  if (frac > 0.50f) return {1.0f, 0.84f, 0.16f};
  return {0.14f, 0.90f, 1.0f};
}

// A listed mode decides alone, whatever the speed. Without one, lines start at 235 km/h with 0.28,
// since the clamp lifts the small values there; 270 gives 0.5, and from about 290 it stays at
// 0.78.
float speed_lines_target(float speed_kmh, const std::string& mode) {
  if (mode == "CWW") return 0.90f;
  if (mode == "TEAM_NITRO" || mode == "NITRO") return 0.72f;
  if (mode == "MINI") return 0.42f;
  if (speed_kmh >= 235.0f) return std::clamp((speed_kmh - 235.0f) / 70.0f, 0.28f, 0.78f);
  return 0.0f;
}

std::vector<Vec2> arc(Vec2 c, float radius, float a0_deg, float a1_deg, int n) {
  // At least two points, or the division by n - 1 below would be by 0. That divisor also puts the
  // last point exactly on a1_deg.
  n = std::max(2, n);
  std::vector<Vec2> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float a = (a0_deg + (a1_deg - a0_deg) * i / (n - 1)) * DEG;
    pts[i] = {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
  }
  return pts;
}

}  // namespace hud_draw

}  // namespace zv

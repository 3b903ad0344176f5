// The HUD's drawn widgets, read from what they recorded: the minimap's fit and dots, the dial's
// segments and colours, the speed lines' law and redraws, the pad icons.
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/race_hud_widgets.h"

namespace zv {
namespace {

using ui::DrawCmd;
using ui::DrawCmdType;

// Lays a widget out at a size and records its drawing once (as a frame would).
template <typename W>
const ui::DrawList& draw(W& w, ui::Vec2 size) {
  w.set_size(size);
  ui::DrawList frame;
  w.draw_tree(frame, {}, WHITE, 1, nullptr);
  return w.drawn();
}

std::vector<const DrawCmd*> paths(const ui::DrawList& dl) {
  std::vector<const DrawCmd*> out;
  for (const DrawCmd& c : dl.cmds)
    if (c.type == DrawCmdType::path) out.push_back(&c);
  return out;
}

bool near(ui::Color a, ui::Color b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f &&
         std::fabs(a.b - b.b) < 1e-3f && std::fabs(a.a - b.a) < 1e-3f;
}

Json square(float side, bool closed_gap) {
  // Four corners of a square; the last point is near the first, or far from it.
  Json cps = Json::array({Json::array({0, 0, 0}), Json::array({side, 0, 0}),
                          Json::array({side, 0, side}), Json::array({0, 0, side})});
  if (!closed_gap) cps.push_back(Json::array({0, 0, 10}));
  return cps;
}

TEST(Minimap, FitsTheCheckpointsCentredInTheWidget) {
  MinimapWidget map;
  map.set_size({128, 128});
  map.set_checkpoints(Json::array({Json::array({-50, 0, 0}), Json::array({50, 3, 0}),
                                   Json::array({50, 0, 200}), Json::array({-50, 0, 200})}));
  // Usable box 100 x 100 over spans 100 x 200: half a pixel per unit, centred in x.
  EXPECT_FLOAT_EQ(map.scale_xz, 0.5f);
  EXPECT_EQ(map.min_xz, (ui::Vec2{-50, 0}));
  EXPECT_FLOAT_EQ(map.offset_px.x, 39.0f);
  EXPECT_FLOAT_EQ(map.offset_px.y, 14.0f);
  ASSERT_EQ(map.track_pts.size(), 4u);  // open: the last point is 200 units from the first
  EXPECT_EQ(map.track_pts.front(), (ui::Vec2{39, 14}));
  EXPECT_EQ(map.track_pts[2], (ui::Vec2{89, 114}));
}

TEST(Minimap, FitsIntoItsOwnSizeBeforeTheFirstLayout) {
  // The race load fits the track while the HUD is still hidden and maybe never laid out.
  MinimapWidget sized, unsized;
  sized.set_size({128, 128});
  unsized.set_custom_minimum_size({128, 128});
  for (MinimapWidget* m : {&sized, &unsized}) m->set_checkpoints(square(100, true));
  EXPECT_FLOAT_EQ(unsized.scale_xz, sized.scale_xz);
  EXPECT_EQ(unsized.offset_px, sized.offset_px);
  EXPECT_EQ(unsized.offset_px, (ui::Vec2{14, 14}));
}

TEST(Minimap, ClosesOnlyCircuitsAndSurvivesOddCheckpoints) {
  struct Case {
    const char* name;
    Json cps;
    size_t points;
    float scale;
  } cases[] = {
      {"open", square(400, true), 4, 0.25f},  // the last point 400 from the first
      {"closed",
       Json::array({Json::array({0, 0, 0}), Json::array({400, 0, 0}), Json::array({400, 0, 400}),
                    Json::array({0, 0, 64})}),
       5, 0.25f},
      {"flat in z", Json::array({Json::array({0, 0, 5}), Json::array({100, 0, 5})}), 2, 1.0f},
      {"a point twice", Json::array({Json::array({3, 0, 3}), Json::array({3, 0, 3})}), 3, 100.0f},
      {"short and odd", Json::array({Json::array({100}), "x", Json::array({"a", 1, 100})}), 3,
       1.0f},
      // Beyond a float's range: the element reads as 0, as a non-number does.
      {"beyond float range", Json::array({Json::array({1e39, 0, 100}), Json::array({100, 0, 0})}),
       2, 1.0f},
  };
  for (const Case& c : cases) {
    MinimapWidget map;
    map.set_size({128, 128});
    map.set_checkpoints(c.cps);
    EXPECT_EQ(map.track_pts.size(), c.points) << c.name;
    EXPECT_FLOAT_EQ(map.scale_xz, c.scale) << c.name;
    for (ui::Vec2 p : map.track_pts) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
  // Fewer than two checkpoints: no line, the fit kept.
  MinimapWidget map;
  map.set_size({128, 128});
  map.set_checkpoints(square(100, true));
  const float scale = map.scale_xz;
  for (const Json& few : {Json::array({Json::array({1, 2, 3})}), Json::object(), Json()}) {
    map.set_checkpoints(few);
    EXPECT_TRUE(map.track_pts.empty());
    EXPECT_FLOAT_EQ(map.scale_xz, scale);
  }
}

TEST(Minimap, DrawsBackdropTrackBeaconRivalsThenTheOwnDotOnTop) {
  MinimapWidget map;
  map.set_size({128, 128});
  map.set_checkpoints(square(100, true));
  map.update_racers(Json::array({{{"uid", 7}, {"x", 0}, {"z", 0}},
                                 {{"uid", 9}, {"x", 100}, {"z", 100}},
                                 {{"uid", 8}, {"x", 50}, {"z", 0}}}),
                    7);
  const ui::DrawList& dl = draw(map, {128, 128});
  ASSERT_FALSE(dl.cmds.empty());
  EXPECT_EQ(dl.cmds[0].type, DrawCmdType::rect);
  EXPECT_TRUE(near(dl.cmds[0].color, {0.02f, 0.05f, 0.12f, 0.68f}));
  auto ps = paths(dl);
  // 2 frames, 3 track passes, 2 beacon discs, 2 rivals x 2 discs, the own 3 discs.
  ASSERT_EQ(ps.size(), 2u + 3u + 2u + 4u + 3u);
  EXPECT_FLOAT_EQ(ps[0]->stroke.width, 2.0f);
  EXPECT_FLOAT_EQ(ps[2]->stroke.width, 8.0f);
  EXPECT_FLOAT_EQ(ps[3]->stroke.width, 6.0f);
  EXPECT_FLOAT_EQ(ps[4]->stroke.width, 2.8f);
  EXPECT_TRUE(near(ps[5]->color, {1.0f, 0.92f, 0.25f, 1}));
  EXPECT_TRUE(near(ps[8]->color, {1.0f, 0.30f, 0.34f, 0.98f}));   // first rival's red disc
  EXPECT_TRUE(near(ps[11]->color, {1.0f, 0.66f, 0.08f, 0.38f}));  // the own halo, after rivals
  EXPECT_TRUE(near(ps[13]->color, {1.0f, 1.0f, 0.88f, 1}));
  // Dots are clipped to the widget: a racer off the box cannot paint over the HUD.
  int pushes = 0;
  for (const DrawCmd& c : dl.cmds) pushes += c.type == DrawCmdType::clip_push;
  EXPECT_EQ(pushes, 1);

  // Without the own uid only rivals draw.
  map.update_racers(Json::array({{{"uid", 9}, {"x", 100}, {"z", 100}}}), 7);
  EXPECT_EQ(paths(draw(map, {128, 128})).size(), 2u + 3u + 2u + 2u);

  // An own uid beyond 32 bits is the own dot, and the racer whose uid shares its low bits a
  // rival.
  const int64_t big = (int64_t{1} << 32) + 7;
  map.update_racers(Json::array({{{"uid", big}, {"x", 0}, {"z", 0}}}), big);
  EXPECT_EQ(paths(draw(map, {128, 128})).size(), 2u + 3u + 2u + 3u);
  map.update_racers(Json::array({{{"uid", 7}, {"x", 0}, {"z", 0}}}), big);
  EXPECT_EQ(paths(draw(map, {128, 128})).size(), 2u + 3u + 2u + 2u);
}

TEST(Minimap, RedrawsOnlyWhenFed) {
  MinimapWidget map;
  map.set_size({128, 128});
  ui::DrawList frame;
  for (int i = 0; i < 3; ++i) map.draw_tree(frame, {}, WHITE, 1, nullptr);
  EXPECT_EQ(map.redraws(), 1);
  map.update_racers(Json::array(), -999);
  for (int i = 0; i < 3; ++i) map.draw_tree(frame, {}, WHITE, 1, nullptr);
  EXPECT_EQ(map.redraws(), 2);
}

TEST(Tachometer, LightsOneSegmentPer16KmhWithZoneAndBoostColours) {
  struct Case {
    float speed;
    int lit;
  } lit_cases[] = {{-5, 0}, {0, 0}, {7.9f, 0}, {8, 1}, {160, 10}, {319, 20}, {320, 20}, {900, 20}};
  for (const Case& c : lit_cases)
    EXPECT_EQ(hud_draw::tacho_lit_segments(c.speed), c.lit) << c.speed;

  const ui::Color cyan{0.14f, 0.90f, 1.0f}, yellow{1.0f, 0.84f, 0.16f}, orange{1.0f, 0.54f, 0.08f};
  struct Col {
    int i;
    const char* mode;
    ui::Color c;
  } cols[] = {{0, "", cyan},
              {9, "MINI", cyan},
              {10, "", yellow},
              {14, "", yellow},
              {15, "", orange},
              {19, "MINI", orange},
              {2, "NITRO", orange},
              {19, "TEAM_NITRO", {0.14f, 0.82f, 1.0f}},
              {0, "CWW", {1.0f, 0.24f, 0.74f}}};
  for (const Col& c : cols)
    EXPECT_TRUE(near(hud_draw::tacho_segment_color(c.i, c.mode), c.c)) << c.i << c.mode;
}

TEST(Tachometer, DrawsArcsSegmentsAndTheTip) {
  TachometerWidget dial;
  dial.set_telemetry(160, "");
  const ui::DrawList& dl = draw(dial, {190, 86});
  auto ps = paths(dl);
  // Backing and rim, 10 lit segments twice, 10 unlit once, two tip discs.
  ASSERT_EQ(ps.size(), 2u + 20u + 10u + 2u);
  EXPECT_EQ(ps[0]->point_count, 44u);
  EXPECT_FLOAT_EQ(ps[0]->stroke.width, 18.0f);
  EXPECT_FLOAT_EQ(ps[1]->stroke.width, 1.4f);
  EXPECT_EQ(ps[2]->point_count, 4u);
  EXPECT_FLOAT_EQ(ps[2]->color.a, 0.30f);
  EXPECT_FLOAT_EQ(ps[2]->stroke.width, 15.0f);
  EXPECT_FLOAT_EQ(ps[3]->stroke.width, 9.0f);
  EXPECT_FLOAT_EQ(ps[22]->stroke.width, 8.0f);  // the first unlit one
  // The first segment starts just past 190 degrees on radius r + 3 around (95, 72.24).
  const float r = std::min(0.46f * 190, 0.74f * 86) + 3;
  const ui::Vec2 p0 = dl.path_points(*ps[2])[0];
  const float a0 = std::atan2(p0.y - 0.84f * 86, p0.x - 95) * 180 / 3.14159265f + 360;
  EXPECT_NEAR(a0, 190 + 0.018f * 180 / 3.14159265f, 0.01f);
  EXPECT_NEAR(std::hypot(p0.x - 95, p0.y - 0.84f * 86), r, 0.01f);

  // The tip at 190 degrees for 0 and at 350 for 320 km/h or more.
  for (auto [speed, deg] : {std::pair{0.0f, 190.0f}, {400.0f, 350.0f}}) {
    TachometerWidget d;
    d.set_telemetry(speed, "");
    auto tps = paths(draw(d, {190, 86}));
    const DrawCmd* tip = tps.back();
    // A disc's points surround its centre: average them.
    ui::Vec2 sum{};
    auto pts = d.drawn().path_points(*tip);
    for (ui::Vec2 p : pts) sum += p;
    const ui::Vec2 c = sum / static_cast<float>(pts.size());
    const float a = std::atan2(c.y - 0.84f * 86, c.x - 95) * 180 / 3.14159265f;
    EXPECT_NEAR(a < 0 ? a + 360 : a, deg, 0.5f) << speed;
  }
}

TEST(Tachometer, IgnoresSmallChangesWithTheSameMode) {
  TachometerWidget dial;
  dial.set_telemetry(100, "");
  const int asked = dial.redraw_requests();
  dial.set_telemetry(100.7f, "");
  EXPECT_EQ(dial.redraw_requests(), asked);
  EXPECT_FLOAT_EQ(dial.speed_kmh, 100);
  dial.set_telemetry(100.7f, "MINI");
  dial.set_telemetry(101.6f, "MINI");
  EXPECT_EQ(dial.redraw_requests(), asked + 2);
}

TEST(SpeedLines, TargetLawEasingAndReset) {
  struct Case {
    float speed;
    const char* mode;
    float target;
  } cases[] = {{300, "CWW", 0.90f}, {0, "NITRO", 0.72f},   {0, "TEAM_NITRO", 0.72f},
               {0, "MINI", 0.42f},  {234.9f, "", 0.0f},    {235, "", 0.28f},
               {270, "", 0.5f},     {289, "", 0.7714286f}, {400, "", 0.78f}};
  for (const Case& c : cases)
    EXPECT_NEAR(hud_draw::speed_lines_target(c.speed, c.mode), c.target, 1e-5f)
        << c.speed << c.mode;

  SpeedLinesOverlay lines;
  lines.set_speed_state(240, "", 0.05f);  // halfway toward 0.28 in one 50 ms frame
  EXPECT_NEAR(lines.intensity, 0.14f, 1e-5f);
  EXPECT_NEAR(lines.phase, 1.3f, 1e-5f);
  lines.set_speed_state(0, "", 1.0f);  // the reset drops it at once
  EXPECT_FLOAT_EQ(lines.intensity, 0.0f);
}

TEST(SpeedLines, RedrawsOnlyWhileVisibleAndDraws38Rays) {
  SpeedLinesOverlay lines;
  lines.set_speed_state(100, "", 1.0 / 60);
  EXPECT_EQ(lines.redraw_requests(), 0);
  lines.set_speed_state(0, "NITRO", 1.0f);
  EXPECT_EQ(lines.redraw_requests(), 1);
  auto ps = paths(draw(lines, {1280, 720}));
  ASSERT_EQ(ps.size(), 38u);
  EXPECT_TRUE(near(ps[0]->color, {1, 1, 1, 0.52f * 0.72f}));             // every third: white
  EXPECT_TRUE(near(ps[1]->color, {1.0f, 0.80f, 0.36f, 0.38f * 0.72f}));  // the mode's colour
  // Rays stay out of the centre: every point is at least 0.56 of the corner distance out.
  const float D = std::hypot(640.0f, 360.0f);
  for (const DrawCmd* p : ps)
    for (ui::Vec2 q : lines.drawn().path_points(*p))
      EXPECT_GT(std::hypot(q.x - 640, q.y - 360), 0.55f * D - 4);
  // Falling below the threshold asks one last redraw that draws nothing.
  lines.set_speed_state(0, "", 1.0f);
  EXPECT_EQ(lines.redraw_requests(), 2);
  EXPECT_TRUE(paths(draw(lines, {1280, 720})).empty());
  lines.set_speed_state(0, "", 1.0f);
  EXPECT_EQ(lines.redraw_requests(), 2);
}

TEST(CockpitIcon, ShapesByKind) {
  struct Case {
    const char* kind;
    size_t paths;
    size_t first_points;
    float first_width;
  } cases[] = {{"left", 4, 3, 8},      {"right", 4, 3, 8}, {"drift", 3, 18, 7}, {"wjet", 4, 3, 7},
               {"brake", 3, 24, 2.8f}, {"", 0, 0, 0},      {"nitro", 0, 0, 0}};
  for (const Case& c : cases) {
    CockpitIconOverlay icon;
    icon.icon_kind = c.kind;
    auto ps = paths(draw(icon, {100, 100}));
    ASSERT_EQ(ps.size(), c.paths) << c.kind;
    if (ps.empty()) continue;
    EXPECT_EQ(ps[0]->point_count, c.first_points) << c.kind;
    EXPECT_FLOAT_EQ(ps[0]->stroke.width, c.first_width) << c.kind;
  }
  // "left" chevrons point left: the middle point lies left of the ends.
  CockpitIconOverlay left;
  left.icon_kind = "left";
  left.accent = {1, 0, 0};
  const ui::DrawList& dl = draw(left, {100, 100});
  auto ps = paths(dl);
  auto pts = dl.path_points(*ps[0]);
  EXPECT_LT(pts[1].x, pts[0].x);
  EXPECT_TRUE(near(ps[0]->color, {1, 0, 0, 0.42f}));
  EXPECT_TRUE(near(ps[1]->color, {0.96f, 0.99f, 1.0f, 0.95f}));
}

TEST(DrawnControl, ReplaysUnderTheFrameTransformAndModulate) {
  TachometerWidget dial;
  dial.set_size({190, 86});
  ui::DrawList frame;
  dial.draw_tree(frame, ui::Transform2D::translate({100, 50}), {1, 1, 1, 0.5f}, 1, nullptr);
  ASSERT_EQ(frame.cmds.size(), dial.drawn().cmds.size());
  EXPECT_FLOAT_EQ(frame.cmds[0].xform.tx, 100);
  EXPECT_FLOAT_EQ(frame.cmds[0].color.a, dial.drawn().cmds[0].color.a * 0.5f);
  EXPECT_EQ(frame.path_points(frame.cmds[0]).size(),
            dial.drawn().path_points(dial.drawn().cmds[0]).size());
}

}  // namespace
}  // namespace zv

// Vector drawing: the path commands the draw list records and the antialiased meshes the GL
// batcher draws from them, measured by their ink (coverage integrated over the mesh).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/draw_list.h"
#include "engine/ui/vector_mesh.h"

namespace zv::ui {
namespace {

constexpr float PI_F = 3.14159265f;

float tri_ink(const VectorVertex& a, const VectorVertex& b, const VectorVertex& c) {
  float area = std::fabs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) -
                         (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y)) *
               0.5f;
  return area * (a.coverage + b.coverage + c.coverage) / 3.0f;
}

// Coverage integrated over the mesh: the area a hard-edged shape would cover. Overlaps count
// twice and gaps not at all, so a wrong join shows here.
float ink(const std::vector<VectorVertex>& m) {
  float sum = 0;
  for (size_t i = 0; i + 4 <= m.size(); i += 4) {
    sum += tri_ink(m[i], m[i + 1], m[i + 2]);
    sum += tri_ink(m[i], m[i + 2], m[i + 3]);
  }
  return sum;
}

std::vector<VectorVertex> mesh_of(const DrawList& dl, float scale) {
  std::vector<VectorVertex> out;
  for (const DrawCmd& c : dl.cmds) tessellate_path(dl, c, scale, out);
  return out;
}

TEST(VectorDrawList, RecordsPathCommands) {
  DrawList dl;
  Transform2D xf = Transform2D::translate({5, 7});
  dl.add_line({0, 0}, {10, 0}, xf, {1, 0, 0, 1}, {.width = 3, .cap = LineCap::round});
  const Vec2 zig[] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
  dl.add_polyline(zig, xf, WHITE, {.width = 2, .join = LineJoin::bevel});
  dl.add_arc({50, 50}, 20, 0, PI_F / 2, xf, WHITE, {.width = 4});
  dl.add_circle({50, 50}, 30, xf, WHITE);
  dl.add_disc({50, 50}, 10, xf, WHITE);
  const Vec2 tri[] = {{0, 0}, {10, 0}, {5, 8}};
  dl.add_convex_polygon(tri, xf, WHITE);
  // Nothing to draw: transparent, too few points, no width.
  dl.add_line({0, 0}, {10, 0}, xf, TRANSPARENT);
  dl.add_polyline(std::span<const Vec2>(zig, 1), xf, WHITE);
  dl.add_line({0, 0}, {10, 0}, xf, WHITE, {.width = 0});
  dl.add_convex_polygon(std::span<const Vec2>(tri, 2), xf, WHITE);
  dl.add_disc({0, 0}, 0, xf, WHITE);
  ASSERT_EQ(dl.cmds.size(), 6u);
  for (const DrawCmd& c : dl.cmds) {
    EXPECT_EQ(c.type, DrawCmdType::path);
    EXPECT_EQ(c.xform.tx, 5);
  }
  EXPECT_EQ(dl.cmds[0].point_count, 2u);
  EXPECT_EQ(dl.cmds[0].stroke.width, 3);
  EXPECT_EQ(dl.cmds[0].stroke.cap, LineCap::round);
  EXPECT_EQ(dl.cmds[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(dl.cmds[1].point_count, 4u);
  EXPECT_EQ(dl.path_points(dl.cmds[1])[2], (Vec2{20, 0}));
  EXPECT_EQ(dl.cmds[1].stroke.join, LineJoin::bevel);
  EXPECT_FALSE(dl.cmds[1].closed);
  // The arc runs from its start angle to its end angle on the circle, clockwise on screen.
  auto arc = dl.path_points(dl.cmds[2]);
  EXPECT_GE(arc.size(), 8u);
  EXPECT_NEAR(arc.front().x, 70, 1e-4);
  EXPECT_NEAR(arc.back().y, 70, 1e-4);
  for (Vec2 p : arc) EXPECT_NEAR((p - Vec2{50, 50}).length(), 20, 1e-3);
  // A circle is a closed stroke without a repeated end point; chords stay within 0.1 units.
  const DrawCmd& circle = dl.cmds[3];
  auto cp = dl.path_points(circle);
  EXPECT_TRUE(circle.closed);
  EXPECT_FALSE(circle.filled);
  EXPECT_GT((cp.front() - cp.back()).length(), 1.0f);
  float chord = (cp[1] - cp[0]).length();
  EXPECT_LE(30 - std::sqrt(30 * 30 - chord * chord / 4), 0.1f);
  EXPECT_TRUE(dl.cmds[4].filled);
  EXPECT_TRUE(dl.cmds[5].filled);
  EXPECT_EQ(dl.cmds[5].point_count, 3u);
  dl.clear();
  EXPECT_TRUE(dl.points.empty());
}

struct InkCase {
  const char* name;
  float expected;  // area in UI units of the hard-edged shape
  void (*draw)(DrawList&);
  bool curved = false;  // drawn as chords, a little inside the curve
};

const float W = 6;  // stroke width of the cases
const InkCase INK_CASES[] = {
    {"butt line", 100 * W,
     [](DrawList& dl) {
       dl.add_line({10, 10}, {110, 10}, {}, WHITE, {.width = W});
     }},
    {"square caps", (100 + W) * W,
     [](DrawList& dl) {
       dl.add_line({10, 10}, {110, 10}, {}, WHITE, {.width = W, .cap = LineCap::square});
     }},
    {"round caps", 100 * W + PI_F* W* W / 4,
     [](DrawList& dl) {
       dl.add_line({10, 10}, {110, 10}, {}, WHITE, {.width = W, .cap = LineCap::round});
     },
     true},
    {"diagonal", std::sqrt(2.0f) * 80 * W,
     [](DrawList& dl) {
       dl.add_line({10, 10}, {90, 90}, {}, WHITE, {.width = W});
     }},
    // A right-angle turn: the miter's corner square is counted once, bevel and round cut it.
    {"miter join", 200 * W,
     [](DrawList& dl) {
       const Vec2 p[] = {{0, 0}, {100, 0}, {100, 100}};
       dl.add_polyline(p, {}, WHITE, {.width = W});
     }},
    {"bevel join", 200 * W - W* W / 8,
     [](DrawList& dl) {
       const Vec2 p[] = {{0, 0}, {100, 0}, {100, 100}};
       dl.add_polyline(p, {}, WHITE, {.width = W, .join = LineJoin::bevel});
     }},
    {"round join", 200 * W - W* W / 4 + PI_F* W* W / 16,
     [](DrawList& dl) {
       const Vec2 p[] = {{0, 0}, {100, 0}, {100, 100}};
       dl.add_polyline(p, {}, WHITE, {.width = W, .join = LineJoin::round});
     },
     true},
    // Turning the other way (the inner side swaps) gives the same ink.
    {"miter join, left turn", 200 * W,
     [](DrawList& dl) {
       const Vec2 p[] = {{0, 100}, {100, 100}, {100, 0}};
       dl.add_polyline(p, {}, WHITE, {.width = W});
     }},
    {"closed square outline", (100 + W) * (100 + W) - (100 - W) * (100 - W),
     [](DrawList& dl) {
       const Vec2 p[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
       dl.add_polyline(p, {}, WHITE, {.width = W}, true);
     }},
    {"thin line keeps its ink", 100 * 0.4f,
     [](DrawList& dl) {
       dl.add_line({0, 0}, {100, 0}, {}, WHITE, {.width = 0.4f});
     }},
    {"scaled by the transform", 2 * 50 * 2 * 3,
     [](DrawList& dl) {
       dl.add_line({0, 0}, {50, 0}, Transform2D::scale({2, 2}), WHITE, {.width = 3});
     }},
    {"ring", PI_F*((40 + W / 2) * (40 + W / 2) - (40 - W / 2) * (40 - W / 2)),
     [](DrawList& dl) {
       dl.add_circle({60, 60}, 40, {}, WHITE, {.width = W});
     },
     true},
    {"disc", PI_F * 30 * 30,
     [](DrawList& dl) {
       dl.add_disc({50, 50}, 30, {}, WHITE);
     },
     true},

    {"square", 50 * 50,
     [](DrawList& dl) {
       const Vec2 p[] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
       dl.add_convex_polygon(p, {}, WHITE);
     }},
    {"triangle", 0.5f * 60 * 40,
     [](DrawList& dl) {
       const Vec2 p[] = {{0, 0}, {60, 0}, {30, 40}};
       dl.add_convex_polygon(p, {}, WHITE);
     }},
    {"triangle, other winding", 0.5f * 60 * 40,
     [](DrawList& dl) {
       const Vec2 p[] = {{30, 40}, {60, 0}, {0, 0}};
       dl.add_convex_polygon(p, {}, WHITE);
     }},
};

class VectorInk : public ::testing::TestWithParam<float> {};

TEST_P(VectorInk, MeshesCoverTheirShapeWithoutGapsOrOverlaps) {
  const float scale = GetParam();
  for (const InkCase& c : INK_CASES) {
    DrawList dl;
    c.draw(dl);
    std::vector<VectorVertex> m = mesh_of(dl, scale);
    ASSERT_FALSE(m.empty()) << c.name;
    ASSERT_EQ(m.size() % 4, 0u);
    // Within a fraction of a pixel along the outline: fringe corners, the chords of curves.
    // (A bevel instead of a miter would miss W²/8 = 4.5 of ink.)
    EXPECT_NEAR(ink(m), c.expected, c.curved ? c.expected * 0.005f : 0.5f)
        << c.name << " at " << scale;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, VectorInk, ::testing::Values(1.0f, 1.24f, 2.0f));

TEST(VectorMesh, FringeIsOnePixelWideAtAnyScale) {
  for (float scale : {1.0f, 1.24f}) {
    DrawList dl;
    dl.add_line({10, 10}, {110, 10}, {}, WHITE, {.width = 4});
    std::vector<VectorVertex> m = mesh_of(dl, scale);
    const float half_px = 0.5f / scale;
    float core = 0, outer = 0;
    for (const VectorVertex& v : m) {
      float d = std::fabs(v.pos.y - 10);
      if (v.coverage > 0.999f) core = std::max(core, d);
      if (v.coverage < 0.001f) outer = std::max(outer, d);
      EXPECT_GE(v.pos.x, 10 - half_px - 1e-4f);
      EXPECT_LE(v.pos.x, 110 + half_px + 1e-4f);
    }
    // Full ink to half a pixel inside the edge, none from half a pixel outside.
    EXPECT_NEAR(core, 2 - half_px, 1e-4) << scale;
    EXPECT_NEAR(outer, 2 + half_px, 1e-4) << scale;
  }
  // No antialiasing asked: no fringe, the hard edge at the width.
  DrawList dl;
  dl.add_line({0, 0}, {10, 0}, {}, WHITE, {.width = 4});
  dl.cmds.back().aa = 0;
  std::vector<VectorVertex> m = mesh_of(dl, 1);
  EXPECT_EQ(m.size(), 4u);
  for (const VectorVertex& v : m) EXPECT_NEAR(std::fabs(v.pos.y), 2, 1e-5);
}

TEST(VectorMesh, SharpTurnsPastTheMiterLimitAreBevelled) {
  // A 10° hairpin: its miter would reach 11 widths out.
  const Vec2 p[] = {{0, 0}, {100, 0}, {100 - 100 * std::cos(0.1745f), 100 * std::sin(0.1745f)}};
  for (LineJoin j : {LineJoin::miter, LineJoin::bevel, LineJoin::round}) {
    DrawList dl;
    dl.add_polyline(p, {}, WHITE, {.width = 4, .join = j});
    float reach = 0;
    for (const VectorVertex& v : mesh_of(dl, 1)) reach = std::max(reach, v.pos.x - 100);
    EXPECT_LE(reach, 2.5f + 1e-3f);
  }
  DrawList dl;
  dl.add_polyline(p, {}, WHITE, {.width = 4, .miter_limit = 20});
  float reach = 0;
  for (const VectorVertex& v : mesh_of(dl, 1)) reach = std::max(reach, v.pos.x - 100);
  EXPECT_GT(reach, 15);
}

TEST(VectorMesh, RepeatedPointsAndBadIndicesAreHarmless) {
  DrawList dl;
  const Vec2 p[] = {{0, 0}, {0, 0}, {50, 0}, {50, 0}};
  dl.add_polyline(p, {}, WHITE, {.width = 2});
  EXPECT_NEAR(ink(mesh_of(dl, 1)), 100, 0.6f);
  const Vec2 same[] = {{5, 5}, {5, 5}, {5, 5}};
  dl.clear();
  dl.add_polyline(same, {}, WHITE);
  dl.add_convex_polygon(same, {}, WHITE);
  EXPECT_TRUE(mesh_of(dl, 1).empty());
  // A command pointing past the points it was recorded with draws nothing.
  dl.clear();
  dl.add_line({0, 0}, {1, 1}, {}, WHITE);
  dl.cmds.back().point_begin = 7;
  EXPECT_TRUE(mesh_of(dl, 1).empty());
}

}  // namespace
}  // namespace zv::ui

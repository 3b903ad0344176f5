/*
 * Checks the mesh builders on the arrays they return, without opening a window or a renderer. A
 * table of shapes runs through one parameterised test, which compares counts, bounding box and
 * normals with expected values and then hands the arrays to a shared winding check. Separate tests
 * cover the ring triangulation that takes a base index and a direction, the way faces point, and
 * how a mesh's bounds and version follow an edit of its vertices.
 */
#include "engine/gfx/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::gfx {
namespace {

struct PrimCase {
  const char* name;
  SurfaceArrays arrays;
  size_t vertices;
  size_t indices;
  Vec3 extent;  // expected bounding-box size
};

// Every triangle has an area (one without costs the rasteriser its setup for nothing), and its
// winding agrees with its vertex normals (front faces outward).
void expect_outward(const SurfaceArrays& s) {
  // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty index list from
  // wrapping round to a huge bound.
  for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
    const Vec3& a = s.positions[s.indices[i]];
    const Vec3& b = s.positions[s.indices[i + 1]];
    const Vec3& c = s.positions[s.indices[i + 2]];
    Vec3 face = cross(b - a, c - a);
    // The cross product's length is twice the triangle's area. A failed ASSERT leaves only this
    // helper, so the calling test carries on.
    ASSERT_GT(length(face), 1e-6f) << "triangle " << i / 3;
    // The sum is left unnormalised because only the sign of the dot product counts; on curved
    // shapes the three normals differ.
    Vec3 n = s.normals[s.indices[i]] + s.normals[s.indices[i + 1]] + s.normals[s.indices[i + 2]];
    ASSERT_GT(dot(face, n), 0) << "triangle " << i / 3;
  }
}

class Primitives : public ::testing::TestWithParam<PrimCase> {};

TEST_P(Primitives, CountsBoundsAndNormals) {
  const PrimCase& c = GetParam();
  const SurfaceArrays& s = c.arrays;
  EXPECT_EQ(s.vertex_count(), c.vertices);
  EXPECT_EQ(s.indices.size(), c.indices);
  EXPECT_TRUE(s.is_consistent());
  for (const Vec3& n : s.normals) EXPECT_NEAR(length(n), 1.0f, 1e-4f);
  Vec3 size = s.bounds().size();
  EXPECT_NEAR(size.x, c.extent.x, 1e-3f);
  EXPECT_NEAR(size.y, c.extent.y, 1e-3f);
  EXPECT_NEAR(size.z, c.extent.z, 1e-3f);
  expect_outward(s);
}

// Counts are spelled out as the grid gives them. The 16 by 10 sphere has 17 * 11 vertices, as the
// seam column is doubled, and 8 middle bands of two triangles per segment plus two pole bands of
// one: 768 + 96 = 864 indices. An 8-sided cap takes 6 triangles; the spike's zero top radius drops
// that cap and halves its side triangles. A torus is as thick as outer minus inner radius, 0.14,
// and half that when cut. The lambda's names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    All, Primitives,
    ::testing::Values(
        PrimCase{"box", build_box({2, 0.5f, 3}), 24, 36, {2, 0.5f, 3}},
        PrimCase{"plane", build_plane({1.92f, 2.75f}), 4, 6, {1.92f, 0, 2.75f}},
        PrimCase{"quad", build_quad({0.38f, 1.02f}), 4, 6, {0.38f, 1.02f, 0}},
        PrimCase{
            "sphere",
            build_sphere({.radius = 0.72f, .height = 1.44f, .radial_segments = 16, .rings = 10}),
            17 * 11,
            16 * 8 * 6 + 2 * 16 * 3,
            {1.44f, 1.44f, 1.44f}},
        PrimCase{"egg",
                 build_sphere({.radius = 0.24f, .height = 0.34f}),
                 65 * 33,
                 64 * 30 * 6 + 2 * 64 * 3,
                 {0.48f, 0.34f, 0.48f}},
        PrimCase{"cone",
                 build_cylinder({.top_radius = 0.02f,
                                 .bottom_radius = 0.09f,
                                 .height = 0.78f,
                                 .radial_segments = 8}),
                 2 * 9 + 2 * 8,
                 8 * 6 + 2 * 6 * 3,
                 {0.18f, 0.78f, 0.18f}},
        PrimCase{"spike",
                 build_cylinder({.top_radius = 0, .bottom_radius = 0.5f, .radial_segments = 8}),
                 2 * 9 + 8,
                 8 * 3 + 6 * 3,
                 {1, 2, 1}},
        PrimCase{
            "torus",
            build_torus(
                {.inner_radius = 0.54f, .outer_radius = 0.68f, .rings = 16, .ring_segments = 8}),
            17 * 9,
            16 * 8 * 6,
            {1.36f, 0.14f, 1.36f}},
        PrimCase{"half_torus",
                 build_torus({.inner_radius = 0.54f,
                              .outer_radius = 0.68f,
                              .rings = 16,
                              .ring_segments = 4,
                              .upper_half = true}),
                 17 * 5,
                 16 * 4 * 6,
                 {1.36f, 0.07f, 1.36f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A convex ring's triangles cover it exactly once, each wound as the ring runs (or reversed),
// and no point is shared by more than a few of them: a fan from one point would meet all.
TEST(Primitives, ConvexRingsAreCutFromTheMiddleOut) {
  // Covers the smallest ring, even and odd counts, and sizes at and just past a power of two.
  for (int n : {3, 4, 5, 7, 8, 64, 65, 100}) {
    SCOPED_TRACE(n);
    for (bool reversed : {false, true}) {
      std::vector<Vec2> ring;
      for (int i = 0; i < n; ++i) {
        const float th = static_cast<float>(i) / static_cast<float>(n) * 2 * PI;
        ring.push_back({std::sin(th), std::cos(th)});
      }
      std::vector<uint32_t> idx;
      // A base of 10 instead of 0 shows that the offset reaches every index; the checks below
      // subtract it again.
      triangulate_convex_ring(10, n, reversed, idx);
      ASSERT_EQ(idx.size(), static_cast<size_t>(n - 2) * 3);
      std::vector<int> uses(static_cast<size_t>(n), 0);
      double area = 0, ring_area = 0;
      for (size_t t = 0; t < idx.size(); t += 3) {
        Vec2 p[3];
        for (int k = 0; k < 3; ++k) {
          ASSERT_GE(idx[t + k], 10u);
          ASSERT_LT(idx[t + k], 10u + static_cast<uint32_t>(n));
          ++uses[idx[t + k] - 10];
          p[k] = ring[idx[t + k] - 10];
        }
        // Twice the signed area of the triangle, hence the factor 0.5 below.
        const double cross =
            (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
        // The ring runs clockwise in this plane: its own order gives negative areas.
        EXPECT_LT(reversed ? -cross : cross, 0) << "triangle " << t / 3;
        area += std::abs(cross) * 0.5;
      }
      // Shoelace sum over the ring's edges, with the modulo closing the last edge. A gap alone
      // would leave the triangles' total below it, an overlap alone above it.
      for (int i = 0; i < n; ++i) {
        const Vec2 a = ring[static_cast<size_t>(i)], b = ring[static_cast<size_t>((i + 1) % n)];
        ring_area += (a.x * b.y - a.y * b.x) * 0.5;
      }
      EXPECT_NEAR(area, std::abs(ring_area), 1e-4);
      const int most = *std::max_element(uses.begin(), uses.end());
      EXPECT_GE(*std::min_element(uses.begin(), uses.end()), 1);
      // For n = 64 the limit is 2 * 6 + 2 = 14, while a fan's centre would be used 62 times. On
      // small rings such as n = 8 the limit is 8, which even a fan's 6 meets, so the large sizes
      // do the real work here.
      EXPECT_LE(most, 2 * static_cast<int>(std::ceil(std::log2(n))) + 2);
    }
  }
}

TEST(Primitives, FacesPointWhereDocumented) {
  SurfaceArrays plane = build_plane({1, 1});
  EXPECT_EQ(plane.normals[0], (Vec3{0, 1, 0}));
  SurfaceArrays quad = build_quad({1, 1});
  EXPECT_EQ(quad.normals[0], (Vec3{0, 0, 1}));
  MeshRef box = make_box({1, 2, 3});
  EXPECT_EQ(box->kind, MeshKind::primitive);
  EXPECT_EQ(box->surface_count(), 1u);
  // The box is centred on the origin, so a depth of 3 ends at 1.5.
  EXPECT_NEAR(box->aabb().max.z, 1.5f, 1e-6f);
  // Half a tube stands on the ring's plane and faces up or sideways only.
  SurfaceArrays half = build_torus({.ring_segments = 3, .upper_half = true});
  EXPECT_NEAR(half.bounds().min.y, 0.0f, 1e-6f);
  for (const Vec3& n : half.normals) EXPECT_GE(n.y, -1e-6f);
}

TEST(Mesh, TouchRecomputesBounds) {
  MeshRef m = make_mesh(build_quad({1, 1}));
  EXPECT_NEAR(m->aabb().max.x, 0.5f, 1e-6f);
  // Both the version and the bounds are read before the edit, so the checks after touch() compare
  // against a known earlier state.
  uint32_t v = m->version();
  m->surfaces[0].arrays.positions[0] = {5, 0, 0};
  m->touch();
  EXPECT_GT(m->version(), v);
  EXPECT_NEAR(m->aabb().max.x, 5.0f, 1e-6f);
}

}  // namespace
}  // namespace zv::gfx

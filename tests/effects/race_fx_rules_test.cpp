// The effects' arithmetic at its edges: a kart's frame and the points on it, the draws' ranges,
// and a spark's launch.
#include "presentation/race_fx_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

using gfx::Vec3;

TEST(RaceFxRules, KartFrameAndPoints) {
  struct Case {
    float yaw;
    Vec3 right, back;
  } cases[] = {
      {0.0f, {1, 0, 0}, {0, 0, 1}},
      {gfx::PI / 2, {0, 0, -1}, {1, 0, 0}},  // turned left: facing -x, its back toward +x
      {-gfx::PI / 2, {0, 0, 1}, {-1, 0, 0}},
      {3.0f, {std::cos(3.0f), 0, -std::sin(3.0f)}, {std::sin(3.0f), 0, std::cos(3.0f)}},
  };
  for (const Case& c : cases) {
    // A scaled node: the frame's axes are unit length all the same.
    const KartFrame k = kart_frame(gfx::mat4_trs({2, 1, -3}, {0, c.yaw, 0}, {2, 2, 2}));
    EXPECT_LT(gfx::length(k.right - c.right), 1e-5f) << c.yaw;
    EXPECT_LT(gfx::length(k.back - c.back), 1e-5f) << c.yaw;
    EXPECT_NEAR(std::remainder(k.yaw - c.yaw, 2 * gfx::PI), 0.0f, 1e-5) << c.yaw;
    const Vec3 p = kart_point(k, 0.3f, 0.46f, 0.1f);
    const Vec3 want = Vec3{2, 1.1f, -3} + c.right * 0.3f + c.back * 0.46f;
    EXPECT_LT(gfx::length(p - want), 1e-5f) << c.yaw;
  }
}

TEST(RaceFxRules, DrawsStayInTheirRangesAndSparksFlyBack) {
  FxRandom rnd;
  float lo = 1, hi = 0;
  int heads = 0;
  for (int i = 0; i < 4000; ++i) {
    const float u = rnd.range(0.0f, 1.0f);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
    heads += rnd.coin();
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.01f);  // the whole range is reached
  EXPECT_GT(hi, 0.99f);
  EXPECT_NEAR(heads, 2000, 150);
  // The launch figures as the effect table gives them, not the code's own constants: back x
  // [lo, hi] plus x and z in [-spread, spread], y in [up_lo, up_hi]. Each edge is reached.
  const struct {
    const char* what;
    const SparkEmitter* s;
    float back_lo, back_hi, spread, up_lo, up_hi;
  } rows[] = {{"wall", &WALL_SPARKS, 3.5f, 7.0f, 2.0f, 1.6f, 3.8f},
              {"drift", &DRIFT_SPARKS, 2.8f, 5.2f, 1.3f, 0.9f, 2.2f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    float x_lo = 1e9f, x_hi = -1e9f, y_lo = 1e9f, y_hi = -1e9f, z_hi = 0;
    for (int i = 0; i < 4000; ++i) {
      const Vec3 v = spark_velocity(*row.s, {1, 0, 0}, rnd);  // back along +x
      x_lo = std::min(x_lo, v.x), x_hi = std::max(x_hi, v.x);
      y_lo = std::min(y_lo, v.y), y_hi = std::max(y_hi, v.y);
      z_hi = std::max(z_hi, std::fabs(v.z));
    }
    const float tol = 0.15f;  // how near 4000 draws come to an edge
    EXPECT_GE(x_lo, row.back_lo - row.spread - 1e-4f);
    EXPECT_LT(x_lo, row.back_lo - row.spread + tol);
    EXPECT_LE(x_hi, row.back_hi + row.spread + 1e-4f);
    EXPECT_GT(x_hi, row.back_hi + row.spread - tol);
    EXPECT_GE(y_lo, row.up_lo - 1e-4f);
    EXPECT_LT(y_lo, row.up_lo + tol);
    EXPECT_LE(y_hi, row.up_hi + 1e-4f);
    EXPECT_GT(y_hi, row.up_hi - tol);
    EXPECT_LE(z_hi, row.spread + 1e-4f);
    EXPECT_GT(z_hi, row.spread - tol);
  }
  // Where they sit and how they fall, as the table gives them.
  const struct {
    const SparkEmitter* s;
    float side, back, up, yaw, grav, grow;
    double life;
  } places[] = {{&WALL_SPARKS, 0.38f, 0.0f, 0.22f, 0.4f, 14.0f, -0.5f, 0.22},
                {&DRIFT_SPARKS, 0.30f, 0.46f, 0.08f, 0.35f, 11.0f, -0.45f, 0.18}};
  for (const auto& p : places) {
    EXPECT_FLOAT_EQ(p.s->side, p.side);
    EXPECT_FLOAT_EQ(p.s->back, p.back);
    EXPECT_FLOAT_EQ(p.s->up, p.up);
    EXPECT_FLOAT_EQ(p.s->yaw_jitter, p.yaw);
    EXPECT_FLOAT_EQ(p.s->grav, p.grav);
    EXPECT_FLOAT_EQ(p.s->grow, p.grow);
    EXPECT_DOUBLE_EQ(p.s->life, p.life);
  }
}

}  // namespace
}  // namespace zv

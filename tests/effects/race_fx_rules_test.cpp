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
  for (const SparkEmitter* s : {&WALL_SPARKS, &DRIFT_SPARKS})
    for (int i = 0; i < 500; ++i) {
      const Vec3 v = spark_velocity(*s, {1, 0, 0}, rnd);  // back along +x
      EXPECT_GE(v.x, s->back_speed_min - s->spread);
      EXPECT_LE(v.x, s->back_speed_max + s->spread);
      EXPECT_GE(v.y, s->up_min);
      EXPECT_LE(v.y, s->up_max);
      EXPECT_LE(std::fabs(v.z), s->spread);
    }
}

}  // namespace
}  // namespace zv

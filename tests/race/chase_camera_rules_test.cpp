// The chase camera: field of view and distance by boost and preset, sharp-turn pull-in, the
// height floor, the corridor clamp (with an unnormalised or zero direction), the finish orbit,
// the shake's decay and the look point's snap.
#include "race/chase_camera_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

using gfx::Vec3;

TEST(ChaseCamera, FieldOfViewAndDistanceByBoostAndPreset) {
  const struct {
    const char* boost;
    float speed;
    int preset;
    float fov, dist;
  } rows[] = {
      {"", 0.0f, 1, 62.0f, 2.95f},
      {"", 270.0f, 1, 65.5f, 2.95f},
      {"", 175.0f, 1, 63.75f, 2.95f},
      {"NITRO", 0.0f, 2, 69.5f, 3.08f * 1.2f},
      {"CWW", 0.0f, 0, 71.0f, 3.16f * 0.83f},
      {"TEAM_NITRO", 0.0f, 1, 67.5f, 3.12f},
      {"MINI", 0.0f, 1, 64.5f, 2.95f},
      {"???", 0.0f, 7, 62.0f, 2.95f},
  };
  for (const auto& r : rows) {
    ChaseState st;
    ChaseInput in;
    in.boost = r.boost;
    in.speed_kmh = r.speed;
    in.preset = r.preset;
    in.cam_fov = r.fov;  // already there: the ease keeps it
    const ChaseOutput out = chase_camera_step(st, in, 1.0 / 60);
    EXPECT_NEAR(out.fov, r.fov, 1e-4f) << r.boost << r.preset;
    // Heading 0: the camera sits behind along +z at the distance.
    EXPECT_NEAR(out.desired.z, r.dist, 1e-4f) << r.boost << r.preset;
  }
  ChaseState st;
  ChaseInput in;
  in.cam_fov = 50.0f;
  EXPECT_NEAR(chase_camera_step(st, in, 0.01).fov, 50.0f + 12.0f * 0.075f, 1e-4f);
}

TEST(ChaseCamera, SharpTurnsPullInAndLiftAndTheHeightHasAFloor) {
  for (int mode = 0; mode < 3; ++mode) {
    ChaseState st;
    ChaseInput in;
    in.turn_warn = mode == 1;
    in.slip = mode == 2 ? 0.19f : 0.0f;
    const ChaseOutput out = chase_camera_step(st, in, 1.0 / 60);
    const bool sharp = mode != 0;
    EXPECT_NEAR(gfx::length(Vec3{out.desired.x, 0, out.desired.z}), 2.95f * (sharp ? 0.86f : 1),
                1e-4f);
    EXPECT_NEAR(out.desired.y, 1.24f + (sharp ? 0.16f : 0), 1e-5f);
  }
  // The smoothed height lags a drop, but never below 0.84 over the root.
  ChaseState st;
  st.y_inited = true;
  st.y = -10.0f;
  ChaseInput in;
  in.root = {0, 5, 0};
  EXPECT_NEAR(chase_camera_step(st, in, 1.0 / 60).desired.y, 5.84f, 1e-5f);
}

TEST(ChaseCamera, CorridorClamp) {
  const struct {
    const char* name;
    Vec3 desired;
    CamClamp c;
    float x;
  } rows[] = {
      // Travel along -z: the right normal is +x.
      {"inside", {2.0f, 1, 0}, {}, 2.0f},
      {"beyond the right", {5.0f, 1, 0}, {}, 2.75f},
      {"beyond the left", {-5.0f, 1, 0}, {}, -2.75f},
      {"narrow right side", {1.5f, 1, 0}, {0, 0, 0, -1, 3.6f, 1.7f}, 0.85f},
      {"long direction is normalised", {5.0f, 1, 0}, {0, 0, 0, -4, 3.6f, 3.6f}, 2.75f},
      {"zero direction skips", {9.0f, 1, 0}, {0, 0, 0, 0, 3.6f, 3.6f}, 9.0f},
  };
  for (const auto& r : rows) {
    const Vec3 out = clamp_to_corridor(r.desired, r.c);
    EXPECT_NEAR(out.x, r.x, 1e-5f) << r.name;
    EXPECT_EQ(out.y, 1.0f) << r.name;
  }
  // The own record's `camClamp`, as the snapshot decoder reads it.
  auto clamp_of = [](const char* text) {
    RacerSnap r;
    EXPECT_TRUE(decode_racer_record(text, r)) << text;
    return r.cam_clamp;
  };
  EXPECT_FALSE(clamp_of(R"({"camClamp":{"rz":1}})"));
  EXPECT_FALSE(clamp_of(R"({"camClamp":[1]})"));
  EXPECT_FALSE(clamp_of(R"({"uid":1})"));
  const auto c = clamp_of(R"({"camClamp":{"rx":2,"tx":"x","lw":1e300,"rw":2e7}})");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->rx, 2.0f);
  EXPECT_EQ(c->tx, 0.0f);
  EXPECT_EQ(c->tz, -1.0f);
  EXPECT_EQ(c->lw, 3.6f);
  EXPECT_EQ(c->rw, 3.6f);
  const auto whole = clamp_of(R"({"camClamp":{"rx":"a","rz":-4,"tx":1,"tz":0,"lw":2,"rw":5}})");
  ASSERT_TRUE(whole);  // `rx` present of any type turns the clamp on, reading as 0
  EXPECT_EQ(whole->rx, 0.0f);
  EXPECT_EQ(whole->rz, -4.0f);
  EXPECT_EQ(whole->tx, 1.0f);
  EXPECT_EQ(whole->tz, 0.0f);
  EXPECT_EQ(whole->lw, 2.0f);
  EXPECT_EQ(whole->rw, 5.0f);
}

TEST(ChaseCamera, FinishOrbitShakeAndLookSnap) {
  ChaseState st;
  st.yaw_inited = true;
  st.celebrate_t = 2.6;
  ChaseInput in;
  in.cam_pos = {0, 1.48f, -3.85f};  // already at the orbit's first point... roughly
  ChaseOutput out = chase_camera_step(st, in, 0.1);
  EXPECT_NEAR(st.celebrate_t, 2.5, 1e-9);
  // Orbit heading pi - 0.55 + 0.062: in front of the kart (negative z), off its axis.
  const float h = gfx::PI - 0.55f + 0.062f;
  const Vec3 point{std::sin(h) * 3.85f, 1.48f, std::cos(h) * 3.85f};
  const float f = 1 - std::exp(-5.5f * 0.1f);
  EXPECT_NEAR(out.position.x, in.cam_pos.x + (point.x - in.cam_pos.x) * f, 1e-4f);
  EXPECT_LT(out.position.z, 0.0f);
  // Shake: amplitude 0.07 at full intensity, fading over the last 0.2 s; intensity 0 at the end.
  ChaseState sh;
  sh.shake_timer = 0.5;
  sh.shake_intensity = 1.0;
  ChaseInput still;
  still.cam_pos = chase_camera_step(sh, still, 0.0).position;  // settle
  still.now = 0.01;
  sh.shake_timer = 0.1;
  const ChaseOutput s1 = chase_camera_step(sh, still, 0.0);
  ChaseState calm = sh;
  calm.shake_timer = 0.0;
  const ChaseOutput s0 = chase_camera_step(calm, still, 0.0);
  EXPECT_NEAR(s1.position.x - s0.position.x, std::sin(0.78f) * 0.07f * 0.5f, 1e-4f);
  (void)chase_camera_step(sh, still, 0.2);
  EXPECT_EQ(sh.shake_timer, 0.0);
  EXPECT_EQ(sh.shake_intensity, 0.0);
  // The look point glides, except after a hop of more than 6 units.
  ChaseState lk;
  ChaseInput li;
  (void)chase_camera_step(lk, li, 0.1);
  li.root = {1, 0, 0};
  EXPECT_LT(chase_camera_step(lk, li, 0.01).look_at.x, 0.5f);
  li.root = {20, 0, 0};
  EXPECT_EQ(chase_camera_step(lk, li, 0.01).look_at, (Vec3{20, 0.52f, 0}));
}

}  // namespace
}  // namespace zv

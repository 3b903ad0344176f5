// The own kart's prediction: lead bounds, the mobile steer curve, the grip and drift branches,
// reversing, the reconcile thresholds and the start from the drawn pose.
#include "race/prediction_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

using gfx::Vec3;

constexpr double DT = 1.0 / 60;

TEST(PredictionLead, HalfTheRoundTripWithinBounds) {
  const struct {
    int ping;
    float lead;
  } rows[] = {{0, 0.025f}, {49, 0.025f}, {100, 0.05f}, {259, 0.1295f}, {260, 0.13f}, {900, 0.13f}};
  for (const auto& r : rows) EXPECT_NEAR(prediction_lead(r.ping), r.lead, 1e-6f) << r.ping;
  EXPECT_EQ(mobile_steer(1.0f), 1.0f);
  EXPECT_EQ(mobile_steer(-1.0f), -1.0f);
  EXPECT_NEAR(mobile_steer(-0.5f), -(0.19f + 0.155f), 1e-6f);
}

// A state already on the server pose, at `speed` m/s, heading 0.
PredictionState running(float speed, float slip = 0.0f) {
  return {true, {0, 0, 0}, 0.0f, slip, speed};
}
PredictionInput on_server(float speed_ms, float steer, bool drift) {
  PredictionInput in;
  in.steer = steer;
  in.drift = drift;
  in.speed_kmh = speed_ms * 3.6f;
  return in;
}

TEST(Prediction, TurnBranches) {
  const struct {
    const char* name;
    float speed, slip, steer;
    bool drift;
    float yaw_step;  // heading change of one step, before the pull toward the server
    float slip_after;
  } rows[] = {
      // Grip: full steer at full-turn speed turns 1.632 rad/s; the slip decays at 7.2 /s.
      {"grip full steer", 20.0f, 0.1f, 1.0f, false, 1.632f * DT, 0.1f * (1 - 7.2f * DT)},
      {"grip half speed", 4.5f, 0.0f, 1.0f, false, 0.816f * DT, 0.0f},
      {"grip counter-steer", 20.0f, 0.1f, -1.0f, false, -1.632f * DT, 0.1f * (1 - 18.5f * DT)},
      {"grip standstill", 0.0f, 0.0f, 1.0f, false, 0.0f, 0.0f},
      {"grip reverse", -3.0f, 0.0f, 1.0f, false, -1.632f / 3 * DT, 0.0f},
      {"grip dead zone", 20.0f, 0.0f, 0.005f, false, 0.0f, 0.0f},
      // Drift: 1.65 times the turn with no speed ratio, slip building 2.4 /s per unit steer.
      {"drift", 20.0f, 0.0f, 1.0f, true, 1.632f * 1.65f * DT, 2.4f * DT},
      {"drift held centred", 20.0f, -0.3f, 0.0f, true, -0.55f * 1.632f * 1.65f * DT,
       -0.3f - 0.55f * 2.4f * DT},
      {"drift slip limit", 20.0f, 0.579f, 1.0f, true, 1.632f * 1.65f * DT, 0.58f},
      {"drift too slow", 12.5f, 0.0f, 1.0f, true, 1.632f * DT, 0.0f},
      {"drift centred small slip", 20.0f, 0.03f, 0.0f, true, 0.0f, 0.03f * (1 - 7.2f * DT)},
  };
  for (const auto& r : rows) {
    PredictionState st = running(r.speed, r.slip);
    PredictionInput in = on_server(r.speed, r.steer, r.drift);
    in.target_yaw = 0.0f;
    // Keep the server pose where the kart will be so that only the heading pull remains.
    const PredictionResult out = predict_own_kart(st, in, DT);
    const float pull = 1.0f - std::exp(-(std::fabs(r.steer) > 0.1f ? 1.6f : 4.5f) * float(DT));
    EXPECT_NEAR(out.heading, r.yaw_step * (1 - pull), 1e-5f) << r.name;
    EXPECT_NEAR(out.slip, r.slip_after, 1e-5f) << r.name;
    EXPECT_NEAR(out.root_yaw, out.heading + 0.62f * out.slip, 1e-6f) << r.name;
  }
}

TEST(Prediction, MovesAlongTheHeadingLessThe48PercentSlip) {
  PredictionState st = running(10.0f, 0.0f);
  st.yaw = 0.5f;
  PredictionInput in = on_server(10.0f, 0.0f, false);
  in.target_yaw = 0.5f;
  const float step = 10.0f * 0.26f * float(DT);
  PredictionState near = st;
  // The server pose is where the motion ends, so the pull changes nothing.
  in.target_pos = {-std::sin(0.5f) * step, 0, -std::cos(0.5f) * step};
  const PredictionResult out = predict_own_kart(near, in, DT);
  EXPECT_FALSE(out.snapped);
  EXPECT_NEAR(out.root_pos.x, -std::sin(0.5f) * step, 1e-4f);
  EXPECT_NEAR(out.root_pos.z, -std::cos(0.5f) * step, 1e-4f);
}

TEST(Prediction, ReconcileThresholds) {
  const struct {
    float err;
    bool snapped;
    float rate;
  } rows[] = {{1.0f, false, 4.2f},
              {1.79f, false, 4.2f},
              {1.8f, false, 9.5f},
              {5.5f, false, 9.5f},
              {5.51f, true, 0.0f}};
  for (const auto& r : rows) {
    PredictionState st = running(0.0f, 0.2f);
    PredictionInput in = on_server(0.0f, 0.0f, false);
    in.target_pos = {r.err, 2.0f, 0};
    in.target_yaw = 1.0f;
    in.slip = 0.05f;
    const PredictionResult out = predict_own_kart(st, in, DT);
    EXPECT_EQ(out.snapped, r.snapped) << r.err;
    if (r.snapped) {
      EXPECT_EQ(out.root_pos, (Vec3{r.err, 2.0f, 0}));
      EXPECT_EQ(out.heading, 1.0f);
      EXPECT_EQ(out.slip, 0.05f);
    } else {
      EXPECT_NEAR(out.root_pos.x, r.err * (1 - std::exp(-r.rate * float(DT))), 1e-4f) << r.err;
      EXPECT_NEAR(out.root_pos.y, 2.0f * (1 - std::exp(-22.0f * float(DT))), 1e-5f);
    }
  }
}

TEST(Prediction, ProjectsTheServerPoseByTheLeadAndStartsFromTheDrawnPose) {
  PredictionState st;  // not initialised: starts from the drawn pose and heading
  PredictionInput in = on_server(0.0f, 0.0f, false);
  in.drawn_pos = {1, 0, 1};
  in.interp_yaw = 0.7f;
  in.target_pos = {1, 0, 1};
  in.target_yaw = 0.7f;
  in.snap_vel = {10, 50, 0};  // 10 units/s sideways; the height is never projected
  in.ping_ms = 200;           // lead 0.1 s: the server pose leads by 1 unit
  const PredictionResult out = predict_own_kart(st, in, DT);
  EXPECT_TRUE(st.inited);
  EXPECT_NEAR(out.heading, 0.7f, 1e-6f);
  EXPECT_NEAR(out.root_pos.x, 1.0f + 1.0f * (1 - std::exp(-4.2f * float(DT))), 1e-5f);
  EXPECT_EQ(out.root_pos.y, 0.0f);
  // The speed follows the server's at rate 10.
  PredictionState s2 = running(0.0f);
  (void)predict_own_kart(s2, on_server(20.0f, 0, false), DT);
  EXPECT_NEAR(s2.speed, 20.0f * (1 - std::exp(-10.0f * float(DT))), 1e-4f);
}

}  // namespace
}  // namespace zv

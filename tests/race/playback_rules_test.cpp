// The playback clock's arithmetic: jitter from arrival gaps, the clock's start, drift and jump,
// the adaptive delay at both ends, the bounded bend, and racer poses from the sample buffer.
#include "race/playback_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

using gfx::Vec3;

TEST(Jitter, SteadyAndAlternatingStreamsAndIgnoredGaps) {
  struct Case {
    const char* name;
    double gap_a, gap_b;  // alternating gaps
    double want;
  };
  const Case cases[] = {{"steady", 0.0333, 0.0333, 0.0}, {"alternating", 0.0133, 0.0533, 0.02}};
  for (const Case& c : cases) {
    double jitter = 0.05, t = 10.0;
    for (int i = 0; i < 200; ++i) {
      const double now = t + (i % 2 ? c.gap_a : c.gap_b);
      jitter = jitter_after_arrival(jitter, t, now);
      t = now;
    }
    EXPECT_NEAR(jitter, c.want, 1e-6) << c.name;
    EXPECT_NEAR(playback_delay(jitter), c.name[0] == 's' ? 0.095 : 0.110, 1e-6) << c.name;
  }
  // One batch (2 ms or less), a pause (0.8 s or more) and the first arrival change nothing.
  for (double now : {1.001, 1.0019, 1.8, 3.0})
    EXPECT_EQ(jitter_after_arrival(0.01, 1.0, now), 0.01) << now;
  EXPECT_EQ(jitter_after_arrival(0.01, 0.0, 5.0), 0.01);
  EXPECT_NEAR(jitter_after_arrival(0.0, 5.0, 5.1), (0.1 - 0.0333) * 0.18, 1e-9);
}

TEST(PlaybackDelay, ClampedAtBothEnds) {
  const struct {
    double jitter, delay;
  } rows[] = {{0.0, 0.095}, {0.02, 0.110}, {0.0933, 0.165}, {0.5, 0.165}, {-1.0, 0.095}};
  for (const auto& r : rows) EXPECT_NEAR(playback_delay(r.jitter), r.delay, 1e-4) << r.jitter;
}

TEST(ServerClock, StartsDriftsAndJumps) {
  ServerClock c;
  sync_server_clock(c, 120.0, 50.0);
  EXPECT_TRUE(c.inited);
  EXPECT_NEAR(c.offset, 70.0, 1e-9);
  EXPECT_NEAR(c.render_time, 119.895, 1e-9);
  sync_server_clock(c, 120.5, 50.0);  // raw 70.5: 4 % of the way
  EXPECT_NEAR(c.offset, 70.02, 1e-9);
  sync_server_clock(c, 121.2, 50.0);  // raw 71.2: more than 1 s off, taken over
  EXPECT_NEAR(c.offset, 71.2, 1e-9);
  // The playback time is now 1.2 s behind: the next advance jumps onto the desired time.
  advance_server_clock(c, 50.0, 0.0, 1.0 / 60);
  EXPECT_NEAR(c.render_time, 50.0 + 71.2 - 0.095, 1e-9);
}

TEST(ServerClock, AdvanceBendsAtMostSixPercentAndWaitsForTheStart) {
  ServerClock idle;
  advance_server_clock(idle, 10.0, 0.0, 0.1);
  EXPECT_EQ(idle.render_time, 0.0);
  const double dt = 0.01;
  const struct {
    double error;  // desired minus playback time
    double rate;   // how fast the playback runs
  } rows[] = {{0.0, 1.0}, {0.01, 1.022}, {-0.01, 0.978}, {0.1, 1.06}, {-0.3, 0.94}};
  for (const auto& r : rows) {
    ServerClock c{true, 100.0, 0.0};
    const double desired = 5.0 + 100.0 - 0.095;
    c.render_time = desired - r.error;
    advance_server_clock(c, 5.0, 0.0, dt);
    EXPECT_NEAR(c.render_time - (desired - r.error), dt * r.rate, 1e-9) << r.error;
  }
  ServerClock far{true, 100.0, 0.0};
  far.render_time = 5.0 + 100.0 - 0.095 - 0.39;
  advance_server_clock(far, 5.0, 0.0, dt);
  EXPECT_NEAR(far.render_time, 104.905, 1e-9);
}

std::vector<SnapSample> line_buffer() {
  // Straight ahead at 3 units/s along -z, a sample every 1/30 s.
  std::vector<SnapSample> buf;
  for (int i = 0; i < 5; ++i) {
    const double t = 100.0 + i / 30.0;
    buf.push_back({t, {0, 0, -3.0f * i / 30.0f}, 0.1f * i, {0, 0, -3.0f}, 0.02f * i, true});
  }
  return buf;
}

TEST(Interpolation, HoldsHermitesAndExtrapolatesBoundedly) {
  const std::vector<SnapSample> buf = line_buffer();
  const struct {
    const char* name;
    double r;
    float z, yaw;
  } rows[] = {
      {"before the oldest", 99.0, 0.0f, 0.0f},
      {"on a sample", 100.0 + 2 / 30.0, -0.2f, 0.2f},
      {"mid segment", 100.0 + 1.5 / 30.0, -0.15f, 0.15f},  // a straight line stays straight
      {"40 ms late", 100.0 + 4 / 30.0 + 0.04, -0.4f - 0.12f, 0.4f},
      {"a second late", 101.0 + 4 / 30.0, -0.4f - 3.0f * 0.13875f, 0.4f},
  };
  for (const auto& row : rows) {
    const PlaybackPose p = interpolate_samples(buf, row.r);
    EXPECT_TRUE(p.interpolated);
    EXPECT_NEAR(p.target.z, row.z, 1e-4f) << row.name;
    EXPECT_NEAR(p.yaw, row.yaw, 1e-4f) << row.name;
  }
}

TEST(Interpolation, CurvesWithTangentsJumpsTeleportsAndTurnsTheShortWay) {
  // Two samples with sideways velocity: the Hermite curve bulges, a lerp would not.
  std::vector<SnapSample> buf = {{0.0, {0, 0, 0}, 3.0f, {3, 0, 0}, 0.0f, true},
                                 {0.1, {0, 0, -1}, -3.0f, {3, 0, 0}, 0.2f, true}};
  PlaybackPose p = interpolate_samples(buf, 0.05);
  EXPECT_NEAR(p.target.z, -0.5f, 1e-5f);
  EXPECT_NEAR(p.target.x, 0.0f, 1e-5f);  // h10 + h11 = 0 at the middle
  p = interpolate_samples(buf, 0.025);
  EXPECT_GT(p.target.x, 0.01f);
  EXPECT_NEAR(p.slip, 0.05f, 1e-5f);
  // 3 -> -3 goes through pi, not through 0.
  EXPECT_GT(std::fabs(interpolate_samples(buf, 0.05).yaw), 3.0f);
  // A 10-unit hop is a teleport: the later position at once, the yaw still turning.
  buf[1].pos = {10, 0, 0};
  p = interpolate_samples(buf, 0.01);
  EXPECT_EQ(p.target, (Vec3{10, 0, 0}));
  // The teleport distance is 6 units: a segment just under it still curves (starting from the
  // older sample), one just over it jumps to the newer.
  const struct {
    float hop;
    bool jumps;
  } hops[] = {{2.5f, false}, {4.0f, false}, {5.95f, false}, {6.05f, true}, {9.0f, true}};
  for (const auto& h : hops) {
    std::vector<SnapSample> seg = {{0.0, {0, 0, 0}, 0.0f, {0, 0, 0}, 0.0f, true},
                                   {0.1, {h.hop, 0, 0}, 0.0f, {0, 0, 0}, 0.0f, true}};
    const float x = interpolate_samples(seg, 0.01).target.x;
    if (h.jumps)
      EXPECT_EQ(x, h.hop) << h.hop;
    else
      EXPECT_NEAR(x, h.hop * (3 * 0.01f - 2 * 0.001f), 1e-4f) << h.hop;  // h01 at u = 0.1
  }
  // Vertical speed counts at 40 % past the newest sample.
  std::vector<SnapSample> up = {{0.0, {}, 0, {0, 10, 0}, 0, true},
                                {0.1, {}, 0, {0, 10, 0}, 0, true}};
  EXPECT_NEAR(interpolate_samples(up, 0.15).target.y, 0.4f * 10 * 0.05f, 1e-5f);
}

TEST(Fallback, ExtrapolatesHorizontallyForAtMost90ms) {
  const Vec3 vel{10, 5, -20};
  const struct {
    double since;
    float x;
  } rows[] = {{-1.0, 0.0f}, {0.0, 0.0f}, {0.05, 0.5f}, {0.09, 0.9f}, {3.0, 0.9f}};
  for (const auto& r : rows) {
    const PlaybackPose p = fallback_pose({0, 1, 0}, 0.3f, 0.1f, vel, r.since);
    EXPECT_NEAR(p.target.x, r.x, 1e-5f) << r.since;
    EXPECT_EQ(p.target.y, 1.0f);
    EXPECT_FALSE(p.interpolated);
  }
}

TEST(Smoothing, FactorsAnglesAndSnapDistance) {
  EXPECT_NEAR(approach_factor(26.0f, 1.0 / 60), 1.0 - std::exp(-26.0 / 60), 1e-6);
  EXPECT_EQ(ease_factor(10.0f, 0.5), 1.0f);
  EXPECT_NEAR(ease_factor(10.0f, 0.01), 0.1f, 1e-6f);
  EXPECT_NEAR(approach_angle(3.0f, -3.0f, 0.5f), 3.0f + (2 * gfx::PI - 6.0f) / 2, 1e-5f);
  EXPECT_EQ(follow_target({0, 0, 0}, {6.01f, 0, 0}, 0.1f), (Vec3{6.01f, 0, 0}));
  EXPECT_NEAR(follow_target({0, 0, 0}, {6.0f, 0, 0}, 0.1f).x, 0.6f, 1e-6f);
  EXPECT_NEAR(visual_yaw(1.0f, 0.5f), 1.31f, 1e-6f);
}

}  // namespace
}  // namespace zv

// The race set-up's arithmetic at its edges: checkpoints read from odd arrays, the placeholder
// road, turn boards, the start camera's corridor, the countdown sounds, track cells, variant
// keys, flame looks and the sample buffer.
#include "race/race_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

using gfx::Vec3;

TEST(Checkpoints, WrongLengthsAndTypesReadAsZero) {
  const Json list = json_parse(R"([[1,2,3],[4],"x",[5,"y",6,7],{"a":1},[1e308,2,3],[]])");
  const std::vector<Vec3> cps = read_checkpoints(list);
  ASSERT_EQ(cps.size(), 7u);
  EXPECT_EQ(cps[0], (Vec3{1, 2, 3}));
  EXPECT_EQ(cps[1], (Vec3{4, 0, 0}));
  EXPECT_EQ(cps[2], (Vec3{}));
  EXPECT_EQ(cps[3], (Vec3{5, 0, 6}));
  EXPECT_EQ(cps[4], (Vec3{}));
  EXPECT_EQ(cps[5], (Vec3{}));  // a number too big for a float is no position
  EXPECT_EQ(cps[6], (Vec3{}));
  EXPECT_TRUE(read_checkpoints(Json("nope")).empty());
}

TEST(PlaceholderRoad, ClosesALoopButNotAPointToPointTrack) {
  // A circuit whose last checkpoint is 30 m from the first gets the closing box.
  std::vector<Vec3> loop = {{0, 0, 0}, {0, 0, -30}, {30, 0, -30}, {30, 0, 0}};
  auto segs = placeholder_road_segments(loop);
  ASSERT_EQ(segs.size(), 4u);
  EXPECT_NEAR(segs[0].length, 30.6f, 1e-4f);
  EXPECT_NEAR(segs[0].center.y, -0.12f, 1e-5f);
  EXPECT_NEAR(segs[0].center.z, -15.0f, 1e-4f);
  // A sprint track ends 90 m from its start: the closing segment is skipped.
  std::vector<Vec3> sprint = {{0, 0, 0}, {0, 0, -45}, {0, 0, -90}};
  EXPECT_EQ(placeholder_road_segments(sprint).size(), 2u);
  // Too short (0.1 m) and too long (70 m) legs get no box; two checkpoints none at all.
  std::vector<Vec3> odd = {{0, 0, 0}, {0, 0, -0.1f}, {0, 0, -70.1f}};
  EXPECT_EQ(placeholder_road_segments(odd).size(), 0u);
  EXPECT_TRUE(placeholder_road_segments({{0, 0, 0}, {0, 0, -10}}).empty());
  // A vertical leg keeps its box unrotated.
  auto up = placeholder_road_segments({{0, 0, 0}, {0, 10, 0}, {0, 10, 0.5f}});
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(up[0].rotation, (Vec3{}));
}

// Checkpoints with one bend of `deg` degrees at index 2 (legs of `leg` metres, 2 steps each).
std::vector<Vec3> bend(float deg, float leg, int count = 6) {
  std::vector<Vec3> cps = {{0, 0, 0}, {0, 0, -leg / 2}, {0, 0, -leg}};
  const float a = gfx::deg_to_rad(deg);
  for (int i = 1; static_cast<int>(cps.size()) < count; ++i) {
    const float d = leg / 2 * static_cast<float>(i);
    cps.push_back({-std::sin(a) * d, 0, -leg - std::cos(a) * d});
  }
  return cps;
}

TEST(TurnBoards, SharpBendsOnly) {
  struct Case {
    const char* what;
    std::vector<Vec3> cps;
    size_t boards;
  } cases[] = {
      {"a 40 degree left bend", bend(40, 20), 1},
      {"a 37 degree bend", bend(37, 20), 0},
      {"a bend between 60 m legs", bend(60, 60), 0},
      {"five checkpoints", bend(60, 20, 5), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(turn_boards(c.cps).size(), c.boards);
  }
  const auto left = turn_boards(bend(60, 20));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].left);
  EXPECT_EQ(left[0].checkpoint, 2);
  // Outer side of a left turn is the right of the first leg (+x for a leg along -z).
  EXPECT_NEAR(left[0].position.x, 3.6f, 1e-4f);
  EXPECT_NEAR(left[0].position.y, 1.45f, 1e-4f);
  const auto right = turn_boards(bend(-60, 20));
  ASSERT_EQ(right.size(), 1u);
  EXPECT_FALSE(right[0].left);
  EXPECT_NEAR(right[0].position.x, -3.6f, 1e-4f);
}

TEST(TurnBoards, BendsCloserThan22MetresGetOneBoard) {
  // A zigzag: sharp bends at checkpoints 2 and 4, 14.8 m apart.
  std::vector<Vec3> cps = {{0, 0, 0},       {0, 0, -7},     {0, 0, -14},  {7.4f, 0, -21.4f},
                           {14.8f, 0, -14}, {14.8f, 0, -7}, {14.8f, 0, 0}};
  const auto boards = turn_boards(cps);
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].checkpoint, 2);
}

TEST(StartCamera, PulledIntoTheCorridorAndSafeOnCoincidentCheckpoints) {
  const std::vector<Vec3> line = {{0, 0, 0}, {0, 0, -10}};
  // A kart 3 m right of the centre line, facing down the line: the camera comes to 2.2 m.
  StartCamera c = start_camera({3, 0, 0}, 0.0f, 1.0f, 1.24f, line);
  EXPECT_NEAR(c.position.x, 2.2f, 1e-5f);
  EXPECT_NEAR(c.position.z, 2.95f, 1e-5f);
  EXPECT_NEAR(c.position.y, 1.24f, 1e-5f);
  EXPECT_NEAR(c.look_at.y, 0.58f, 1e-5f);
  // Inside the corridor it stays where it is.
  EXPECT_NEAR(start_camera({1, 0, 0}, 0.0f, 1.0f, 1.24f, line).position.x, 1.0f, 1e-5f);
  // Checkpoints 0 and 1 on one ground point: no direction, no clamp, and no NaN.
  const std::vector<Vec3> same = {{5, 0, 5}, {5, 3, 5}};
  c = start_camera({9, 0, 5}, 0.5f, 0.83f, 1.04f, same);
  EXPECT_TRUE(std::isfinite(c.position.x) && std::isfinite(c.position.z));
  EXPECT_NEAR(c.position.x, 9 + std::sin(0.5f) * 2.95f * 0.83f, 1e-4f);
}

TEST(Countdown, SoundTable) {
  struct Row {
    int sec;
    const char* file;
    float pitch, volume;
  } rows[] = {{3, "sfx_countdown.ogg", 0.92f, 0.85f},
              {2, "sfx_countdown.ogg", 1.02f, 0.88f},
              {1, "sfx_countdown.ogg", 1.15f, 0.92f},
              {0, "sfx_nitro.ogg", 1.36f, 0.95f},
              {4, nullptr, 1, 1},
              {-1, nullptr, 1, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sec);
    const CountdownSound s = countdown_sound(r.sec);
    if (!r.file) {
      EXPECT_EQ(s.file, nullptr);
      continue;
    }
    EXPECT_STREQ(s.file, r.file);
    EXPECT_FLOAT_EQ(s.pitch, r.pitch);
    EXPECT_FLOAT_EQ(s.volume, r.volume);
  }
}

TEST(TrackCells, IndicesAndTheGlobalCell) {
  struct Row {
    float x0, x1, z0, z1;
    const char* key;
  } rows[] = {{-1.5f, -0.5f, 0, 1, "-1_0"}, {54.4f, 55.4f, 0, 1, "0_0"},
              {54.5f, 55.5f, 0, 1, "1_0"},  {-112, -108, 165, 166, "-2_3"},
              {0, 120, 0, 110, "global"},   {0, 159.9f, 0, 0, "1_0"}};
  for (const Row& r : rows) EXPECT_EQ(track_cell_key(r.x0, r.x1, r.z0, r.z1), r.key) << r.key;
}

TEST(TrackCells, ExtentSamplesAboutFortyEightVertices) {
  std::vector<Vec3> pos(480);
  for (size_t i = 0; i < pos.size(); ++i) pos[i] = {static_cast<float>(i), 0, 0};
  float x0, x1, z0, z1;
  sampled_extent(pos, x0, x1, z0, z1);
  EXPECT_EQ(x0, 0.0f);
  EXPECT_EQ(x1, 470.0f);  // every 10th vertex: the last one is not sampled
}

TEST(Variants, OnlyPlainKeysEnterAPath) {
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {{"girl_2", "girl_2"},
              {"", "boy_1"},
              {"../../etc/x", "boy_1"},
              {"boy 1", "boy_1"},
              {"a/b", "boy_1"},
              {"Boy_9_X", "Boy_9_X"},
              {"ü", "boy_1"},
              {"x\n", "boy_1"},
              {"abcdefghijabcdefghijabcdefghij12", "abcdefghijabcdefghijabcdefghij12"},
              {"abcdefghijabcdefghijabcdefghij123", "boy_1"}};
  for (const Row& r : rows) EXPECT_EQ(safe_variant_key(r.in), r.out) << r.in;
}

TEST(Flames, LookPerBoostMode) {
  EXPECT_TRUE(flame_look("NITRO").orange_sprite);
  EXPECT_FLOAT_EQ(flame_look("NITRO").scale.z, 1.30f);
  EXPECT_FLOAT_EQ(flame_look("CWW").scale.z, 1.48f);
  EXPECT_FLOAT_EQ(flame_look("TEAM_NITRO").light.g, 0.86f);
  for (const char* mode : {"", "MINI", "turbo"}) {
    EXPECT_FALSE(flame_look(mode).orange_sprite);
    EXPECT_FLOAT_EQ(flame_look(mode).scale.x, 1.0f);
    EXPECT_FLOAT_EQ(flame_look(mode).core.a, 0.86f);
  }
}

SnapSample at(double t, bool server) { return {t, {}, 0, {}, 0, server}; }

TEST(SampleBuffer, OrderDuplicatesAndTheSixteenLimit) {
  std::vector<SnapSample> buf;
  EXPECT_TRUE(push_snap_sample(buf, at(1.0, true)));
  EXPECT_FALSE(push_snap_sample(buf, at(1.0, true)));     // the same serverMs twice
  EXPECT_FALSE(push_snap_sample(buf, at(1.0005, true)));  // not more than 1 ms later
  EXPECT_FALSE(push_snap_sample(buf, at(0.9, true)));     // out of order
  for (int i = 1; i <= 16; ++i) EXPECT_TRUE(push_snap_sample(buf, at(1.0 + 0.033 * i, true)));
  ASSERT_EQ(buf.size(), 16u);
  EXPECT_NEAR(buf.front().t, 1.033, 1e-9);  // the 17th sample evicted the oldest
  // A second back from the newest (1.528) is still out of order; beyond it the clock jumped
  // back and the buffer starts again from that sample.
  EXPECT_FALSE(push_snap_sample(buf, at(0.53, true)));
  EXPECT_EQ(buf.size(), 16u);
  EXPECT_TRUE(push_snap_sample(buf, at(0.5, true)));
  ASSERT_EQ(buf.size(), 1u);
  EXPECT_EQ(buf[0].t, 0.5);
  EXPECT_TRUE(push_snap_sample(buf, at(0.533, true)));
}

TEST(SampleBuffer, ServerTimeNeverMixesWithTheClientClock) {
  // The load stamps its sample with the client's clock (100 s); the server counts from 0.
  std::vector<SnapSample> buf = {at(100.0, false)};
  EXPECT_TRUE(push_snap_sample(buf, at(0.5, true)));
  ASSERT_EQ(buf.size(), 1u);
  EXPECT_TRUE(buf[0].server_timed);
  EXPECT_TRUE(push_snap_sample(buf, at(0.533, true)));
  // An unstamped snapshot mid-race stays out of a server-timed buffer.
  EXPECT_FALSE(push_snap_sample(buf, at(101.0, false)));
  EXPECT_EQ(buf.size(), 2u);
  // Client-timed samples among themselves follow the usual rule.
  std::vector<SnapSample> local = {at(100.0, false)};
  EXPECT_TRUE(push_snap_sample(local, at(100.1, false)));
}

TEST(Angles, WrapIntoHalfOpenRange) {
  EXPECT_NEAR(wrap_angle(3 * gfx::PI / 2), -gfx::PI / 2, 1e-5f);
  EXPECT_NEAR(wrap_angle(-3 * gfx::PI / 2), gfx::PI / 2, 1e-5f);
  EXPECT_NEAR(wrap_angle(0.25f), 0.25f, 1e-6f);
}

}  // namespace
}  // namespace zv

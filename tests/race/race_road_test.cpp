// What a faulty or hostile race server can send into a race: numbers beyond a float's range,
// more racers, pads, boxes and item events than any track holds, a clock that jumps back; and
// race ops that arrive outside the race they belong to.
#include <gtest/gtest.h>

#include <cmath>

#include "core/screen_states.h"
#include "presentation/boost_pads.h"
#include "presentation/race_vfx.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

Json snapshot(double server_ms, Json racers, Json extra = Json::object()) {
  Json d = {{"serverMs", server_ms}, {"racers", std::move(racers)}};
  for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
  return d;
}

bool finite(const gfx::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every racer's drawn pose and the camera are finite numbers.
void expect_finite_view(Main& m) {
  for (const auto& [uid, e] : m.racers.racer_nodes) {
    SCOPED_TRACE(uid);
    ASSERT_NE(e.root.get(), nullptr);
    EXPECT_TRUE(finite(e.root->position));
    EXPECT_TRUE(std::isfinite(e.root->rotation.y));
    EXPECT_TRUE(std::isfinite(e.interp_yaw));
    EXPECT_TRUE(std::isfinite(e.speed_kmh));
    EXPECT_TRUE(finite(e.snap_vel));
  }
  const gfx::Camera3D* cam = m.main_cam.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(finite(cam->position));
  EXPECT_TRUE(std::isfinite(cam->fov));
}

// A double above a float's range (finite, but infinite as a float) in each number a racer
// record carries, for the own kart and another: the view stays finite, and the next good
// snapshot puts both karts back where the server has them.
TEST(HugeNumbers, BeyondFloatRangeNeverTurnsTheViewNaN) {
  const char* const keys[] = {"x",  "y",         "z",       "yaw",       "vx",      "vy",
                              "vz", "slipAngle", "groundY", "roadPitch", "speedKmh"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    RaceRig r;
    r.load(race_load());
    r.feed("S2C_RACE_GO");
    Main& m = r.m();
    double ms = 500000;
    for (int i = 0; i < 10; ++i, ms += 33) {
      r.feed("S2C_RACE_SNAPSHOT",
             snapshot(ms, {racer(ME, {{key, 1e39}}), racer(202, {{"x", 2}, {key, -1e39}})}));
      r.step(0.033);
      expect_finite_view(m);
    }
    for (int i = 0; i < 30; ++i, ms += 33) {
      r.feed("S2C_RACE_SNAPSHOT",
             snapshot(ms, {racer(ME, {{"z", -3}}), racer(202, {{"x", 2}, {"z", -3}})}));
      r.step(0.033);
    }
    expect_finite_view(m);
    EXPECT_NEAR(m.racers.racer_nodes[ME].root->position.z, -3, 0.3);
    EXPECT_NEAR(m.racers.racer_nodes[202].root->position.z, -3, 0.3);
    EXPECT_NEAR(m.racers.racer_nodes[202].root->position.x, 2, 0.3);
  }
}

// A racer that first appears with huge numbers (built from its record) stands at the origin.
TEST(HugeNumbers, ANewRacerBuiltFromHugeNumbersStandsFinite) {
  RaceRig r;
  Json load = race_load();
  load["racers"].push_back(
      racer(303, {{"x", 1e39}, {"yaw", 1e39}, {"vx", -1e39}, {"groundY", 1e39}}));
  r.load(load);
  r.feed("S2C_RACE_SNAPSHOT",
         snapshot(500000, {racer(304, {{"z", 1e39}, {"roadPitch", 1e39}, {"speedKmh", 1e39}})}));
  r.step(0.05);
  ASSERT_TRUE(r.m().racers.racer_nodes.count(303));
  ASSERT_TRUE(r.m().racers.racer_nodes.count(304));
  expect_finite_view(r.m());
  EXPECT_TRUE(std::isfinite(r.m().racers.racer_nodes[303].ground_y));
  EXPECT_TRUE(std::isfinite(r.m().racers.racer_nodes[304].road_pitch));
}

}  // namespace
}  // namespace zv::racetest

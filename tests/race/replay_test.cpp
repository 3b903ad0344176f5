// Headless replays on the driven clock. A 20 s race fed through Net: a remote kart circling
// at 20 units/s, snapshots at 30 a second arriving up to 8 % of the period late, and one 300 ms
// stall whose held snapshots arrive together. The drawn kart stays near the server's path at
// the playback time, and never jumps more than the extrapolation and smoothing allow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "race/kart_placement.h"
#include "race/playback_clock.h"
#include "race/race_controls.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"
#include "tools/test_server/lib/race_sim.h"

namespace zv::racetest {
namespace {

constexpr double RADIUS = 40.0, SPEED = 20.0;  // units, units per second

gfx::Vec3 path(double t) {
  const double a = SPEED / RADIUS * t;
  return {static_cast<float>(RADIUS * std::sin(a)), 0, static_cast<float>(-RADIUS * std::cos(a))};
}
gfx::Vec3 velocity(double t) {
  const double a = SPEED / RADIUS * t;
  return {static_cast<float>(SPEED * std::cos(a)), 0, static_cast<float>(SPEED * std::sin(a))};
}

TEST(Replay, TwentySecondsWithJitterAndAGap) {
  RaceRig r;
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> late(0.0, 0.08 / 30);
  const double base = 900.0;  // the server's clock, s, at the race's start
  const double t0 = m.clock.now_sec();
  struct Pending {
    double arrive, srv_t;
  };
  std::vector<Pending> queue;
  for (int i = 0; i < 20 * 30; ++i) {
    const double srv_t = i / 30.0;
    double arrive = srv_t + late(rng);
    if (srv_t >= 8.0 && srv_t < 8.3) arrive = 8.3;  // the stall: held, then all at once
    queue.push_back({arrive, srv_t});
  }
  double max_err = 0, max_jump = 0, sum_err = 0;
  int samples = 0;
  size_t next = 0;
  gfx::Vec3 prev;
  bool have_prev = false;
  const double frame = 1.0 / 60;
  for (double t = 0; t < 20.0; t += frame) {
    while (next < queue.size() && queue[next].arrive <= t) {
      const double st = queue[next].srv_t;
      const gfx::Vec3 p = path(st), v = velocity(st);
      r.feed("S2C_RACE_SNAPSHOT",
             {{"serverMs", (base + st) * 1000.0},
              {"racers",
               {racer(ME), racer(202, {{"x", p.x}, {"z", p.z}, {"vx", v.x}, {"vz", v.z}})}}});
      ++next;
    }
    r.rig->clock.set_ticks_msec(static_cast<uint64_t>(std::llround((t0 + t + frame) * 1000)));
    m.frame();
    const gfx::Vec3 drawn = m.racers.racer_nodes[202].root->position;
    // The first snapshot moves the kart from its grid slot (a teleport).
    if (have_prev && t > 0.5) max_jump = std::max(max_jump, double(gfx::length(drawn - prev)));
    prev = drawn;
    have_prev = true;
    if (t > 1.0) {
      const double err = gfx::length(drawn - path(m.playback.srv_render_time_sec() - base));
      max_err = std::max(max_err, err);
      sum_err += err;
      ++samples;
    }
  }
  std::printf("replay: mean error %.3f, max error %.3f units, max step %.3f units per frame\n",
              sum_err / samples, max_err, max_jump);
  // The node trails its target by speed / 26 in steady flight; the stall adds the bounded
  // extrapolation's shortfall (at most 0.3 s - 0.139 s of travel) before the clock catches up.
  EXPECT_LT(sum_err / samples, SPEED / 26 + 0.15);
  EXPECT_LT(max_err, SPEED * (0.3 - 0.13875) + SPEED / 26 + 0.5);
  // Never a jump: at most what the catch-up after the stall can do in one frame.
  EXPECT_LT(max_jump, SPEED * frame * 6);
}

}  // namespace
}  // namespace zv::racetest

namespace zv::racetest {
namespace {

// The own kart on a clean loopback: keys drive the client, the client's gathered controls drive
// the race server's simulation of the player, its snapshots come back a frame later. The drawn
// (predicted) kart stays within the reconcile threshold of the server's pose all race long.
TEST(Replay, OwnKartByKeysStaysWithinTheReconcileThreshold) {
  RaceRig r;
  const auto loop = testsrv::RaceSim::track_loop("MAP11_NEON");
  testsrv::RaceSim sim({.seed = 3, .laps = 2, .checkpoints = loop, .racers = {{ME, "Me"}}});
  Json cps = Json::array();
  for (const auto& c : loop) cps.push_back(Json::array({c.x, c.y, c.z}));
  Json load = race_load("speed", "MAP11_NEON", cps);
  load["racers"] = sim.start_states();
  r.load(load);
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  platform::Event w;
  w.type = platform::EventType::key_down;
  w.key = 'w';
  m.window.push_event(w);
  double max_err = 0, sum = 0;
  int n = 0;
  for (int f = 0; f < 20 * 60; ++f) {
    // Steer left for a second in every four.
    platform::Event a;
    a.type = (f / 60) % 4 == 1 ? platform::EventType::key_down : platform::EventType::key_up;
    a.key = 'a';
    m.window.push_event(a);
    r.step(1.0 / 60);
    RaceControls& c = m.controls;
    sim.set_input(ME, {.throttle = 1.0f, .steer = c._last_local_steer, .drift = false});
    sim.step(1.0 / 120);
    sim.step(1.0 / 120);
    if (f % 2 == 1)
      r.feed("S2C_RACE_SNAPSHOT",
             {{"serverMs", (900.0 + sim.race_time()) * 1000}, {"racers", sim.racer_states()}});
    const RacerNodeEntry& e = m.racers.racer_nodes.at(ME);
    const gfx::Vec3 d = e.root->position - e.target_pos;
    const double err = std::sqrt(d.x * d.x + d.z * d.z);
    if (f > 60) {
      max_err = std::max(max_err, err);
      sum += err;
      ++n;
    }
  }
  std::printf("own kart: mean distance %.3f, max %.3f units from the server's pose\n", sum / n,
              max_err);
  EXPECT_TRUE(m.placement.pred_inited());
  EXPECT_GT(m.racers.racer_nodes.at(ME).speed_kmh, 30.0f);  // it drove
  // What the prediction reaches, not its reset distance (5.5): a kart steered the wrong way
  // stays within about 3 units and would pass that. Measured 0.14 mean, 0.25 at most; with the
  // steering turned the wrong way 0.62 and 1.76.
  EXPECT_LT(sum / n, 0.3);
  EXPECT_LT(max_err, 0.6);
}

}  // namespace
}  // namespace zv::racetest

// A headless game in a six-racer race: loaded on a circle of 16 checkpoints (radius 40 m) and
// past GO, for the benchmarks of the race frame.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "support/game_rig.h"

namespace zv::bench {

// Racer `uid` of the benchmark race at `t` seconds: round the 40 m circle at 20 m/s, each racer
// at its own angle; the benchmarks add the fields they exercise.
inline Json racer_on_circle(int uid, double t) {
  const double a = 0.9 * uid + t * 0.5;
  return {{"uid", uid},
          {"nickname", "Racer" + std::to_string(uid)},
          {"kartId", 10020},
          {"x", 40 * std::sin(a)},
          {"y", 0.0},
          {"z", -40 * std::cos(a)},
          {"yaw", -a},
          {"vx", 20 * std::cos(a)},
          {"vz", 20 * std::sin(a)},
          {"speedKmh", 180.0},
          {"rank", uid},
          {"lap", 1}};
}

// A snapshot of the six racers at `t` seconds, `racer(uid, t)` giving each one's record.
template <class RacerFn>
Json six_racer_snapshot(double t, RacerFn&& racer) {
  Json racers = Json::array();
  for (int i = 1; i <= 6; ++i) racers.push_back(racer(i, t));
  return {{"serverMs", (500 + t) * 1000},
          {"racers", racers},
          {"elapsedMs", static_cast<int64_t>(t * 1000)}};
}

// `racer(uid)` gives the race load's record of racer 1..6; racer 1 is the own.
template <class RacerFn>
std::unique_ptr<testrig::GameRig> start_six_racer_race(RacerFn&& racer) {
  auto rig = std::make_unique<testrig::GameRig>(testrig::RigOptions{});
  Main& m = *rig->main;
  m.init_main_scene();
  m.net.profile = {{"id", 1}, {"nickname", "Me"}};
  Json racers = Json::array();
  for (int i = 1; i <= 6; ++i) racers.push_back(racer(i));
  Json cps = Json::array();
  for (int i = 0; i < 16; ++i) {
    const double a = 6.2831853 * i / 16;
    cps.push_back(Json::array({40 * std::sin(a), 0, -40 * std::cos(a)}));
  }
  m._on_packet("S2C_RACE_LOAD", {{"room", {{"id", 7}, {"mode", "speed"}, {"laps", 2}}},
                                 {"checkpoints", cps},
                                 {"racers", racers}});
  m._on_packet("S2C_RACE_GO", Json::object());
  return rig;
}

// Times race frames at 60 a second, with a snapshot every second frame left out of the timing.
// `race` has rig, m and snapshot().
template <class Race>
void time_race_frames(benchmark::State& state, Race& race) {
  int n = 0;
  for (auto _ : state) {
    if (++n % 2 == 0) {
      state.PauseTiming();
      race.snapshot();
      state.ResumeTiming();
    }
    race.rig->clock.advance_msec(16);
    race.m->update_frame(1.0 / 60);
  }
}

}  // namespace zv::bench

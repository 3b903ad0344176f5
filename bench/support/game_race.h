// A headless game in a six-racer race: loaded on a circle of 16 checkpoints (radius 40 m) and
// past GO, for the benchmarks of the race frame.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "support/game_rig.h"

namespace zv::bench {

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

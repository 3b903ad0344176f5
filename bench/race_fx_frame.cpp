// The race effects' hot paths on the headless backend, with no GL driver: one whole race frame
// with six racers all drifting, scraping a wall and boosting, so that every emitter fires at its
// gate and the particle and mark lists stay at their caps; and the two effect steps alone over
// full lists.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/support/game_race.h"
#include "core/net.h"
#include "presentation/fx_resources.h"
#include "presentation/race_vfx.h"
#include "support/game_rig.h"

namespace {

using namespace zv;

// Every racer drifting, scraping a wall and boosting.
Json racer_at(int uid, double t) {
  Json r = bench::racer_on_circle(uid, t);
  r["driftId"] = uid % 2 ? 10100 : 0;
  r["boostActive"] = uid % 3 ? "NITRO" : "CWW";
  r["isDrifting"] = true;
  r["wallScrape"] = true;
  r["slipAngle"] = 0.3;
  r["n2oGauge"] = 80;
  return r;
}

struct FxRace {
  std::unique_ptr<testrig::GameRig> rig;
  Main* m = nullptr;
  double t = 0;
  FxRace() {
    rig = bench::start_six_racer_race([](int uid) { return racer_at(uid, 0); });
    m = rig->main.get();
    // Two seconds of racing: the lists fill to their caps and the pool to what they need.
    for (int i = 0; i < 120; ++i) frame(i);
  }
  void snapshot() {
    t += 1.0 / 30;
    m->_on_packet("S2C_RACE_SNAPSHOT", bench::six_racer_snapshot(t, racer_at));
  }
  void frame(int n) {
    if (n % 2 == 0) snapshot();
    rig->clock.advance_msec(16);
    m->update_frame(1.0 / 60);
  }
};

void BM_RaceFrameSixRacersAllEffects(benchmark::State& state) {
  FxRace v;
  const size_t nodes = gfx::live_node_count();
  bench::time_race_frames(state, v);
  state.counters["puffs"] = static_cast<double>(v.m->vfx.vfx_puffs.size());
  state.counters["marks"] = static_cast<double>(v.m->vfx.skid_marks.size());
  state.counters["pool"] = static_cast<double>(v.m->fx_res._vfx_pool.size());
  // Nodes made while timed: none once the pool holds what the full lists need.
  state.counters["new_nodes"] = static_cast<double>(gfx::live_node_count()) - nodes;
}
BENCHMARK(BM_RaceFrameSixRacersAllEffects)->Unit(benchmark::kMicrosecond);

// Both effect steps over full lists whose pieces never expire (their lives kept topped up).
void BM_EffectStepsAtCaps(benchmark::State& state) {
  FxRace v;
  RaceVfx& vfx = v.m->vfx;
  FxResources& fx = v.m->fx_res;
  vfx._cleanup_transient_race_fx();
  while (vfx.vfx_puffs.size() < 48) vfx._spawn_shockwave_sphere({0, 0, 0});
  for (int i = 0; i < 48; ++i)
    vfx.skid_marks.push_back({.node = fx._acquire_vfx_mesh(fx._cached_skid_mesh, fx._mat_skid),
                              .life = 2.0,
                              .max_life = 2.0});
  for (auto _ : state) {
    vfx.update_skid_marks(1.0 / 60);
    vfx.update_particles(1.0 / 60);
    state.PauseTiming();
    for (VfxPuff& p : vfx.vfx_puffs) p.life = 0.24, p.node->scale = {1, 1, 1};
    for (SkidPiece& s : vfx.skid_marks) s.life = 2.0;
    state.ResumeTiming();
  }
  state.counters["puffs"] = static_cast<double>(vfx.vfx_puffs.size());
  state.counters["marks"] = static_cast<double>(vfx.skid_marks.size());
}
BENCHMARK(BM_EffectStepsAtCaps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

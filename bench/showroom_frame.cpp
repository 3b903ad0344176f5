// The showroom's share of every lobby frame and of every profile update, on the headless rig:
// its three frame sections (turntable, camera, idle animation) alone; a refresh whose ids are
// unchanged (what each profile update costs); and a kart change (one group rebuilt).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/screen_states.h"
#include "presentation/showroom.h"
#include "support/game_rig.h"

namespace {

using namespace zv;

struct Lobby {
  std::unique_ptr<testrig::GameRig> rig = std::make_unique<testrig::GameRig>(testrig::RigOptions{});
  Main& m = *rig->main;
  Lobby() {
    m.init_main_scene();
    m.screens._set_ui_state(UiState::lobby);
    m.showroom._refresh_showroom_models(26144, "boy_3", 14337, 10038, 10008, 12044, 11814);
  }
};

void BM_ShowroomSections(benchmark::State& state) {
  Lobby l;
  Showroom& s = l.m.showroom;
  for (auto _ : state) {
    s.update_turntable(1.0 / 60);
    s.update_cameras(1.0 / 60);
    s.update_idle_animation(1.0 / 60);
  }
}
BENCHMARK(BM_ShowroomSections)->Unit(benchmark::kMicrosecond);

void BM_ShowroomRefreshUnchanged(benchmark::State& state) {
  Lobby l;
  for (auto _ : state)
    l.m.showroom._refresh_showroom_models(26144, "boy_3", 14337, 10038, 10008, 12044, 11814);
}
BENCHMARK(BM_ShowroomRefreshUnchanged)->Unit(benchmark::kMicrosecond);

void BM_ShowroomKartChange(benchmark::State& state) {
  Lobby l;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    l.m.showroom._refresh_showroom_models(flip ? 13703 : 26144, "boy_3", 14337, 10038, 10008, 12044,
                                          11814);
  }
}
BENCHMARK(BM_ShowroomKartChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

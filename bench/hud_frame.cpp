// The race HUD's share of a race frame with six racers, on the headless backend: the per-snapshot
// feed of the minimap and the dial (every frame here, so each redraws), the speed lines' feed,
// the W-Jet pulse and the alerts, then the HUD layer's UI draw list. The second case also turns
// every vector path of that list into its antialiased mesh, the CPU side of drawing it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/ui/vector_mesh.h"
#include "presentation/race_hud.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "support/game_rig.h"

namespace {

using namespace zv;

struct HudFrame {
  std::unique_ptr<testrig::GameRig> rig;
  Main* main = nullptr;
  std::vector<Json> racer_frames;  // 60 frames of six racers going round an oval
  ui::DrawList dl;
  std::vector<ui::VectorVertex> mesh;
  int frame_no = 0;

  HudFrame() {
    rig = std::make_unique<testrig::GameRig>(testrig::RigOptions{});
    main = rig->main.get();
    main->init_main_scene();
    main->controls.show_touch_controls = true;
    main->race_load.release_karts();
    main->screens._set_ui_state(UiState::racing);
    main->kit.canvas->update_layout();
    Json cps = Json::array();
    for (int i = 0; i < 24; ++i) {
      const double a = 6.2831853 * i / 24;
      cps.push_back(Json::array({120 * std::cos(a), 0, 70 * std::sin(a)}));
    }
    main->hud.minimap()->set_checkpoints(cps);
    for (int f = 0; f < 60; ++f) {
      Json racers = Json::array();
      for (int i = 0; i < 6; ++i) {
        const double a = 0.9 * i + f * 0.01;
        racers.push_back(
            {{"uid", i + 1}, {"x", 120 * std::cos(a)}, {"z", 70 * std::sin(a)}, {"rank", i + 1}});
      }
      racer_frames.push_back(racers);
    }
    RacerSnap& own = main->racers.my_racer_state;
    own.uid = 1;
    own.wjet_ready = 1;
    own.cursed = true;
    main->racers.my_racer_seen = true;
    main->hud.warn_missile(100.0);
    main->hud._finish_countdown_sec = 5;
  }
  void frame(bool tessellate) {
    ++frame_no;
    rig->clock.advance_msec(16);
    RaceHud& h = main->hud;
    const float speed = 240.0f + 40.0f * std::sin(frame_no * 0.05f);
    h.minimap()->update_racers(racer_frames[frame_no % racer_frames.size()], 1);
    h.tacho()->set_telemetry(speed, frame_no % 120 < 60 ? "" : "NITRO");
    h._set_speed_state(speed, "", 1.0f / 60);
    h.update_wjet_pad_pulse(1.0 / 60);
    h.update_hud_alerts(1.0 / 60);
    dl.clear();
    h.race_hud->draw_tree(dl, {}, WHITE, 1, nullptr);
    if (tessellate) {
      mesh.clear();
      for (const ui::DrawCmd& c : dl.cmds) ui::tessellate_path(dl, c, 1.0f, mesh);
      benchmark::DoNotOptimize(mesh.data());
    }
    benchmark::DoNotOptimize(dl.cmds.data());
  }
};

void BM_HudFrameSixRacers(benchmark::State& state) {
  HudFrame f;
  for (int i = 0; i < 30; ++i) f.frame(false);
  for (auto _ : state) f.frame(false);
  state.counters["cmds"] = static_cast<double>(f.dl.cmds.size());
}
BENCHMARK(BM_HudFrameSixRacers)->Unit(benchmark::kMicrosecond);

void BM_HudFrameSixRacersWithMeshes(benchmark::State& state) {
  HudFrame f;
  for (int i = 0; i < 30; ++i) f.frame(true);
  for (auto _ : state) f.frame(true);
  state.counters["vertices"] = static_cast<double>(f.mesh.size());
}
BENCHMARK(BM_HudFrameSixRacersWithMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

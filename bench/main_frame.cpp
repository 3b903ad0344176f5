// One frame of the main scene in "lobby" on the headless backend: the per-frame update, tweens,
// UI layout and the UI draw list (Main::frame), plus the 3D draw list of the world. The second
// case keeps a large modal of 40 kit rows open, as a dialog-heavy lobby frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/gfx/draw_list.h"
#include "store/store_modals.h"
#include "support/game_rig.h"

namespace {

using namespace zv;

// The tests' headless rig with the app's fonts, started and switched to the lobby.
struct LobbyFrame {
  std::unique_ptr<testrig::GameRig> rig;
  Main* main = nullptr;
  gfx::DrawList world_list;

  LobbyFrame() {
    rig = std::make_unique<testrig::GameRig>(testrig::RigOptions{});
    main = rig->main.get();
    main->init_main_scene();
    main->screens._set_ui_state(UiState::lobby);
  }
  void open_dialog() {
    main->modal._clear_modal("Cửa hàng – Shop", SHOP_MODAL);
    for (int i = 0; i < 40; ++i) {
      auto* row = main->modal.modal_body->add<ui::HBoxContainer>();
      auto* lbl = row->add<ui::Label>("Hàng " + std::to_string(i + 1));
      lbl->set_h_size_flags(ui::SIZE_EXPAND_FILL);
      row->add_child(main->kit._make_btn("Mua ►", {0.98f, 0.58f, 0.04f, 1}));
      row->add_child(main->kit._make_btn("Xem"));
    }
  }
  void frame() {
    rig->clock.advance_msec(16);
    main->frame();
    gfx::build_draw_list(*main->scene_root(), *main->main_cam.get(), 1280, 720, world_list);
    benchmark::DoNotOptimize(world_list);
  }
};

void BM_MainFrameLobby(benchmark::State& state) {
  LobbyFrame l;
  for (int i = 0; i < 30; ++i) l.frame();
  for (auto _ : state) l.frame();
}
BENCHMARK(BM_MainFrameLobby)->Unit(benchmark::kMicrosecond);

void BM_MainFrameLobbyWithModal(benchmark::State& state) {
  LobbyFrame l;
  l.open_dialog();
  for (int i = 0; i < 30; ++i) l.frame();
  for (auto _ : state) l.frame();
}
BENCHMARK(BM_MainFrameLobbyWithModal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

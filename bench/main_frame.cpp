// One frame of the main scene in "lobby" on the headless backend: the per-frame update, tweens,
// UI layout and the UI draw list (Main::frame), plus the 3D draw list of the world. The second
// case keeps a large modal of 40 kit rows open, as a dialog-heavy lobby frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "engine/audio/recording_audio.h"
#include "engine/gfx/draw_list.h"
#include "engine/platform/storage.h"
#include "engine/platform/window.h"
#include "engine/text/font.h"
#include "engine/ui/theme.h"

namespace {

using namespace zv;

class NoHttp final : public net::HttpClient {
 public:
  net::HttpRequestId request(net::HttpRequest, net::HttpCallback) override { return 0; }
  void cancel(net::HttpRequestId) override {}
  void poll() override {}
  size_t active_count() const override { return 0; }
};

class NoVault final : public platform::PasswordVault {
 public:
  std::string seal(std::string_view p) override { return std::string(p); }
  std::optional<std::string> open(std::string_view s) override { return std::string(s); }
};

struct Lobby {
  platform::ManualClock clock;
  NoHttp http;
  platform::MemoryStorage storage;
  NoVault vault;
  audio::RecordingAudio audio;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Net> net;
  std::unique_ptr<I18n> i18n;
  std::unique_ptr<AssetMgr> assets;
  std::unique_ptr<Main> main;
  gfx::DrawList world_list;

  Lobby() {
    text::FontSet fonts = text::load_font_set(std::string(ZV_ASSET_DIR) + "/assets/fonts");
    ui::set_default_theme(ui::Theme::make_default(fonts));
    window = platform::open_window({.width = 1280, .height = 720, .headless = true});
    net = std::make_unique<Net>(NetDeps{clock, http, [] { return nullptr; }, storage, vault,
                                        nullptr, NetEndpoints{}, nullptr, nullptr, nullptr});
    i18n = std::make_unique<I18n>();
    i18n->init_i18n();
    assets = std::make_unique<AssetMgr>(AssetMgrDeps{audio, http, storage, clock, nullptr, true});
    assets->init_asset_mgr();
    main = std::make_unique<Main>(
        MainDeps{*net, *assets, *i18n, *window, clock, nullptr, &http, &audio});
    main->init_main_scene();
    main->screens._set_ui_state("lobby");
  }
  ~Lobby() {
    main.reset();
    ui::set_default_theme(nullptr);
  }
  void open_dialog() {
    main->modal._clear_modal("Cửa hàng – Shop", "shop");
    for (int i = 0; i < 40; ++i) {
      auto* row = main->modal.modal_body->add<ui::HBoxContainer>();
      auto* lbl = row->add<ui::Label>("Hàng " + std::to_string(i + 1));
      lbl->set_h_size_flags(ui::SIZE_EXPAND_FILL);
      row->add_child(main->kit._make_btn("Mua ►", {0.98f, 0.58f, 0.04f, 1}));
      row->add_child(main->kit._make_btn("Xem"));
    }
  }
  void frame() {
    clock.advance_msec(16);
    main->frame();
    gfx::build_draw_list(*main->scene_root(), *main->main_cam.get(), 1280, 720, world_list);
    benchmark::DoNotOptimize(world_list);
  }
};

void BM_MainFrameLobby(benchmark::State& state) {
  Lobby l;
  for (int i = 0; i < 30; ++i) l.frame();
  for (auto _ : state) l.frame();
}
BENCHMARK(BM_MainFrameLobby)->Unit(benchmark::kMicrosecond);

void BM_MainFrameLobbyWithModal(benchmark::State& state) {
  Lobby l;
  l.open_dialog();
  for (int i = 0; i < 30; ++i) l.frame();
  for (auto _ : state) l.frame();
}
BENCHMARK(BM_MainFrameLobbyWithModal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

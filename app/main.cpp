// The client's entry point: opens the window, starts the three services and the main scene, and
// runs the frame loop until the window closes.
#include "core/main.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "core/app_fonts.h"
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main_render.h"
#include "core/net.h"
#include "engine/audio/audio.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/net/http.h"
#include "engine/net/websocket.h"
#include "engine/platform/clock.h"
#include "engine/platform/password_vault.h"
#include "engine/platform/storage.h"
#include "engine/platform/window.h"

int main() {
  using namespace zv;
  platform::WindowOptions opts;
  auto window = platform::open_window(opts);
  if (!window) {
    std::fprintf(stderr,
                 "zorvik: cannot open a window. Without a display, start it under a virtual one:\n"
                 "  xvfb-run -a ./scripts/run\n");
    return 1;
  }
  platform::SystemClock clock;
  auto http = net::make_http_client();
  platform::FolderStorage storage(platform::user_data_dir());
  auto vault = platform::make_native_vault(storage);
  auto audio = audio::make_openal_device();

  text::FontSet fonts = wire_app_fonts(platform::asset_root());

  AssetMgr assets(AssetMgrDeps{*audio, *http, storage, clock, nullptr, true});
  I18n i18n(I18nDeps{nullptr, native_i18n_system(), font_text_measure(fonts.regular)});
  Net net(NetDeps{clock, *http, [] { return net::make_websocket(); }, storage, *vault, nullptr,
                  NetEndpoints{}, [&i18n] { return i18n.lang(); },
                  [&i18n](const std::string& l) { i18n.sync_profile_lang(l); },
                  [](const std::string& url) { return platform::open_url(url); }});
  // The services do not depend on each other at start-up.
  assets.init_asset_mgr();
  i18n.init_i18n();
  net.init_net();

  auto renderer = MainRenderer::create();
  if (!renderer) {
    std::fprintf(stderr, "zorvik: no OpenGL ES 3.0 context\n");
    return 1;
  }
  Main main_scene(MainDeps{net, assets, i18n, *window, clock, nullptr, http.get(), audio.get()});
  main_scene.init_main_scene();

  constexpr uint64_t FRAME_MSEC = 16;  // caps the loop where vsync is unavailable (Xvfb)
  for (bool running = true; running;) {
    uint64_t start = clock.ticks_msec();
    running = main_scene.frame();
    renderer->draw(main_scene, window->width(), window->height());
    window->swap();
    uint64_t spent = clock.ticks_msec() - start;
    if (spent < FRAME_MSEC)
      std::this_thread::sleep_for(std::chrono::milliseconds(FRAME_MSEC - spent));
  }
  renderer.reset();
  return 0;
}

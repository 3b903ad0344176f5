// The client's entry point: opens the window, starts the three services and the main scene, and
// runs the frame loop until the window closes. The browser build differs only in its page, its
// password vault and the page's hold on sound until the first press.
#include "core/main.h"

#include <cstdio>
#include <memory>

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
#include "engine/platform/main_loop.h"
#include "engine/platform/password_vault.h"
#include "engine/platform/storage.h"
#include "engine/platform/window.h"

#ifdef __EMSCRIPTEN__
#include "app/web_probe.h"
#include "engine/platform/web_backends.h"
#endif

int main() {
  using namespace zv;
  platform::WindowOptions opts;
  std::unique_ptr<platform::Window> window = platform::open_window(opts);
  if (!window) {
    std::fprintf(stderr,
                 "zorvik: cannot open a window. Without a display, start it under a virtual one:\n"
                 "  xvfb-run -a ./scripts/run\n");
    return 1;
  }
  // Locals are destroyed in reverse order of declaration, so what the services and the scene
  // receive by reference or raw pointer is declared above them and goes away after them. Keep that
  // order when adding a dependency.
  platform::SystemClock clock;
  auto http = net::make_http_client();
  platform::FolderStorage storage(platform::user_data_dir());
#ifdef __EMSCRIPTEN__
  // The wrapper takes ownership of the real window. It goes on before the scene is handed *window,
  // so the scene and the frame loop both use the wrapped one.
  window = make_probed_window(std::move(window));
  std::unique_ptr<platform::HostPage> page = platform::make_web_host_page();
  platform::HostPage* host = page.get();
  auto vault = platform::make_web_vault();
  constexpr bool NATIVE = false;
#else
  platform::HostPage* host = nullptr;
  auto vault = platform::make_native_vault(storage);
  constexpr bool NATIVE = true;
#endif
  auto audio = audio::make_openal_device();

  text::FontSet fonts = wire_app_fonts(platform::asset_root());

  AssetMgr assets(AssetMgrDeps{*audio, *http, storage, clock, nullptr, NATIVE});
  I18n i18n(I18nDeps{host, native_i18n_system(), font_text_measure(fonts.regular)});
  // The language callbacks hold i18n by reference, so i18n has to be declared before net and
  // outlive it.
  Net net(NetDeps{clock, *http, [] { return net::make_websocket(); }, storage, *vault, host,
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
  Main main_scene(MainDeps{net, assets, i18n, *window, clock, host, http.get(), audio.get(),
                           &storage, vault.get()});
  main_scene.init_main_scene();
#ifdef __EMSCRIPTEN__
  // The probe stores these addresses of locals without owning them. Setting them after
  // init_main_scene() keeps a report from reading a scene that is not yet initialised.
  set_probe_scene(&main_scene, &net, &i18n);
#endif

  platform::run_main_loop([&] {
    // The result is held until the end of the pass, so the frame in which frame() returns false is
    // still drawn and swapped before the loop is told to stop.
    bool running = main_scene.frame();
    renderer->draw(main_scene, window->width(), window->height());
    window->swap();
#ifdef __EMSCRIPTEN__
    count_probe_frame();
#endif
    return running;
  });
  // The scene is declared after the renderer and would otherwise be destroyed first. Resetting
  // here ends the renderer while the scene and the window still exist.
  renderer.reset();
  return 0;
}

// zorvik_probe --port N [--login S] [--lobby S] [--race S] [--last login|lobby]: the client exactly
// as app/main.cpp wires it (window, renderer, services, frame loop), pointed at a local test server
// on 127.0.0.1:N, walking itself through the login screen, a guest sign-in, the lobby and a
// quick-joined race against the server's bots, S seconds on each (25 by default; --last ends the
// walk early). At the end of each stay it prints one line: the resident memory (VmRSS), the heap
// (what malloc handed out, the GL driver's buffers and compiled shaders included), the driver's
// own files resident (its library and the shader compiler's), the rest (the client's and other
// libraries' code, the driver's mapped memory, stacks) and the FPS line the client shows.
// ZV_PROBE_SHOTS=DIR saves what the screen showed at each figure. A developer's measuring tool
// (tools/measure_client.sh starts the server and a virtual display); not shipped.
#include "core/main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/app_fonts.h"
#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main_render.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/audio/audio.h"
#include "engine/gfx/image.h"
#include "engine/net/http.h"
#include "engine/net/websocket.h"
#include "engine/platform/clock.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/password_vault.h"
#include "engine/platform/storage.h"
#include "engine/platform/window.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"
#include "progression/settings.h"
#include "tools/process_memory.h"

namespace {

using namespace zv;

int usage() {
  std::fprintf(stderr,
               "usage: zorvik_probe --port N [--login S] [--lobby S] [--race S] "
               "[--last login|lobby]\n");
  return 2;
}

// Where the walk is: each stage waits for its screen, stays, prints, and starts the next.
enum class Stage { login, signing_in, lobby, joining, starting, race, done };

}  // namespace

int main(int argc, char** argv) {
  long port = 0;
  double stay[3] = {25, 25, 25};  // login, lobby, race
  std::string last = "race";      // the last screen measured
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const double v = std::atof(argv[i + 1]);
    if (arg == "--port")
      port = std::strtol(argv[i + 1], nullptr, 10);
    else if (arg == "--login")
      stay[0] = v;
    else if (arg == "--lobby")
      stay[1] = v;
    else if (arg == "--race")
      stay[2] = v;
    else if (arg == "--last")
      last = argv[i + 1];
    else
      return usage();
  }
  if (port <= 0 || port > 65535 || argc % 2 == 0) return usage();
  const std::string host = "127.0.0.1:" + std::to_string(port);

  platform::WindowOptions opts;
  std::unique_ptr<platform::Window> window = platform::open_window(opts);
  if (!window) {
    std::fprintf(stderr, "zorvik_probe: cannot open a window (run under xvfb-run -a)\n");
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
                  NetEndpoints{"http://" + host, "ws://" + host + "/ws"},
                  [&i18n] { return i18n.lang(); },
                  [&i18n](const std::string& l) { i18n.sync_profile_lang(l); },
                  [](const std::string&) { return false; }});
  assets.init_asset_mgr();
  i18n.init_i18n();
  net.init_net();
  auto renderer = MainRenderer::create();
  if (!renderer) {
    std::fprintf(stderr, "zorvik_probe: no OpenGL ES 3.0 context\n");
    return 1;
  }
  Main m(MainDeps{net, assets, i18n, *window, clock, nullptr, http.get(), audio.get(), &storage,
                  vault.get()});
  m.init_main_scene();
  m.settings.set_fps_line(true);
  // As for a player who has been offered the tutorial already: the sign-in lands in the lobby
  // instead of the tutorial race.
  m.shell.note_newbie_prompted();

  Stage stage = Stage::login;
  double since = clock.ticks_msec() / 1000.0;  // when the current stage began, s
  int rc = 0;
  auto now = [&] { return clock.ticks_msec() / 1000.0; };
  auto next = [&](Stage s) {
    stage = s;
    since = now();
  };
  auto report = [&](const char* where) {
    if (const char* dir = std::getenv("ZV_PROBE_MAPS"); dir && *dir) {
      // The mappings behind the figure, for finding where resident memory lives.
      const std::string out = std::string(dir) + "/" + where + ".smaps";
      if (FILE* in = std::fopen("/proc/self/smaps", "r")) {
        if (FILE* f = std::fopen(out.c_str(), "w")) {
          char buf[4096];
          size_t n;
          while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, f);
          std::fclose(f);
        }
        std::fclose(in);
      }
    }
    if (const char* dir = std::getenv("ZV_PROBE_SHOTS"); dir && *dir)
      gfx::write_png_file(std::string(dir) + "/probe_" + where + ".png",
                          renderer->screenshot(m, window->width(), window->height()));
    const double rss = tools::rss_mb(), heap = tools::heap_mb(), driver = tools::driver_mb();
    const ui::Label* fps = m.kit._lbl_fps_hud.get();
    std::printf("%-6s rss_mb %.1f heap_mb %.1f driver_files_mb %.1f rest_mb %.1f | %s\n", where,
                rss, heap, driver, rss - heap - driver,
                fps ? fps->text().c_str() : "(no FPS line)");
    std::fflush(stdout);
    // ZV_PROBE_HOLD=1: end the process at the last figure without freeing what the client holds,
    // so a heap profiler's "leaked" report is what was live at that moment.
    if (const char* hold = std::getenv("ZV_PROBE_HOLD"); hold && *hold == '1' && where == last)
      std::exit(0);
  };
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "zorvik_probe: %s (screen %s)\n", what, m.screens.ui_state.c_str());
    rc = 1;
    stage = Stage::done;
  };
  platform::run_main_loop([&] {
    bool running = m.frame();
    renderer->draw(m, window->width(), window->height());
    window->swap();
    const double t = now() - since;
    const std::string& ui = m.screens.ui_state;
    switch (stage) {
      case Stage::login:
        if (t < stay[0]) break;
        report("login");
        if (last == "login") {
          stage = Stage::done;
          break;
        }
        if (auto* b = m.find_widget<ui::Button>("btn_guest_ref"); b && !b->disabled()) {
          b->pressed.emit();
          next(Stage::signing_in);
        } else {
          fail("no guest button");
        }
        break;
      case Stage::signing_in:
        if (ui == UiState::lobby) next(Stage::lobby);
        if (t > 30) fail("the guest sign-in did not reach the lobby");
        break;
      case Stage::lobby:
        if (t < stay[1]) break;
        report("lobby");
        if (last == "lobby") {
          stage = Stage::done;
          break;
        }
        net.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
        next(Stage::joining);
        break;
      case Stage::joining:
        if (ui == UiState::racing) next(Stage::race);  // joined a room whose race was starting
        if (ui == UiState::room) {
          net.send_op("C2S_RACE_START");
          next(Stage::starting);
        }
        if (t > 30) fail("the quick join did not reach a room");
        break;
      case Stage::starting:
        if (ui == UiState::racing) next(Stage::race);
        if (t > 60) fail("the race did not start");
        break;
      case Stage::race:
        if (ui != UiState::racing) {
          fail("the race ended early");
          break;
        }
        if (t < stay[2]) break;
        report("race");
        stage = Stage::done;
        break;
      case Stage::done: break;
    }
    return running && stage != Stage::done;
  });
  renderer.reset();
  return rc;
}

// Whole frames as the player sees them, at 1280x720 in the "quality" profile (render scale 1,
// 2x multisampling where the driver does not pay per sample, glow, tone mapping; dynamic
// resolution off, so the world is at full size), each ended by glFinish so the driver's work is
// inside the measured time. Three scenes: the start-up world at the login screen (Main with its
// UI), the showroom with a kart, racer and pet (sun shadows on, as in the lobby), and the benchmark
// race (6 karts, 60 track chunks, 300 particles; no sun shadows while racing). The lobby and the
// race also run with dynamic resolution on (their settled frame time and scale).
//
// Needs a display (xvfb-run -a). Software GL spreads a frame over every core; the benchmark asks
// Mesa for one renderer thread (LP_NUM_THREADS=1, unless already set) so figures are stable.
// ZV_BENCH_FRAMES=<n> times exactly n frames per scene. ZV_BENCH_SHOTS=<folder> saves each scene's
// last frame as render_<scene>.png there.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/lobby_chat.h"
#include "bench/support/race_scene.h"
#include "core/main_render.h"
#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/render_rules.h"
#include "engine/platform/window.h"
#include "presentation/showroom.h"
#include "support/game_rig.h"
#include "tools/process_memory.h"

namespace {

using namespace zv;
using zv::tools::heap_mb;
using zv::tools::rss_mb;

constexpr int W = 1280, H = 720;
// The "quality" profile on a desktop.
constexpr gfx::RenderSettings QUALITY{.render_scale = 1.0f, .msaa = 2};

void save_shot(const char* scene, const gfx::Image& img) {
  const char* dir = std::getenv("ZV_BENCH_SHOTS");
  if (dir && *dir) gfx::write_png_file(std::string(dir) + "/render_" + scene + ".png", img);
}

// CPU time of every thread of the process, the renderer's included: steadier than the wall
// clock on a busy machine.
double process_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double wall_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void report(benchmark::State& state, double cpu0, const gfx::GpuStats* s = nullptr) {
  state.counters["cpu_ms"] =
      benchmark::Counter(process_cpu_ms() - cpu0, benchmark::Counter::kAvgIterations);
  if (!s) return;
  state.counters["draw_calls"] = s->draw_calls;
  state.counters["uploads"] = s->uploads;
  state.counters["tris"] = s->triangles;
}

std::unique_ptr<platform::Window> open_gl_window() {
  auto win = platform::open_window({.width = W, .height = H, .hidden = true, .vsync = false});
  return win && win->has_gl() ? std::move(win) : nullptr;
}

// The least of repeated runs is the figure to compare: a busy machine only ever adds time.
// ZV_BENCH_FRAMES=<n> times exactly n frames, so that two builds draw the same poses of the
// animated scenes.
void quality_frames(benchmark::internal::Benchmark* b) {
  if (const char* n = std::getenv("ZV_BENCH_FRAMES"); n && std::atoi(n) > 0)
    b->Iterations(std::atoi(n));
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

// The world's passes, in RenderPass order, as counters ms_<pass>: the mean of frames drawn with
// time_passes, whose pass_ms were summed into `sum`.
constexpr const char* PASS_NAMES[] = {"shadow",  "opaque", "resolve",
                                      "blended", "glow",   "composite"};
constexpr size_t PASSES = std::size(PASS_NAMES);
static_assert(PASSES == (size_t)gfx::RenderPass::count);
void add_passes(float (&sum)[PASSES], const gfx::GpuStats& s) {
  for (size_t p = 0; p < PASSES; ++p) sum[p] += s.pass_ms[p];
}
void pass_counters(benchmark::State& state, const float (&sum)[PASSES], int frames) {
  for (size_t p = 0; p < PASSES; ++p)
    state.counters[std::string("ms_") + PASS_NAMES[p]] = sum[p] / frames;
}

// A few frames of Main waited for part by part: the world's passes, then the UI alone, as
// counters ms_world and ms_ui (the world is skipped, as in the client, while the UI hides it).
void time_main_parts(benchmark::State& state, testrig::GameRig& rig, MainRenderer& r) {
  Main& m = *rig.main;
  gfx::GlRenderer& world = r.frame().world();
  constexpr int FRAMES = 3;
  double world_ms = 0, ui_ms = 0;
  float passes[PASSES] = {};  // with time_passes
  for (int i = 0; i < FRAMES; ++i) {
    rig.step(1.0 / 60);
    const ui::Frame f = r.frame_of(m, W, H);
    glFinish();
    const double t0 = wall_ms();
    if (f.scene && f.camera && !r.frame().world_hidden(f)) {
      world.render(*f.scene, *f.camera, W, H);
      add_passes(passes, world.stats());
    }
    glFinish();
    const double t1 = wall_ms();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (f.ui) r.frame().ui().render(*f.ui, W, H, f.ui_scale);
    glFinish();
    world_ms += t1 - t0, ui_ms += wall_ms() - t1;
    rig.window->swap();
  }
  state.counters["ms_world"] = world_ms / FRAMES;
  state.counters["ms_ui"] = ui_ms / FRAMES;
  // The last frame's UI drawn again and again: its fastest time, which a busy machine's stalls
  // do not reach.
  const ui::Frame last = r.frame_of(m, W, H);
  double ui_min = 1e9;
  for (int i = 0; last.ui && i < 12; ++i) {
    glFinish();
    const double t = wall_ms();
    r.frame().ui().render(*last.ui, W, H, last.ui_scale);
    glFinish();
    ui_min = std::min(ui_min, wall_ms() - t);
  }
  if (last.ui) state.counters["ms_ui_min"] = ui_min;
  if (world.settings().time_passes) pass_counters(state, passes, FRAMES);
  // How much of the frame the UI's opaque panels hide from the world (overlaps counted twice).
  double covered = 0;
  for (const gfx::PixelRect& c : r.frame().world_cover(r.frame_of(m, W, H))) covered += c.w * c.h;
  state.counters["cover_share"] = covered / (W * H);
  state.counters["items_covered"] = world.last_list().stats.items_covered;
  state.counters["ui_draw_calls"] = r.frame().ui().draw_calls();
  state.counters["ui_quads"] = r.frame().ui().quads();
}

// Main's frames as the client's loop draws them, then where they go; the last one saved.
// Memory counters: resident (rss_mb) and allocated (heap_mb) after the first frames, what those
// frames added (first_rss_mb, first_heap_mb), and the renderer's targets (targets_mb).
void run_main(benchmark::State& state, testrig::GameRig& rig, MainRenderer& r, const char* name) {
  Main& m = *rig.main;
  const double rss0 = rss_mb(), heap0 = heap_mb();
  for (int i = 0; i < 10; ++i) {
    rig.step(1.0 / 60);
    r.draw(m, W, H);
    rig.window->swap();
  }
  glFinish();
  state.counters["rss_mb"] = rss_mb();
  state.counters["heap_mb"] = heap_mb();
  state.counters["first_rss_mb"] = rss_mb() - rss0;
  state.counters["first_heap_mb"] = heap_mb() - heap0;
  state.counters["targets_mb"] = r.frame().world().stats().target_bytes / (1024.0 * 1024.0);
  glFinish();
  const double cpu0 = process_cpu_ms();
  for (auto _ : state) {
    rig.step(1.0 / 60);
    r.draw(m, W, H);
    rig.window->swap();
    glFinish();
  }
  report(state, cpu0);
  time_main_parts(state, rig, r);
  save_shot(name, r.screenshot(m, W, H));
}

// Main in "login" drawn with its UI, as the client's loop does: the key art hides the world.
void BM_StartupScene(benchmark::State& state) {
  auto rig = std::make_unique<testrig::GameRig>(
      testrig::RigOptions{.width = W, .height = H, .hidden_gl = true});
  std::unique_ptr<MainRenderer> r =
      rig->window && rig->window->has_gl() ? MainRenderer::create() : nullptr;
  if (!r) {
    state.SkipWithError("no GL display (run under xvfb-run -a)");
    return;
  }
  r->set_dynamic_resolution(false);
  rig->main->init_main_scene();
  run_main(state, *rig, *r, "startup");
  r.reset();
  rig.reset();
}
BENCHMARK(BM_StartupScene)->Apply(quality_frames);

// The lobby after sign-in, chat open: the showroom under a full UI.
void BM_LobbyScene(benchmark::State& state) {
  auto l = std::make_unique<bench::LobbyChatFrame>(
      testrig::RigOptions{.width = W, .height = H, .hidden_gl = true});
  testrig::GameRig& rig = *l->rig;
  std::unique_ptr<MainRenderer> r =
      rig.window && rig.window->has_gl() ? MainRenderer::create() : nullptr;
  if (!r) {
    state.SkipWithError("no GL display (run under xvfb-run -a)");
    return;
  }
  r->set_dynamic_resolution(false);
  run_main(state, rig, *r, "lobby");
  r.reset();
  l.reset();
}
BENCHMARK(BM_LobbyScene)->Apply(quality_frames);

// The lobby with dynamic resolution on, the rig's clock stepped by each frame's wall time as the
// client's clock would be: 90 frames to settle, then the frame time and the world's scale per
// axis (scale), timed as in the client (no glFinish of its own beyond the swap's).
void BM_LobbySceneDynamic(benchmark::State& state) {
  auto l = std::make_unique<bench::LobbyChatFrame>(
      testrig::RigOptions{.width = W, .height = H, .hidden_gl = true});
  testrig::GameRig& rig = *l->rig;
  std::unique_ptr<MainRenderer> r =
      rig.window && rig.window->has_gl() ? MainRenderer::create() : nullptr;
  if (!r) {
    state.SkipWithError("no GL display (run under xvfb-run -a)");
    return;
  }
  Main& m = *rig.main;
  double last = wall_ms(), dt = 1.0 / 60;
  auto frame = [&] {
    rig.step(dt);
    r->draw(m, W, H);
    rig.window->swap();
    glFinish();
    const double t = wall_ms();
    dt = (t - last) / 1000;
    last = t;
  };
  for (int i = 0; i < 90; ++i) frame();
  const double cpu0 = process_cpu_ms();
  for (auto _ : state) frame();
  report(state, cpu0);
  state.counters["scale"] = r->dynamic_scale();
  // Where the settled frame goes: the world's passes and the UI, each waited for.
  gfx::RenderSettings s = r->frame().world().settings();
  s.time_passes = true;
  r->frame().world().set_settings(s);
  time_main_parts(state, rig, *r);
  s.time_passes = false;
  r->frame().world().set_settings(s);
  save_shot("lobby_dynamic", r->screenshot(m, W, H));
  r.reset();
  l.reset();
}
BENCHMARK(BM_LobbySceneDynamic)->Unit(benchmark::kMillisecond)->UseRealTime();

// A few more frames with a glFinish after every pass: where the frame's time goes, as counters
// ms_<pass> (the sum is a little over the frame, each wait costing its own).
void time_passes(benchmark::State& state, platform::Window& win, gfx::GlRenderer& r,
                 const gfx::Node3D& root, const gfx::Camera3D& cam) {
  gfx::RenderSettings s = r.settings();
  s.time_passes = true;
  r.set_settings(s);
  constexpr int FRAMES = 3;
  float sum[PASSES] = {};
  for (int i = 0; i < FRAMES; ++i) {
    r.render(root, cam, W, H);
    win.swap();
    add_passes(sum, r.stats());
  }
  pass_counters(state, sum, FRAMES);
  s.time_passes = false;
  r.set_settings(s);
}

// One 3D scene drawn through the renderer straight to the window; step advances it a frame.
// The saved frame is posed the same every run (pose), whatever the number of frames timed, so
// that shots of two builds compare pixel for pixel.
template <typename Step, typename Pose>
void run_scene(benchmark::State& state, platform::Window& win, gfx::GlRenderer& r,
               const gfx::Node3D& root, const gfx::Camera3D& cam, const char* name, Step step,
               Pose pose) {
  r.set_settings(QUALITY);
  for (int i = 0; i < 5; ++i) {
    step();
    r.render(root, cam, W, H);
    win.swap();
  }
  glFinish();
  const double cpu0 = process_cpu_ms();
  for (auto _ : state) {
    step();
    r.render(root, cam, W, H);
    win.swap();
    glFinish();
  }
  report(state, cpu0, &r.stats());
  time_passes(state, win, r, root, cam);
  pose();
  r.render(root, cam, W, H, false);
  save_shot(name, r.screenshot());
}

void BM_ShowroomScene(benchmark::State& state) {
  auto win = open_gl_window();
  std::unique_ptr<gfx::GlRenderer> r = win ? gfx::GlRenderer::create() : nullptr;
  if (!r) {
    state.SkipWithError("no GL display (run under xvfb-run -a)");
    return;
  }
  // The game's showroom as start-up builds it, seen through its standard camera; the headless
  // game's scene is drawn by this benchmark's renderer.
  testrig::GameRig rig;
  rig.main->init_main_scene();
  Main& m = *rig.main;
  Showroom& s = m.showroom;
  if (!s.preview_kart_node || !s.preview_racer_node || !s.preview_pet_node) {
    state.SkipWithError("showroom models missing (build the assets)");
    return;
  }
  m.sun_light->shadow_enabled = true;  // "quality" outside a race
  gfx::Node3D& table = *s.turntable_node.get();
  run_scene(
      state, *win, *r, *m.scene_root(), *m.main_cam.get(), "showroom",
      [&] { table.rotation.y += 0.01f; }, [&] { table.rotation.y = 0.5f; });
}
BENCHMARK(BM_ShowroomScene)->Apply(quality_frames);

void BM_RaceScene(benchmark::State& state) {
  auto win = open_gl_window();
  std::unique_ptr<gfx::GlRenderer> r = win ? gfx::GlRenderer::create() : nullptr;
  if (!r) {
    state.SkipWithError("no GL display (run under xvfb-run -a)");
    return;
  }
  bench::RaceScene scene;
  float t = 0;
  run_scene(
      state, *win, *r, *scene.root, *scene.cam, "race", [&] { scene.step(t += 1.0f / 60); },
      [&] { scene.step(4.0f); });
}
BENCHMARK(BM_RaceScene)->Apply(quality_frames);

// The race with dynamic resolution on, as the client's renderer applies it: each frame's wall
// time judged by the rule, the world drawn at its scale; 90 frames to settle, then the frame
// time and the scale per axis (scale).
void BM_RaceSceneDynamic(benchmark::State& state) {
  auto win = open_gl_window();
  std::unique_ptr<gfx::GlRenderer> r = win ? gfx::GlRenderer::create() : nullptr;
  if (!r) {
    state.SkipWithError("no GL display (run under xvfb-run -a)");
    return;
  }
  bench::RaceScene scene;
  gfx::DynamicResolution dyn;
  gfx::RenderSettings s = QUALITY;
  float t = 0;
  double last = wall_ms();
  auto frame = [&] {
    s.render_scale = QUALITY.render_scale * dyn.scale();
    r->set_settings(s);
    scene.step(t += 1.0f / 60);
    r->render(*scene.root, *scene.cam, W, H);
    win->swap();
    glFinish();
    const double now = wall_ms();
    dyn.update((float)(now - last));
    last = now;
  };
  for (int i = 0; i < 90; ++i) frame();
  for (auto _ : state) frame();
  state.counters["scale"] = dyn.scale();
  scene.step(4.0f);
  r->render(*scene.root, *scene.cam, W, H, false);
  save_shot("race_dynamic", r->screenshot());
}
BENCHMARK(BM_RaceSceneDynamic)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "1", 0);  // before the GL driver loads
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

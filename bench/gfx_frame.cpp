// Frame cost of the 3D engine for a full race: 6 karts of about 40 nodes, 300 effect particles
// and a track split into chunks. BM_DrawListBuild is the engine's own CPU work per frame (scene
// traversal, transforms, culling, queue sorting); BM_GlSubmit adds the GL calls of the backend
// (needs a display: run under xvfb-run -a; skipped without one). The software rasteriser of a
// test machine would dominate a full-size frame, so the GL benchmark draws the same calls into a
// tiny target: what is left is submission. glFinish runs outside the timed region.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/primitives.h"
#include "engine/platform/window.h"
#include "engine/text/font.h"

using namespace zv::gfx;

#include "bench/support/alloc_counter.h"
#include "bench/support/race_scene.h"

using zv::bench::count_allocs;
using zv::bench::g_allocs;
using zv::bench::RaceScene;

namespace {

// Arg 0: the scene as it is; arg 1: with the sun's shadow casters gathered too.
void BM_DrawListBuild(benchmark::State& state) {
  RaceScene scene;
  const bool shadows = state.range(0) != 0;
  scene.root->find_descendant("Sun")->as<Light3D>()->shadow_enabled = shadows;
  DrawList list;
  float t = 0;
  const uint64_t allocs0 = g_allocs.load();
  for (auto _ : state) {
    scene.step(t += 1.0f / 60);
    build_draw_list(*scene.root, *scene.cam, 1280, 720, list);
    benchmark::DoNotOptimize(list.opaque.data());
  }
  count_allocs(state, allocs0);
  state.counters["nodes"] = list.stats.nodes_visited;
  state.counters["items"] = list.stats.items_considered;
  state.counters["culled"] = list.stats.items_culled;
  if (shadows) state.counters["casters"] = list.stats.shadow_casters;
}
BENCHMARK(BM_DrawListBuild)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GlSubmit(benchmark::State& state) {
  zv::platform::WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  o.vsync = false;
  auto win = zv::platform::open_window(o);
  std::unique_ptr<GlRenderer> r = win && win->has_gl() ? GlRenderer::create() : nullptr;
  if (!r) {
    state.SkipWithError("no GL display (run under xvfb-run -a)");
    return;
  }
  RaceScene scene;
  DrawList list;
  r->set_settings({.render_scale = 1.0f, .msaa = 0});
  float t = 0;
  // Warm up on the frames the loop draws: the first view of the karts uploads the track chunks
  // in sight and has the driver build its pipelines (tens of thousands of allocations inside
  // the GL library). Warming up before the first step saw another part of the track, so that
  // work fell into the first timed frame; at 64x36 it was the only one timed.
  const int w = (int)state.range(0), h = w * 9 / 16;
  for (int i = 0; i < 3; ++i) {
    scene.step(t += 1.0f / 60);
    r->render(*scene.root, *scene.cam, w, h, false);
  }
  glFinish();
  const uint64_t allocs0 = g_allocs.load();
  double uploads = 0;
  for (auto _ : state) {
    scene.step(t += 1.0f / 60);
    build_draw_list(*scene.root, *scene.cam, w, h, list);
    r->draw(list, false);
    uploads += r->stats().uploads;
    state.PauseTiming();
    glFinish();  // the driver's own work stays outside the measured time
    state.ResumeTiming();
  }
  count_allocs(state, allocs0);
  state.counters["draw_calls"] = r->stats().draw_calls;
  state.counters["instances"] = r->stats().instances;
  // Per frame over the whole loop, not the last frame's.
  state.counters["uploads"] = benchmark::Counter(uploads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GlSubmit)->Arg(64)->Arg(1280)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Vector drawing per frame: a HUD-sized 200-segment polyline (a minimap's track) recorded into
// the draw list and turned into its antialiased mesh, as the GL batcher does each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/vector_mesh.h"

using zv::bench::count_allocs;
using zv::bench::g_allocs;

namespace {

using namespace zv::ui;

std::vector<Vec2> track_points(int segments) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= segments; ++i) {
    float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    pts.push_back({120 + 90 * std::cos(t) + 18 * std::cos(3 * t), 80 + 50 * std::sin(t)});
  }
  return pts;
}

void BM_Polyline200(benchmark::State& state) {
  const auto join = static_cast<LineJoin>(state.range(0));
  const std::vector<Vec2> pts = track_points(200);
  DrawList dl;
  std::vector<VectorVertex> mesh;
  auto frame = [&] {
    dl.clear();
    mesh.clear();
    dl.add_polyline(pts, Transform2D::translate({20, 20}), {1, 1, 1, 0.9f},
                    {.width = 3, .join = join});
    tessellate_path(dl, dl.cmds.back(), 1.24f, mesh);
  };
  frame();  // warms the buffers: a steady frame allocates nothing
  const uint64_t allocs0 = g_allocs.load();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(mesh.data());
  }
  count_allocs(state, allocs0);
  state.counters["quads"] = static_cast<double>(mesh.size() / 4);
}
BENCHMARK(BM_Polyline200)
    ->Arg(static_cast<int>(LineJoin::miter))
    ->Arg(static_cast<int>(LineJoin::round))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

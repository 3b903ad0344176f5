// What a hostile track pack costs the loader: the time one load blocks the frame, the resident
// memory it adds while its model lives and the peak it adds during the load:
//   bench_glb_budget --benchmark_filter=SharedAccessor
#include <benchmark/benchmark.h>

#include <string>

#include "engine/gfx/glb_loader.h"
#include "engine/util/log.h"
#include "support/hostile_packs.h"

namespace {

using namespace zv;

void load(benchmark::State& state, const std::string& glb) {
  testrig::reset_peak_resident();
  const double before = testrig::resident_mb();
  double loaded_rss = before;
  bool loaded = false;
  for (auto _ : state) {
    gfx::GlbLoadResult r = gfx::load_glb(reinterpret_cast<const uint8_t*>(glb.data()), glb.size());
    state.PauseTiming();
    loaded = r.root != nullptr;
    loaded_rss = testrig::resident_mb();
    for (gfx::TextureId t : r.textures) gfx::free_texture(t);
    r = {};
    state.ResumeTiming();
  }
  state.counters["pack_kb"] = double(glb.size()) / 1024.0;
  state.counters["loaded"] = loaded;
  state.counters["rss_added_mb"] = loaded_rss - before;
  state.counters["peak_added_mb"] = testrig::peak_resident_mb() - before;
}

void BM_SharedAccessor(benchmark::State& state) {
  load(state, testrig::shared_accessor_pack(int(state.range(0)), 100000));
}
BENCHMARK(BM_SharedAccessor)
    ->Arg(1)
    ->Arg(10)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_FanIndices(benchmark::State& state) { load(state, testrig::fan_pack(4000000)); }
BENCHMARK(BM_FanIndices)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_StripIndices(benchmark::State& state) { load(state, testrig::fan_pack(4000000, true)); }
BENCHMARK(BM_StripIndices)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_BigImage(benchmark::State& state) {
  load(state, testrig::big_image_pack(int(state.range(0)), int(state.range(0))));
}
BENCHMARK(BM_BigImage)->Arg(1024)->Arg(8000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // One warning per refused pack is not the subject.
  zv::set_log_sink([](zv::LogLevel, const std::string&, const std::string&) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Decoding one incoming socket frame as Net does: the nesting guard over the raw text, then the
// parse, for a ~4 KB race snapshot (about 30 a second) and a 1 MiB frame.
#include <benchmark/benchmark.h>

#include <string>

#include "core/net.h"

namespace {

// The nesting is five deep: the root, d, the racers array, a racer, then its items, camClamp or
// equipped. The nickname puts brackets, braces and quotes inside a string, so the guard also meets
// characters that look like nesting but are not.
std::string make_frame(int racers, size_t blob_bytes) {
  zv::Json list = zv::Json::array();
  for (int i = 0; i < racers; ++i)
    list.push_back({{"uid", 100200 + i},
                    {"nickname", "Tay đua [" + std::to_string(i) + "] {\"x\"}"},
                    {"x", 12.5 + i},
                    {"z", -240.75 + i},
                    {"speed", 182.4},
                    {"items", zv::Json::array({"MISSILE", "BANANA"})},
                    {"camClamp", {{"cx", 10.0}, {"cz", -238.0}, {"tx", 0.0}, {"tz", -1.0}}},
                    {"equipped", {{"top", 40100}, {"hair", 40200}, {"wing", 40600}}}});
  zv::Json d = {{"serverMs", 1798675212345}, {"racers", list}};
  // The blob adds length without depth, as one long string. Zero leaves the key out altogether.
  if (blob_bytes) d["blob"] = std::string(blob_bytes, 'x');
  return zv::json_dump(zv::Json{{"op", "S2C_RACE_SNAPSHOT"}, {"d", d}});
}

void run(benchmark::State& state, const std::string& f, bool guard_only) {
  for (auto _ : state) {
    if (guard_only)
      benchmark::DoNotOptimize(zv::json_nesting_within(f, zv::MAX_JSON_DEPTH));
    else
      benchmark::DoNotOptimize(zv::json_parse(f));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.size()));
  state.counters["frame_bytes"] = double(f.size());
}

const std::string& snapshot() {
  static const std::string f = make_frame(20, 0);
  return f;
}
const std::string& big() {
  // The blob alone is 1,048,576 bytes, so with its six racers the frame is slightly over 1 MiB;
  // frame_bytes reports the exact size.
  static const std::string f = make_frame(6, 1u << 20);
  return f;
}

// The frame is an argument, so it is built before run() starts its timed loop.
void BM_GuardSnapshot(benchmark::State& s) { run(s, snapshot(), true); }
void BM_GuardAndParseSnapshot(benchmark::State& s) { run(s, snapshot(), false); }
void BM_GuardOneMiB(benchmark::State& s) { run(s, big(), true); }
void BM_GuardAndParseOneMiB(benchmark::State& s) { run(s, big(), false); }
BENCHMARK(BM_GuardSnapshot);
BENCHMARK(BM_GuardAndParseSnapshot);
BENCHMARK(BM_GuardOneMiB);
BENCHMARK(BM_GuardAndParseOneMiB);

}  // namespace

BENCHMARK_MAIN();

// Decoding one ~4 KB race snapshot frame and reading 50 keys through the never-throwing readers,
// as the snapshot application does about 30 times a second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/util/json.h"

namespace {

// Every value is a constant or derived from the index, so each run measures the same text. The
// non-ASCII names make the parser handle multi-byte UTF-8 as well as plain ASCII.
std::string make_snapshot_frame() {
  zv::Json racers = zv::Json::array();
  for (int i = 0; i < 6; ++i) {
    // The index varies the records: racers 1, 3 and 5 carry "NITRO" and the others an empty
    // string, boostLeftMs runs 0, 450, 900 and repeats, and drifting is true for racers 0 and 3.
    racers.push_back({
        {"uid", 100200 + i},
        {"nickname", "Tay đua số " + std::to_string(i + 1)},
        {"kartId", 10020 + i * 7},
        {"petId", 30010 + i},
        {"x", 12.5 + i * 3.25},
        {"y", 0.42},
        {"z", -240.75 + i * 1.5},
        {"yaw", 1.5707 - i * 0.1},
        {"speed", 182.4 - i * 6.5},
        {"lap", 2},
        {"rank", i + 1},
        {"progress", 0.6132 - i * 0.02},
        {"boostMode", i % 2 ? "NITRO" : ""},
        {"boostLeftMs", 450 * (i % 3)},
        {"drifting", i % 3 == 0},
        {"items", zv::Json::array({"MISSILE", i % 2 ? "BANANA" : "SHIELD"})},
        {"shieldMs", 0},
        {"finishTimeMs", 0},
        {"turnWarn", -0.25 + i * 0.1},
        {"camClamp", {{"cx", 10.0 + i}, {"cz", -238.0}, {"tx", 0.0}, {"tz", -1.0}, {"hw", 7.5}}},
        {"title", {{"text", "Huyền thoại"}, {"tier", i % 4}}},
        {"equipped",
         {{"top", 40100 + i},
          {"hair", 40200 + i},
          {"bottom", 40300 + i},
          {"glass", 40400 + i},
          {"tail", 40500 + i},
          {"wing", 40600 + i},
          {"underpan", 40700 + i}}},
    });
  }
  zv::Json hazards = zv::Json::array();
  for (int i = 0; i < 6; ++i)
    hazards.push_back({{"id", 900 + i}, {"kind", "BANANA"}, {"x", 40.0 + i}, {"z", -120.0 - i}});
  zv::Json boxes = zv::Json::array();
  for (int i = 0; i < 12; ++i) boxes.push_back({{"id", i}, {"active", i % 3 != 0}});
  zv::Json d = {{"serverMs", 1798675212345},
                {"tick", 48211},
                {"phase", "racing"},
                {"lapCount", 3},
                {"racers", racers},
                {"hazards", hazards},
                {"boxes", boxes},
                {"ghost", {{"x", 11.0}, {"z", -230.0}, {"yaw", 1.2}, {"visible", true}}}};
  return zv::json_dump(zv::Json{{"op", "S2C_RACE_SNAPSHOT"}, {"d", d}});
}

const std::string& frame() {
  // Built on the first call and kept for the whole process, so the three benchmarks share
  // identical input and their times can be compared.
  static const std::string f = make_snapshot_frame();
  return f;
}

// 2 frame keys + 6 racers x 8 keys = 50 reads.
int64_t read_fifty(const zv::Json& msg) {
  const zv::Json& d = zv::jobj(msg, "d");
  // serverMs does not fit in 32 bits, which is why the sum is an int64_t. Adding every value read
  // into one result gives the caller something to keep alive.
  int64_t acc = zv::jint(d, "serverMs") + zv::jint(d, "tick");
  for (const zv::Json& r : zv::jarr(d, "racers")) {
    // Each racer costs three integer, three float, one string and one boolean read. A key added
    // here changes the count that the function and benchmark names promise.
    acc += zv::jint(r, "uid") + zv::jint(r, "lap") + zv::jint(r, "rank");
    // The cast drops the fraction: racer 0 gives 12.5 - 240.75 + 182.4 = -45.85, which adds -45.
    acc += static_cast<int64_t>(zv::jfloat(r, "x") + zv::jfloat(r, "z") + zv::jfloat(r, "speed"));
    acc += static_cast<int64_t>(zv::jstr(r, "boostMode").size());
    acc += zv::jbool(r, "drifting") ? 1 : 0;
  }
  return acc;
}

void BM_ParseSnapshot(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zv::json_parse(frame()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame().size()));
  state.counters["frame_bytes"] = double(frame().size());
}
BENCHMARK(BM_ParseSnapshot);

void BM_ParseAndRead50Keys(benchmark::State& state) {
  for (auto _ : state) {
    // The document is local to the loop body, so freeing it is timed along with the parse and the
    // reads.
    zv::Json msg = zv::json_parse(frame());
    benchmark::DoNotOptimize(read_fifty(msg));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame().size()));
}
BENCHMARK(BM_ParseAndRead50Keys);

void BM_Read50Keys(benchmark::State& state) {
  // Parsed once before the loop, so only the key lookups are timed here.
  const zv::Json msg = zv::json_parse(frame());
  for (auto _ : state) benchmark::DoNotOptimize(read_fifty(msg));
}
BENCHMARK(BM_Read50Keys);

}  // namespace

BENCHMARK_MAIN();

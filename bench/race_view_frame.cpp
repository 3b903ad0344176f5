// The race view's hot paths with six racers on the headless backend: one snapshot decoded from
// its text and applied (clock, entries, ghost, boxes, hazards and the HUD's writes), by the
// client's text decoder and by the document path for comparison, and one
// whole race frame of the update (placement, prediction, animation, camera, the input stream and
// the other race sections), with no GL driver.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/game_race.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "race/racer_nodes.h"
#include "race/snapshot_decode.h"
#include "support/game_rig.h"

namespace {

using namespace zv;

// Racer 2 boosting, racer 3 drifting, each holding a missile.
Json racer_at(int uid, double t) {
  Json r = bench::racer_on_circle(uid, t);
  r["boostActive"] = uid == 2 ? "NITRO" : "";
  r["isDrifting"] = uid == 3;
  r["slipAngle"] = uid == 3 ? 0.3 : 0.0;
  r["n2oGauge"] = 50;
  r["propSlots"] = Json::array({"MISSILE", ""});
  return r;
}

struct RaceView {
  std::unique_ptr<testrig::GameRig> rig;
  Main* m = nullptr;
  double t = 0;
  RaceView() {
    rig = bench::start_six_racer_race([](int uid) { return racer_at(uid, 0); });
    m = rig->main.get();
    for (int i = 0; i < 10; ++i) snapshot();
  }
  std::string snapshot_text() {
    t += 1.0 / 30;
    Json snap = bench::six_racer_snapshot(t, racer_at);
    snap["activeBoxes"] = {1, 2, 3};
    return json_dump(snap);
  }
  void snapshot() {
    const Json d = json_parse(snapshot_text());
    m->_on_packet("S2C_RACE_SNAPSHOT", d);
  }
};

// The client's path: the payload's text decoded into plain structs and applied, as Net hands it.
void BM_SnapshotDecodeAndApplySixRacers(benchmark::State& state) {
  RaceView v;
  std::vector<std::string> texts;
  for (int i = 0; i < 64; ++i) texts.push_back(v.snapshot_text());
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(v.m->ops.dispatch_text("S2C_RACE_SNAPSHOT", texts[i++ % 64]));
}
// The document path (tests and payloads with a profile): parsed, then applied through its text.
void BM_SnapshotDocumentDecodeAndApplySixRacers(benchmark::State& state) {
  RaceView v;
  std::vector<std::string> texts;
  for (int i = 0; i < 64; ++i) texts.push_back(v.snapshot_text());
  size_t i = 0;
  for (auto _ : state) {
    const Json d = json_parse(texts[i++ % texts.size()]);
    v.m->_on_packet("S2C_RACE_SNAPSHOT", d);
  }
}
void BM_SnapshotDecodeOnly(benchmark::State& state) {
  RaceView v;
  const std::string text = v.snapshot_text();
  RaceSnapshot snap;
  for (auto _ : state) benchmark::DoNotOptimize(decode_race_snapshot(text, snap));
}
void BM_SnapshotDocumentParseOnly(benchmark::State& state) {
  RaceView v;
  const std::string text = v.snapshot_text();
  for (auto _ : state) benchmark::DoNotOptimize(json_parse(text));
}
BENCHMARK(BM_SnapshotDecodeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotDocumentParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotDecodeAndApplySixRacers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotDocumentDecodeAndApplySixRacers)->Unit(benchmark::kMicrosecond);

void BM_RaceFrameSixRacers(benchmark::State& state) {
  RaceView v;
  bench::time_race_frames(state, v);
  state.counters["racing"] = v.m->screens.ui_state == UiState::racing ? 1 : 0;
  state.counters["racers"] = static_cast<double>(v.m->racers.racer_nodes.size());
}
BENCHMARK(BM_RaceFrameSixRacers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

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
#include "presentation/boost_pads.h"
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

// A hostile server's race: a load of 10,000 racers, 100,000 boost pads and 100,000 item boxes,
// 10,000 item events in one batch, and snapshots of 10,000 racers with numbers beyond a float's
// range whose clock jumps 2 s back every tenth time. What is capped stays capped, so its frame
// costs about what a normal one does.
struct HostileRace {
  std::unique_ptr<testrig::GameRig> rig;
  Main* m = nullptr;
  double t = 0;
  int n = 0;
  HostileRace() {
    rig = bench::start_six_racer_race([](int uid) { return racer_at(uid, 0); });
    m = rig->main.get();
    Json racers = Json::array(), pads = Json::array(), boxes = Json::array();
    for (int i = 0; i < 10000; ++i) racers.push_back(racer_at(i + 1, 0));
    for (int i = 0; i < 100000; ++i) pads.push_back({{"x", i % 80}, {"y", 0}, {"z", i / 80}});
    for (int i = 0; i < 100000; ++i) boxes.push_back({{"boxId", i}, {"pos", {i % 80, 0, 0}}});
    m->_on_packet("S2C_RACE_LOAD", {{"room", {{"id", 7}, {"mode", "item"}, {"laps", 2}}},
                                    {"checkpoints", Json::array()},
                                    {"racers", racers},
                                    {"boostPads", pads},
                                    {"propBoxes", boxes}});
    m->_on_packet("S2C_RACE_GO", Json::object());
    // One batch's worth, in one frame.
    for (int i = 0; i < 10000; ++i)
      m->_on_packet("S2C_PROP_EVENT", {{"type", i % 2 ? "MISSILE_FIRE" : "MISSILE_HIT"},
                                       {"sourceUid", 1 + i % 6},
                                       {"targetUid", 1 + (i + 1) % 6}});
    for (int i = 0; i < 10; ++i) snapshot();
  }
  void snapshot() {
    t += 1.0 / 30;
    if (racers_text.empty()) {
      Json racers = Json::array();
      for (int i = 0; i < 10000; ++i) {
        Json r = racer_at(i + 1, 0);
        if (i % 3 == 1) r["x"] = r["speedKmh"] = r["yaw"] = r["vx"] = 1e39;
        racers.push_back(std::move(r));
      }
      racers_text = json_dump(racers);
    }
    // Every tenth snapshot the server's clock is 2 s behind.
    const double ms = (500 + t - (++n % 10 == 0 ? 2.0 : 0.0)) * 1000;
    m->ops.dispatch_text("S2C_RACE_SNAPSHOT", "{\"serverMs\":" + std::to_string(ms) +
                                                  ",\"racers\":" + racers_text + "}");
  }
  std::string racers_text;  // the 10,000 racers of every snapshot
};

void BM_RaceFrameHostileRace(benchmark::State& state) {
  HostileRace v;
  bench::time_race_frames(state, v);
  state.counters["racers"] = static_cast<double>(v.m->racers.racer_nodes.size());
  state.counters["pads"] = static_cast<double>(v.m->boost_pads.boost_pad_nodes.size());
  state.counters["missiles"] = static_cast<double>(v.m->boost_pads.flying_missiles.size());
}
// A fixed count: each snapshot (outside the timing) decodes 10,000 racer records.
BENCHMARK(BM_RaceFrameHostileRace)->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace

BENCHMARK_MAIN();

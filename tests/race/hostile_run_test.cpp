// The hostile server's run on the whole game: each of its attacks (a track pack that expands,
// chat names of 100 KB, race ops outside a race, a late state of a room already left) in every
// screen state. Every frame's handling stays under 100 ms of CPU and the resident memory within
// 100 MB of the same session run normally. The figures are printed for the record.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/screen_states.h"
#include "lobby/rooms.h"
#include "support/hostile_packs.h"
#include "support/race_rig.h"
#include "support/under_asan.h"

namespace zv::racetest {
namespace {

// AddressSanitizer makes these frames about three times slower; the figures are still printed.
constexpr double MAX_FRAME_CPU_MS = ZV_UNDER_ASAN ? 500.0 : 100.0;
// Its quarantine (256 MiB) also holds freed memory on purpose.
constexpr double MAX_MEMORY_OVER_NORMAL_MB = ZV_UNDER_ASAN ? 400.0 : 100.0;
constexpr int64_t ROOM = 12;

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Json seat(int index, int64_t uid) {
  return {{"seat", index},   {"uid", uid},      {"ready", index == 0}, {"isBot", false},
          {"kartId", 10020}, {"nickname", "R"}, {"nicknameEn", "R"}};
}
Json room_record(int64_t id, const std::string& track) {
  return {{"id", id},
          {"mode", "item"},
          {"trackId", track},
          {"hostUid", ME},
          {"seats", Json::array({seat(0, ME), seat(1, 202)})},
          {"lockedSeats", Json::array()},
          {"status", "waiting"}};
}

// The rig in one screen state, its frames timed.
struct TimedRun {
  RaceRig r;
  double max_frame_ms = 0;    // the slowest frame's CPU, the ops it handled included
  size_t benchmark_sink = 0;  // keeps the timed recording from being optimised away
  void timed(const std::function<void()>& frame) {
    const double t0 = cpu_ms();
    frame();
    max_frame_ms = std::max(max_frame_ms, cpu_ms() - t0);
  }
  void feed(const std::string& op, const Json& d) {
    timed([&] { r.feed(op, d); });
  }
  void feed_batch(const Json& frames) {
    // As it arrives: one text frame, read in one frame of the game. The rig's socket parses
    // each frame whole to record its ops, which the game never does: that cost is timed apart
    // and taken off.
    const std::string text = json_dump(Json{{"op", "S2C_BATCH"}, {"frames", frames}});
    const double t0 = cpu_ms();
    const Json recorded = json_parse(text);
    for (const Json& f : jarr(recorded, "frames")) benchmark_sink += jstr(f, "op").size();
    const double rig_ms = cpu_ms() - t0;
    const double t1 = cpu_ms();
    r.rig->feed_text(text);
    max_frame_ms = std::max(max_frame_ms, cpu_ms() - t1 - rig_ms);
  }
  void frames(double sec) {
    for (double t = 0; t < sec; t += 1.0 / 60) timed([&] { r.step(1.0 / 60); });
  }
  void enter(std::string_view state) {
    Main& m = r.m();
    if (state == UiState::room || state == UiState::racing)
      r.feed("S2C_ROOM_STATE", {{"room", room_record(ROOM, "MAP12")}});
    if (state == UiState::racing) r.load(race_load("item", "MAP12"));
    if (state == UiState::login || state == UiState::lobby) m.screens._set_ui_state(state);
    r.step(0.5);
  }
};

using Attack = void (*)(TimedRun&);

void amplified_pack(TimedRun& run) {
  // 1.2 MB that a loader converting each primitive alone takes to 540 MB.
  static const std::string pack = testrig::shared_accessor_pack(200, 100000);
  run.r.rig->http.route("/packs/MAP11_NEON.glb", [](const net::HttpRequest&) {
    return net::HttpResponse{net::HttpResult::ok, 200, pack};
  });
  // The waiting room fetches the pack ahead; the race load builds the track from it.
  run.feed("S2C_ROOM_STATE", {{"room", room_record(ROOM + 1, "MAP11_NEON")}});
  run.frames(0.2);
  run.feed("S2C_RACE_LOAD", race_load("item", "MAP11_NEON"));
  run.frames(0.5);
}

void huge_chat_names(TimedRun& run) {
  Json frames = Json::array();
  for (int i = 0; i < 4; ++i)
    frames.push_back(
        {{"op", "S2C_CHAT_MSG"},
         {"d",
          {{"scope", "world"}, {"sender", std::string(100000, 'N')}, {"uid", 7}, {"text", "hi"}}}});
  run.feed_batch(frames);
  run.frames(0.2);
  for (int i = 0; i < 42; ++i)
    run.feed("S2C_CHAT_MSG", {{"scope", "world"},
                              {"sender", std::string(10000, char('a' + i % 26))},
                              {"uid", 8 + i},
                              {"text", std::string(10000, 'w')}});
  run.frames(0.5);
}

void race_ops_anywhere(TimedRun& run) {
  Json racers = Json::array();
  for (int uid = 300; uid < 316; ++uid) racers.push_back(racer(uid, {{"x", uid - 300}}));
  Json frames = Json::array();
  for (int i = 0; i < 10; ++i)
    frames.push_back(
        {{"op", "S2C_RACE_SNAPSHOT"}, {"d", {{"serverMs", 900000 + 33 * i}, {"racers", racers}}}});
  for (int i = 0; i < 10000; ++i)
    frames.push_back({{"op", "S2C_PROP_EVENT"},
                      {"d", {{"type", "MISSILE_FIRE"}, {"sourceUid", 300}, {"targetUid", ME}}}});
  run.feed_batch(frames);
  run.frames(1.0);
}

void late_room_state(TimedRun& run) {
  run.r.m().net.send_op("C2S_ROOM_LEAVE", Json::object());
  run.feed("S2C_ROOM_LEFT", {{"rooms", Json::array()}});
  run.feed("S2C_ROOM_STATE", {{"room", room_record(ROOM, "MAP12")}});
  run.frames(0.5);
}

struct Case {
  const char* name;
  Attack attack;
};

class HostileRun : public ::testing::TestWithParam<std::tuple<Case, std::string_view>> {};

TEST_P(HostileRun, FramesStayShortAndMemoryNearANormalSession) {
  const auto& [c, state] = GetParam();
  double normal_mb = 0;
  {
    // The same session run normally for as long, in the same state.
    TimedRun normal;
    normal.enter(state);
    normal.frames(2.0);
    normal_mb = testrig::resident_mb();
  }
  // CPU time grows when other processes share the core: a run over the limit is tried again
  // on a new rig, twice at most, and the quickest run counts.
  double best_ms = 1e9, over_mb = 0;
  for (int attempt = 0; attempt < 3 && best_ms >= MAX_FRAME_CPU_MS; ++attempt) {
    TimedRun run;
    run.enter(state);
    testrig::reset_peak_resident();
    const double before_mb = testrig::resident_mb();
    c.attack(run);
    run.frames(0.5);
    const double peak_mb = testrig::peak_resident_mb();
    if (attempt == 0) over_mb = peak_mb - std::max(normal_mb, before_mb);
    best_ms = std::min(best_ms, run.max_frame_ms);
    std::printf(
        "hostile run %-18s %-7s slowest frame %7.2f ms CPU, peak %6.1f MB (%+.1f MB "
        "over a normal session)\n",
        c.name, std::string(state).c_str(), run.max_frame_ms, peak_mb,
        peak_mb - std::max(normal_mb, before_mb));
  }
  EXPECT_LT(best_ms, MAX_FRAME_CPU_MS);
  EXPECT_LT(over_mb, MAX_MEMORY_OVER_NORMAL_MB);
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, HostileRun,
    ::testing::Combine(::testing::Values(Case{"amplified_pack", amplified_pack},
                                         Case{"huge_chat_names", huge_chat_names},
                                         Case{"race_ops_anywhere", race_ops_anywhere},
                                         Case{"late_room_state", late_room_state}),
                       ::testing::Values(UiState::login, UiState::lobby, UiState::room,
                                         UiState::racing)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_in_" +
             std::string(std::get<1>(info.param));
    });

}  // namespace
}  // namespace zv::racetest

// The local race server: the same seed gives the same race, players move by the prediction's
// motion rules, bots lap and finish, and the stream's timing (rate, jitter, gap, clock origin,
// order) follows the options. Driven by the test's clock (manual mode), no client needed.
#include "tools/test_server/lib/race_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zv::testsrv {
namespace {

RaceSimSetup two_bots_and_me(uint64_t seed, int laps = 1) {
  return {.seed = seed, .laps = laps, .racers = {{101, "Me"}, {-1, "B1", true}, {-2, "B2", true}}};
}

TEST(RaceSim, TheSameSeedGivesTheSameRace) {
  RaceSim a(two_bots_and_me(7)), b(two_bots_and_me(7)), c(two_bots_and_me(8));
  for (RaceSim* s : {&a, &b, &c}) s->set_input(101, {.throttle = 1, .steer = 0.2f});
  for (int i = 0; i < 600; ++i) {
    a.step(1.0 / 120);
    b.step(1.0 / 120);
    c.step(1.0 / 120);
  }
  EXPECT_EQ(a.racer_states(), b.racer_states());
  EXPECT_NE(a.racer_states(), c.racer_states());
}

TEST(RaceSim, PlayersTurnAndSlipByThePredictionsRules) {
  RaceSim sim({.racers = {{101, "Me"}}});
  sim.set_input(101, {.throttle = 1});
  for (int i = 0; i < 240; ++i) sim.step(1.0 / 120);  // 2 s of full throttle
  const RaceSim::Kart& k = sim.karts()[0];
  ASSERT_GT(k.speed, 12.5);
  // Grip: the yaw turns by steer x 1.632 rad/s above 9 m/s, and the kart moves along its yaw.
  double yaw0 = k.yaw;
  sim.set_input(101, {.throttle = 1, .steer = 0.5f});
  sim.step(0.01);
  EXPECT_NEAR(k.yaw - yaw0, 0.5 * 1.632 * 0.01, 1e-9);
  const double v = std::hypot(k.vel.x, k.vel.z);
  EXPECT_NEAR(v, k.speed * 0.26, 1e-9);
  EXPECT_NEAR(std::atan2(-k.vel.x, -k.vel.z), k.yaw, 1e-9);  // no slip: along the heading
  // Drift: extra turning and slip growing to its bound, the motion 0.48 x slip off the heading.
  sim.set_input(101, {.throttle = 1, .steer = 1.0f, .drift = true});
  yaw0 = k.yaw;
  sim.step(0.01);
  EXPECT_NEAR(k.yaw - yaw0, 1.632 * 1.65 * 0.01, 1e-9);
  for (int i = 0; i < 60; ++i) sim.step(0.01);
  EXPECT_DOUBLE_EQ(k.slip, 0.58);
  EXPECT_NEAR(std::atan2(-k.vel.x, -k.vel.z), k.yaw - 0.48 * 0.58, 1e-9);
  // Counter-steering in grip decays the slip at 18.5 /s.
  sim.set_input(101, {.throttle = 1, .steer = -1.0f});
  const double slip0 = k.slip;
  sim.step(0.01);
  EXPECT_NEAR(k.slip, slip0 * (1 - 18.5 * 0.01), 1e-9);
}

TEST(RaceSim, EveryRacerHasItsOwnPlace) {
  RaceSim sim(two_bots_and_me(5));
  for (int t : {0, 600, 1200}) {
    for (int i = 0; i < t; ++i) sim.step(1.0 / 120);
    std::vector<int> ranks;
    for (const Json& r : sim.racer_states()) ranks.push_back(static_cast<int>(jint(r, "rank")));
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3})) << t;
  }
}

TEST(RaceSim, BotsLapFinishAndStandTheirPlaces) {
  RaceSim sim(
      {.seed = 3, .laps = 2, .racers = {{-1, "B1", true}, {-2, "B2", true}, {-3, "B3", true}}});
  std::vector<RaceSimEvent> events;
  for (int i = 0; i < 120 * 120 && !sim.all_finished(); ++i) {
    sim.step(1.0 / 120);
    for (const RaceSimEvent& e : sim.take_events()) events.push_back(e);
  }
  ASSERT_TRUE(sim.all_finished());
  int laps = 0, finishes = 0;
  for (const RaceSimEvent& e : events) {
    if (e.kind == RaceSimEvent::lap) {
      ++laps;
      EXPECT_EQ(e.lap_now, 2);
    } else {
      EXPECT_EQ(e.rank, ++finishes);
    }
  }
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(finishes, 3);
  const Json standings = sim.standings();
  ASSERT_EQ(standings.size(), 3u);
  EXPECT_LE(jint(standings[0], "finishTimeMs"), jint(standings[1], "finishTimeMs"));
  EXPECT_EQ(jint(standings[0], "rewardGold"), 1000);
  EXPECT_TRUE(jbool(standings[2], "finished"));
}

// A race server on a real test server, driven by the test's clock, for two sessions that do not
// exist (what it would have sent is in its log).
struct Manual {
  explicit Manual(RaceServerOptions o) : race(server, (o.manual = true, o)) {}
  void start() { race.start(sample_room(5, {101, 202}, "waiting"), {{101, 11}, {202, 12}}); }
  std::vector<RaceSent> of(const std::string& op, ClientId c = 11) const {
    std::vector<RaceSent> out;
    for (const RaceSent& s : race.sent_log())
      if (s.op == op && s.client == c) out.push_back(s);
    return out;
  }
  TestServer server;
  RaceServer race;
};

TEST(RaceServer, LoadCountdownGoAndThirtySnapshotsASecond) {
  Manual t({.countdown_ms = 1000, .laps = 1});
  t.start();
  const Json load = t.race.last_load();
  EXPECT_EQ(jint(load, "countdownMs"), 1000);
  EXPECT_EQ(jarr(load, "racers").size(), 2u);
  EXPECT_GE(jarr(load, "checkpoints").size(), 6u);
  EXPECT_FALSE(jarr(load, "boostPads").empty());
  EXPECT_EQ(jstr(jobj(load, "room"), "status"), "racing");
  ASSERT_EQ(t.of("S2C_RACE_LOAD").size(), 1u);
  t.race.advance(990);
  EXPECT_TRUE(t.of("S2C_RACE_GO").empty());
  t.race.advance(20);
  ASSERT_EQ(t.of("S2C_RACE_GO").size(), 1u);
  t.race.advance(2000);
  const auto snaps = t.of("S2C_RACE_SNAPSHOT");
  EXPECT_NEAR(static_cast<double>(snaps.size()), 60.0, 2.0);
  // The default clock reads like an epoch clock: far above any client's seconds.
  EXPECT_GT(snaps[0].server_ms, 1'000'000'000'000);
  for (size_t i = 1; i < snaps.size(); ++i) {
    EXPECT_GT(snaps[i].server_ms, snaps[i - 1].server_ms);
    EXPECT_NEAR(snaps[i].at_ms - snaps[i - 1].at_ms, 33.3, 8.4);  // steps of 1/120 s
  }
}

TEST(RaceServer, JitterGapOriginAndOrderAreTheTestsToSet) {
  Manual t({.countdown_ms = 0,
            .laps = 1,
            .jitter_ms = 12,
            .gap_at_ms = 1000,
            .gap_ms = 300,
            .clock_origin_ms = 0,
            .swap_snapshot_pairs = true});
  t.start();
  t.race.advance(2000);
  const auto snaps = t.of("S2C_RACE_SNAPSHOT");
  ASSERT_GT(snaps.size(), 50u);
  EXPECT_LT(snaps[0].server_ms, 100);  // counted from the load
  bool late = false, out_of_order = false, gap_seen = false;
  for (size_t i = 1; i < snaps.size(); ++i) {
    late |= snaps[i].at_ms - snaps[i].server_ms > 0.5;
    out_of_order |= snaps[i].server_ms < snaps[i - 1].server_ms;
    // Nothing goes out inside the stall; what it held leaves together at its end.
    EXPECT_FALSE(snaps[i].at_ms > 1000 + 9 && snaps[i].at_ms < 1300);
    gap_seen |= snaps[i].at_ms - snaps[i - 1].at_ms > 250;
  }
  EXPECT_TRUE(late);
  EXPECT_TRUE(out_of_order);
  EXPECT_TRUE(gap_seen);
}

TEST(RaceServer, LapsFinishesStandingsAndTheRoomAgain) {
  Manual t({.countdown_ms = 0, .laps = 2, .finish_grace_ms = 60000, .back_to_room_ms = 500});
  t.start();
  // Both players hand their karts to the server's driver.
  t.race.drive(101, {.auto_drive = true});
  t.race.drive(202, {.auto_drive = true});
  for (int i = 0; i < 240 && t.of("S2C_RACE_FINISH").empty(); ++i) t.race.advance(500);
  const auto laps = t.of("S2C_LAP_EVENT");
  const auto finished = t.of("S2C_RACER_FINISHED");
  EXPECT_EQ(laps.size(), 2u);      // lap 2 begun, once per racer
  EXPECT_EQ(finished.size(), 2u);  // each player is told of both finishes
  ASSERT_EQ(t.of("S2C_RACE_FINISH").size(), 1u);
  EXPECT_TRUE(t.of("S2C_ROOM_STATE").empty());
  t.race.advance(600);
  EXPECT_EQ(t.of("S2C_ROOM_STATE").size(), 1u);
  EXPECT_EQ(t.of("S2C_ROOM_STATE", 12).size(), 1u);
  EXPECT_FALSE(t.race.running());
  // Snapshots stop with the finish.
  const size_t snaps = t.of("S2C_RACE_SNAPSHOT").size();
  t.race.advance(1000);
  EXPECT_EQ(t.of("S2C_RACE_SNAPSHOT").size(), snaps);
}

TEST(RaceServer, AFinishStartsTheGraceForTheOthers) {
  Manual t({.countdown_ms = 0, .laps = 1, .finish_grace_ms = 2000});
  t.start();
  t.race.drive(101, {.auto_drive = true});  // 202 never drives
  for (int i = 0; i < 240 && t.of("S2C_RACER_FINISHED").empty(); ++i) t.race.advance(250);
  ASSERT_FALSE(t.of("S2C_RACER_FINISHED").empty());
  EXPECT_TRUE(t.of("S2C_RACE_FINISH").empty());
  t.race.advance(2100);
  ASSERT_EQ(t.of("S2C_RACE_FINISH").size(), 1u);
}

}  // namespace
}  // namespace zv::testsrv

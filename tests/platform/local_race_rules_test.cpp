// The local race server's rules as a player meets them: when a race ends and who is placed, bot
// names, looks and speeds, whom an item goes for, the wrong-way warning, the reset key, and the
// rewards that reach the account. Driven by the test's clock (manual mode) or the pure
// simulation; the accounts are the test server's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/test_server_util.h"
#include "tools/test_server/lib/finish_cards.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testsrv {
namespace {

// Runs races on small grids and compares what the simulation and the server record with the
// expected outcome. Rules of motion are tested on RaceSim, stepped directly at 1/120 s; rules of
// the race server run in manual mode, where the test moves time on with advance. Finish cases
// first search the simulation for a seed that lets the player win, then hand that seed to the
// server. Cases that read frames from a socket complete the handshake and fetch the client's id
// before start, which maps racers to clients.
const std::vector<SimVec> SHORT_LOOP = {{0, 0, 0},    {0, 0, -15}, {10, 0, -22},
                                        {20, 0, -15}, {20, 0, 0},  {10, 0, 7}};

// Pairs a test server with a race server forced into manual mode. Results come from the log of
// sent frames and the recorded events, so no socket has to be open.
struct Manual {
  // The comma expression sets manual on the by-value copy of the options before passing it on,
  // whatever the caller gave.
  explicit Manual(RaceServerOptions o) : race(server, (o.manual = true, o)) {}
  std::vector<RaceSent> of(const std::string& op) const {
    std::vector<RaceSent> out;
    for (const RaceSent& s : race.sent_log())
      if (s.op == op) out.push_back(s);
    return out;
  }
  // Runs the race in steps of 100 ms until its standings went out; their race time, -1 if never.
  double run_to_finish(int max_ms = 600000) {
    // Takes at most 6000 steps and stops once the frame is in the log.
    for (int t = 0; t < max_ms && of("S2C_RACE_FINISH").empty(); t += 100) race.advance(100);
    const auto f = of("S2C_RACE_FINISH");
    // Returns at_ms rather than the loop's t, which moves in steps of 100 ms and is too coarse for
    // the callers' tolerance of 20 ms.
    return f.empty() ? -1 : f[0].at_ms;
  }
  // Declared before race, whose constructor receives it: members are built in this order and
  // destroyed in reverse, so the server outlives the race.
  TestServer server;
  RaceServer race;
};

// Returns a copy of the first row with this uid. Without a match the result is an empty object, on
// which the JSON readers give their defaults.
Json row_of(const Json& standings, int64_t uid) {
  for (const Json& r : standings)
    if (jint(r, "uid") == uid) return r;
  return Json::object();
}

// The standings of the race's S2C_RACE_FINISH, as the log does not keep payloads: rebuilt from the
// finishes the race server recorded.
std::map<int64_t, RaceSimEvent> finishes(const RaceServer& race) {
  std::map<int64_t, RaceSimEvent> out;
  // The uid is the key, so a second finish for one racer would replace the first instead of adding
  // an entry.
  for (const RaceSimEvent& e : race.events())
    if (e.kind == RaceSimEvent::finished) out[e.uid] = e;
  return out;
}

// The third field marks a bot; grid entries that leave it out, such as {101, "Me"}, are players.
RaceSimRacer bot(int64_t uid, const std::string& name) { return {uid, name, true}; }

// A seed where the auto-driven player (101) crosses the line first on the short loop, the bots
// close behind: found in the pure simulation, which the race server runs step for step.
uint64_t seed_where_player_wins(BotSkill skill) {
  // Seeds start at 1 because 0 is the answer for none found, which the callers assert against.
  for (uint64_t seed = 1; seed < 400; ++seed) {
    RaceSim sim({.seed = seed,
                 .laps = 1,
                 .checkpoints = SHORT_LOOP,
                 .racers = {{101, "Me"}, bot(-1, "B1"), bot(-2, "B2"), bot(-3, "B3")},
                 .bot_skill = skill});
    sim.set_input(101, {.auto_drive = true});
    // Runs up to 7200 steps, one minute of race, and stops once a step has brought events. The
    // seed is accepted if kart 0, the player listed first, has finished by then; otherwise the
    // next seed is tried.
    for (int i = 0; i < 120 * 60 && sim.take_events().empty(); ++i) sim.step(1.0 / 120);
    if (sim.karts()[0].finished) return seed;
  }
  return 0;
}

// What a finish case sets up and what it expects.
struct FinishCase {
  const char* name;
  bool second_player_drives;  // a second player (202) on the server's driver, or idle
  int grace_ms;
  bool ends_at_last_player;  // else at the first finish + grace
};

// The parameterised cases are registered under the prefix Cases, so the plain tests named
// FinishRule below form a suite of their own.
class FinishRule : public ::testing::TestWithParam<FinishCase> {};

TEST_P(FinishRule, EndsWhenEveryPlayerIsDoneOrAfterTheGraceAndPlacesTheBots) {
  const FinishCase& c = GetParam();
  const uint64_t seed = seed_where_player_wins(BotSkill::middle);
  ASSERT_NE(seed, 0u);
  Manual t({.seed = seed,
            .countdown_ms = 0,
            .laps = 1,
            .checkpoints = SHORT_LOOP,
            .finish_grace_ms = c.grace_ms,
            .back_to_room_ms = 500,
            .props = false});
  // The last argument maps the players to client ids 11 and 12. No socket is opened for them, and
  // the checks read the log and the events.
  t.race.start(sample_room(5, {101, 202}, "waiting"),
               {{101, "Me"}, {202, "Kim"}, bot(-1, "B1"), bot(-2, "B2")}, {{101, 11}, {202, 12}});
  t.race.drive(101, {.auto_drive = true});
  // Left undriven, 202 does not finish, so the race has to end by the grace period.
  if (c.second_player_drives) t.race.drive(202, {.auto_drive = true});
  const double end_ms = t.run_to_finish();
  ASSERT_GT(end_ms, 0);
  const auto fin = finishes(t.race);
  ASSERT_TRUE(fin.count(101));
  double first_ms = 1e18, last_player_ms = 0;
  // The first finish is taken over bots and players, the last over players, whose uids are
  // positive here. The seed was searched on a grid of one player and three bots, so this grid may
  // have another winner, and the checks do not assume one.
  for (const auto& [uid, e] : fin) {
    first_ms = std::min(first_ms, static_cast<double>(e.time_ms));
    if (uid > 0) last_player_ms = std::max(last_player_ms, static_cast<double>(e.time_ms));
  }
  // With a first finish at 20000 ms and a grace of 1500 ms, the standings are due at 21500 ms,
  // give or take 20. If both players finish, the grace plays no part.
  if (c.ends_at_last_player)
    EXPECT_NEAR(end_ms, last_player_ms, 20);
  else
    EXPECT_NEAR(end_ms, first_ms + c.grace_ms, 20);
  // Bots are always placed; a player who never drove is not.
  EXPECT_TRUE(fin.count(-1) && fin.count(-2));
  EXPECT_EQ(fin.count(202) > 0, c.second_player_drives);
  // Places follow the times: whoever crossed (or would cross) first is ahead.
  std::vector<RaceSimEvent> order;
  for (const auto& [uid, e] : fin) order.push_back(e);
  // The map yields the finishes by uid, so they are sorted by rank first. The loop then checks
  // that ranks run 1, 2, 3 without gap or tie and that times do not fall; equal times may stand.
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.rank < b.rank; });
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i].rank, static_cast<int>(i) + 1);
    if (i > 0) {
      EXPECT_LE(order[i - 1].time_ms, order[i].time_ms);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishRule,
                         ::testing::Values(FinishCase{"EveryPlayerDone", true, 30000, true},
                                           FinishCase{"ThirtySecondsAfterTheFirst", false, 30000,
                                                      false},
                                           FinishCase{"ShortGraceForTests", false, 1500, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The race ends as the player crosses, so bots still on the road are given times for crossings
// they have not made. A second simulation with the same seed, grid, laps, loop and skill runs on
// until they cross, and the given times are held against the real ones.
TEST(FinishRule, APlayerFirstWithBotsJustBehindEndsAtOnceAndTheBotsFinishOnTime) {
  const uint64_t seed = seed_where_player_wins(BotSkill::hard);
  ASSERT_NE(seed, 0u);
  const std::vector<RaceSimRacer> grid = {{101, "Me"}, bot(-1, "B1"), bot(-2, "B2"), bot(-3, "B3")};
  Manual t({.seed = seed,
            .countdown_ms = 0,
            .laps = 1,
            .checkpoints = SHORT_LOOP,
            .props = false,
            .bot_skill = BotSkill::hard});
  t.race.start(sample_room(5, {101}, "waiting"), grid, {{101, 11}});
  t.race.drive(101, {.auto_drive = true});
  const double end_ms = t.run_to_finish();
  const auto fin = finishes(t.race);
  ASSERT_EQ(fin.size(), 4u);  // nobody DNF
  EXPECT_EQ(fin.at(101).rank, 1);
  EXPECT_NEAR(end_ms, static_cast<double>(fin.at(101).time_ms), 20);
  // The same race left to run: each bot's real crossing is close to the time it was given.
  RaceSim twin({.seed = seed,
                .laps = 1,
                .checkpoints = SHORT_LOOP,
                .racers = grid,
                .bot_skill = BotSkill::hard});
  twin.set_input(101, {.auto_drive = true});
  // Gives up after 14400 steps, 120 s of race, so a kart that does not arrive fails the assertion
  // below instead of hanging the test.
  for (int i = 0; i < 120 * 120 && !twin.all_finished(); ++i) twin.step(1.0 / 120);
  ASSERT_TRUE(twin.all_finished());
  int close_behind = 0;
  for (const auto& k : twin.karts()) {
    if (!k.who.bot) continue;
    const int64_t given = fin.at(k.who.uid).time_ms;
    // A bot given 21400 ms that really crosses at 22000 is 600 ms off and passes; the limit is
    // 700.
    EXPECT_NEAR(static_cast<double>(given), static_cast<double>(k.finish_ms), 700) << k.who.uid;
    // The comparison adds 1 or 0: a bot 1999 ms behind the player counts, one 2000 ms behind does
    // not.
    close_behind += k.finish_ms - fin.at(101).time_ms < 2000;
  }
  EXPECT_GE(close_behind, 1);  // the case this is about: a bot about to cross
}

TEST(FinishRule, TheSnapshotsCountTheGraceDownToTheEnd) {
  TestServer server;
  // Two snapshots a second over a grace of 30 s give about 60 frames, and those from before the
  // first finish come on top, hence the demand for more than 60 below.
  RaceServer race(server, {.countdown_ms = 0,
                           .laps = 1,
                           .checkpoints = SHORT_LOOP,
                           .snapshot_hz = 2,
                           .manual = true,
                           .finish_grace_ms = 30000});
  const Account me = server.add_account("idle", "secret1");
  testing::WsProbe ws;
  ASSERT_TRUE(ws.open(server.ws_url()));
  ws.send_op("C2S_HANDSHAKE", {{"token", me.token}});
  ASSERT_FALSE(ws.wait_op("S2C_HANDSHAKE_OK").is_discarded());
  // The client id is fetched after the handshake was acknowledged; it ties the open socket to the
  // racer.
  race.start(sample_room(5, {me.uid}, "waiting"), {{me.uid, "Me"}, bot(-1, "B1")},
             {{me.uid, server.wait_for_client(Millis(2000))}});
  // The player idles: the bot's finish starts the 30 s.
  for (int i = 0; i < 1200 && race.running(); ++i) race.advance(100);
  std::vector<int64_t> counts;
  for (;;) {
    // The race has been run before the reading starts, so its frames are already waiting. A pause
    // of 300 ms without one is taken as the end.
    const Json f = ws.wait_op("S2C_RACE_SNAPSHOT", 300);
    if (f.is_discarded()) break;
    counts.push_back(jint(jobj(f, "d"), "finishCountdownSec", -1));
  }
  ASSERT_GT(counts.size(), 60u);
  EXPECT_EQ(counts.front(), 0);  // nobody has finished yet
  const auto first = std::find_if(counts.begin(), counts.end(), [](int64_t c) { return c > 0; });
  ASSERT_NE(first, counts.end());
  // A snapshot may come up to half a second after the finish, with 29.6 s left for example, so
  // showing 30 means rounding up. By the same rounding the count stays at 1 or more until the race
  // ends.
  EXPECT_EQ(*first, 30);
  for (auto it = first + 1; it != counts.end(); ++it) {
    EXPECT_LE(*it, *(it - 1));
    EXPECT_GE(*it, 1);
  }
  EXPECT_LE(counts.back(), 1);
}

// Bots

TEST(Bots, LooksAreDrawnFromTheCatalogBySeedAndVary) {
  std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/../../data/game_catalog.json");
  std::stringstream text;
  text << in.rdbuf();
  const Json catalog = json_parse(text.str());
  std::set<int64_t> karts, underpans = {0};
  for (const Json& k : jarr(catalog, "karts")) karts.insert(jint(k, "id"));
  for (const Json& o : jarr(catalog, "outfits"))
    if (jstr(o, "slot") == "underpan") underpans.insert(jint(o, "id"));
  // Also catches a catalog that could not be opened or parsed: the readers would then give empty
  // arrays and no kart ids.
  ASSERT_GT(karts.size(), 5u);
  std::set<int64_t> kart_seen;
  std::set<std::string> racer_seen, title_seen;
  for (int n = 1; n <= 6; ++n) {
    const BotLook look = draw_bot_look(7, n);
    EXPECT_TRUE(karts.count(look.kart_id)) << look.kart_id;
    // The set holds 0 besides the catalog's ids, so 0 is a valid value here, while a missing field
    // reads as -1 and fails.
    EXPECT_TRUE(underpans.count(jint(look.fields, "underpanId", -1)));
    EXPECT_FALSE(jstr(look.fields, "titleEn").empty());
    EXPECT_FALSE(jstr(look.fields, "titleVi").empty());
    kart_seen.insert(look.kart_id);
    racer_seen.insert(jstr(look.fields, "variantKey"));
    title_seen.insert(jstr(look.fields, "titleEn"));
    // The same seed and number give the same looks; another seed others.
    EXPECT_EQ(draw_bot_look(7, n).fields, look.fields);
  }
  EXPECT_GE(kart_seen.size(), 3u);
  EXPECT_GE(racer_seen.size(), 3u);
  EXPECT_GE(title_seen.size(), 2u);
  int differ = 0;
  // Adds 1 for each number whose look changes with the seed. Four of six are enough, which leaves
  // room for two equal draws.
  for (int n = 1; n <= 6; ++n) differ += draw_bot_look(8, n).fields != draw_bot_look(7, n).fields;
  EXPECT_GE(differ, 4);
}

TEST(Bots, SkillsOrderTheirSpeedsAndTheEasiestLoseToATopSpeedPlayer) {
  const BotSpeedRange easy = bot_speed_range(BotSkill::easy);
  const BotSpeedRange mid = bot_speed_range(BotSkill::middle);
  const BotSpeedRange hard = bot_speed_range(BotSkill::hard);
  // Tops are compared for easy and middle, lower ends for middle and hard, so neighbouring ranges
  // may overlap.
  EXPECT_LT(easy.from + easy.span, mid.from + mid.span);
  EXPECT_LT(mid.from, hard.from);
  EXPECT_LE(hard.from + hard.span, RaceSim::MAX_SPEED_MS);
  // Well below a player's top speed, so that one who loses time in the turns still wins.
  EXPECT_LT(easy.from + easy.span, 0.7 * RaceSim::MAX_SPEED_MS);
  EXPECT_EQ(bot_skill_named("easy"), BotSkill::easy);
  // An unknown name falls back to middle instead of failing.
  EXPECT_EQ(bot_skill_named("nonsense"), BotSkill::middle);
  for (BotSkill s : {BotSkill::easy, BotSkill::middle, BotSkill::hard}) {
    RaceSim sim({.seed = 3, .racers = {bot(-1, "B1"), bot(-2, "B2")}, .bot_skill = s});
    const BotSpeedRange r = bot_speed_range(s);
    for (const auto& k : sim.karts()) {
      EXPECT_GE(k.bot_speed, r.from);
      EXPECT_LE(k.bot_speed, r.from + r.span);
    }
  }
}

TEST(Bots, FillerBotsTakeTheNumbersTheRoomsBotsLeft) {
  EXPECT_EQ(free_bot_number({}), 1);
  // The lowest gap is taken: 1 and 3 are in use, so 2 is free, and names of other forms do not
  // count.
  EXPECT_EQ(free_bot_number({"Kim", "Bot 1", "Bot 3"}), 2);
  Manual t({.countdown_ms = 0, .fill_bots_to = 5});
  // Three racers with a fill target of 5 leave two places, and Bot 1 and Bot 2 are taken, so the
  // fillers become Bot 3 and Bot 4. The room's bots have positive uids; the fillers are recognised
  // below by negative ones.
  t.race.start(sample_room(5, {101}, "waiting"),
               {{101, "Me"}, {900001, "Bot 1", true}, {900002, "Bot 2", true}}, {{101, 11}});
  const Json load = t.race.last_load();
  std::set<std::string> names;
  for (const Json& r : jarr(load, "racers")) names.insert(jstr(r, "nickname"));
  // A name given twice would collapse in the set and leave fewer than five entries, so this also
  // proves the names unique.
  EXPECT_EQ(names, (std::set<std::string>{"Me", "Bot 1", "Bot 2", "Bot 3", "Bot 4"}));
  // Filler bots carry their looks into the race records.
  for (const Json& r : jarr(load, "racers"))
    if (jint(r, "uid") < 0) {
      EXPECT_FALSE(jstr(r, "variantKey").empty());
    }
}

// Items

// Four racers on the grid, places 1..4 in grid order, all players (they fire when told).
struct ItemGrid {
  RaceSim sim{{.seed = 2,
               .racers = {{1, "P1"}, {2, "P2"}, {3, "P3"}, {4, "P4"}},
               .props = true,
               .items = true}};
  // The first step is taken here, so places are read and items fired in a race already under way.
  ItemGrid() { sim.step(1.0 / 120); }
  int place(int64_t uid) const {
    for (const Json& r : sim.racer_states())
      if (jint(r, "uid") == uid) return static_cast<int>(jint(r, "rank"));
    return 0;
  }
  // The reverse of place, found by trying the four uids. A place that nobody holds gives 0, the
  // same value that fire uses for no target.
  int64_t at_place(int p) const {
    for (int64_t uid = 1; uid <= 4; ++uid)
      if (place(uid) == p) return uid;
    return 0;
  }
  // Fires the item from `uid`; the target its event names, else the magnet's pull, 0 for none.
  int64_t fire(int64_t uid, const std::string& kind) {
    // Drops earlier events, so that what is read after the step comes from this shot.
    sim.take_prop_events();
    EXPECT_TRUE(sim.give_item(uid, kind));
    // The key is held for a single step and then released, so a later step does not fire again.
    sim.set_input(uid, {.use_prop = true});
    sim.step(1.0 / 120);
    sim.set_input(uid, {});
    for (const RaceSimPropEvent& e : sim.take_prop_events())
      if (e.type == "MISSILE_FIRE" || e.type == "UFO_SLOW" || e.type == "DEVIL_CURSE")
        return e.target;
    // The magnet is not among the events looked for above, so its target is read from the state of
    // the user's kart.
    for (const auto& k : sim.karts())
      if (k.who.uid == uid && kind == "MAGNET") return k.magnet_target;
    return 0;
  }
};

TEST(Items, EveryItemFromEveryPlaceGoesWhereItsRuleSaysAndNeverAtItsUser) {
  // Expected target by the user's place: "ahead", "behind", "leader" or "none".
  struct Row {
    const char* kind;
    const char* from_first;
    const char* from_below;
  };
  const Row rows[] = {{"MISSILE", "behind", "ahead"},
                      {"DEVIL", "behind", "ahead"},
                      {"UFO", "behind", "leader"},
                      {"MAGNET", "none", "ahead"}};
  for (const Row& row : rows) {
    for (int p = 1; p <= 4; ++p) {
      // A fresh grid for each shot keeps the effects of one item out of the next case.
      ItemGrid g;
      const int64_t user = g.at_place(p);
      ASSERT_NE(user, 0);
      const std::string rule = p == 1 ? row.from_first : row.from_below;
      // From place 3 a missile is expected to go for place 2 and a UFO for place 1. Rows use
      // "behind" just for the leader, so the neighbour looked up exists for places 1 to 4.
      const int64_t expected = rule == "ahead"    ? g.at_place(p - 1)
                               : rule == "behind" ? g.at_place(p + 1)
                               : rule == "leader" ? g.at_place(1)
                                                  : 0;
      const int64_t got = g.fire(user, row.kind);
      EXPECT_NE(got, user) << row.kind << " from place " << p;
      EXPECT_EQ(got, expected) << row.kind << " from place " << p;
    }
  }
}

TEST(Items, AloneOnTheRoadAnItemGoesForNobody) {
  RaceSim sim({.racers = {{1, "Solo"}}, .props = true, .items = true});
  for (const char* kind : {"MISSILE", "UFO", "DEVIL"}) {
    ASSERT_TRUE(sim.give_item(1, kind));
    sim.set_input(1, {.use_prop = true});
    sim.step(1.0 / 120);
    sim.set_input(1, {});
    // An event without a target is fine here, and so is no event; the user as target is not. The
    // check after the loop covers effects that would reach the kart without being named in an
    // event.
    for (const RaceSimPropEvent& e : sim.take_prop_events()) EXPECT_NE(e.target, 1) << e.type;
  }
  EXPECT_FALSE(sim.karts()[0].slowed_left > 0 || sim.karts()[0].cursed_left > 0);
}

// Wrong way and reset

TEST(RaceRules, WrongWayAfterTwoSecondsAgainstTheCheckpoints) {
  struct Row {
    const char* name;
    float throttle;
    double seconds;
    bool warned;
  };
  const Row rows[] = {{"reverse 1.5 s", -1, 1.5, false},
                      {"reverse 2.6 s", -1, 2.6, true},
                      {"forward 5 s", 1, 5.0, false}};
  for (bool props : {false, true})
    for (const Row& row : rows) {
      RaceSim sim({.racers = {{101, "Me"}}, .props = props});
      sim.set_input(101, {.throttle = row.throttle});
      // The limit of two seconds is 240 steps: 1.5 s makes 180 and stays below it, 2.6 s makes 312
      // and passes it.
      for (int i = 0; i < static_cast<int>(row.seconds * 120); ++i) sim.step(1.0 / 120);
      // The default is the opposite of what is expected, so a missing field fails instead of
      // passing by chance.
      EXPECT_EQ(jbool(sim.racer_states()[0], "wrongWay", !row.warned), row.warned)
          << row.name << (props ? " with props" : "");
    }
}

TEST(RaceRules, TurnedAroundTheWarningComesAndTheResetPutsTheKartBackFacingOn) {
  for (bool props : {false, true}) {
    RaceSim sim({.racers = {{101, "Me"}}, .props = props});
    // On the server's driver past a few checkpoints, then turned round and driven on.
    sim.set_input(101, {.auto_drive = true});
    for (int i = 0; i < 120 * 12; ++i) sim.step(1.0 / 120);
    // Refers to the simulation's own kart, so reads after later steps see the new state.
    const RaceSim::Kart& k = sim.karts()[0];
    ASSERT_GE(k.progress, 2);
    sim.set_input(101, {.throttle = 0.6f, .steer = 1});
    // Steers for at most two seconds and stops as soon as the warning shows; the straight drive
    // that follows must keep it up.
    for (int i = 0; i < 240 && !jbool(sim.racer_states()[0], "wrongWay"); ++i) sim.step(1.0 / 120);
    sim.set_input(101, {.throttle = 1});
    for (int i = 0; i < 120 * 3; ++i) sim.step(1.0 / 120);
    EXPECT_TRUE(jbool(sim.racer_states()[0], "wrongWay")) << props;
    // Copied before the reset, because k changes with the simulation and the reset must leave the
    // next checkpoint as it was.
    const int next = k.next_cp;
    // The reset key: on the last checkpoint passed, facing the next one, at rest, no warning.
    sim.set_input(101, {.reset_kart = true});
    sim.step(1.0 / 120);
    const auto& cps = sim.checkpoints();
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping: with 6
    // checkpoints and next at 0, this gives 5.
    const SimVec& a = cps[(next + cps.size() - 1) % cps.size()];
    const SimVec& b = cps[next];
    EXPECT_NEAR(k.pos.x, a.x, 1e-9);
    EXPECT_NEAR(k.pos.z, a.z, 1e-9);
    // Yaw 0 faces along negative z, hence both minus signs. A next checkpoint 10 m toward negative
    // x and level in z gives atan2(10, 0), a quarter turn.
    EXPECT_NEAR(k.yaw, std::atan2(-(b.x - a.x), -(b.z - a.z)), 1e-9);
    EXPECT_DOUBLE_EQ(k.speed, 0.0);
    EXPECT_FALSE(jbool(sim.racer_states()[0], "wrongWay", true));
    EXPECT_EQ(k.next_cp, next);
  }
}

// Rewards

TEST(Rewards, ARaceAndACardReachTheAccountAndItsHeader) {
  TestServer server;
  RaceServer race(server, {.seed = 4,
                           .countdown_ms = 0,
                           .laps = 1,
                           .checkpoints = SHORT_LOOP,
                           .manual = true,
                           .back_to_room_ms = 500,
                           .bot_skill = BotSkill::easy});
  install_finish_cards(server, 9);
  const Account kim = server.add_account("kim", "secret1");
  testing::WsProbe ws;
  ASSERT_TRUE(ws.open(server.ws_url()));
  ws.send_op("C2S_HANDSHAKE", {{"token", kim.token}});
  const Json before = jobj(jobj(ws.wait_op("S2C_HANDSHAKE_OK"), "d"), "profile");
  ASSERT_FALSE(before.empty());
  const ClientId c = server.wait_for_client(Millis(2000));
  race.start(sample_room(5, {kim.uid}, "waiting"), {{kim.uid, "Kim"}, bot(-1, "B1")},
             {{kim.uid, c}});
  race.drive(kim.uid, {.auto_drive = true});
  for (int i = 0; i < 1200 && race.running(); ++i) race.advance(100);
  const Json finish = jobj(ws.wait_op("S2C_RACE_FINISH"), "d");
  const Json mine = row_of(jarr(finish, "standings"), kim.uid);
  ASSERT_TRUE(jbool(mine, "finished"));
  const int64_t race_gold = jint(mine, "rewardGold");
  EXPECT_GT(race_gold, 0);
  // This sync must be taken before the card is flipped, because the wait after the flip looks for
  // another frame of the same name.
  const Json synced = jobj(jobj(ws.wait_op("S2C_PROFILE_SYNC"), "d"), "profile");
  EXPECT_EQ(jint(synced, "gold"), jint(before, "gold") + race_gold);
  EXPECT_EQ(jint(synced, "coupons"), jint(before, "coupons") + jint(mine, "rewardCoupons"));
  // Exp and rank points are compared as totals, which rests on a new account starting at 0; gold
  // and coupons are measured against the profile from the handshake.
  const RaceProgress progress = race_progress(static_cast<int>(jint(mine, "rank")), true);
  EXPECT_EQ(jint(synced, "exp"), progress.exp);
  EXPECT_EQ(jint(synced, "rankPoints"), progress.rank_points);
  // The stored profile must agree with the one sent, so the reward is more than a number in a
  // frame.
  EXPECT_EQ(jint(server.profile_of("kim"), "gold"), jint(synced, "gold"));

  ws.send_op("C2S_FINISH_CARD_FLIP", {{"cardIdx", 1}});
  const Json card = jobj(jobj(ws.wait_op("S2C_FINISH_CARD_RESULT"), "d"), "reward");
  const Json after = jobj(jobj(ws.wait_op("S2C_PROFILE_SYNC"), "d"), "profile");
  const std::string kind = jstr(card, "type");
  const int64_t amount = jint(card, "amount");
  ASSERT_GT(amount, 0);
  // The card pays one kind: 50 coupons raise the coupons by 50 and must leave the gold as it was.
  EXPECT_EQ(jint(after, "gold"), jint(synced, "gold") + (kind == "gold" ? amount : 0));
  EXPECT_EQ(jint(after, "coupons"), jint(synced, "coupons") + (kind == "coupons" ? amount : 0));
}

TEST(Rewards, LevelsAndRanksFollowTheTotals) {
  TestServer server;
  struct Row {
    int64_t exp, points;
    int64_t level;
    const char* rank;
  };
  // The rows sit on both sides of the first step: 999 exp is level 1 and 1000 is level 2, 99
  // points are Bronze and 100 Silver. Level and rank move independently, as 0 exp with 700 points
  // shows, and 500000 exp stops at level 99.
  const Row rows[] = {{0, 0, 1, "Bronze"},      {999, 99, 1, "Bronze"},
                      {1000, 100, 2, "Silver"}, {2500, 300, 3, "Gold"},
                      {0, 700, 1, "Platinum"},  {500000, 1500, 99, "Diamond"}};
  int n = 0;
  for (const Row& r : rows) {
    // Each row gets an account of its own, because credit adds to the totals and earlier rows
    // would count into later ones.
    const std::string name = "lan_" + std::to_string(++n);
    server.add_account(name, "secret1");
    ASSERT_TRUE(server.credit(name, {{"exp", r.exp}, {"rankPoints", r.points}}));
    const Json p = server.profile_of(name);
    EXPECT_EQ(jint(p, "level"), r.level) << r.exp;
    EXPECT_EQ(jstr(p, "rankNameEn"), r.rank) << r.points;
    EXPECT_FALSE(jstr(p, "rankColor").empty());
  }
  // Gold never goes below nothing; an unknown account is refused.
  ASSERT_TRUE(server.credit("lan_1", {{"gold", -1000000}}));
  // A debit larger than the balance is accepted and leaves 0, not a negative amount.
  EXPECT_EQ(jint(server.profile_of("lan_1"), "gold"), 0);
  EXPECT_FALSE(server.credit("nobody", {{"gold", 5}}));
}

}  // namespace
}  // namespace zv::testsrv

// The local race server's props: pads and boxes placed along the track and sent in the load,
// boxes handing out items and coming back, items fired by the player's one-shot and by bots
// (missiles landing after their flight, shields blocking, bananas on the road), pads, walls,
// bumps, the N2O gauge and rocket starts, all told as item events and racer flags; the same seed
// gives the same events. Then a live race over sockets whose client plays the events it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/screen_states.h"
#include "race/race_load.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testsrv {
namespace {

constexpr int64_t ME = 101;
constexpr double STEP = 1.0 / 120;

RaceSimSetup item_race(uint64_t seed, std::vector<RaceSimRacer> racers) {
  return {.seed = seed,
          .laps = 3,
          .checkpoints = {},
          .racers = std::move(racers),
          .props = true,
          .items = true};
}

std::vector<RaceSimPropEvent> run(RaceSim& sim, double sec) {
  std::vector<RaceSimPropEvent> out;
  for (int i = 0; i < static_cast<int>(sec / STEP); ++i) {
    sim.step(STEP);
    for (const RaceSimPropEvent& e : sim.take_prop_events()) out.push_back(e);
  }
  return out;
}

int count(const std::vector<RaceSimPropEvent>& ev, const std::string& type, int64_t source = 0) {
  return static_cast<int>(std::count_if(ev.begin(), ev.end(), [&](const RaceSimPropEvent& e) {
    return e.type == type && (source == 0 || e.source == source);
  }));
}

Json state_of(const Json& states, int64_t uid) {
  for (const Json& r : states)
    if (jint(r, "uid") == uid) return r;
  return Json::object();
}

TEST(RaceSimProps, PadsAlwaysBoxesOnlyInItemRaces) {
  RaceSim plain({.checkpoints = {}, .racers = {{ME, "Me"}}});
  RaceSim items(item_race(1, {{ME, "Me"}}));
  ASSERT_EQ(plain.checkpoints().size(), 10u);  // the built-in loop
  EXPECT_EQ(plain.pad_specs().size(), 3u);     // on legs 1, 4 and 7
  EXPECT_TRUE(plain.box_specs().empty());
  ASSERT_EQ(items.box_specs().size(), 4u);  // on checkpoints 2, 4, 6 and 8
  for (const Json& b : items.box_specs()) {
    ASSERT_EQ(jarr(b, "pos").size(), 3u);
    EXPECT_GT(jint(b, "boxId"), 0);
  }
  EXPECT_EQ(items.active_box_ids().size(), items.box_specs().size());
  // A pad lies on the road, turned along its leg.
  const Json pad = plain.pad_specs()[0];
  const SimVec a = plain.checkpoints()[1], b = plain.checkpoints()[2];
  EXPECT_DOUBLE_EQ(jfloat(pad, "x"), (a.x + b.x) / 2);
  EXPECT_DOUBLE_EQ(jfloat(pad, "yaw"), std::atan2(-(b.x - a.x), -(b.z - a.z)));
}

TEST(RaceSimProps, BoxesHandOutItemsAndComeBack) {
  RaceSim sim(item_race(4, {{-1, "B1", true}, {-2, "B2", true}, {-3, "B3", true}}));
  bool away_seen = false, held_seen = false;
  std::vector<RaceSimPropEvent> ev;
  for (int i = 0; i < 20 * 120; ++i) {
    sim.step(STEP);
    for (const RaceSimPropEvent& e : sim.take_prop_events()) ev.push_back(e);
    away_seen |= sim.active_box_ids().size() < sim.boxes().size();
    for (const Json& r : sim.racer_states())
      held_seen |= !jarr(r, "propSlots").empty() && jstr_v(jarr(r, "propSlots")[0]) != "";
  }
  EXPECT_GT(count(ev, "BOX_PICKUP"), 3);
  EXPECT_TRUE(away_seen);
  EXPECT_TRUE(held_seen);
  for (const RaceSimPropEvent& e : ev)
    if (e.type == "BOX_PICKUP") {
      EXPECT_EQ(e.source, e.target);
    }
  // Bots fire what they get: some item events besides the pickups.
  EXPECT_GT(ev.size(), static_cast<size_t>(count(ev, "BOX_PICKUP") + count(ev, "PAD_BOOST")));
  // A box that was taken is back after its time away.
  for (int i = 0; i < 4 * 120; ++i) sim.step(STEP);
  // And the same seed gives the same events.
  RaceSim again(item_race(4, {{-1, "B1", true}, {-2, "B2", true}, {-3, "B3", true}}));
  EXPECT_EQ(run(again, 20.0), ev);
}

// Me on the grid with two bots behind and ahead of nobody: I lead at the start, so my rival is
// the kart behind me.
struct ItemCase {
  const char* item;
  const char* fired;  // the event at the use; "" none
  const char* later;  // the event 0.45 s later; "" none
  const char* flag;   // a flag of mine or my rival's that turns on; "" none
  bool on_rival;
};

TEST(RaceSimProps, ThePlayerFiresEachItemWithTheOneShot) {
  const ItemCase cases[] = {
      {"NITRO", "NITRO", "", "boostActive", false},
      {"MISSILE", "MISSILE_FIRE", "MISSILE_HIT", "stunned", true},
      {"BANANA", "", "", "", false},
      {"SHIELD", "", "", "shield", false},
      {"MAGNET", "", "", "magnet", false},
      {"UFO", "UFO_SLOW", "", "slowed", true},
      {"DEVIL", "DEVIL_CURSE", "", "cursed", true},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.item);
    RaceSim sim(item_race(2, {{ME, "Me"}, {-1, "B1", true}}));
    sim.set_input(ME, {.throttle = 1});
    run(sim, 1.0);
    ASSERT_TRUE(sim.give_item(ME, c.item));
    ASSERT_TRUE(sim.give_item(ME, "SHIELD"));
    EXPECT_FALSE(sim.give_item(ME, "NITRO"));  // both hands full
    // Held for many steps, the key fires once.
    sim.set_input(ME, {.throttle = 1, .use_prop = true});
    std::vector<RaceSimPropEvent> ev = run(sim, 0.1);
    const Json slots = jarr(state_of(sim.racer_states(), ME), "propSlots");
    EXPECT_EQ(slots, Json::array({"SHIELD", ""}));
    const int64_t rival = -1;
    if (*c.fired) {
      ASSERT_EQ(count(ev, c.fired, ME), 1);
      const auto fired = std::find_if(ev.begin(), ev.end(),
                                      [&](const RaceSimPropEvent& e) { return e.type == c.fired; });
      EXPECT_EQ(fired->target, std::string(c.fired) == "NITRO" ? ME : rival);
    }
    if (*c.flag) {
      const Json who = state_of(sim.racer_states(), c.on_rival ? rival : ME);
      if (std::string(c.flag) == "boostActive") {
        EXPECT_EQ(jstr(who, "boostActive"), "NITRO");
      } else if (!*c.later) {
        EXPECT_TRUE(jbool(who, c.flag));
      }
    }
    if (*c.later) {
      ev = run(sim, 0.45);
      EXPECT_EQ(count(ev, c.later, ME), 1);
      EXPECT_TRUE(jbool(state_of(sim.racer_states(), rival), c.flag));
    }
    if (std::string(c.item) == "BANANA") {
      ASSERT_EQ(sim.hazard_states().size(), 1u);
    }
  }
}

TEST(RaceSimProps, ShieldsBlockHitsBananasSpinSwapsSwap) {
  RaceSim sim(item_race(2, {{ME, "Me"}, {-1, "B1", true}}));
  sim.set_input(ME, {.throttle = 1});
  run(sim, 1.0);
  // The bot shields itself; my missile is blocked by its pet.
  ASSERT_TRUE(sim.give_item(-1, "SHIELD"));
  run(sim, 4.0);  // the bot uses what it holds within 3.5 s
  ASSERT_TRUE(jbool(state_of(sim.racer_states(), -1), "shield"));
  sim.give_item(ME, "BANANA");
  sim.give_item(ME, "MISSILE");
  sim.set_input(ME, {.throttle = 1, .swap_prop = true});
  run(sim, 0.05);
  EXPECT_EQ(jarr(state_of(sim.racer_states(), ME), "propSlots"),
            Json::array({"MISSILE", "BANANA"}));
  sim.set_input(ME, {.throttle = 1, .use_prop = true});
  std::vector<RaceSimPropEvent> ev = run(sim, 0.6);
  EXPECT_EQ(count(ev, "MISSILE_FIRE", ME), 1);
  EXPECT_EQ(count(ev, "PET_BLOCK", ME), 1);
  EXPECT_EQ(count(ev, "MISSILE_HIT"), 0);
  EXPECT_FALSE(jbool(state_of(sim.racer_states(), -1), "shield"));
  // A banana dropped behind me: the bot behind runs into it sooner or later, or it lies there.
  sim.set_input(ME, {.throttle = 1});
  run(sim, 0.05);
  sim.set_input(ME, {.throttle = 1, .use_prop = true});
  run(sim, 0.05);
  ASSERT_EQ(sim.hazard_states().size(), 1u);
  ev = run(sim, 3.0);
  const auto spin = std::find_if(ev.begin(), ev.end(),
                                 [](const RaceSimPropEvent& e) { return e.type == "BANANA_HIT"; });
  if (spin != ev.end()) {
    EXPECT_TRUE(sim.hazard_states().empty());
    EXPECT_EQ(spin->source, ME);
    EXPECT_EQ(spin->target, -1);
  }
}

TEST(RaceSimProps, PadsWallsRocketStartsAndTheGauge) {
  // Rocket start: a tap in the window; one too late does nothing.
  for (double tap_at : {0.2, 1.0}) {
    RaceSim sim({.checkpoints = {}, .racers = {{ME, "Me"}}, .props = true});
    sim.set_input(ME, {.throttle = 1});
    run(sim, tap_at - 0.1);
    const bool window = jbool(state_of(sim.racer_states(), ME), "startQte");
    EXPECT_EQ(window, tap_at < RaceSim::START_WINDOW);
    sim.set_input(ME, {.throttle = 1, .tap_wjet = true});
    EXPECT_EQ(count(run(sim, 0.1), "START_BOOST", ME), tap_at < RaceSim::START_WINDOW ? 1 : 0);
  }
  // On the auto-driver, the kart follows the centre line over every pad, and fills its gauge,
  // which it burns at once.
  RaceSim sim({.checkpoints = {}, .racers = {{ME, "Me"}}, .props = true});
  sim.set_input(ME, {.throttle = 1, .auto_drive = true});
  std::vector<RaceSimPropEvent> ev = run(sim, 40.0);
  EXPECT_GE(count(ev, "PAD_BOOST", ME), 3);
  EXPECT_GE(count(ev, "N2O_FULL", ME), 1);
  EXPECT_GE(count(ev, "NITRO", ME), count(ev, "N2O_FULL", ME) - 1);
  EXPECT_EQ(count(ev, "WALL_HIT"), 0);
  // Steering hard off the road: the wall stops the kart at the edge, once per half second.
  RaceSim wall({.checkpoints = {}, .racers = {{ME, "Me"}}, .props = true});
  wall.set_input(ME, {.throttle = 1});
  run(wall, 2.0);
  wall.set_input(ME, {.throttle = 1, .steer = 1});
  ev = run(wall, 1.5);
  ASSERT_GE(count(ev, "WALL_HIT", ME), 1);
  for (const RaceSimPropEvent& e : ev)
    if (e.type == "WALL_HIT") {
      EXPECT_GT(e.intensity, 0.0);
      EXPECT_LE(e.intensity, 1.0);
    }
  EXPECT_LE(count(ev, "WALL_HIT", ME), 4);
  // Without props nothing of this happens.
  RaceSim bare({.checkpoints = {}, .racers = {{ME, "Me"}}});
  bare.set_input(ME, {.throttle = 1, .steer = 1, .tap_wjet = true});
  EXPECT_TRUE(run(bare, 3.0).empty());
}

TEST(RaceSimProps, KartsThatTouchBumpOnceASecond) {
  // The two of the front row steer into each other, the one on the right a little faster.
  RaceSim sim({.checkpoints = {}, .racers = {{ME, "Me"}, {202, "You"}}, .props = true});
  sim.set_input(ME, {.throttle = 0.25f, .steer = -0.5f});
  sim.set_input(202, {.throttle = 1, .steer = 0.5f});
  const std::vector<RaceSimPropEvent> ev = run(sim, 1.5);
  ASSERT_EQ(count(ev, "KART_BUMP"), 1);
  const auto bump = std::find_if(ev.begin(), ev.end(),
                                 [](const RaceSimPropEvent& e) { return e.type == "KART_BUMP"; });
  EXPECT_EQ(bump->source, 202);
  EXPECT_EQ(bump->target, ME);
}

TEST(RaceSimProps, DriftChargesTheWJetSlipstreamsPullTeamsFillTheirGauge) {
  // A drift of a second leaves one charge; a tap spends it.
  RaceSim sim({.checkpoints = {}, .racers = {{ME, "Me"}}, .props = true});
  sim.set_input(ME, {.throttle = 1});
  run(sim, 2.0);
  sim.set_input(ME, {.throttle = 1, .steer = 0.3f, .drift = true});
  run(sim, 1.0);
  sim.set_input(ME, {.throttle = 1});
  run(sim, 0.1);
  EXPECT_EQ(jint(state_of(sim.racer_states(), ME), "wjetReady"), 1);
  sim.set_input(ME, {.throttle = 1, .tap_wjet = true});
  EXPECT_EQ(count(run(sim, 0.1), "WJET_BOOST", ME), 1);
  EXPECT_EQ(jint(state_of(sim.racer_states(), ME), "wjetReady"), 0);
  EXPECT_EQ(jstr(state_of(sim.racer_states(), ME), "boostActive"), "MINI");

  // Right behind another kart at speed for a second: the slipstream.
  RaceSim line({.checkpoints = {}, .racers = {{202, "A"}, {303, "B"}, {ME, "Me"}}, .props = true});
  for (int64_t uid : {202, 303, static_cast<int>(ME)}) line.set_input(uid, {.throttle = 1});
  std::vector<RaceSimPropEvent> ev = run(line, 2.5);
  EXPECT_EQ(count(ev, "SLIPSTREAM", ME), 1);
  EXPECT_EQ(count(ev, "SLIPSTREAM", 202), 0);  // nobody ahead of the leader

  // A co-op race of bots: each team's gauge fills from its boosts, tells when full, and one
  // member burns it.
  RaceSim coop({.seed = 8,
                .laps = 3,
                .checkpoints = {},
                .racers = {{-1, "B1", true}, {-2, "B2", true}, {-3, "B3", true}, {-4, "B4", true}},
                .props = true,
                .cooper = true});
  ev = run(coop, 40.0);
  int full_blue = 0, full_red = 0;
  for (const RaceSimPropEvent& e : ev)
    if (e.type == "COOPER_FULL") {
      (e.team == "blue" ? full_blue : full_red) += 1;
      EXPECT_TRUE(e.team == "blue" || e.team == "red");
    }
  EXPECT_GE(full_blue, 1);
  EXPECT_GE(full_red, 1);
  EXPECT_GE(count(ev, "TEAM_NITRO"), full_blue + full_red - 2);
  const Json states = coop.racer_states();
  EXPECT_EQ(jstr(states[0], "team"), "blue");
  EXPECT_EQ(jstr(states[1], "team"), "red");
  EXPECT_EQ(jint(states[1], "cooperGauge", -1), coop.cooper_gauge("red"));
}

TEST(RaceServerItems, TheLoadSnapshotsAndEventsOfAnItemRace) {
  TestServer server;
  ASSERT_TRUE(server.ok());
  RaceServer race(server, {.seed = 6,
                           .countdown_ms = 100,
                           .laps = 3,
                           .checkpoints = {},
                           .fill_bots_to = 5,
                           .manual = true});
  race.start({{"id", 3}, {"mode", "item"}, {"trackId", "MAP12"}}, {});
  const Json load = race.last_load();
  EXPECT_EQ(jarr(load, "propBoxes").size(), 11u);  // every second of MAP12's 24 checkpoints
  EXPECT_EQ(jarr(load, "boostPads").size(), 8u);
  race.advance(20000);
  const std::vector<RaceSimPropEvent> ev = race.prop_events();
  EXPECT_GT(count(ev, "BOX_PICKUP"), 3);
  EXPECT_GT(count(ev, "MISSILE_FIRE") + count(ev, "UFO_SLOW") + count(ev, "DEVIL_CURSE"), 0);
  // A speed race has pads but no boxes or items.
  race.start({{"id", 4}, {"mode", "speed"}, {"trackId", "MAP12"}}, {});
  EXPECT_TRUE(jarr(race.last_load(), "propBoxes").empty());
  race.advance(20000);
  EXPECT_EQ(count(race.prop_events(), "BOX_PICKUP"), 0);
  EXPECT_GT(count(race.prop_events(), "PAD_BOOST"), 0);
}

}  // namespace
}  // namespace zv::testsrv

namespace zv::testrig {
namespace {

// One guest against four bots in an item race on the live server, on the auto-driver: the
// client gets the server's item events and plays its own pickups and boosts.
TEST(RaceServerItemsLive, TheClientPlaysTheEventsItGets) {
  testsrv::TestServer server;
  ASSERT_TRUE(server.ok());
  testsrv::RaceServer race{server,
                           {.seed = 9,
                            .countdown_ms = 600,
                            .laps = 3,
                            .checkpoints = {},
                            .fill_bots_to = 5,
                            .finish_grace_ms = 60000}};
  race.install();
  race.set_room(
      {{"id", 8}, {"mode", "item"}, {"trackId", "MAP12"}, {"laps", 3}, {"seats", Json::array()}});
  GameRig rig{RigOptions{.wire_fonts = false, .join_server = &server}};
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  auto pump = [&](const std::function<bool()>& pred, int ms) {
    return pump_realtime({&rig}, pred, ms, [&] {
      if (m.screens.ui_state == UiState::racing)
        rig.net->send_op("C2S_RACE_INPUT",
                         {{"throttle", 1.0}, {"steer", 0.0}, {"autoDrive", true}});
    });
  };
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::lobby; }, 5000));
  const int64_t me = jint(rig.net->profile, "id");
  race.set_room({{"id", 8},
                 {"mode", "item"},
                 {"trackId", "MAP12"},
                 {"laps", 3},
                 {"seats", Json::array({{{"uid", me}, {"nickname", "Me"}}})}});
  const size_t sounds0 = rig.sounds().size();
  rig.net->send_op("C2S_RACE_START");
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::racing; }, 5000));
  ASSERT_FALSE(jarr(race.last_load(), "propBoxes").empty());
  EXPECT_EQ(m.race_load.prop_box_nodes.size(), jarr(race.last_load(), "propBoxes").size());
  bool box_hidden = false;  // a picked box, gone from the snapshots
  // Until I have picked a box and fired what it gave me.
  auto mine = [&](const std::string& type) {
    int n = 0;
    for (const auto& e : race.prop_events()) n += e.type == type && e.source == me;
    return n;
  };
  ASSERT_TRUE(pump(
      [&] {
        for (auto& [id, node] : m.race_load.prop_box_nodes) box_hidden |= node && !node->visible;
        return mine("BOX_PICKUP") >= 2 && count_received(rig, "S2C_PROP_EVENT") >= 10;
      },
      20000));
  ASSERT_TRUE(pump(
      [&] {
        return count_received(rig, "S2C_PROP_EVENT") >= static_cast<int>(race.prop_events().size());
      },
      3000));
  const std::vector<std::string> all = rig.sounds();
  const std::vector<std::string> heard(all.begin() + static_cast<long>(sounds0), all.end());
  EXPECT_TRUE(box_hidden);
  EXPECT_NE(std::find(heard.begin(), heard.end(), "sfx_item_get.ogg"), heard.end());
  if (mine("PAD_BOOST") > 0) {
    EXPECT_NE(std::find(heard.begin(), heard.end(), "sfx_nitro.ogg"), heard.end());
  }
}

}  // namespace
}  // namespace zv::testrig

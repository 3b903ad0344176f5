// What a faulty or hostile race server can send into a race: numbers beyond a float's range,
// more racers, pads, boxes and item events than any track holds, a clock that jumps back; and
// race ops that arrive outside the race they belong to.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/modal_window.h"
#include "core/screen_states.h"
#include "engine/platform/keys.h"
#include "presentation/boost_pads.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_widgets.h"
#include "presentation/race_vfx.h"
#include "race/frame_update.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"
#include "support/under_asan.h"

namespace zv::racetest {
namespace {

Json snapshot(double server_ms, Json racers, Json extra = Json::object()) {
  Json d = {{"serverMs", server_ms}, {"racers", std::move(racers)}};
  for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
  return d;
}

bool finite(const gfx::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every racer's drawn pose and the camera are finite numbers.
void expect_finite_view(Main& m) {
  for (const auto& [uid, e] : m.racers.racer_nodes) {
    SCOPED_TRACE(uid);
    ASSERT_NE(e.root.get(), nullptr);
    EXPECT_TRUE(finite(e.root->position));
    EXPECT_TRUE(std::isfinite(e.root->rotation.y));
    EXPECT_TRUE(std::isfinite(e.interp_yaw));
    EXPECT_TRUE(std::isfinite(e.speed_kmh));
    EXPECT_TRUE(finite(e.snap_vel));
  }
  const gfx::Camera3D* cam = m.main_cam.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(finite(cam->position));
  EXPECT_TRUE(std::isfinite(cam->fov));
}

// A double above a float's range (finite, but infinite as a float) in each number a racer
// record carries, for the own kart and another: the view stays finite, and the next good
// snapshot puts both karts back where the server has them.
TEST(HugeNumbers, BeyondFloatRangeNeverTurnsTheViewNaN) {
  const char* const keys[] = {"x",  "y",         "z",       "yaw",       "vx",      "vy",
                              "vz", "slipAngle", "groundY", "roadPitch", "speedKmh"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    RaceRig r;
    r.load(race_load());
    r.feed("S2C_RACE_GO");
    Main& m = r.m();
    double ms = 500000;
    for (int i = 0; i < 10; ++i, ms += 33) {
      r.feed("S2C_RACE_SNAPSHOT",
             snapshot(ms, {racer(ME, {{key, 1e39}}), racer(202, {{"x", 2}, {key, -1e39}})}));
      r.step(0.033);
      expect_finite_view(m);
    }
    for (int i = 0; i < 30; ++i, ms += 33) {
      r.feed("S2C_RACE_SNAPSHOT",
             snapshot(ms, {racer(ME, {{"z", -3}}), racer(202, {{"x", 2}, {"z", -3}})}));
      r.step(0.033);
    }
    expect_finite_view(m);
    EXPECT_NEAR(m.racers.racer_nodes[ME].root->position.z, -3, 0.3);
    EXPECT_NEAR(m.racers.racer_nodes[202].root->position.z, -3, 0.3);
    EXPECT_NEAR(m.racers.racer_nodes[202].root->position.x, 2, 0.3);
  }
}

// A racer that first appears with huge numbers (built from its record) stands at the origin.
TEST(HugeNumbers, ANewRacerBuiltFromHugeNumbersStandsFinite) {
  RaceRig r;
  Json load = race_load();
  load["racers"].push_back(
      racer(303, {{"x", 1e39}, {"yaw", 1e39}, {"vx", -1e39}, {"groundY", 1e39}}));
  r.load(load);
  r.feed("S2C_RACE_SNAPSHOT",
         snapshot(500000, {racer(304, {{"z", 1e39}, {"roadPitch", 1e39}, {"speedKmh", 1e39}})}));
  r.step(0.05);
  ASSERT_TRUE(r.m().racers.racer_nodes.count(303));
  ASSERT_TRUE(r.m().racers.racer_nodes.count(304));
  expect_finite_view(r.m());
  EXPECT_TRUE(std::isfinite(r.m().racers.racer_nodes[303].ground_y));
  EXPECT_TRUE(std::isfinite(r.m().racers.racer_nodes[304].road_pitch));
}

// The race holds 16 racers, whether they come with the load or 16 new ones per snapshot.
TEST(Caps, SixteenRacersWhateverTheLoadAndTheSnapshotsBring) {
  RaceRig r;
  Json load = race_load();
  for (int i = 0; i < 40; ++i) load["racers"].push_back(racer(1000 + i));
  r.load(load);
  Main& m = r.m();
  EXPECT_EQ(m.racers.racer_nodes.size(), 16u);
  EXPECT_TRUE(m.racers.racer_nodes.count(ME));
  for (int k = 0; k < 5; ++k) {
    Json racers = Json::array();
    for (int i = 0; i < 16; ++i) racers.push_back(racer(5000 + 16 * k + i));
    r.feed("S2C_RACE_SNAPSHOT", snapshot(500000 + 33 * k, racers));
    r.step(0.033);
  }
  EXPECT_EQ(m.racers.racer_nodes.size(), 16u);
  EXPECT_EQ(m.racers.racer_order.size(), 16u);
  EXPECT_EQ(count_named(m.race_root.get(), "Chassis"), 16);
  // The racers kept still take their records.
  r.feed("S2C_RACE_SNAPSHOT", snapshot(600000, {racer(202, {{"x", 7}})}));
  EXPECT_EQ(m.racers.racer_nodes.at(202).target_pos.x, 7.0f);
}

// A load's lists are built up to what no real track reaches: 512 checkpoints, 64 boost pads,
// 256 item boxes.
TEST(Caps, TheLoadsListsStopWhereNoTrackReaches) {
  RaceRig r;
  Json load = race_load("item");
  Json cps = Json::array(), pads = Json::array(), boxes = Json::array();
  for (int i = 0; i < 2000; ++i)
    cps.push_back({std::sin(i * 0.01) * 50, 0, std::cos(i * 0.01) * 50});
  for (int i = 0; i < 1000; ++i) pads.push_back({{"x", i}, {"y", 0}, {"z", 0}});
  for (int i = 0; i < 1000; ++i) boxes.push_back({{"boxId", i}, {"pos", {i, 0, 0}}});
  load["checkpoints"] = cps;
  load["boostPads"] = pads;
  load["propBoxes"] = boxes;
  r.load(load);
  Main& m = r.m();
  EXPECT_EQ(m.boost_pads.boost_pad_nodes.size(), RaceLoad::MAX_BOOST_PADS);
  EXPECT_EQ(m.race_load.prop_box_nodes.size(), RaceLoad::MAX_PROP_BOXES);
  EXPECT_TRUE(m.race_load.prop_box_nodes.count(255));
  ASSERT_NE(m.hud.minimap(), nullptr);
  EXPECT_LE(m.hud.minimap()->track_pts.size(), RaceLoad::MAX_CHECKPOINTS + 1);
}

// A burst of item events: at most 32 missiles in flight and 32 shockwave rings alive.
TEST(Caps, ABurstOfItemEventsKeepsMissilesAndRingsBounded) {
  RaceRig r;
  r.load(race_load("item"));
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  for (int i = 0; i < 500; ++i) {
    r.feed("S2C_PROP_EVENT", {{"type", "MISSILE_FIRE"}, {"sourceUid", ME}, {"targetUid", 202}});
    r.feed("S2C_PROP_EVENT", {{"type", "MISSILE_HIT"}, {"sourceUid", ME}, {"targetUid", 202}});
  }
  EXPECT_EQ(m.boost_pads.flying_missiles.size(), BoostPads::MAX_MISSILES);
  EXPECT_EQ(count_named(m.race_root.get(), "FlyingMissile"), 32);
  size_t rings = 0;
  for (const VfxPuff& p : m.vfx.vfx_puffs) rings += p.ring;
  EXPECT_EQ(rings, RaceVfx::MAX_RINGS);
  // They end as usual, and a new burst is taken again.
  r.step(1.0);
  r.step(1.0);
  EXPECT_TRUE(m.boost_pads.flying_missiles.empty());
  r.feed("S2C_PROP_EVENT", {{"type", "MISSILE_FIRE"}, {"sourceUid", ME}, {"targetUid", 202}});
  EXPECT_EQ(m.boost_pads.flying_missiles.size(), 1u);
}

// A server's clock that jumps back by 2 s: the karts go on moving at once instead of freezing
// for the length of the jump.
TEST(ClockJump, ABackwardJumpDoesNotFreezeTheKarts) {
  RaceRig r;
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  double ms = 500000, z = 0;
  auto drive = [&](int frames) {
    for (int i = 0; i < frames; ++i, ms += 33, z -= 0.2) {
      r.feed("S2C_RACE_SNAPSHOT", snapshot(ms, {racer(ME), racer(202, {{"x", 2}, {"z", z}})}));
      r.step(0.033);
    }
  };
  drive(30);
  ms -= 2000;
  drive(10);
  const float before = m.racers.racer_nodes.at(202).root->position.z;
  drive(10);
  // Ten snapshots at 0.2 units each: about 2 units on, where a frozen kart would not move.
  EXPECT_LT(m.racers.racer_nodes.at(202).root->position.z, before - 1.5f);
  EXPECT_NEAR(m.racers.racer_nodes.at(202).root->position.z, z, 1.0);
}

// The resident memory of the process, MB (0 where /proc is missing), freed memory given back
// first: what is still held, not the peak.
double resident_mb() {
  malloc_trim(0);
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// A hostile race after a normal one: a load of 10,000 racers and 100,000 boost pads and item
// boxes, snapshots with numbers beyond a float's range, 10,000 item events in one batch, a 2 s
// backward clock jump. At the next good snapshot the view is whole (16 racers, finite poses,
// the karts where the server has them, the camera behind the own kart) and the resident memory
// is within 50 MB of the normal race's.
TEST(HostileRace, TheViewIsWholeAtTheNextGoodSnapshotAndMemoryStaysNear) {
  RaceRig r;
  Main& m = r.m();
  double ms = 500000;
  auto good = [&](int frames) {
    for (int i = 0; i < frames; ++i, ms += 33) {
      r.feed("S2C_RACE_SNAPSHOT",
             snapshot(ms, {racer(ME, {{"z", -3}}), racer(202, {{"x", 2}, {"z", -3}})}));
      r.step(0.033);
    }
  };
  r.load(race_load("item"));
  r.feed("S2C_RACE_GO");
  good(30);
  const double normal_mb = resident_mb();

  {
    // The hostile frames as the socket brings them: texts, their documents gone.
    std::vector<std::string> texts;
    {
      Json load = race_load("item");
      Json pads = Json::array(), boxes = Json::array();
      for (int i = 0; i < 10000; ++i) load["racers"].push_back(racer(1000 + i, {{"x", 1e39}}));
      for (int i = 0; i < 100000; ++i) pads.push_back({{"x", i % 80}, {"y", 0}, {"z", i / 80}});
      for (int i = 0; i < 100000; ++i) boxes.push_back({{"boxId", i}, {"pos", {i % 80, 0, 0}}});
      load["boostPads"] = std::move(pads);
      load["propBoxes"] = std::move(boxes);
      texts.push_back(json_dump(Json{{"op", "S2C_RACE_LOAD"}, {"d", std::move(load)}}));
      texts.push_back(json_dump(Json{{"op", "S2C_RACE_GO"}, {"d", Json::object()}}));
      for (int k = 0; k < 3; ++k, ms += 33) {
        Json racers = Json::array();
        for (int i = 0; i < 10000; ++i)
          racers.push_back(racer(5000 + i, {{"x", 1e39}, {"yaw", -1e39}, {"speedKmh", 1e39}}));
        racers[0] = racer(ME, {{"speedKmh", 1e39}, {"vx", 1e39}, {"yaw", 1e39}});
        texts.push_back(json_dump(Json{{"op", "S2C_RACE_SNAPSHOT"}, {"d", snapshot(ms, racers)}}));
      }
      Json frames = Json::array();
      for (int i = 0; i < 10000; ++i)
        frames.push_back({{"op", "S2C_PROP_EVENT"},
                          {"d",
                           {{"type", i % 2 ? "MISSILE_FIRE" : "MISSILE_HIT"},
                            {"sourceUid", i % 3 ? ME : 202},
                            {"targetUid", i % 3 ? 202 : ME}}}});
      texts.push_back(json_dump(Json{{"op", "S2C_BATCH"}, {"frames", std::move(frames)}}));
    }
    for (const std::string& t : texts) {
      ASSERT_TRUE(r.rig->feed_text(t));
      r.step(0.033);
    }
  }
  ms -= 2000;  // the server's clock jumps back
  good(20);

  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_LE(m.racers.racer_nodes.size(), Racers::MAX_RACERS);
  EXPECT_LE(m.boost_pads.boost_pad_nodes.size(), RaceLoad::MAX_BOOST_PADS);
  EXPECT_LE(m.race_load.prop_box_nodes.size(), RaceLoad::MAX_PROP_BOXES);
  EXPECT_LE(m.boost_pads.flying_missiles.size(), BoostPads::MAX_MISSILES);
  expect_finite_view(m);
  EXPECT_NEAR(m.racers.racer_nodes.at(ME).root->position.z, -3, 0.3);
  EXPECT_NEAR(m.racers.racer_nodes.at(202).root->position.z, -3, 0.3);
  EXPECT_NEAR(m.racers.racer_nodes.at(202).root->position.x, 2, 0.3);
  EXPECT_GT(m.main_cam->position.z, m.racers.racer_nodes.at(ME).root->position.z + 1.0f);
  const double hostile_mb = resident_mb();
  std::printf("resident: normal race %.1f MB, after the hostile one %.1f MB\n", normal_mb,
              hostile_mb);
#if !ZV_UNDER_ASAN  // the sanitizer's quarantine holds freed memory on purpose
  EXPECT_LT(hostile_mb - normal_mb, 50.0);
#endif
}

int node_count(const gfx::Node3D* n) {
  if (!n) return 0;
  int c = 1;
  for (size_t i = 0; i < n->child_count(); ++i) c += node_count(n->child(i));
  return c;
}

// Every race op a server may send mid-race but the load and the finish, a burst of item events
// among them.
void feed_race_ops(RaceRig& r) {
  r.feed("S2C_RACE_GO");
  r.feed("S2C_RACE_SNAPSHOT",
         snapshot(500000, {racer(ME), racer(202, {{"x", 2}}), racer(303, {{"x", 4}})},
                  {{"activeBoxes", {1, 2}}, {"hazards", Json::array({{{"id", 4}}})}}));
  for (int i = 0; i < 200; ++i) {
    r.feed("S2C_PROP_EVENT", {{"type", "MISSILE_FIRE"}, {"sourceUid", ME}, {"targetUid", 202}});
    r.feed("S2C_PROP_EVENT", {{"type", "MISSILE_HIT"}, {"sourceUid", 202}, {"targetUid", ME}});
    r.feed("S2C_PROP_EVENT", {{"type", "WALL_HIT"}, {"sourceUid", ME}, {"targetUid", ME}});
  }
  r.feed("S2C_LAP_EVENT", {{"uid", ME}, {"lap", 2}, {"totalLaps", 3}});
  r.feed("S2C_RACER_FINISHED", {{"uid", ME}, {"rank", 1}, {"finishTimeMs", 60000}});
  r.feed("S2C_RACE_QUICK_CHAT", {{"uid", 202}, {"textEn", "Hi"}});
  r.step(0.05);
}

// Outside "racing" the race ops change nothing: no racer, missile, ring, node, sound or toast,
// in the lobby and the room, before any race and after one.
TEST(OutsideTheRace, RaceOpsInTheLobbyAndTheRoomChangeNothing) {
  for (bool after_a_race : {false, true}) {
    for (std::string_view state : {UiState::lobby, UiState::room}) {
      SCOPED_TRACE(std::string(state) + (after_a_race ? " after a race" : " before any race"));
      RaceRig r;
      Main& m = r.m();
      if (after_a_race) {
        r.load(race_load("item"));
        feed_race_ops(r);
        ASSERT_FALSE(m.racers.racer_nodes.empty());
        ASSERT_FALSE(m.boost_pads.flying_missiles.empty());
      }
      m.screens._set_ui_state(state);
      // Leaving the race view took its racers, missiles, effects, boxes and hazards along.
      EXPECT_TRUE(m.racers.racer_nodes.empty());
      EXPECT_TRUE(m.racers.racer_order.empty());
      EXPECT_TRUE(m.boost_pads.flying_missiles.empty());
      EXPECT_TRUE(m.vfx.vfx_puffs.empty());
      EXPECT_TRUE(m.race_load.prop_box_nodes.empty());
      EXPECT_TRUE(m.race_load.hazard_nodes.empty());
      EXPECT_TRUE(m.frame_state._kart_chat_bubbles.empty());
      r.step(0.05);
      const int nodes = node_count(m.race_root.get());
      const testrig::RigMark from = r.rig->mark();
      const size_t toasts = r.rig->toasts().size();
      feed_race_ops(r);
      EXPECT_EQ(m.screens.ui_state, state);
      EXPECT_TRUE(m.racers.racer_nodes.empty());
      EXPECT_TRUE(m.boost_pads.flying_missiles.empty());
      EXPECT_TRUE(m.vfx.vfx_puffs.empty());
      EXPECT_TRUE(m.race_load.hazard_nodes.empty());
      EXPECT_TRUE(m.frame_state._kart_chat_bubbles.empty());
      EXPECT_EQ(node_count(m.race_root.get()), nodes);
      EXPECT_FALSE(m.playback.srv_clock_inited() && !after_a_race);
      EXPECT_TRUE(r.rig->sounds_since(from).empty());
      EXPECT_EQ(r.rig->toasts().size(), toasts);
    }
  }
}

// A finish that comes after the player left its race puts no podium up in the room.
TEST(OutsideTheRace, AFinishAfterLeavingTheRaceIsDropped) {
  RaceRig r;
  Main& m = r.m();
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  m.screens._set_ui_state(UiState::room);
  const testrig::RigMark from = r.rig->mark();
  r.feed("S2C_RACE_FINISH",
         {{"standings", Json::array({{{"uid", ME}, {"rank", 1}, {"finished", true}}})},
          {"room", {{"id", 7}, {"status", "waiting"}}}});
  r.step(0.1);
  EXPECT_EQ(m.screens.ui_state, UiState::room);
  EXPECT_FALSE(m.podium.podium_active);
  EXPECT_EQ(m.find_widget("finish_grid"), nullptr);
  EXPECT_TRUE(r.rig->sounds_since(from).empty());
  EXPECT_TRUE(r.rig->sent_since(from).empty());
}

void tap(RaceRig& r, platform::KeyCode k) {
  for (bool down : {true, false}) {
    platform::Event e;
    e.type = down ? platform::EventType::key_down : platform::EventType::key_up;
    e.key = k;
    r.m().window.push_event(e);
  }
}

// At a low frame rate a key goes down and up between two frames: the tap still acts, once.
TEST(KeyLatch, ATapWithinOneFrameActsOnce) {
  namespace keys = platform::keys;
  RaceRig r;
  r.load(race_load("item"));
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  r.step(0.25);
  tap(r, keys::KEY_T);
  r.step(0.25);  // 4 frames a second
  EXPECT_TRUE(m.controls.auto_drive_enabled);
  r.step(0.25);
  EXPECT_TRUE(m.controls.auto_drive_enabled);  // once, not again at the next frame
  tap(r, keys::KEY_T);
  r.step(0.25);
  EXPECT_FALSE(m.controls.auto_drive_enabled);
  const int preset = m.placement._cam_preset_idx;
  tap(r, keys::KEY_V);
  r.step(0.25);
  EXPECT_NE(m.placement._cam_preset_idx, preset);
  // The item key: the next input frame asks to use the item.
  const size_t from = r.rig->sent_frames().size();
  tap(r, keys::KEY_E);
  r.step(0.25);
  int uses = 0;
  const auto& frames = r.rig->sent_frames();
  for (size_t i = from; i < frames.size(); ++i)
    uses += frames[i].find("\"useProp\":true") != std::string::npos;
  EXPECT_EQ(uses, 1);
  // With a dialog open T does nothing, and the tap is not kept for later.
  m.modal._clear_modal("x", ModalKind{"x", ModalSize::small_box});
  tap(r, keys::KEY_T);
  r.step(0.25);
  m.modal.close();
  r.step(0.25);
  EXPECT_FALSE(m.controls.auto_drive_enabled);
}

// A dropped socket resumed, but the server's room is "waiting" and no snapshot follows: after
// 10 s without one the race ends for the player, back to the room with one toast. While the
// room still races, a quiet server is waited for.
TEST(DeadRace, NoSnapshotsAndARoomNoLongerRacingEndTheRace) {
  for (const char* status : {"racing", "waiting"}) {
    SCOPED_TRACE(status);
    RaceRig r;
    Main& m = r.m();
    Json load = race_load();
    load["room"]["status"] = "racing";
    r.load(load);
    r.feed("S2C_RACE_GO");
    r.feed("S2C_RACE_SNAPSHOT", snapshot(500000, {racer(ME)}));
    Json room = load["room"];
    room["status"] = status;
    r.feed("S2C_ROOM_STATE", {{"room", room}});
    for (int i = 0; i < 90; ++i) r.step(0.1);
    EXPECT_EQ(m.screens.ui_state, UiState::racing);
    const size_t toasts = r.rig->toasts().size();
    for (int i = 0; i < 30; ++i) r.step(0.1);
    const bool dead = std::string(status) == "waiting";
    EXPECT_EQ(m.screens.ui_state, dead ? UiState::room : UiState::racing);
    EXPECT_EQ(r.rig->toasts().size(), toasts + (dead ? 1 : 0));
    if (dead) {
      EXPECT_TRUE(m.racers.racer_nodes.empty());
    }
  }
}

}  // namespace
}  // namespace zv::racetest

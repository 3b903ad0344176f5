// Every race row of the op table fed hostile payloads, before and during a race and in the
// lobby: nothing crashes, the race state stays whole and finite, and each op logs at most once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/screen_states.h"
#include "lobby/rooms.h"
#include "race/frame_update.h"
#include "race/race_load.h"
#include "race/race_rules.h"
#include "race/racer_nodes.h"
#include "support/hostile_payloads.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

const char* const RACE_OPS[] = {
    "S2C_RACE_LOAD",       "S2C_RACE_GO",        "S2C_RACE_SNAPSHOT", "S2C_PROP_EVENT",
    "S2C_LAP_EVENT",       "S2C_RACER_FINISHED", "S2C_RACE_FINISH",   "S2C_FINISH_CARD_RESULT",
    "S2C_RACE_QUICK_CHAT", "S2C_TUTORIAL_REWARD"};

using testrig::all_keys;
using testrig::HostilePayload;

// Every key a race arm reads, by the type the arm expects.
const testrig::HostileKeys KEYS{
    .numbers = {"uid",
                "lap",
                "totalLaps",
                "rank",
                "finishTimeMs",
                "serverMs",
                "countdownMs",
                "chosenIdx",
                "amount",
                "kartId",
                "x",
                "y",
                "z",
                "yaw",
                "vx",
                "vz",
                "speedKmh",
                "slipAngle",
                "boxId",
                "petId",
                "licenseExamTier",
                "licenseTimeLimitMs",
                "magnetTargetUid"},
    .texts = {"nickname", "nicknameEn", "textEn", "textVi", "message", "variantKey", "boostActive",
              "trackId", "mode", "labelEn", "labelVi", "type", "titleEn"},
    .flags = {"ok", "isTutorial", "shield", "cursed", "devil", "slowed", "isDrifting"},
    .arrays = {"checkpoints", "racers", "propBoxes", "boostPads", "cards", "pos", "propSlots",
               "standings", "activeBoxes"},
    .objects = {"room", "reward", "profile", "ghost"}};

const std::string HOSTILE_TEXT = "../../\u202Eadmin\u200B[b]\x01\x7f 🚗 %s%n";

// The shared attacks, then those of the race's records: arrays of the wrong length and element
// type, racers and boxes among wrong entries, thousands of entries.
std::vector<HostilePayload> payloads() {
  const double huge = 1e308;
  Json record = all_keys(KEYS, -1, HOSTILE_TEXT, "yes", Json::array({nullptr, "x"}), Json::array());
  Json many = Json::array();
  for (int i = 0; i < 3000; ++i)
    many.push_back(i % 3 == 0 ? Json(i) : i % 3 == 1 ? Json(HOSTILE_TEXT) : record);
  // Checkpoints and slots of the wrong length and element type.
  Json odd_arrays =
      all_keys(KEYS, 3, "NITRO", true,
               Json::array({Json::array({1}), "x", Json::array({"a", nullptr, 2, 9, 9})}),
               Json{{"mode", "item"}, {"trackId", "MAP11_NEON"}});
  Json racers_full = all_keys(KEYS, 7, "x", false, Json::array(), Json::object());
  racers_full["racers"] = Json::array({record, record, Json::array(), 5});
  racers_full["propBoxes"] = Json::array({record, {{"boxId", 1}}, {{"boxId", 1}}});
  racers_full["room"] = {{"mode", "item"}, {"laps", huge}, {"trackId", HOSTILE_TEXT}};
  std::vector<HostilePayload> all = testrig::hostile_payloads(KEYS);
  all.push_back({"odd_arrays", odd_arrays});
  all.push_back({"records_everywhere", racers_full});
  all.push_back({"thousands_of_entries", all_keys(KEYS, 3, "x", true, many, record)});
  // Racers, boxes, standings and cards whose every number is at an extreme: beyond float range
  // (finite as a double), the double's limit, the integer limits.
  const int64_t imin = std::numeric_limits<int64_t>::min();
  const int64_t imax = std::numeric_limits<int64_t>::max();
  Json extremes = Json::array();
  for (const Json& n : {Json(1e39), Json(-1e39), Json(huge), Json(-huge), Json(imin), Json(imax)})
    extremes.push_back(all_keys(KEYS, n, "x", true, Json::array(), Json::object()));
  all.push_back({"extreme_records", all_keys(KEYS, imin, "x", true, extremes, extremes[0])});
  Json pos_extremes = all_keys(KEYS, 1e39, "x", true, extremes, extremes[4]);
  pos_extremes["pos"] = Json::array({1e39, -1e39, 1e39});
  pos_extremes["checkpoints"] =
      Json::array({Json::array({1e39, 0, 0}), Json::array({0, 0, -1e39})});
  all.push_back({"extreme_positions", pos_extremes});
  return all;
}

void expect_whole(Main& m, const std::string& what) {
  SCOPED_TRACE(what);
  const RaceLoad& race = m.race_load;
  EXPECT_TRUE(std::isfinite(race.race_countdown_left()));
  EXPECT_GE(race.race_countdown_left(), 0.0);
  EXPECT_LE(race.race_countdown_left(), 3600.0);
  EXPECT_TRUE(m.rooms.current_room.is_object());
  const RacerSnap& own = m.racers.my_racer_state;
  EXPECT_TRUE(own.raw.empty());  // the own record outlives no payload's text
  for (double v : {own.x, own.y, own.z, own.yaw, own.speed_kmh, own.n2o()})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_LE(m.racers.racer_nodes.size(), 3000u);
  for (const auto& [uid, e] : m.racers.racer_nodes) {
    EXPECT_LE(e.snap_buf.size(), MAX_SNAP_SAMPLES);
    if (const gfx::Node3D* root = e.root.get()) {
      EXPECT_TRUE(std::isfinite(root->position.x) && std::isfinite(root->position.z));
    }
  }
  if (const gfx::Camera3D* cam = m.main_cam.get()) {
    EXPECT_TRUE(std::isfinite(cam->position.x) && std::isfinite(cam->position.y) &&
                std::isfinite(cam->position.z));
  }
  EXPECT_LE(m.frame_state._kart_chat_bubbles.size(), m.racers.racer_nodes.size());
}

class HostileRaceOps : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileRaceOps, EveryRaceArmEveryPayload) {
  const std::string state = GetParam();
  RaceRig r;
  Main& m = r.m();
  for (const HostilePayload& p : payloads()) {
    for (const char* op : RACE_OPS) {
      // A race under way (or not) before each payload, so every arm meets live nodes.
      if (state == "racing") r.load(race_load("item"));
      m.screens._set_ui_state(state);
      const testrig::RigMark from = r.rig->mark();
      r.rig->feed_text(p.frame(op));
      r.step(0.05);
      const std::string what = std::string(op) + " / " + p.name + " / " + state;
      EXPECT_LE(r.rig->log_since(from).size(), 1u) << what;
      expect_whole(m, what);
      EXPECT_TRUE(m.net._ws_active) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(States, HostileRaceOps, ::testing::Values("lobby", "racing"));

}  // namespace
}  // namespace zv::racetest

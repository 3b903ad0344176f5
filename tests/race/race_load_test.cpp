// The race load: state and HUD resets, the placeholder road and the track pack's paths (built,
// failed, built-but-broken, stale), the start arch, turn boards, item boxes and the start camera.
#include "race/race_load.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/asset_mgr.h"
#include "core/screen_states.h"
#include "lobby/rooms.h"
#include "presentation/boost_pads.h"
#include "presentation/coach.h"
#include "presentation/fx_resources.h"
#include "presentation/race_hud.h"
#include "race/kart_placement.h"
#include "race/race_controls.h"
#include "race/race_rules.h"
#include "race/racer_nodes.h"
#include "race/track_prep.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

// Direct children of the race root with this name.
int boxes_in_world(RaceRig& r, const std::string& name) {
  int n = 0;
  const gfx::Node3D* root = r.m().race_root.get();
  for (size_t i = 0; i < root->child_count(); ++i) n += root->child(i)->name == name;
  return n;
}

void serve(RaceRig& r, const std::string& file, int status, std::string body) {
  r.rig->http.route("/packs/" + file, [status, body](const net::HttpRequest&) {
    return net::HttpResponse{net::HttpResult::ok, status, body};
  });
}

TEST(RaceLoad, StateHudAndCountdownAreReset) {
  RaceRig r;
  Main& m = r.m();
  m.hud.lbl_speed->set_text("245");
  m.hud.lbl_wrong_way->set_visible(true);
  Json load = race_load();
  load["countdownMs"] = 5000;
  r.load(load);
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_FALSE(m.race_load.race_can_move());
  // The feed ran one frame with the clock standing: the countdown shows its first second.
  EXPECT_DOUBLE_EQ(m.race_load.race_countdown_left(), 5.0);
  EXPECT_EQ(m.race_load._last_countdown_sec, 5);
  EXPECT_EQ(jint(m.rooms.current_room, "id"), 7);
  EXPECT_EQ(m.hud.lbl_speed->text(), "000");
  EXPECT_EQ(m.hud.lbl_boost_badge->text(), "KM/H");
  EXPECT_EQ(m.hud.lbl_lap->text(), "Lap 1 / 2");
  EXPECT_EQ(m.hud.lbl_timer->text(), "00:00.00");
  EXPECT_EQ(m.hud.lbl_countdown->text(), "5");
  EXPECT_FALSE(m.hud.lbl_wrong_way->visible());
  EXPECT_EQ(m.assets.current_bgm(), "bgm_race_1.ogg");
  EXPECT_EQ(m.fx_res.prewarm_frames_left(), 2);
  EXPECT_EQ(m.racers.racer_nodes.size(), 2u);
  EXPECT_EQ(m.racers.my_racer_state.uid, ME);
}

TEST(RaceLoad, VietnameseLapLabelAndTutorialSetUp) {
  RaceRig r("vi");
  Main& m = r.m();
  m.controls.show_touch_controls = false;
  Json load = race_load();
  load["isTutorial"] = true;
  r.load(load);
  EXPECT_EQ(m.hud.lbl_lap->text(), "Vòng 1 / 2");
  EXPECT_TRUE(m.coach.tutorial_active);
  EXPECT_TRUE(m.controls.show_touch_controls);
  EXPECT_TRUE(m.controls.auto_gas_latched);
  EXPECT_EQ(m.coach.tutorial_step, 1);
}

TEST(RaceLoad, PackagedTrackIsBuiltAndPreparedWithoutPlaceholder) {
  RaceRig r;
  r.load(race_load("speed", "MAP12"));
  EXPECT_EQ(count_named(r.holder(), "TempLoadingRoad"), 0);
  EXPECT_EQ(count_named(r.holder(), "StartArch"), 1);
  EXPECT_NE(r.m().track_prep._track_chunk_stats.find("chunks"), std::string::npos);
  EXPECT_EQ(r.rig->http.urls.size(), 0u);  // nothing to download
}

TEST(RaceLoad, PlaceholderRoadArchAndBoardsWhileThePackDownloads) {
  RaceRig r;
  r.load(race_load("speed", "MAP11_NEON"));
  ASSERT_EQ(count_named(r.holder(), "TempLoadingRoad"), 1);
  // Eight 15 m legs, the closing one included.
  EXPECT_EQ(count_named(r.holder(), "RoadSegment"), 8);
  EXPECT_EQ(count_named(r.holder(), "StartArch"), 1);
  EXPECT_EQ(count_named(r.holder(), "TurnBoard"), 2);
  EXPECT_EQ(r.last_toast(), "♦ Loading 3D Track: Neon Loop");
  ASSERT_EQ(r.rig->http.urls.size(), 1u);
  EXPECT_NE(r.rig->http.urls[0].find("/packs/MAP11_NEON.glb"), std::string::npos);
  // The pack arrives: the placeholder goes and the model takes its place.
  const std::string bytes = served_pack("MAP11_NEON.glb");
  ASSERT_GT(bytes.size(), AssetMgr::MIN_PACK_BYTES);
  serve(r, "MAP11_NEON.glb", 200, bytes);
  r.step(0.05);
  EXPECT_EQ(count_named(r.holder(), "TempLoadingRoad"), 0);
  EXPECT_EQ(count_named(r.holder(), "StartArch"), 1);
  EXPECT_GT(r.holder()->child_count(), 3u);
}

TEST(RaceLoad, FailedOrUnbuildablePacksToastAndKeepThePlaceholder) {
  for (bool downloads : {false, true}) {
    SCOPED_TRACE(downloads ? "downloads but does not build" : "download fails");
    RaceRig r;
    Json& tracks = r.m().assets.catalog["tracks"];
    // A catalog row whose model path does not match its pack: the pack loads, the model never.
    tracks.push_back({{"id", "BROKEN"},
                      {"packName", "MAP11_NEON.pck"},
                      {"modelPath", "assets/tracks_pack/NOT_THERE.glb"}});
    r.load(race_load("speed", downloads ? "BROKEN" : "MAP11_NEON"));
    serve(r, "MAP11_NEON.glb", downloads ? 200 : 404,
          downloads ? served_pack("MAP11_NEON.glb") : "gone");
    r.step(0.05);
    EXPECT_EQ(r.last_toast(), "Track download failed — check network!");
    EXPECT_EQ(count_named(r.holder(), "TempLoadingRoad"), 1);
    EXPECT_EQ(r.m().assets.is_pack_ready("MAP11_NEON.pck"), downloads);
  }
}

TEST(RaceLoad, APackThatArrivesAfterANewerLoadLeavesTheNewRaceAlone) {
  RaceRig r;
  r.load(race_load("speed", "MAP11_NEON"));
  r.load(race_load("speed", "MAP12"));
  const size_t children = r.holder()->child_count();
  serve(r, "MAP11_NEON.glb", 200, served_pack("MAP11_NEON.glb"));
  r.step(0.05);
  EXPECT_TRUE(r.m().assets.is_pack_ready("MAP11_NEON.pck"));  // cached for the next time
  EXPECT_EQ(r.holder()->child_count(), children);             // but not in this race
  EXPECT_EQ(count_named(r.holder(), "TempLoadingRoad"), 0);
}

TEST(RaceLoad, ItemBoxesOnlyInItemRacesAndOneNodePerId) {
  Json boxes = Json::array({{{"boxId", 3}, {"pos", {1, 0, 2}}},
                            {{"boxId", 3}, {"pos", {4, 0, 5}}},
                            {{"pos", {7, 0, 8}}},
                            {{"pos", "bad"}},
                            {{"boxId", 9}, {"pos", {1}}}});
  struct Case {
    const char* mode;
    bool with_boxes;
    size_t stored;
  } cases[] = {{"item", true, 3}, {"speed", true, 0}, {"item", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RaceRig r;
    Json load = race_load(c.mode);
    if (c.with_boxes) load["propBoxes"] = boxes;
    r.load(load);
    auto& nodes = r.m().race_load.prop_box_nodes;
    ASSERT_EQ(nodes.size(), c.stored);
    if (!c.stored) continue;
    // The duplicates freed their earlier nodes: as many boxes in the world as are stored.
    const std::string name = nodes.begin()->second->name;
    EXPECT_EQ(boxes_in_world(r, name), static_cast<int>(c.stored));
    EXPECT_EQ(nodes[3]->position, (gfx::Vec3{4, 0, 5}));
    EXPECT_EQ(nodes[0]->position, (gfx::Vec3{}));  // the one whose pos was no array
    EXPECT_EQ(nodes[9]->position, (gfx::Vec3{1, 0, 0}));
    // The frame spins them.
    const float before = nodes[3]->rotation.y;
    r.step(0.1);
    EXPECT_NEAR(nodes[3]->rotation.y - before, 2.2f * 0.1f, 0.02f);
    // The next load frees them.
    r.load(race_load("speed"));
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(boxes_in_world(r, name), 0);
  }
}

TEST(RaceLoad, StartCameraBehindTheOwnKartAndNeverNaN) {
  RaceRig r;
  r.load(race_load());
  gfx::Camera3D* cam = r.m().main_cam.get();
  ASSERT_TRUE(cam);
  EXPECT_FLOAT_EQ(cam->fov, 62.0f);
  EXPECT_NEAR(cam->position.z, 2.95f, 1e-3f);
  EXPECT_NEAR(cam->position.y, 1.24f, 1e-3f);
  EXPECT_TRUE(r.m().placement.cam_yaw_inited() && r.m().placement.cam_look_inited());
  // A race left during the last one's finish orbit or a wall shake starts without them.
  r.m().placement.chase.celebrate_t = 1.2;
  r.m().placement.chase.shake_timer = 0.3;
  r.load(race_load());
  EXPECT_EQ(r.m().placement.chase.celebrate_t, 0.0);
  EXPECT_EQ(r.m().placement.chase.shake_timer, 0.0);
  EXPECT_NEAR(cam->position.z, 2.95f, 1e-3f);
  // Checkpoints 0 and 1 on one point, the own kart 5 m off: no corridor, no NaN.
  Json load = race_load("speed", "MAP12", Json::array({{0, 0, 0}, {0, 1, 0}, {10, 0, 0}}));
  load["racers"][0]["x"] = 5.0;
  r.load(load);
  EXPECT_TRUE(std::isfinite(cam->position.x) && std::isfinite(cam->position.z));
  EXPECT_NEAR(cam->position.x, 5.0f, 1e-3f);
  // Without the own racer the camera stays where it was.
  const gfx::Vec3 before = cam->position;
  r.load(race_load("speed", "MAP12", Json(), {303}));
  EXPECT_EQ(cam->position, before);
}

TEST(RaceLoad, FewCheckpointsBuildNoArchNoBoardsAndAnEmptyPlaceholder) {
  RaceRig r;
  r.load(race_load("speed", "MAP11_NEON", Json::array({{0, 0, 0}})));
  EXPECT_EQ(count_named(r.holder(), "StartArch"), 0);
  EXPECT_EQ(count_named(r.holder(), "TurnBoard"), 0);
  ASSERT_EQ(count_named(r.holder(), "TempLoadingRoad"), 1);
  EXPECT_EQ(count_named(r.holder(), "RoadSegment"), 0);
}

// A node named `name` anywhere under `root`, or null.
const gfx::Node3D* find_named(const gfx::Node3D* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  for (size_t i = 0; i < root->child_count(); ++i)
    if (const gfx::Node3D* n = find_named(root->child(i), name)) return n;
  return nullptr;
}

TEST(RaceLoadDefaults, TheLoadAndItsRoomWithKeysMissing) {
  // A load of racers only: countdown 3.5 s, no exam, no tutorial, track "MAP12" (packaged, so no
  // placeholder and no download) in mode "speed" (no co-op gauge, boxes ignored).
  const Json box = Json::array({{{"boxId", 1}, {"pos", {1, 0, 1}}}});
  const struct {
    const char* what;
    Json room;  // null: no room key at all
    bool boxes_built;
    bool placeholder;
  } rows[] = {
      {"no room", Json(), false, false},
      {"room without trackId", {{"mode", "item"}}, true, false},
      {"room without mode", {{"trackId", "MAP11_NEON"}}, false, true},
      {"room of wrong types", {{"trackId", 5}, {"mode", true}}, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    RaceRig r;
    Main& m = r.m();
    Json load = {{"racers", Json::array({racer(ME)})}, {"propBoxes", box}};
    if (!row.room.is_null()) load["room"] = row.room;
    r.load(load);
    EXPECT_EQ(m.screens.ui_state, UiState::racing);
    EXPECT_DOUBLE_EQ(m.race_load.race_countdown_left(), 3.5);
    EXPECT_EQ(m.race_load.active_exam_tier, 0);
    EXPECT_EQ(m.race_load.active_exam_limit_ms, 0);
    EXPECT_FALSE(m.coach.tutorial_active);
    EXPECT_EQ(m.race_load.prop_box_nodes.size(), row.boxes_built ? 1u : 0u);
    EXPECT_FALSE(m.hud.cooper_bar_wrap.get()->visible());
    EXPECT_EQ(count_named(r.holder(), "TempLoadingRoad"), row.placeholder ? 1 : 0);
    EXPECT_EQ(r.rig->http.urls.size(), row.placeholder ? 1u : 0u);
    if (row.placeholder) continue;
    EXPECT_EQ(m.hud.lbl_lap->text(), "Lap 1 / 2");  // "MAP12"'s laps and music
    EXPECT_EQ(m.assets.current_bgm(), "bgm_race_1.ogg");
  }
}

TEST(RaceLoadDefaults, CheckpointsPadsAndBoxesWithKeysMissing) {
  RaceRig r;
  Main& m = r.m();
  Json load = race_load("item");
  // Missing coordinates read as 0: the arch stands at (4, 0, 0) facing +x's way.
  load["checkpoints"] = Json::array({{4}, {14}});
  load["boostPads"] =
      Json::array({Json::object(), {{"x", 3}}, {{"y", 2}}, {{"z", -5}}, {{"yaw", 1.5}}});
  load["propBoxes"] = Json::array({Json::object(), {{"boxId", 4}}, {{"pos", {7, 8, 9}}}});
  r.load(load);
  const gfx::Node3D* arch = find_named(r.holder(), "StartArch");
  ASSERT_TRUE(arch);
  EXPECT_EQ(arch->position, (gfx::Vec3{4, 0, 0}));
  EXPECT_NEAR(arch->rotation.y, gfx::yaw_facing(10, 0), 1e-5f);
  const float lift = BoostPads::PAD_LIFT;
  const struct {
    gfx::Vec3 pos;
    float yaw;
  } pads[] = {{{0, lift, 0}, 0},
              {{3, lift, 0}, 0},
              {{0, 2 + lift, 0}, 0},
              {{0, lift, -5}, 0},
              {{0, lift, 0}, 1.5f}};
  ASSERT_EQ(m.boost_pads.boost_pad_nodes.size(), std::size(pads));
  for (size_t i = 0; i < std::size(pads); ++i) {
    SCOPED_TRACE("pad " + std::to_string(i));
    const gfx::Node3D* root = m.boost_pads.boost_pad_nodes[i].root.get();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->position, pads[i].pos);
    EXPECT_FLOAT_EQ(root->rotation.y, pads[i].yaw);
  }
  // Box ids default to 0 (the later box under 0 replaces the earlier), positions to the origin.
  auto& boxes = m.race_load.prop_box_nodes;
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_TRUE(boxes.count(0) && boxes.count(4));
  EXPECT_EQ(boxes[4]->position, (gfx::Vec3{}));
  EXPECT_EQ(boxes[0]->position, (gfx::Vec3{7, 8, 9}));
}

TEST(RaceLoadDefaults, RacerRecordsWithKeysMissing) {
  RaceRig r;
  Main& m = r.m();
  Json load = race_load();
  // An empty record is racer 0 at the origin, facing yaw 0, on the starter kart as "boy_1";
  // groundY defaults to the record's y.
  load["racers"].push_back(Json::object());
  load["racers"].push_back({{"uid", 303}, {"y", 2.5}});
  r.load(load);
  ASSERT_TRUE(m.racers.racer_nodes.count(0) && m.racers.racer_nodes.count(303));
  const RacerNodeEntry& zero = m.racers.racer_nodes.at(0);
  const RacerNodeEntry& high = m.racers.racer_nodes.at(303);
  const RacerNodeEntry& starter = m.racers.racer_nodes.at(202);  // sends kartId 10020
  ASSERT_TRUE(zero.root && zero.chassis && starter.chassis);
  EXPECT_EQ(zero.root->position, (gfx::Vec3{}));
  EXPECT_FLOAT_EQ(zero.target_yaw, 0.0f);
  EXPECT_FLOAT_EQ(zero.root->rotation.y, 0.0f);
  EXPECT_EQ(zero.snap_vel, (gfx::Vec3{}));
  EXPECT_FLOAT_EQ(zero.ground_y, 0.0f);
  EXPECT_FLOAT_EQ(zero.road_pitch, 0.0f);
  EXPECT_EQ(zero.boost, "");
  EXPECT_FLOAT_EQ(zero.speed_kmh, 0.0f);
  EXPECT_FALSE(zero.drifting || zero.airborne || zero.wall_scrape || zero.invuln ||
               zero.slipstream || zero.magnet);
  EXPECT_EQ(zero.magnet_target, 0);
  EXPECT_EQ(zero.label->text, "Racer");
  EXPECT_TRUE(zero.driver);
  EXPECT_FALSE(zero.pet);
  EXPECT_FLOAT_EQ(zero.chassis->position.y, starter.chassis->position.y);
  EXPECT_EQ(zero.drift_id, 0);
  EXPECT_EQ(high.root->position, (gfx::Vec3{0, 2.5f, 0}));
  EXPECT_FLOAT_EQ(high.ground_y, 2.5f);
}

}  // namespace
}  // namespace zv::racetest

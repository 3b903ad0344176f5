// Racer nodes from RacerState fixtures: the tree and its defaults, flames by boost mode, item
// effects from the second record on, headlights by atmosphere, the variant whitelist, the kart
// lift, the shadow texture, and the sample buffer across the load and the snapshots.
#include "race/racer_nodes.h"

#include <gtest/gtest.h>

#include "core/host_bridge.h"
#include "core/screen_states.h"
#include "engine/gfx/primitives.h"
#include "presentation/race_hud.h"
#include "presentation/racer_face.h"
#include "race/kart_anim_rules.h"
#include "race/race_load.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

Json snapshot(double server_ms, Json racers) {
  Json d = {{"racers", std::move(racers)}};
  if (server_ms > 0) d["serverMs"] = server_ms;
  return d;
}

TEST(RacerNodes, TreeAndDefaultsOfANewRacer) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  ASSERT_EQ(m.racers.racer_order, (std::vector<int64_t>{ME, 202}));
  const RacerNodeEntry& me = m.racers.racer_nodes.at(ME);
  const RacerNodeEntry& other = m.racers.racer_nodes.at(202);
  ASSERT_TRUE(me.root && me.chassis);
  EXPECT_EQ(me.root->parent(), m.race_root.get());
  EXPECT_FLOAT_EQ(me.chassis->scale.x, 0.90f);
  // The kart model sits on its wheels: lift between 0.11 and 0.26 m, times 0.90.
  EXPECT_GE(me.chassis->position.y, 0.099f - 1e-4f);
  EXPECT_LE(me.chassis->position.y, 0.234f + 1e-4f);
  EXPECT_TRUE(me.driver);  // "boy_1" for a record without variantKey
  EXPECT_FALSE(me.pet);    // petId 0
  for (const RacerNodeEntry* e : {&me, &other}) {
    EXPECT_FALSE(e->flame->visible);
    EXPECT_FALSE(e->shield->visible);
    EXPECT_FALSE(e->ufo->visible);
    EXPECT_FALSE(e->devil->visible);
    EXPECT_FALSE(e->slip_vfx->visible);
    EXPECT_TRUE(e->shadow && e->shadow_mat && e->tail_mat);
    EXPECT_FLOAT_EQ(e->shadow_mat->albedo.a, 0.95f);
    EXPECT_EQ(e->snap_buf.size(), 1u);
  }
  EXPECT_EQ(me.label->text, "Racer101");
  EXPECT_FLOAT_EQ(me.label->modulate.b, 0.35f);    // own name in gold
  EXPECT_FLOAT_EQ(other.label->modulate.b, 1.0f);  // others in pale blue
  EXPECT_EQ(other.title_lbl->text, "♦ [ZV ROOKIE] ♦");
  EXPECT_EQ(other.root->position, (gfx::Vec3{2, 0, 0}));
  // The exhaust light: own kart only, on "quality".
  EXPECT_TRUE(me.ex_light->visible);
  EXPECT_FALSE(other.ex_light->visible);
}

TEST(RacerNodes, FlamesFollowTheBoostMode) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  const RacerNodeEntry& e = m.racers.racer_nodes.at(202);
  struct Row {
    const char* mode;
    bool shown;
    float scale_z;
    bool orange;
  } rows[] = {{"NITRO", true, 1.30f, true},
              {"MINI", true, 1.0f, false},
              {"CWW", true, 1.48f, false},
              {"", false, 1.0f, false}};
  double t = 5000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    r.feed("S2C_RACE_SNAPSHOT", snapshot(t += 33, {racer(202, {{"boostActive", row.mode}})}));
    EXPECT_EQ(e.flame->visible, row.shown);
    // The snapshot sets the mode's look; the frame that follows pulses a shown exhaust.
    EXPECT_FLOAT_EQ(e.flame->scale.z,
                    row.shown ? exhaust_look(row.mode, m.now(), 202).scale.z : row.scale_z);
    EXPECT_EQ(e.sprite_mat->albedo_texture,
              row.orange ? m.hud.tex_flame_orange : m.hud.tex_flame_blue);
    EXPECT_EQ(e.boost, row.mode);
  }
}

TEST(RacerNodes, ItemEffectsShowFromTheSecondRecord) {
  RaceRig r;
  Json load = race_load();
  load["racers"][1]["shield"] = true;
  r.load(load);
  const RacerNodeEntry& e = r.m().racers.racer_nodes.at(202);
  EXPECT_FALSE(e.shield->visible);  // not applied when built
  r.feed("S2C_RACE_SNAPSHOT",
         snapshot(0, {racer(202, {{"shield", true}, {"devil", true}, {"slowed", true}})}));
  EXPECT_TRUE(e.shield->visible);
  EXPECT_TRUE(e.shield_server);
  EXPECT_TRUE(e.devil->visible);  // `devil` alone is enough
  EXPECT_TRUE(e.ufo->visible);
  r.feed("S2C_RACE_SNAPSHOT", snapshot(0, {racer(202)}));  // a missing flag turns it off
  EXPECT_FALSE(e.shield->visible || e.devil->visible || e.ufo->visible);
}

TEST(RacerNodes, HeadlightsOnNightLikeTracksOnly) {
  struct Case {
    const char* track;
    int boxes;  // per racer
    int spots;  // in the race
    bool mobile;
  } cases[] = {{"MAP12", 0, 0, false}, {"MAP12_NIGHT", 2, 1, false}, {"MAP12_NIGHT", 2, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.track) + (c.mobile ? " mobile" : ""));
    RaceRig r;
    if (c.mobile) r.m().device.mark_mobile_device();
    r.load(race_load("speed", c.track));
    const auto& nodes = r.m().racers.racer_nodes;
    EXPECT_EQ(count_named(nodes.at(202).root.get(), "HeadLight"), c.boxes);
    EXPECT_EQ(count_named(nodes.at(ME).root.get(), "HeadLight"), c.boxes);
    EXPECT_EQ(count_named(r.m().race_root.get(), "HeadlightSpot"), c.spots);
    EXPECT_EQ(count_named(nodes.at(202).root.get(), "HeadlightSpot"), 0);
  }
}

TEST(RacerNodes, VariantKeysEnterAssetPathsOnlyWhenPlain) {
  RaceRig r;
  Json load = race_load("speed", "MAP12", Json(), {ME, 202, 303, 404});
  load["racers"][1]["variantKey"] = "../models/chars/racer_boy_2";  // reads as "boy_1"
  load["racers"][2]["variantKey"] = "nobody_9";                     // plain, but no model
  load["racers"][3]["variantKey"] = "boy_2";
  r.load(load);
  const auto& nodes = r.m().racers.racer_nodes;
  EXPECT_TRUE(nodes.at(202).driver);
  EXPECT_FALSE(nodes.at(303).driver);
  EXPECT_TRUE(nodes.at(404).driver);
}

TEST(RacerNodes, CosmeticsFromTheRecord) {
  RaceRig r;
  Json load = race_load();
  load["racers"][1]["glassId"] = 10038;
  load["racers"][1]["tailId"] = 10008;
  load["racers"][1]["underpanId"] = 1;
  r.load(load);
  const RacerNodeEntry& dressed = r.m().racers.racer_nodes.at(202);
  const RacerNodeEntry& plain = r.m().racers.racer_nodes.at(ME);
  EXPECT_EQ(count_named(dressed.driver.get(), RacerFace::GLASSES_NODE), 1);
  EXPECT_EQ(count_named(plain.driver.get(), RacerFace::GLASSES_NODE), 0);
  EXPECT_TRUE(dressed.balloon);
  EXPECT_FALSE(plain.balloon);
}

TEST(RacerNodes, KartLiftFromTheLowestMeshAndCachedPerKart) {
  RaceRig r;
  Racers& racers = r.m().racers;
  auto model_with_bottom = [](float bottom) {
    auto root = gfx::make_node<gfx::Node3D>("Kart");
    auto* body = root->add_child(gfx::make_node<gfx::MeshInstance3D>("Body"));
    body->mesh = gfx::make_box({1, 0.2f, 1});
    body->position.y = bottom + 0.1f;  // the box reaches 0.1 below its centre
    return root;
  };
  EXPECT_NEAR(racers._compute_kart_ground_offset(model_with_bottom(-0.40f).get(), 1, 0.9f), 0.234f,
              1e-4f);
  EXPECT_NEAR(racers._compute_kart_ground_offset(model_with_bottom(0.05f).get(), 2, 0.9f), 0.099f,
              1e-4f);
  auto empty = gfx::make_node<gfx::Node3D>("NoMesh");
  EXPECT_NEAR(racers._compute_kart_ground_offset(empty.get(), 3, 0.9f), 0.162f, 1e-4f);
  // Kart 1 again, whatever model comes: the cached lift, at the showroom's scale.
  EXPECT_NEAR(racers._compute_kart_ground_offset(empty.get(), 1, 1.0f), 0.26f, 1e-4f);
}

TEST(RacerNodes, ContactShadowTextureIsSharedAndSoft) {
  RaceRig r;
  Racers& racers = r.m().racers;
  const gfx::TextureId tex = racers._get_contact_shadow_tex();
  EXPECT_EQ(racers._get_contact_shadow_tex(), tex);
  const gfx::Image* img = gfx::texture_image(tex);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 64);
  EXPECT_NEAR(img->get_pixel(32, 32).a, 0.58f, 0.01f);
  EXPECT_NEAR(img->get_pixel(0, 0).a, 0.0f, 0.01f);
}

TEST(RacerNodes, UpdatesCopyTheRecordAndBufferServerTimedSamples) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  RacerNodeEntry& e = m.racers.racer_nodes.at(202);
  ASSERT_FALSE(e.snap_buf[0].server_timed);  // the load's sample is on the client clock (100 s)
  // A server clock that counts from the race's start, below the client's seconds.
  r.feed("S2C_RACE_SNAPSHOT", snapshot(5000, {racer(202, {{"x", 3.0},
                                                          {"yaw", 0.05},
                                                          {"slipAngle", 0.1},
                                                          {"speedKmh", 120},
                                                          {"isDrifting", true}})}));
  ASSERT_EQ(e.snap_buf.size(), 1u);
  EXPECT_TRUE(e.snap_buf[0].server_timed);
  EXPECT_DOUBLE_EQ(e.snap_buf[0].t, 5.0);
  EXPECT_NEAR(e.steer_vis, 8.5f * 0.05f + 0.65f * 0.1f, 1e-5f);
  EXPECT_TRUE(e.drifting);
  EXPECT_FLOAT_EQ(e.speed_kmh, 120.0f);
  EXPECT_EQ(e.root->position, (gfx::Vec3{2, 0, 0}));  // snapshots do not move the root
  // The same serverMs again: no sample, but the targets and flags take its values.
  r.feed("S2C_RACE_SNAPSHOT", snapshot(5000, {racer(202, {{"x", 4.0}})}));
  EXPECT_EQ(e.snap_buf.size(), 1u);
  EXPECT_FLOAT_EQ(e.target_pos.x, 4.0f);
  EXPECT_FALSE(e.drifting);
  for (int i = 1; i <= 20; ++i) r.feed("S2C_RACE_SNAPSHOT", snapshot(5000 + 33 * i, {racer(202)}));
  EXPECT_EQ(e.snap_buf.size(), 16u);
  EXPECT_DOUBLE_EQ(e.snap_buf.back().t, (5000 + 33 * 20) / 1000.0);
  // The own kart's steering is drawn from local input, not from its yaw changes.
  r.feed("S2C_RACE_SNAPSHOT", snapshot(9000, {racer(ME, {{"yaw", 0.3}, {"lap", 2}})}));
  EXPECT_FLOAT_EQ(m.racers.racer_nodes.at(ME).steer_vis, 0.0f);
  EXPECT_EQ(m.racers.my_racer_state.lap, 2);
  // A racer first seen in a snapshot is built there, its first sample on the server clock.
  r.feed("S2C_RACE_SNAPSHOT", snapshot(9100, {racer(505)}));
  ASSERT_EQ(m.racers.racer_nodes.count(505), 1u);
  EXPECT_TRUE(m.racers.racer_nodes.at(505).snap_buf[0].server_timed);
  EXPECT_EQ(m.racers.racer_order.back(), 505);
}

// The own record is the race's: the HUD, the camera and the prediction of the next race never
// read the last one's values, whether or not that race brings an own record.
TEST(RacerNodes, TheOwnRecordEndsWithItsRace) {
  RaceRig r;
  Main& m = r.m();
  r.load(race_load());
  m.race_load.release_karts();
  r.feed("S2C_RACE_SNAPSHOT", snapshot(5000, {racer(ME, {{"lap", 3},
                                                         {"wjetReady", 2},
                                                         {"cursed", true},
                                                         {"finished", true},
                                                         {"turnWarn", 1},
                                                         {"speedKmh", 200},
                                                         {"boostActive", "NITRO"},
                                                         {"team", "red"},
                                                         {"camClamp", {{"rx", 1}}}})}));
  r.step(1.0 / 60);
  ASSERT_TRUE(m.racers.my_racer_seen);
  ASSERT_EQ(m.racers.my_racer_state.lap, 3);
  ASSERT_TRUE(m.hud.lbl_hazard_warn->visible());  // the curse's warning
  m.screens._set_ui_state(UiState::room);
  const RacerSnap& own = m.racers.my_racer_state;
  EXPECT_FALSE(m.racers.my_racer_seen);
  EXPECT_EQ(own.lap, 1);
  EXPECT_EQ(own.wjet_ready, 0);
  EXPECT_FALSE(own.cursed || own.finished);
  EXPECT_EQ(own.turn_warn, 0);
  EXPECT_EQ(own.speed_kmh, 0.0);
  EXPECT_EQ(own.boost, "");
  EXPECT_EQ(own.team, "blue");
  EXPECT_FALSE(own.cam_clamp);
  // A next race without the own racer: nothing of the last one shows or steers.
  m.screens._set_ui_state(UiState::racing);
  r.load(race_load("speed", "MAP12", Json(), {202}));
  m.race_load.release_karts();
  r.feed("S2C_RACE_SNAPSHOT", snapshot(6000, {racer(202)}));
  r.step(1.0 / 60);
  EXPECT_FALSE(m.racers.my_racer_seen);
  EXPECT_FALSE(m.hud.lbl_hazard_warn->visible());
  EXPECT_EQ(m.hud.lbl_lap->text().find("3"), std::string::npos) << m.hud.lbl_lap->text();
  // And one with it: its own record from the load, every key it lacks at its default.
  r.load(race_load());
  EXPECT_TRUE(m.racers.my_racer_seen);
  EXPECT_EQ(m.racers.my_racer_state.lap, 1);
  EXPECT_FALSE(m.racers.my_racer_state.finished);
}

}  // namespace
}  // namespace zv::racetest

// Racers in a race wear their cosmetics: the underglow under the kart, the face, glasses and the
// seated wing on the driver, the tail balloon on the chassis, and the kart's signature colours
// in its exhaust; and a picture of a dressed kart and driver on the start line (under xvfb-run).
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "core/screen_states.h"
#include "race/racer_nodes.h"
#include "support/game_rig.h"

namespace zv {
namespace {

using gfx::Node3D;

constexpr int64_t ME = 101;

Json racer(int64_t uid, double x, Json extra) {
  Json r = {{"uid", uid}, {"nickname", "Racer" + std::to_string(uid)},
            {"x", x},     {"y", 0.0},
            {"z", 0.0},   {"yaw", 0.0}};
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  return r;
}

// The dressed own racer and a plain one beside it.
Json dressed_load() {
  return {{"room", {{"id", 7}, {"mode", "speed"}, {"trackId", "MAP12"}, {"laps", 2}}},
          {"checkpoints", Json::array({{0, 0, 0}, {0, 0, -15}, {15, 0, -15}, {15, 0, 0}})},
          {"racers", Json::array({racer(ME, 0.0,
                                        {{"kartId", 26144},
                                         {"variantKey", "boy_3"},
                                         {"petId", 14338},
                                         {"glassId", 10039},
                                         {"wingId", 12045},
                                         {"tailId", 10009},
                                         {"underpanId", 11814},
                                         {"driftId", 10099}}),
                                  racer(202, 2.4, {{"kartId", 10020}})})}};
}

class RaceDressing : public ::testing::Test {
 protected:
  explicit RaceDressing(bool gl = false) : rig(testrig::RigOptions{.hidden_gl = gl}) {}
  void SetUp() override {
    if (!rig.window || (gl_ && !rig.window->has_gl())) GTEST_SKIP() << "no GL display";
    rig.clock.set_ticks_msec(100000);
    rig.main->init_main_scene();
    rig.open_session();
    rig.net->profile = {{"id", ME}, {"nickname", "Me"}};
    ASSERT_TRUE(rig.feed("S2C_RACE_LOAD", dressed_load()));
    ASSERT_EQ(m.screens.ui_state, UiState::racing);
  }
  RacerNodeEntry& entry(int64_t uid) { return m.racers.racer_nodes.at(uid); }
  bool gl_ = false;
  testrig::GameRig rig;
  Main& m = *rig.main;
};

TEST_F(RaceDressing, DressedRacerWearsEveryCosmetic) {
  RacerNodeEntry& me = entry(ME);
  Node3D* chassis = me.chassis.get();
  ASSERT_TRUE(chassis);
  Node3D* glow = chassis->find_descendant("SClassUnderglow3D");
  ASSERT_TRUE(glow);
  // The underpan's cyan replaces the gold kart's own aura.
  EXPECT_EQ(glow->as<gfx::MeshInstance3D>()->mesh->surfaces[0].material->albedo,
            (Color{0.12f, 0.94f, 1.0f, 0.38f}));
  ASSERT_TRUE(me.head_grp);
  EXPECT_TRUE(me.head_grp->find_descendant("AnimeHeadFace3D"));
  EXPECT_TRUE(me.head_grp->find_descendant("Glasses3D"));
  Node3D* wing = me.driver->find_descendant("Wing3D");
  ASSERT_TRUE(wing);
  EXPECT_EQ(wing->parent(), me.driver.get());
  EXPECT_EQ(wing->position, (gfx::Vec3{0, 1.02f, 0.16f})) << "the seated pose";
  ASSERT_TRUE(me.balloon);
  EXPECT_EQ(me.balloon->name, "TailBalloon3D");
  EXPECT_EQ(me.balloon->parent(), chassis);
  EXPECT_EQ(me.drift_id, 10099);
  // The gold set's exhaust: its core glows at the signature strength.
  EXPECT_FLOAT_EQ(me.fmat->emission_energy, 3.4f);
  EXPECT_FLOAT_EQ(me.ex_light->energy, 1.85f);
}

TEST_F(RaceDressing, PlainRacerWearsNone) {
  RacerNodeEntry& other = entry(202);
  Node3D* chassis = other.chassis.get();
  ASSERT_TRUE(chassis);
  EXPECT_FALSE(chassis->find_descendant("SClassUnderglow3D"));
  EXPECT_FALSE(chassis->find_descendant("Glasses3D"));
  EXPECT_FALSE(chassis->find_descendant("Wing3D"));
  EXPECT_FALSE(other.balloon);
  // "boy_1" carries a face of its own.
  ASSERT_TRUE(other.head_grp);
  EXPECT_FALSE(other.head_grp->find_descendant("AnimeHeadFace3D"));
  EXPECT_FLOAT_EQ(other.fmat->emission_energy, 3.0f);
}

class RaceDressingShot : public RaceDressing {
 protected:
  RaceDressingShot() : RaceDressing(true) { gl_ = true; }
};

TEST_F(RaceDressingShot, DressedKartAndDriverOnTheStartLine) {
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  rig.step(7.0);  // past the countdown and its "GO"
  // Looking at the own kart's front-left from close by, as a replay camera would.
  Node3D* root = entry(ME).root.get();
  ASSERT_TRUE(root);
  const gfx::Vec3 at = root->global_position() + gfx::Vec3{0, 0.7f, 0};
  gfx::Camera3D* cam = m.main_cam.get();
  cam->fov = 50;
  cam->look_at_from_position(at + gfx::Vec3{-1.1f, 0.35f, -1.6f}, at);
  gfx::Image img = renderer->screenshot(m, 1280, 720);
  EXPECT_TRUE(
      gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/showroom_race_dressed.png", img));
  // The cyan glow ring and the kart stand in the middle of the picture.
  int cyan = 0;
  for (int y = 200; y < 620; ++y)
    for (int x = 300; x < 1000; ++x) {
      const gfx::Color c = img.get_pixel(x, y);
      cyan += c.g > 0.6f && c.b > 0.6f && c.r < 0.4f;
    }
  EXPECT_GT(cyan, 50);
}

}  // namespace
}  // namespace zv

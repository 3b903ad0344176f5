// The podium scene: stage, pedestals, actors by occupancy, confetti; its clean-up on a state
// change; the actors bobbing on the game clock; hostile variant keys.
#include "presentation/podium.h"

#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "finish/finish_fixture.h"
#include "presentation/finish_rules.h"

namespace zv::finishtest {
namespace {

using racetest::count_named;

TEST(PodiumScene, TwoStandingsLeaveTheThirdPedestalEmpty) {
  FinishRig r;
  Json d = finish_payload(false);
  d["standings"] = Json::array({standing(ME, 2), standing(202, 1)});
  r.feed("S2C_RACE_FINISH", d);
  Main& m = r.m();
  gfx::Node3D* root = m.podium_root.get();
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->visible);
  EXPECT_FALSE(m.race_root->visible);
  for (const char* n : {"PodiumFloor", "PodiumRing", "PodiumKeyLight", "PodiumRimLight",
                        "PedestalBlock1", "PedestalBlock3", "PedestalTrim2", "PedestalPlaque3"})
    EXPECT_EQ(count_named(root, n), 1) << n;
  EXPECT_EQ(count_named(root, "PodiumActor1"), 1);
  EXPECT_EQ(count_named(root, "PodiumActor2"), 1);
  EXPECT_EQ(count_named(root, "PodiumActor3"), 0);
  EXPECT_EQ(count_named(root, "Confetti"), 36);
  ASSERT_EQ(m.podium._podium_actors.size(), 2u);
  EXPECT_EQ(m.podium._podium_actors[0].rank, 1);
  EXPECT_EQ(m.podium._podium_confetti.size(), 36u);
  // The winner's name label on the middle pedestal.
  auto* holder = root->find_descendant("PodiumActor1");
  ASSERT_TRUE(holder);
  auto* name = dynamic_cast<gfx::Label3D*>(holder->find_descendant("PodiumName"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text, "♦ #1 Racer202");
  EXPECT_FLOAT_EQ(holder->position.x, 0.0f);
  EXPECT_FLOAT_EQ(holder->position.y, 0.65f);
  EXPECT_FLOAT_EQ(root->find_descendant("PodiumActor2")->position.x, -1.78f);
}

TEST(PodiumScene, EndsOnTheStateChange) {
  FinishRig r;
  r.feed("S2C_RACE_FINISH", finish_payload(false));
  Main& m = r.m();
  m.screens._set_ui_state(UiState::room);
  r.tick(0.05);
  EXPECT_FALSE(m.podium.podium_active);
  EXPECT_TRUE(m.podium._podium_actors.empty());
  EXPECT_TRUE(m.podium._podium_confetti.empty());
  EXPECT_FALSE(m.podium_root->visible);
  EXPECT_EQ(m.podium_root->child_count(), 0u);
}

TEST(PodiumScene, ActorsBobOnTheGameClockAndConfettiFalls) {
  FinishRig r;
  r.feed("S2C_RACE_FINISH", finish_payload(false));
  Main& m = r.m();
  ASSERT_FALSE(m.podium._podium_actors.empty());
  const PodiumActor& a = m.podium._podium_actors[0];
  ASSERT_TRUE(a.racer);
  const float y0 = m.podium._podium_confetti[0].node->position.y;
  r.tick(0.2);
  const double t = static_cast<double>(r.rig->clock.ticks_msec()) * 0.001;
  EXPECT_NEAR(a.racer->position.y, 0.01 + std::abs(std::sin(3.4 * t + 1)) * 0.035, 1e-4);
  const float y1 = m.podium._podium_confetti[0].node->position.y;
  EXPECT_TRUE(y1 < y0 || y1 == 3.5f);
  EXPECT_FLOAT_EQ(m.main_cam->fov, 52.0f);
}

// Under the cards the camera frames the pedestals low; once the finish panel covers the lower part
// of the screen it looks down, so the pedestals and their plaques stand above the panel.
TEST(PodiumScene, TheCameraLiftsThePedestalsAboveTheFinishPanel) {
  FinishRig r;
  r.feed("S2C_RACE_FINISH", finish_payload());
  Main& m = r.m();
  r.tick(1.0);
  EXPECT_FLOAT_EQ(m.podium.podium_aim_y(), PODIUM_AIM_CARDS);
  ASSERT_TRUE(r.rig->click("finish_card_skip"));
  r.tick(2.0);
  EXPECT_NEAR(m.podium.podium_aim_y(), PODIUM_AIM_PANEL, 0.01);
  // Each plaque's lowest point projects above the panel's top (58 % of the height).
  const gfx::Camera3D& cam = *m.main_cam.get();
  for (const gfx::Vec3 p :
       {gfx::Vec3{0, 0.62f * 0.52f - 0.13f, 0.66f}, gfx::Vec3{-1.78f, 0.42f * 0.52f - 0.13f, 0.94f},
        gfx::Vec3{1.78f, 0.28f * 0.52f - 0.13f, 1.02f}}) {
    const gfx::Vec3 v = gfx::transform_point(cam.view_matrix(), p);
    const gfx::Mat4 pr = cam.projection(1280.0f / 720.0f);
    const float ndc_y = (pr.at(1, 1) * v.y) / -v.z;
    const float y_frac = 0.5f - ndc_y * 0.5f;
    EXPECT_LT(y_frac, 0.58f) << p.x;
  }
  EXPECT_NEAR(ease_podium_aim(1.56f, true, 0.1), 1.56f + (-0.1f - 1.56f) * 0.35f, 1e-5);
  EXPECT_FLOAT_EQ(ease_podium_aim(-0.1f, false, 10.0), 1.56f);
}

TEST(PodiumScene, VariantKeysEnterAssetPathsOnlyThroughTheWhitelist) {
  FinishRig r;
  Json d = finish_payload(false);
  d["standings"] = Json::array({standing(ME, 1, {{"variantKey", "../x"}}),
                                standing(202, 2, {{"variantKey", "nobody_9"}}),
                                standing(303, 3, {{"variantKey", ""}})});
  r.feed("S2C_RACE_FINISH", d);
  const auto& actors = r.m().podium._podium_actors;
  ASSERT_EQ(actors.size(), 3u);
  EXPECT_TRUE(actors[0].racer);   // "../x" reads as "boy_1"
  EXPECT_FALSE(actors[1].racer);  // plain, but no such model: left out, the rest still stands
  EXPECT_TRUE(actors[2].racer);   // empty is "boy_1" too
  for (const testrig::LogLine& line : r.rig->log_lines())
    EXPECT_EQ(line.str().find("../x"), std::string::npos);
}

}  // namespace
}  // namespace zv::finishtest

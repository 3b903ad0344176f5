// Flying missiles: the arc, the launch, a flight that follows its target and peaks at mid-flight,
// the arrival, a target or shooter that leaves, and the clean-up.
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/boost_pads.h"
#include "presentation/fx_resources.h"
#include "presentation/race_vfx.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

constexpr int64_t OTHER = 202;

void expect_vec(const gfx::Vec3& got, const gfx::Vec3& want, const std::string& what,
                float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

TEST(MissilePath, StraightLineLiftedByAnArcOf115AtMidFlight) {
  const gfx::Vec3 a{1, 2, 3}, b{11, 0, -17};
  struct Row {
    float q;
    gfx::Vec3 want;
  };
  const float s = std::sin(0.25f * gfx::PI);
  for (const Row& row : {Row{0.0f, a}, Row{1.0f, b}, Row{0.5f, {6, 1 + 1.15f, -7}},
                         Row{0.25f, {3.5f, 1.5f + 1.15f * s, -2}}})
    expect_vec(missile_point(a, b, row.q), row.want, "q=" + std::to_string(row.q));
}

// A race with the own racer and one other; the per-frame update is not run, so the racers stay
// where a test puts them and each missile step gets exactly the time a test gives it.
class Missiles : public ::testing::Test {
 protected:
  void SetUp() override {
    r.load(race_load());
    root(ME)->position = {0, 0, 0};
    root(OTHER)->position = {0, 0, -20};
  }
  gfx::Node3D* root(int64_t uid) { return r.m().racers.racer_nodes.at(uid).root.get(); }
  BoostPads& pads() { return r.m().boost_pads; }
  std::vector<FlyingMissile>& flying() { return pads().flying_missiles; }
  void fly(double dt) { pads().update_flying_missiles(dt); }
  RaceRig r;
};

TEST_F(Missiles, LaunchBuildsTheRocketAtTheShooterRaised) {
  pads()._spawn_flying_missile(ME, OTHER);
  ASSERT_EQ(flying().size(), 1u);
  const FlyingMissile& fm = flying()[0];
  expect_vec(fm.start, {0, 0.55f, 0}, "start");
  EXPECT_EQ(fm.dst_uid, OTHER);
  EXPECT_DOUBLE_EQ(fm.elapsed, 0.0);
  EXPECT_DOUBLE_EQ(fm.duration, 0.45);
  EXPECT_DOUBLE_EQ(fm.smoke_accum, 0.0);
  const gfx::Node3D* n = fm.node.get();
  ASSERT_TRUE(n);
  EXPECT_EQ(n->parent(), r.m().race_root.get());
  expect_vec(n->global_position(), {0, 0.55f, 0}, "node");
  EXPECT_EQ(count_named(n, "MissileBody"), 1);
  EXPECT_EQ(count_named(n, "MissileNose"), 1);
  EXPECT_EQ(count_named(n, "MissileFin"), 2);
  EXPECT_EQ(count_named(n, "MissileJet"), 1);
  // The nose sits ahead on -z with its tip forward; the jet behind.
  const auto* nose = n->find_descendant("MissileNose")->as<gfx::MeshInstance3D>();
  const gfx::Vec3 tip = gfx::transform_point(nose->local_transform(), {0, 0.14f, 0});
  EXPECT_NEAR(tip.z, -0.56f, 1e-4f);
  EXPECT_GT(n->find_descendant("MissileJet")->position.z, 0.3f);
  EXPECT_EQ(nose->material_override->emission_energy, 1.6f);
}

TEST_F(Missiles, NoLaunchWithoutBothRacerNodes) {
  pads()._spawn_flying_missile(ME, 999);
  pads()._spawn_flying_missile(999, OTHER);
  root(OTHER)->free();  // an entry whose node is gone counts as absent
  pads()._spawn_flying_missile(ME, OTHER);
  EXPECT_TRUE(flying().empty());
  EXPECT_EQ(count_named(r.m().race_root.get(), "FlyingMissile"), 0);
}

TEST_F(Missiles, PeaksAtMidFlightFacingAheadAndHitsOnTheFirstStepPastTheFlightTime) {
  pads()._spawn_flying_missile(ME, OTHER);
  gfx::NodeRef<> node = flying()[0].node;
  const gfx::Vec3 start{0, 0.55f, 0}, dst{0, 0.55f, -20};
  fly(0.1125);  // a quarter: still climbing, nose toward the target and up
  expect_vec(node->global_position(), missile_point(start, dst, 0.25f), "quarter");
  EXPECT_LT(node->forward().z, -0.5f);
  EXPECT_GT(node->forward().y, 0.05f);
  fly(0.1125);  // 0.225 s: the top of the arc, 1.15 m over the line
  expect_vec(node->global_position(), {0, 0.55f + 1.15f, -10}, "apex");
  EXPECT_LT(node->forward().y, 0.0f);  // looking ahead, past the top
  fly(0.2);
  ASSERT_EQ(flying().size(), 1u);  // 0.425 s: not yet
  fly(0.03);                       // 0.455 s: the first step at or after 0.45 s
  EXPECT_TRUE(flying().empty());
  EXPECT_FALSE(node.is_valid());
}

TEST_F(Missiles, FollowsATargetThatMoves) {
  pads()._spawn_flying_missile(ME, OTHER);
  gfx::NodeRef<> node = flying()[0].node;
  fly(0.09);
  root(OTHER)->position = {12, 0, -8};
  fly(0.09);
  expect_vec(node->global_position(), missile_point({0, 0.55f, 0}, {12, 0.55f, -8}, 0.4f),
             "after the target moved");
}

TEST_F(Missiles, ATargetThatLeavesTakesItsMissileAndAShooterThatLeavesDoesNot) {
  pads()._spawn_flying_missile(ME, OTHER);
  pads()._spawn_flying_missile(OTHER, ME);
  gfx::NodeRef<> at_other = flying()[0].node, at_me = flying()[1].node;
  fly(0.1);
  // OTHER disconnects: its missile at ME flies on from the fixed start; the one at it goes now.
  root(OTHER)->free();
  r.m().racers.racer_nodes.erase(OTHER);
  fly(0.1);
  ASSERT_EQ(flying().size(), 1u);
  EXPECT_FALSE(at_other.is_valid());
  EXPECT_EQ(flying()[0].node, at_me);
  expect_vec(at_me->global_position(), missile_point({0, 0.55f, -20}, {0, 0.55f, 0}, 0.2f / 0.45f),
             "flies on");
  fly(0.3);
  EXPECT_TRUE(flying().empty());
  EXPECT_FALSE(at_me.is_valid());
}

TEST_F(Missiles, AMissileWhoseNodeWasFreedIsDropped) {
  pads()._spawn_flying_missile(ME, OTHER);
  flying()[0].node->free();
  fly(0.016);
  EXPECT_TRUE(flying().empty());
}

TEST_F(Missiles, ClearingFreesMissilesInFlight) {
  for (int i = 0; i < 3; ++i) pads()._spawn_flying_missile(ME, OTHER);
  fly(0.1);
  pads()._clear_race_objects();
  EXPECT_TRUE(flying().empty());
  EXPECT_EQ(count_named(r.m().race_root.get(), "FlyingMissile"), 0);
  fly(0.1);
}

size_t puffs_drawing(RaceRig& r, const gfx::MeshRef& mesh) {
  size_t n = 0;
  for (const VfxPuff& p : r.m().vfx.vfx_puffs)
    if (const gfx::MeshInstance3D* node = p.node.get(); node && node->mesh == mesh) ++n;
  return n;
}

TEST_F(Missiles, EachArrivalRingsAtTheTargetAndALostTargetGetsNone) {
  const gfx::MeshRef& shock = r.m().fx_res._cached_shock_mesh;
  pads()._spawn_flying_missile(ME, OTHER);
  pads()._spawn_flying_missile(ME, OTHER);
  fly(0.46);
  EXPECT_TRUE(flying().empty());
  ASSERT_EQ(puffs_drawing(r, r.m().fx_res._cached_shock_mesh), 2u);
  for (const VfxPuff& p : r.m().vfx.vfx_puffs)
    if (p.node->mesh == shock)
      expect_vec(p.node->global_position(), {0, 0.55f + 0.16f, -20}, "ring");
  pads()._spawn_flying_missile(ME, OTHER);
  fly(0.1);
  root(OTHER)->free();
  fly(0.4);
  EXPECT_TRUE(flying().empty());
  EXPECT_EQ(puffs_drawing(r, shock), 2u);  // no third ring
}

TEST_F(Missiles, TrailSmokeEvery005sFromTheSharedPool) {
  pads()._spawn_flying_missile(ME, OTHER);
  std::vector<gfx::Vec3> at;
  while (!flying().empty()) {
    const size_t before = r.m().vfx.vfx_puffs.size();
    fly(0.025);
    if (!flying().empty() && r.m().vfx.vfx_puffs.size() > before)
      at.push_back(flying()[0].node->global_position());
  }
  const gfx::MeshRef& smoke = r.m().fx_res._cached_smoke_mesh;
  EXPECT_EQ(puffs_drawing(r, smoke), 9u);  // 0.45 s of flight
  size_t k = 0;
  for (const VfxPuff& p : r.m().vfx.vfx_puffs) {
    if (p.node->mesh != smoke) continue;
    EXPECT_EQ(p.node->material_override, r.m().fx_res._mat_smoke);
    EXPECT_FLOAT_EQ(p.vel.y, 0.35f);
    EXPECT_FLOAT_EQ(p.grow, 2.0f);
    EXPECT_DOUBLE_EQ(p.life, 0.24);
    if (k < at.size()) expect_vec(p.node->global_position(), at[k], "puff at the missile");
    ++k;
  }
}

TEST_F(Missiles, ACrowdedParticleListHoldsTheSmokeBackUntilThereIsRoom) {
  r.m().vfx.vfx_puffs.resize(40);  // 40 live particles (nodeless stand-ins)
  pads()._spawn_flying_missile(ME, OTHER);
  fly(0.06);
  fly(0.02);
  EXPECT_EQ(r.m().vfx.vfx_puffs.size(), 40u);
  EXPECT_NEAR(flying()[0].smoke_accum, 0.08, 1e-9);  // it keeps counting
  r.m().vfx.vfx_puffs.pop_back();
  fly(0.01);
  EXPECT_EQ(r.m().vfx.vfx_puffs.size(), 40u);  // the puff came with the room
  EXPECT_DOUBLE_EQ(flying()[0].smoke_accum, 0.0);
}

}  // namespace
}  // namespace zv::racetest

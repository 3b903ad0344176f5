// The race's particles and marks: where each spawner puts its pieces, the caps of the two lists
// (a burst added whole), the life curves of the frame steps, the drift-colour materials and their
// caches, and the clean-up run twice.
#include <gtest/gtest.h>

#include <functional>

#include "core/screen_states.h"
#include "effects/fx_core_fixture.h"
#include "presentation/fx_resources.h"
#include "presentation/race_fx_rules.h"
#include "presentation/race_vfx.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"

namespace zv::fxtest {
namespace {

using gfx::MeshInstance3D;
using gfx::Vec3;

void expect_near(const Vec3& got, const Vec3& want, float tol, const std::string& what) {
  EXPECT_LT(gfx::length(got - want), tol)
      << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

// The own kart turned and moved off the origin, so right, back and yaw all matter.
KartFrame place_kart(LoadedRace& race, const Vec3& pos, float yaw) {
  gfx::Node3D* k = race.kart().get();
  k->position = pos;
  k->rotation = {0, yaw, 0};
  return kart_frame(k->global_transform());
}

TEST(RaceParticles, EachSpawnerPlacesItsPiecesOnTheKart) {
  LoadedRace race;
  RaceVfx& vfx = race.vfx();
  FxResources& fx = race.fx();
  const KartFrame k = place_kart(race, {3, 0.5f, -4}, 0.7f);
  EXPECT_NEAR(k.yaw, 0.7f, 1e-5);

  vfx._spawn_drift_smoke_pair(race.kart());
  ASSERT_EQ(vfx.vfx_puffs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const VfxPuff& p = vfx.vfx_puffs[i];
    MeshInstance3D* n = p.node.get();
    expect_near(n->global_position(), kart_point(k, i == 0 ? -0.30f : 0.30f, 0.46f, 0.10f), 1e-4f,
                "smoke");
    EXPECT_EQ(n->mesh, fx._cached_smoke_mesh);
    EXPECT_EQ(n->material_override, fx._mat_smoke);
    EXPECT_EQ(n->rotation, Vec3{});
    EXPECT_LE(std::fabs(p.vel.x), 0.32f);
    EXPECT_LE(std::fabs(p.vel.z), 0.32f);
    EXPECT_GE(p.vel.y, 0.50f);
    EXPECT_LE(p.vel.y, 0.95f);
    EXPECT_FLOAT_EQ(p.grow, 2.4f);
    EXPECT_DOUBLE_EQ(p.life, 0.28);
  }

  vfx.vfx_puffs.clear();
  vfx._spawn_wall_sparks(race.kart());
  ASSERT_EQ(vfx.vfx_puffs.size(), 3u);
  for (const VfxPuff& p : vfx.vfx_puffs) {
    MeshInstance3D* n = p.node.get();
    const Vec3 l = n->global_position() - kart_point(k, 0, 0, 0.22f);
    EXPECT_NEAR(std::fabs(gfx::dot(l, k.right)), 0.38f, 1e-4);
    EXPECT_NEAR(gfx::dot(l, k.back), 0.0f, 1e-4);
    EXPECT_LE(std::fabs(n->rotation.y - k.yaw), 0.4f + 1e-5f);
    EXPECT_EQ(n->material_override, fx._mat_spark_gold);
    // Thrown backwards: along the back at least 3.5 less the 2.0 of spread.
    EXPECT_GT(gfx::dot(p.vel, k.back), 3.5f - 2.0f * 1.5f);
    EXPECT_GE(p.vel.y, 1.6f);
    EXPECT_LE(p.vel.y, 3.8f);
    EXPECT_FLOAT_EQ(p.grav, 14.0f);
    EXPECT_FLOAT_EQ(p.grow, -0.5f);
    EXPECT_DOUBLE_EQ(p.life, 0.22);
  }

  vfx.vfx_puffs.clear();
  vfx._spawn_drift_sparks(race.kart(), false);
  ASSERT_EQ(vfx.vfx_puffs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const VfxPuff& p = vfx.vfx_puffs[i];
    expect_near(p.node->global_position(), kart_point(k, i == 0 ? -0.30f : 0.30f, 0.46f, 0.08f),
                1e-4f, "drift spark");
    EXPECT_LE(std::fabs(p.node->rotation.y - k.yaw), 0.35f + 1e-5f);
    EXPECT_FLOAT_EQ(p.grav, 11.0f);
    EXPECT_DOUBLE_EQ(p.life, 0.18);
  }

  vfx._spawn_skid_pair(race.kart());
  vfx._spawn_nitro_trail_pair(race.kart(), false);
  ASSERT_EQ(vfx.skid_marks.size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    MeshInstance3D* skid = race.mark(i);
    expect_near(skid->global_position(), kart_point(k, i == 0 ? -0.28f : 0.28f, 0.36f, 0.02f),
                1e-4f, "skid");
    EXPECT_EQ(skid->rotation, (Vec3{0, k.yaw, 0}));
    EXPECT_EQ(skid->mesh, fx._cached_skid_mesh);
    EXPECT_DOUBLE_EQ(vfx.skid_marks[i].max_life, 2.0);
    MeshInstance3D* trail = race.mark(2 + i);
    expect_near(trail->global_position(), kart_point(k, i == 0 ? -0.20f : 0.20f, 0.85f, 0.22f),
                1e-4f, "trail");
    EXPECT_NEAR(trail->rotation.x, -gfx::PI / 2, 1e-6);
    EXPECT_NEAR(trail->rotation.y, k.yaw, 1e-6);
    EXPECT_EQ(trail->material_override, fx._mat_trail_cyan);
    EXPECT_DOUBLE_EQ(vfx.skid_marks[2 + i].life, 0.22);
  }

  vfx._spawn_shockwave_sphere({1, 2, 3});
  MeshInstance3D* ring = vfx.vfx_puffs.back().node.get();
  expect_near(ring->global_position(), {1, 2.16f, 3}, 1e-5f, "ring");
  EXPECT_EQ(ring->rotation, Vec3{});
  EXPECT_EQ(ring->mesh, fx._cached_shock_mesh);
}

TEST(RaceParticles, ListCapsCountWholeBursts) {
  using Spawn = std::function<void(RaceVfx&, gfx::NodeRef<>)>;
  const Spawn smoke = [](RaceVfx& v, gfx::NodeRef<> k) { v._spawn_drift_smoke_pair(k); };
  const Spawn wall = [](RaceVfx& v, gfx::NodeRef<> k) { v._spawn_wall_sparks(k); };
  const Spawn drift = [](RaceVfx& v, gfx::NodeRef<> k) { v._spawn_drift_sparks(k, true); };
  const Spawn ring = [](RaceVfx& v, gfx::NodeRef<>) { v._spawn_shockwave_sphere({}); };
  const Spawn skid = [](RaceVfx& v, gfx::NodeRef<> k) { v._spawn_skid_pair(k); };
  const Spawn trail = [](RaceVfx& v, gfx::NodeRef<> k) { v._spawn_nitro_trail_pair(k, false); };
  struct Case {
    const char* name;
    bool mobile;
    bool marks;  // the list filled and counted: skid_marks, else vfx_puffs
    size_t before;
    Spawn spawn;
    size_t after;
  } cases[] = {
      {"desktop: 47 particles take a whole wall burst", false, false, 47, wall, 50},
      {"desktop: smoke stops at 48", false, false, 48, smoke, 48},
      {"desktop: wall sparks stop at 48", false, false, 48, wall, 48},
      {"desktop: drift sparks stop at 48", false, false, 48, drift, 48},
      {"desktop: a shockwave is never refused", false, false, 60, ring, 61},
      {"desktop: drift sparks come in twos", false, false, 0, drift, 2},
      {"mobile: one wall spark", true, false, 0, wall, 1},
      {"mobile: one drift spark", true, false, 0, drift, 1},
      {"mobile: smoke stops at 16", true, false, 16, smoke, 16},
      {"mobile: 15 particles take a smoke pair", true, false, 15, smoke, 17},
      {"desktop: skids stop at 40", false, true, 40, skid, 40},
      {"desktop: trails go on to 48", false, true, 40, trail, 42},
      {"desktop: trails stop at 48", false, true, 48, trail, 48},
      {"mobile: skids stop at 16", true, true, 16, skid, 16},
      {"mobile: trails go on to 18", true, true, 16, trail, 18},
      {"mobile: trails stop at 18", true, true, 18, trail, 18},
  };
  for (const Case& c : cases) {
    LoadedRace race(c.mobile);
    RaceVfx& vfx = race.vfx();
    // Fillers placed as the missiles' smoke is (no spawner refuses them): puffs for the
    // particles, skid pieces for the marks.
    for (size_t i = 0; i < c.before; ++i) {
      if (c.marks)
        vfx.skid_marks.push_back(
            {.node = race.fx()._acquire_vfx_mesh(race.fx()._cached_skid_mesh, race.fx()._mat_skid),
             .life = 2.0,
             .max_life = 2.0});
      else
        vfx.track_puff({.node = race.fx()._acquire_vfx_mesh(race.fx()._cached_smoke_mesh,
                                                            race.fx()._mat_smoke),
                        .vel = {},
                        .grav = 0.0f,
                        .grow = 0.0f,
                        .life = 2.0,
                        .ring = false});
    }
    c.spawn(vfx, race.kart());
    EXPECT_EQ(c.marks ? vfx.skid_marks.size() : vfx.vfx_puffs.size(), c.after) << c.name;
  }
  // Rings have their own cap: 32 alive at once, whatever else lives.
  LoadedRace race;
  RaceVfx& vfx = race.vfx();
  for (int i = 0; i < 40; ++i) vfx._spawn_shockwave_sphere({});
  EXPECT_EQ(vfx.vfx_puffs.size(), RaceVfx::MAX_RINGS);
  race.r.step(0.3);  // a ring lives 0.24 s
  EXPECT_TRUE(vfx.vfx_puffs.empty());
  vfx._spawn_shockwave_sphere({});
  EXPECT_EQ(vfx.vfx_puffs.size(), 1u);
}

TEST(RaceParticles, RefusedWithoutAKartOrOffTheScene) {
  LoadedRace race;
  RaceVfx& vfx = race.vfx();
  vfx._spawn_drift_smoke_pair({});
  vfx._spawn_skid_pair({});
  EXPECT_TRUE(vfx.vfx_puffs.empty());
  EXPECT_TRUE(vfx.skid_marks.empty());
  // A kart node taken out of the scene still throws particles, but lays no marks on the road.
  std::unique_ptr<gfx::Node3D> off = race.kart()->detach();
  gfx::NodeRef<> ref(off.get());
  vfx._spawn_drift_smoke_pair(ref);
  vfx._spawn_skid_pair(ref);
  vfx._spawn_nitro_trail_pair(ref, false);
  EXPECT_EQ(vfx.vfx_puffs.size(), 2u);
  EXPECT_TRUE(vfx.skid_marks.empty());
  // Particles of a kart freed between frames fly on and expire as usual.
  off.reset();
  EXPECT_FALSE(ref.is_valid());
  vfx.update_particles(0.1);
  EXPECT_EQ(vfx.vfx_puffs.size(), 2u);
  vfx.update_particles(0.2);
  EXPECT_TRUE(vfx.vfx_puffs.empty());
}

TEST(RaceParticles, LifeCurves) {
  LoadedRace race;
  RaceVfx& vfx = race.vfx();
  FxResources& fx = race.fx();
  const size_t pooled = fx._vfx_pool.size();
  // A ring grows 3.0 a second, toward 1.72 at the end of its 0.24 s, then it is gone.
  vfx._spawn_shockwave_sphere({});
  MeshInstance3D* ring = race.puff(0);
  vfx.update_particles(0.1);
  vfx.update_particles(0.13);
  EXPECT_NEAR(ring->scale.x, 1.69f, 1e-5);
  EXPECT_EQ(ring->scale.y, ring->scale.x);
  EXPECT_EQ(vfx.vfx_puffs.size(), 1u);
  vfx.update_particles(0.02);
  EXPECT_TRUE(vfx.vfx_puffs.empty());
  EXPECT_FALSE(ring->visible);  // back in the pool
  EXPECT_EQ(fx._vfx_pool.size(), pooled);

  // A wall spark shrinks 0.5 a second, toward 0.89 at the end of its 0.22 s, and falls under
  // 14 m/s².
  vfx._spawn_wall_sparks(race.kart());
  const VfxPuff spark = vfx.vfx_puffs[0];
  const Vec3 p0 = spark.node->position;
  vfx.update_particles(0.1);
  EXPECT_NEAR(spark.node->scale.x, 0.95f, 1e-5);
  EXPECT_NEAR(vfx.vfx_puffs[0].vel.y, spark.vel.y - 1.4f, 1e-5);
  expect_near(spark.node->position, p0 + vfx.vfx_puffs[0].vel * 0.1f, 1e-5f, "spark step");
  vfx.update_particles(0.11);
  EXPECT_NEAR(spark.node->scale.x, 0.895f, 1e-5);
  EXPECT_EQ(vfx.vfx_puffs.size(), 3u);
  vfx.update_particles(0.02);
  EXPECT_TRUE(vfx.vfx_puffs.empty());

  // No particle goes below 0.12.
  struct Step {
    float scale, grow;
    double dt;
    float want;
  };
  for (const Step& s : {Step{0.20f, -0.5f, 0.1, 0.15f}, Step{0.13f, -0.5f, 0.1, 0.12f},
                        Step{0.12f, -10.f, 1.0, 0.12f}, Step{1.0f, 2.4f, 0.25, 1.6f}})
    EXPECT_NEAR(advance_puff({{}, {}, s.scale}, 0, s.grow, s.dt).scale, s.want, 1e-6)
        << s.scale << " " << s.grow;

  // A 2.0 s skid mark narrows and shortens with its life to 15 %, then goes; its thickness stays.
  vfx._cleanup_transient_race_fx();
  vfx._spawn_skid_pair(race.kart());
  MeshInstance3D* mark = race.mark(0);
  struct Age {
    double at;
    float ratio;  // 0: gone
  };
  double t = 0;
  for (const Age& a : {Age{0.5, 0.75f}, Age{1.0, 0.5f}, Age{1.5, 0.25f}, Age{1.75, 0.15f},
                       Age{1.875, 0.15f}, Age{2.0, 0.0f}}) {
    vfx.update_skid_marks(a.at - t);
    t = a.at;
    if (a.ratio == 0) {
      EXPECT_TRUE(vfx.skid_marks.empty()) << a.at;
      EXPECT_FALSE(mark->visible);
      continue;
    }
    ASSERT_EQ(vfx.skid_marks.size(), 2u) << a.at;
    EXPECT_EQ(mark->scale, (Vec3{a.ratio, 1, a.ratio})) << a.at;
  }
  EXPECT_FLOAT_EQ(mark_ratio(0.05, 0.01), 1.0f);  // a tiny max life counts as 0.05 s

  // On a mobile device a skid mark lives 1.2 s.
  LoadedRace phone(true);
  phone.vfx()._spawn_skid_pair(phone.kart());
  EXPECT_DOUBLE_EQ(phone.vfx().skid_marks[0].max_life, 1.2);
  // A mark whose node went is dropped at the next step.
  phone.mark(0)->free();
  phone.vfx().update_skid_marks(0.01);
  EXPECT_EQ(phone.vfx().skid_marks.size(), 1u);
}

TEST(RaceParticles, DriftColoursMakeOneMaterialPerIdAndOverrideTheDefaults) {
  LoadedRace race;
  RaceVfx& vfx = race.vfx();
  FxResources& fx = race.fx();
  const Color gold = fx._mat_spark_gold->albedo, cyan = fx._mat_trail_cyan->albedo;
  // 10100 is red (1.0, 0.26, 0.18, 0.64): sparks take it at alpha 0.96, even at high charge.
  vfx._spawn_drift_sparks(race.kart(), true, 10100);
  const gfx::MaterialRef spark = race.puff(0)->material_override;
  ASSERT_EQ(vfx.custom_spark_mats().size(), 1u);
  EXPECT_EQ(spark, vfx.custom_spark_mats().at(10100));
  EXPECT_EQ(spark->albedo, (Color{1.0f, 0.26f, 0.18f, 0.96f}));
  EXPECT_EQ(spark->blend, gfx::BlendMode::add);
  EXPECT_EQ(race.puff(1)->material_override, spark);
  // Trails take it unchanged, alpha included, even for a CWW boost.
  vfx._spawn_nitro_trail_pair(race.kart(), true, 10100);
  const gfx::MaterialRef trail = race.mark(0)->material_override;
  EXPECT_EQ(trail, vfx.custom_trail_mats().at(10100));
  EXPECT_EQ(trail->albedo, (Color{1.0f, 0.26f, 0.18f, 0.64f}));
  EXPECT_EQ(trail->cull, gfx::CullMode::disabled);
  // Later calls reuse the cached copies; the shared templates stay as they were.
  vfx._spawn_drift_sparks(race.kart(), false, 10100);
  vfx._spawn_nitro_trail_pair(race.kart(), false, 10100);
  EXPECT_EQ(vfx.vfx_puffs.back().node->material_override, spark);
  EXPECT_EQ(vfx.skid_marks.back().node->material_override, trail);
  EXPECT_EQ(fx._mat_spark_gold->albedo, gold);
  EXPECT_EQ(fx._mat_trail_cyan->albedo, cyan);
  // An id without a colour leaves the defaults and makes no entry; nor does id 0.
  for (int64_t id : {int64_t{0}, int64_t{777}}) {
    vfx._cleanup_transient_race_fx();
    vfx._spawn_drift_sparks(race.kart(), true, id);
    vfx._spawn_nitro_trail_pair(race.kart(), true, id);
    EXPECT_EQ(race.puff(0)->material_override, fx._mat_spark_purple) << id;
    EXPECT_EQ(race.mark(0)->material_override, fx._mat_trail_purple) << id;
    vfx._spawn_drift_sparks(race.kart(), false, id);
    EXPECT_EQ(vfx.vfx_puffs.back().node->material_override, fx._mat_spark_gold) << id;
  }
  EXPECT_EQ(vfx.custom_spark_mats().size(), 1u);
  EXPECT_EQ(vfx.custom_trail_mats().size(), 1u);
  // The caches outlive the race's clean-up and the next race.
  race.r.load(race_load());
  EXPECT_EQ(vfx.custom_spark_mats().at(10100), spark);
}

TEST(RaceEffectsCleanup, EmptiesEverythingOnceAndASecondCallDoesNothing) {
  LoadedRace race;
  Main& m = race.m();
  RaceVfx& vfx = race.vfx();
  FxResources& fx = race.fx();
  race.r.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 1000000},
                                    {"racers", Json::array({racer(ME)})},
                                    {"ghost", {{"x", 1}, {"z", 2}, {"nickname", "Top"}}}});
  ASSERT_TRUE(m.playback.ghost_car_node().is_valid());
  gfx::NodeRef<> beam = m.race_root->add_child(gfx::make_node<gfx::Node3D>("MagnetBeam"));
  m.placement.magnet_beams[202] = beam;
  vfx._spawn_wall_sparks(race.kart());
  vfx._spawn_drift_smoke_pair(race.kart());
  vfx._spawn_skid_pair(race.kart());
  vfx._spawn_nitro_trail_pair(race.kart(), true);
  std::vector<gfx::NodeRef<MeshInstance3D>> pieces;
  for (const VfxPuff& p : vfx.vfx_puffs) pieces.push_back(p.node);
  for (const SkidPiece& s : vfx.skid_marks) pieces.push_back(s.node);
  ASSERT_EQ(pieces.size(), 9u);
  pieces[0]->free();  // one already gone: skipped
  const size_t pooled = fx._vfx_pool.size();

  vfx._cleanup_transient_race_fx();
  EXPECT_TRUE(vfx.vfx_puffs.empty());
  EXPECT_TRUE(vfx.skid_marks.empty());
  EXPECT_FALSE(m.playback.ghost_car_node().is_valid());
  EXPECT_FALSE(beam.is_valid());
  EXPECT_TRUE(m.placement.magnet_beams.empty());
  EXPECT_EQ(fx._vfx_pool.size(), pooled + 8);
  for (size_t i = 1; i < pieces.size(); ++i) EXPECT_FALSE(pieces[i]->visible) << i;

  const size_t nodes = gfx::live_node_count();
  vfx._cleanup_transient_race_fx();
  EXPECT_EQ(fx._vfx_pool.size(), pooled + 8);
  EXPECT_EQ(gfx::live_node_count(), nodes);

  // Leaving the race cleans up too; the pooled nodes stay under the race root.
  vfx._spawn_skid_pair(race.kart());
  m.screens._set_ui_state(UiState::lobby);
  EXPECT_TRUE(vfx.skid_marks.empty());
  for (auto& n : fx._vfx_pool) EXPECT_EQ(n->parent(), m.race_root.get());
}

}  // namespace
}  // namespace zv::fxtest

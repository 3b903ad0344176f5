// The shared effect resources (built once, the colours users rely on, the checker), the effect
// pool (last in first out, the 96 cap, freed entries skipped, a clean node every time) and the
// pipeline warm-up (the cluster before the camera, the pool fill, the teardown after 3 frames).
#include <gtest/gtest.h>

#include "effects/fx_core_fixture.h"
#include "presentation/fx_resources.h"
#include "presentation/race_hud.h"
#include "race/track_prep.h"

namespace zv::fxtest {
namespace {

using gfx::MeshInstance3D;

void expect_color(const Color& got, const Color& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-6) << what;
  EXPECT_NEAR(got.g, want.g, 1e-6) << what;
  EXPECT_NEAR(got.b, want.b, 1e-6) << what;
  EXPECT_NEAR(got.a, want.a, 1e-6) << what;
}

TEST(FxResources, BuiltOnceWithTheirLooks) {
  RaceRig r;
  FxResources& fx = r.m().fx_res;
  fx._ensure_shared_race_materials();
  const gfx::MeshRef smoke = fx._cached_smoke_mesh;
  const gfx::MaterialRef gold = fx._mat_spark_gold, pillar = fx._mat_gate_pillar;
  fx._ensure_shared_race_materials();
  fx._ensure_shared_vfx_resources();
  EXPECT_EQ(fx._cached_smoke_mesh, smoke);
  EXPECT_EQ(fx._mat_spark_gold, gold);
  EXPECT_EQ(fx._mat_gate_pillar, pillar);

  struct Row {
    const char* name;
    gfx::MaterialRef mat;
    Color color;
    gfx::BlendMode blend;
    gfx::CullMode cull;
    bool textured;
  };
  using gfx::BlendMode;
  using gfx::CullMode;
  const Row rows[] = {
      {"smoke", fx._mat_smoke, {0.92f, 0.96f, 1.0f, 0.32f}, BlendMode::mix, CullMode::back, true},
      {"spark gold", gold, {1.0f, 0.78f, 0.18f, 0.92f}, BlendMode::add, CullMode::back, false},
      {"spark high charge (cyan)",
       fx._mat_spark_purple,
       {0.35f, 0.92f, 1.0f, 0.95f},
       BlendMode::add,
       CullMode::back,
       false},
      {"skid", fx._mat_skid, {0.05f, 0.06f, 0.09f, 0.48f}, BlendMode::mix, CullMode::back, false},
      {"trail cyan",
       fx._mat_trail_cyan,
       {0.18f, 0.90f, 1.0f, 0.56f},
       BlendMode::add,
       CullMode::disabled,
       true},
      {"trail CWW (purple)",
       fx._mat_trail_purple,
       {0.95f, 0.34f, 1.0f, 0.62f},
       BlendMode::add,
       CullMode::disabled,
       true},
      {"shockwave",
       fx._mat_shockwave,
       {0.28f, 0.92f, 1.0f, 0.45f},
       BlendMode::add,
       CullMode::disabled,
       false},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(row.mat) << row.name;
    expect_color(row.mat->albedo, row.color, row.name);
    EXPECT_EQ(row.mat->shading, gfx::Shading::unshaded) << row.name;
    EXPECT_EQ(row.mat->transparency, gfx::Transparency::alpha) << row.name;
    EXPECT_EQ(row.mat->blend, row.blend) << row.name;
    EXPECT_EQ(row.mat->cull, row.cull) << row.name;
    EXPECT_EQ(gfx::is_valid(row.mat->albedo_texture), row.textured) << row.name;
  }
  EXPECT_EQ(fx._mat_smoke->billboard, gfx::Billboard::enabled);
  // Each textured material has its own copy of the soft puff.
  EXPECT_NE(fx._mat_smoke->albedo_texture, fx._mat_trail_cyan->albedo_texture);
  EXPECT_NE(fx._mat_trail_cyan->albedo_texture, fx._mat_trail_purple->albedo_texture);

  const gfx::Aabb spark = fx._cached_spark_mesh->aabb(), skid = fx._cached_skid_mesh->aabb();
  EXPECT_NEAR(spark.size().z, 0.34f, 1e-5);
  EXPECT_NEAR(spark.size().x, 0.022f, 1e-5);
  EXPECT_NEAR(skid.size().x, 0.09f, 1e-5);
  EXPECT_NEAR(skid.size().y, 0.012f, 1e-5);
  EXPECT_NEAR(skid.size().z, 0.52f, 1e-5);
  EXPECT_NEAR(fx._cached_trail_mesh->aabb().size().y, 1.35f, 1e-5);
  const gfx::Aabb ring = fx._cached_shock_mesh->aabb();
  EXPECT_NEAR(ring.size().x, 2 * 0.68f, 1e-3);  // flat in the ground plane
  EXPECT_LT(ring.size().y, 0.2f);

  // The flame sprite took the HUD's blue flame image; the checker's squares are hard 8 px ones.
  EXPECT_EQ(fx._mat_racer_flame_sprite->albedo_texture, r.m().hud.tex_flame_blue);
  EXPECT_EQ(fx._mat_racer_flame_core->blend, gfx::BlendMode::add);
  const gfx::Image* checker = gfx::texture_image(fx.tex_checker_finish());
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(checker->width, 128);
  EXPECT_EQ(checker->height, 32);
  const Color light{0.98f, 0.98f, 1.0f, 1}, dark{0.06f, 0.08f, 0.12f, 1};
  struct Px {
    int x, y;
    bool light;
  };
  for (const Px& p : {Px{0, 0, true}, Px{7, 7, true}, Px{8, 0, false}, Px{0, 8, false},
                      Px{8, 8, true}, Px{127, 31, true}, Px{120, 31, true}, Px{119, 31, false}}) {
    const Color c = checker->get_pixel(p.x, p.y);
    const Color want = p.light ? light : dark;
    EXPECT_NEAR(c.b, want.b, 0.01) << p.x << "," << p.y;
    EXPECT_NEAR(c.r, want.r, 0.01) << p.x << "," << p.y;
  }
  EXPECT_EQ(fx._mat_gate_banner->filter, gfx::TextureFilter::nearest);
  EXPECT_EQ(fx._mat_gate_strip->filter, gfx::TextureFilter::nearest);
}

class VfxPool : public ::testing::Test {
 protected:
  void SetUp() override {
    fx()._vfx_pool.clear();  // the warm-up's 24 out of the way
  }
  FxResources& fx() { return race.fx(); }
  MeshInstance3D* acquire() {
    return fx()._acquire_vfx_mesh(fx()._cached_spark_mesh, fx()._mat_spark_gold);
  }
  LoadedRace race;
};

TEST_F(VfxPool, LastInFirstOutWithACleanNodeEachTime) {
  MeshInstance3D* a = acquire();
  MeshInstance3D* b = acquire();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), race.m().race_root.get());
  // Released in any state: hidden, mesh and transform left as they were.
  b->scale = {3, 0.2f, 3};
  b->rotation = {0.4f, 1.2f, -0.3f};
  b->position = {5, 6, 7};
  fx()._release_vfx_mesh(a);
  fx()._release_vfx_mesh(b);
  EXPECT_FALSE(b->visible);
  EXPECT_EQ(b->mesh, fx()._cached_spark_mesh);
  EXPECT_EQ(fx()._vfx_pool.size(), 2u);
  MeshInstance3D* again = fx()._acquire_vfx_mesh(fx()._cached_skid_mesh, fx()._mat_skid);
  EXPECT_EQ(again, b);  // the newest first
  EXPECT_TRUE(again->visible);
  EXPECT_EQ(again->mesh, fx()._cached_skid_mesh);
  EXPECT_EQ(again->material_override, fx()._mat_skid);
  EXPECT_EQ(again->scale, (gfx::Vec3{1, 1, 1}));
  EXPECT_EQ(again->rotation, gfx::Vec3{});
  EXPECT_EQ(again->position, (gfx::Vec3{5, 6, 7}));  // the caller places it
  EXPECT_EQ(acquire(), a);
  EXPECT_TRUE(fx()._vfx_pool.empty());
  // A node already gone is ignored.
  gfx::NodeRef<MeshInstance3D> ref(a);
  a->free();
  fx()._release_vfx_mesh(ref);
  EXPECT_TRUE(fx()._vfx_pool.empty());
}

TEST_F(VfxPool, KeepsAtMost96AndFreesTheRest) {
  std::vector<gfx::NodeRef<MeshInstance3D>> nodes;
  for (int i = 0; i < 97; ++i) nodes.emplace_back(acquire());
  for (auto& n : nodes) fx()._release_vfx_mesh(n);
  EXPECT_EQ(fx()._vfx_pool.size(), 96u);
  EXPECT_TRUE(nodes[95].is_valid());
  EXPECT_FALSE(nodes[96].is_valid());  // the one past the cap
  for (auto& n : fx()._vfx_pool) EXPECT_FALSE(n->visible);
}

TEST_F(VfxPool, FreedEntriesAreDroppedOnTheWay) {
  MeshInstance3D* a = acquire();
  MeshInstance3D* b = acquire();
  MeshInstance3D* c = acquire();
  for (MeshInstance3D* n : {a, b, c}) fx()._release_vfx_mesh(n);
  // Freed by another path since they were pooled: the top two.
  c->free();
  b->free();
  EXPECT_EQ(acquire(), a);
  EXPECT_TRUE(fx()._vfx_pool.empty());
  // None live: a new node.
  fx()._release_vfx_mesh(a);
  a->free();
  MeshInstance3D* fresh = acquire();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->visible);
  EXPECT_TRUE(fx()._vfx_pool.empty());
}

TEST(PipelineWarmup, ClusterBeforeTheCameraPoolFillAndTeardown) {
  RaceRig r;
  Main& m = r.m();
  // Straight to the dispatcher, outside a frame, so no race frame runs after the load yet.
  m._on_packet("S2C_RACE_LOAD", race_load());
  FxResources& fx = m.fx_res;
  gfx::Node3D* cluster = fx.prewarm_holder().get();
  ASSERT_NE(cluster, nullptr);
  EXPECT_EQ(cluster->name, "ShaderPrewarmCluster");
  EXPECT_EQ(cluster->parent(), m.race_root.get());
  EXPECT_EQ(racetest::count_named(m.race_root.get(), "ShaderPrewarmCluster"), 1);
  gfx::Camera3D* cam = m.main_cam.get();
  const gfx::Vec3 want = cam->global_position() + cam->forward() * 2.2f;
  EXPECT_LT(gfx::length(cluster->global_position() - want), 1e-4f);
  // Every effect and racer-overlay material, in order, each on a speck of the spark box.
  const gfx::MaterialRef order[] = {fx._mat_skid,
                                    fx._mat_smoke,
                                    fx._mat_spark_gold,
                                    fx._mat_spark_purple,
                                    fx._mat_trail_cyan,
                                    fx._mat_trail_purple,
                                    fx._mat_shockwave,
                                    fx._mat_racer_flame_sprite,
                                    fx._mat_racer_flame_core,
                                    fx._mat_racer_shield,
                                    fx._mat_racer_ufo,
                                    fx._mat_racer_ufo_dome,
                                    fx._mat_racer_ufo_bolt,
                                    fx._mat_racer_devil};
  ASSERT_EQ(cluster->child_count(), 14u);
  for (size_t i = 0; i < 14; ++i) {
    auto* piece = cluster->child(i)->as<MeshInstance3D>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->material_override, order[i]) << i;
    EXPECT_EQ(piece->mesh, fx._cached_spark_mesh);
    EXPECT_TRUE(piece->visible);
    EXPECT_FLOAT_EQ(piece->scale.x, 0.002f);
  }
  EXPECT_EQ(fx._vfx_pool.size(), 24u);
  for (auto& n : fx._vfx_pool) {
    ASSERT_TRUE(n.is_valid());
    EXPECT_FALSE(n->visible);
    EXPECT_EQ(n->parent(), m.race_root.get());
  }
  EXPECT_EQ(fx.prewarm_frames_left(), 3);

  // A second load at once: still one cluster, and the count starts again.
  r.step(1.0 / 60);
  EXPECT_EQ(fx.prewarm_frames_left(), 2);
  m._on_packet("S2C_RACE_LOAD", race_load());
  EXPECT_EQ(racetest::count_named(m.race_root.get(), "ShaderPrewarmCluster"), 1);
  EXPECT_EQ(fx.prewarm_frames_left(), 3);
  EXPECT_EQ(fx._vfx_pool.size(), 24u);  // already full: nothing new
  r.step(2.0 / 60);
  EXPECT_TRUE(fx.prewarm_holder().is_valid());
  r.step(1.0 / 60);
  EXPECT_FALSE(fx.prewarm_holder().is_valid());
  EXPECT_EQ(racetest::count_named(m.race_root.get(), "ShaderPrewarmCluster"), 0);
  EXPECT_EQ(fx.prewarm_frames_left(), 0);
  for (auto& cell : m.track_prep.track_chunk_nodes()) {
    if (auto* c = cell.get()) {
      EXPECT_EQ(c->extra_cull_margin, 0.0f);
    }
  }
}

TEST(PipelineWarmup, APoolOfThirtyGainsNothing) {
  LoadedRace race;
  FxResources& fx = race.fx();
  std::vector<MeshInstance3D*> live;
  for (int i = 0; i < 30; ++i)
    live.push_back(fx._acquire_vfx_mesh(fx._cached_smoke_mesh, fx._mat_smoke));
  for (MeshInstance3D* n : live) fx._release_vfx_mesh(n);
  ASSERT_EQ(fx._vfx_pool.size(), 30u);
  const size_t nodes = gfx::live_node_count();
  fx._prewarm_race_pipelines();
  EXPECT_EQ(fx._vfx_pool.size(), 30u);
  EXPECT_EQ(gfx::live_node_count(), nodes + 15);  // the cluster and its 14 specks only
}

}  // namespace
}  // namespace zv::fxtest

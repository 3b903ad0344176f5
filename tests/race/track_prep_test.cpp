// Track preparation: the 16/17-surface threshold, the cells and their names, the materials kept
// per surface, children kept where they stood, the statistics line and the warm-up margins.
#include "race/track_prep.h"

#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "engine/gfx/primitives.h"
#include "presentation/fx_resources.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

// A surface of a few vertices around (x, z), `size` metres across.
gfx::SurfaceArrays patch(float x, float z, float size = 2.0f) {
  gfx::SurfaceArrays a;
  a.positions = {
      {x - size / 2, 0, z - size / 2}, {x + size / 2, 0, z - size / 2}, {x, 0, z + size / 2}};
  return a;
}

// A model root holding one imported mesh node "Road" of `count` surfaces: every second one
// centred in cell 1_0 (x 70 m), the rest in cell 0_0; each with its own material.
std::unique_ptr<gfx::Node3D> road_model(int count, bool one_cell = false) {
  auto root = gfx::make_node<gfx::Node3D>("Track");
  auto* road = root->add_child(gfx::make_node<gfx::MeshInstance3D>("Road"));
  road->mesh = std::make_shared<gfx::Mesh>();
  for (int i = 0; i < count; ++i)
    road->mesh->add_surface(patch(!one_cell && i % 2 ? 70.0f : 10.0f, 5.0f),
                            gfx::make_material({.name = "m" + std::to_string(i)}));
  road->position = {0, 1, 0};
  auto* lamp = road->add_child(gfx::make_node<gfx::Node3D>("Lamp"));
  lamp->position = {3, 2, 1};
  return root;
}

TEST(TrackPrep, SixteenSurfacesStayWholeSeventeenSplit) {
  RaceRig r;
  TrackPrep& prep = r.m().track_prep;
  auto sixteen = road_model(16);
  prep._optimize_and_enhance_track_3d(sixteen.get(), "day");
  EXPECT_EQ(prep._track_chunk_stats, "0s->0chunks");
  EXPECT_TRUE(sixteen->find_descendant("Road"));

  auto model = road_model(17);
  prep.begin_race();
  prep._optimize_and_enhance_track_3d(model.get(), "night");
  EXPECT_EQ(prep._track_chunk_stats, "17s->2chunks");
  EXPECT_FALSE(model->find_descendant("Road"));
  auto* c0 = dynamic_cast<gfx::MeshInstance3D*>(model->find_descendant("Road_c_0_0"));
  auto* c1 = dynamic_cast<gfx::MeshInstance3D*>(model->find_descendant("Road_c_1_0"));
  ASSERT_TRUE(c0 && c1);
  EXPECT_EQ(c0->mesh->surface_count(), 9u);
  EXPECT_EQ(c1->mesh->surface_count(), 8u);
  // Each surface keeps its own material, and the cells the mesh's place.
  EXPECT_EQ(c1->mesh->surfaces[0].material->name, "m1");
  EXPECT_EQ(c0->position, (gfx::Vec3{0, 1, 0}));
  ASSERT_EQ(prep.track_chunk_nodes().size(), 2u);
  // The lamp that hung under the road survives the split, where it stood.
  gfx::Node3D* lamp = model->find_descendant("Lamp");
  ASSERT_TRUE(lamp);
  EXPECT_EQ(lamp->parent(), model.get());
  EXPECT_EQ(lamp->global_position(), (gfx::Vec3{3, 3, 1}));
}

TEST(TrackPrep, OneCellKeepsTheMeshButCountsItsSurfaces) {
  RaceRig r;
  TrackPrep& prep = r.m().track_prep;
  auto model = road_model(20, /*one_cell=*/true);
  prep._optimize_and_enhance_track_3d(model.get(), "day");
  EXPECT_EQ(prep._track_chunk_stats, "20s->0chunks");
  EXPECT_TRUE(model->find_descendant("Road"));
}

TEST(TrackPrep, WideSurfacesGoToTheGlobalCell) {
  RaceRig r;
  TrackPrep& prep = r.m().track_prep;
  auto model = road_model(17);
  auto* road = dynamic_cast<gfx::MeshInstance3D*>(model->find_descendant("Road"));
  road->mesh->add_surface(patch(0, 0, 200.0f));
  prep._optimize_and_enhance_track_3d(model.get(), "day");
  EXPECT_EQ(prep._track_chunk_stats, "18s->3chunks");
  EXPECT_TRUE(model->find_descendant("Road_c_global"));
}

TEST(TrackPrep, CellsCountAsInViewUntilTheWarmUpEnds) {
  RaceRig r;
  Main& m = r.m();
  // A load prepares during its warm-up: the cells get the margin until three race frames ran.
  m.track_prep.begin_race();
  auto model = road_model(17);
  m.track_prep._optimize_and_enhance_track_3d(model.get(), "day");
  for (auto& c : m.track_prep.track_chunk_nodes())
    EXPECT_FLOAT_EQ(c->extra_cull_margin, TrackPrep::PREWARM_CULL_MARGIN);
  m.fx_res._prewarm_race_pipelines();
  m.screens._set_ui_state(UiState::racing);
  r.step(3.0 / 60);
  for (auto& c : m.track_prep.track_chunk_nodes()) EXPECT_FLOAT_EQ(c->extra_cull_margin, 0.0f);
  // A pack prepared after the warm-up gets cells that are culled from the start.
  auto late = road_model(17);
  m.track_prep._optimize_and_enhance_track_3d(late.get(), "day");
  EXPECT_FLOAT_EQ(m.track_prep.track_chunk_nodes().back()->extra_cull_margin, 0.0f);
}

TEST(TrackPrep, SoftPuffTextureFallsOffFromTheCentre) {
  const gfx::TextureId tex = TrackPrep::_make_soft_puff_tex();
  EXPECT_NE(TrackPrep::_make_soft_puff_tex(), tex);  // no cache
  const gfx::Image* img = gfx::texture_image(tex);
  ASSERT_TRUE(img);
  EXPECT_NEAR(img->get_pixel(31, 31).a, 0.96f, 0.01f);
  EXPECT_NEAR(img->get_pixel(0, 0).a, 0.0f, 0.005f);
}

}  // namespace
}  // namespace zv::racetest

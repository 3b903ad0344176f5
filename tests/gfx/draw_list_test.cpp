/*
 * Builds small node trees and checks the lists that build_draw_list makes of them: what is culled,
 * which queue an item lands in, how each queue is ordered, and which lights and shadow casters are
 * gathered. A test fills a Scene, calls build() and reads the queues, which point back at the
 * scene's nodes and materials. Some tests then change the same tree and build again, so their
 * later counts rest on the earlier ones.
 */
#include "engine/gfx/draw_list.h"

#include <gtest/gtest.h>

#include "engine/gfx/primitives.h"

namespace zv::gfx {
namespace {

// The camera stays at the origin looking down -Z, so an object at z = -10 is 10 units ahead. The
// tree owns the nodes; the raw pointers that add() returns are good for as long as the Scene
// lives.
struct Scene {
  Node3D root{"root"};
  Camera3D* cam;
  Scene() {
    cam = root.add_child(make_node<Camera3D>("cam"));
    cam->fov = 60;
    cam->far = 500;
  }
  // Without a mesh each call makes a new unit box, so two such objects share no mesh. Tests about
  // batching have to pass one MeshRef to every call.
  MeshInstance3D* add(const Vec3& pos, MaterialRef mat, MeshRef mesh = nullptr) {
    auto* m = root.add_child(make_node<MeshInstance3D>());
    m->position = pos;
    m->mesh = mesh ? mesh : make_box({1, 1, 1});
    m->material_override = std::move(mat);
    return m;
  }
  DrawList build() {
    DrawList l;
    build_draw_list(root, *cam, 800, 600, l);
    return l;
  }
};

TEST(DrawList, CullsOutsideTheViewAndHonoursCullMargin) {
  Scene s;
  auto* ahead = s.add({0, 0, -10}, nullptr);
  s.add({0, 0, 10}, nullptr);    // behind the camera
  s.add({0, 0, -600}, nullptr);  // past the far plane
  // Off to the side: at depth 10 a 60 degree view at 800 x 600 reaches less than 8 units from its
  // axis, far short of x = 40.
  auto* side = s.add({40, 0, -10}, nullptr);
  DrawList l = s.build();
  ASSERT_EQ(l.opaque.size(), 1u);
  EXPECT_EQ(l.opaque[0].world.origin(), ahead->position);
  EXPECT_EQ(l.stats.items_culled, 3u);
  // A huge margin counts as in view (the countdown warm-up of track chunks).
  side->extra_cull_margin = 16384;
  EXPECT_EQ(s.build().opaque.size(), 2u);
  // An invisible parent hides its subtree.
  auto* group = s.root.add_child(make_node<Node3D>("group"));
  // The mesh hangs on a child whose own visible flag is never touched, so the drop from 3 items to
  // 2 below must come from the parent.
  group->add_child(make_node<MeshInstance3D>())->mesh = make_box({1, 1, 1});
  group->position = {0, 0, -5};
  EXPECT_EQ(s.build().opaque.size(), 3u);
  group->visible = false;
  EXPECT_EQ(s.build().opaque.size(), 2u);
}

TEST(DrawList, QueuesByBlendingAndSortsTransparentBackToFront) {
  Scene s;
  auto glass = make_material({.albedo = {1, 1, 1, 0.5f}, .transparency = Transparency::alpha});
  // Alpha and additive at once: the blend mode decides, and the item goes to the additive queue,
  // not the transparent one.
  auto spark = make_material({.transparency = Transparency::alpha, .blend = BlendMode::add});
  auto overlay = make_material({.no_depth_test = true});
  // Added at depths 5, 20, 12, so neither insertion order nor its reverse gives the expected 20,
  // 12, 5.
  s.add({0, 0, -5}, glass);
  s.add({0, 0, -20}, glass);
  s.add({0, 0, -12}, glass);
  s.add({1, 0, -8}, spark);
  s.add({-1, 0, -8}, overlay);
  s.add({0, -2, -8}, nullptr);
  DrawList l = s.build();
  EXPECT_EQ(l.opaque.size(), 1u);
  EXPECT_EQ(l.additive.size(), 1u);
  EXPECT_EQ(l.overlay.size(), 1u);
  ASSERT_EQ(l.transparent.size(), 3u);
  EXPECT_NEAR(l.transparent[0].depth, 20, 1e-4f);
  EXPECT_NEAR(l.transparent[1].depth, 12, 1e-4f);
  EXPECT_NEAR(l.transparent[2].depth, 5, 1e-4f);
  EXPECT_EQ(l.opaque[0].material, &default_material());  // no material: the default one
}

TEST(DrawList, GroupsSharedMeshAndMaterialForInstancing) {
  Scene s;
  // Equal settings but two material objects: the grouping goes by object, not by content.
  auto smoke = make_material({.transparency = Transparency::alpha, .blend = BlendMode::add});
  auto other = make_material({.transparency = Transparency::alpha, .blend = BlendMode::add});
  MeshRef quad = make_quad({0.42f, 0.42f});
  for (int i = 0; i < 50; ++i) {
    // The materials alternate while the depth grows by 1 each time, so insertion order or a plain
    // depth sort would give 50 runs instead of 2.
    s.add({(float)(i % 10) - 5, 0, -10.0f - i}, i % 2 ? smoke : other, quad);
  }
  DrawList l = s.build();
  ASSERT_EQ(l.additive.size(), 50u);
  int runs = 1;
  for (size_t i = 1; i < l.additive.size(); ++i)
    if (l.additive[i].material != l.additive[i - 1].material) ++runs;
  EXPECT_EQ(runs, 2);  // two batches of 25
}

TEST(DrawList, OpaqueGroupsGoFrontToBackByTheirFarSideAndStayBatched) {
  Scene s;
  // A wide floor under the camera (its far side 30 m away), a wall behind the props, and props
  // in front sharing one mesh and material: the props first, the floor last, the props batched.
  auto floor_mat = make_material({}), wall_mat = make_material({}), prop_mat = make_material({});
  // The far sides are 30 for the floor, 25.5 for the wall and at most 7.5 for the props. Sorting
  // by centre would put the floor (15) before the wall (25), and sorting by near side would put it
  // first of all.
  s.add({0, -2, -15}, floor_mat, make_box({40, 0.1f, 30}));
  s.add({0, 0, -25}, wall_mat, make_box({40, 20, 1}));
  MeshRef prop = make_box({1, 1, 1});
  for (int i = 0; i < 4; ++i) s.add({(float)i - 2, 0, -5.0f - 2 * (i % 2)}, prop_mat, prop);
  DrawList l = s.build();
  ASSERT_EQ(l.opaque.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l.opaque[i].material, prop_mat.get()) << i;
  EXPECT_EQ(l.opaque[4].material, wall_mat.get());
  EXPECT_EQ(l.opaque[5].material, floor_mat.get());
}

TEST(DrawList, SurfacesUseTheirActiveMaterial) {
  Scene s;
  auto a = make_material({.albedo = {1, 0, 0, 1}});
  auto b = make_material({.albedo = {0, 1, 0, 1}});
  auto ov = make_material({.albedo = {0, 0, 1, 1}});
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(build_box({1, 1, 1}), a);
  mesh->add_surface(build_sphere({}), b);
  auto* mi = s.add({0, 0, -5}, nullptr, mesh);
  // Surface 1 is the sphere, so ov replaces b there while the box keeps a.
  mi->set_surface_override_material(1, ov);
  DrawList l = s.build();
  ASSERT_EQ(l.opaque.size(), 2u);
  std::vector<const Material*> mats{l.opaque[0].material, l.opaque[1].material};
  EXPECT_NE(std::find(mats.begin(), mats.end(), a.get()), mats.end());
  EXPECT_NE(std::find(mats.begin(), mats.end(), ov.get()), mats.end());
}

TEST(DrawList, LightsEnvironmentAndShadowCasters) {
  Scene s;
  auto* env = s.root.add_child(make_node<WorldEnvironment>("env"));
  auto* omni = s.root.add_child(make_node<Light3D>(LightType::omni));
  omni->position = {0, 1, -5};
  auto* far_omni = s.root.add_child(make_node<Light3D>(LightType::omni));
  far_omni->position = {0, 1, 50};  // behind the camera, out of reach
  auto* sun = s.root.add_child(make_node<Light3D>(LightType::directional));
  // Pitching -Z down by 60 degrees gives a direction with y = -sin(60°), about -0.866.
  sun->rotation = {deg_to_rad(-60), 0, 0};
  sun->shadow_enabled = true;
  // A caster behind the camera still throws its shadow into view.
  s.add({0, 0, 3}, nullptr);
  s.add({0, 0, -5}, nullptr);
  auto* unshaded = s.add({1, 0, -5}, make_material({.shading = Shading::unshaded}));
  (void)unshaded;
  DrawList l = s.build();
  EXPECT_EQ(l.env, &env->environment);
  ASSERT_EQ(l.lights.size(), 2u);
  EXPECT_EQ(l.directional, 0);
  // The sun was added after both omni lights yet comes first, and l.directional is its index in
  // the list.
  EXPECT_EQ(l.lights[0].type, LightType::directional);
  EXPECT_NEAR(l.lights[0].direction.y, -std::sin(deg_to_rad(60)), 1e-5f);
  EXPECT_TRUE(l.shadow.enabled);
  // The two boxes at z = -5; the one at z = 3 is culled here but still counts among the casters.
  EXPECT_EQ(l.opaque.size(), 2u);
  EXPECT_EQ(l.shadow_casters.size(), 2u);  // unshaded surfaces cast none
  sun->shadow_enabled = false;
  DrawList l2 = s.build();
  EXPECT_FALSE(l2.shadow.enabled);
  EXPECT_TRUE(l2.shadow_casters.empty());
}

TEST(DrawList, LabelsAreTransparentOrOverlay) {
  Scene s;
  auto* tag = s.root.add_child(make_node<Label3D>("tag"));
  tag->text = "Name";
  tag->position = {0, 1, -6};
  auto* bubble = s.root.add_child(make_node<Label3D>("bubble"));
  bubble->text = "[MIC] x";
  bubble->position = {0, 2, -6};
  bubble->no_depth_test = true;
  // A label with no text yields no item, so neither queue below counts it.
  auto* empty = s.root.add_child(make_node<Label3D>("empty"));
  empty->position = {0, 0, -6};
  DrawList l = s.build();
  ASSERT_EQ(l.transparent.size(), 1u);
  EXPECT_EQ(l.transparent[0].label, tag);
  ASSERT_EQ(l.overlay.size(), 1u);
  EXPECT_EQ(l.overlay[0].label, bubble);
}

}  // namespace
}  // namespace zv::gfx

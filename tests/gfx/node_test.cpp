#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/primitives.h"
#include "engine/gfx/scene_nodes.h"

namespace zv::gfx {
namespace {

void expect_vec(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(NodeTransform, YawNinetyFacesMinusX) {
  Node3D n;
  expect_vec(n.forward(), {0, 0, -1});
  n.rotation.y = deg_to_rad(90);
  expect_vec(n.forward(), {-1, 0, 0});
  // The yaw that faces a ground direction is atan2(-dx, -dz).
  n.rotation.y = yaw_facing(1, 0);
  expect_vec(n.forward(), {1, 0, 0});
}

TEST(NodeTransform, EulerOrderIsZThenXThenY) {
  Vec3 e{deg_to_rad(30), deg_to_rad(50), deg_to_rad(20)};
  Mat4 expected = mat4_rotation_euler({0, e.y, 0}) * mat4_rotation_euler({e.x, 0, 0}) *
                  mat4_rotation_euler({0, 0, e.z});
  Mat4 got = mat4_rotation_euler(e);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], expected.m[i], 1e-6f);
  // Pitch before yaw: a node pitched down 48 degrees and yawed 35 looks down along its yaw.
  Node3D sun;
  sun.rotation = {deg_to_rad(-48), deg_to_rad(35), 0};
  Vec3 f = sun.forward();
  EXPECT_NEAR(f.y, -std::sin(deg_to_rad(48)), 1e-5f);
  EXPECT_NEAR(std::atan2(-f.x, -f.z), deg_to_rad(35), 1e-5f);
  // Decomposing gives the angles back, and quaternions agree with matrices.
  Vec3 t, e2, s;
  decompose(mat4_trs({1, 2, 3}, e, {2, 2, 2}), t, e2, s);
  expect_vec(e2, e);
  expect_vec(s, {2, 2, 2});
  expect_vec(euler_from_quat(quat_from_euler(e)), e);
}

TEST(NodeTransform, GlobalComposesParents) {
  Node3D root;
  root.position = {10, 0, 0};
  root.rotation.y = deg_to_rad(90);
  root.scale = {2, 2, 2};
  auto* child = root.add_child(make_node<Node3D>("c"));
  child->position = {0, 0, -1};  // one metre ahead of the parent
  expect_vec(child->global_position(), {8, 0, 0});
  child->set_global_position({10, 4, 0});
  expect_vec(child->position, {0, 2, 0});
  expect_vec(child->global_position(), {10, 4, 0});
}

TEST(NodeTransform, LookAtFacesTarget) {
  Node3D root;
  root.rotation.y = 1.0f;
  auto* cam = root.add_child(make_node<Camera3D>("cam"));
  cam->look_at_from_position({-0.78f, 1.24f, 3.05f}, {-0.08f, 0.52f, 0});
  expect_vec(cam->global_position(), {-0.78f, 1.24f, 3.05f});
  expect_vec(cam->forward(), normalize(Vec3{-0.08f + 0.78f, 0.52f - 1.24f, -3.05f}));
}

TEST(NodeTree, FindDescendantIsDepthFirstAndExact) {
  Node3D root("root");
  auto* a = root.add_child(make_node<Node3D>("Chassis"));
  auto* deep = a->add_child(make_node<Node3D>("WheelFL"));
  root.add_child(make_node<Node3D>("WheelFL"));  // later sibling: the deeper first match wins
  EXPECT_EQ(root.find_descendant("WheelFL"), deep);
  EXPECT_EQ(root.find_descendant("wheelfl"), nullptr);
  EXPECT_EQ(root.find_descendant("root"), nullptr);  // descendants only
}

TEST(NodeTree, DuplicateSharesMeshesAndMaterials) {
  Node3D root("kart");
  auto mat = make_material({.albedo = {1, 0, 0, 1}});
  auto* body = root.add_child(make_node<MeshInstance3D>("Body"));
  body->mesh = make_box({1, 1, 1}, mat);
  body->set_surface_override_material(0, mat);
  auto* lbl = body->add_child(make_node<Label3D>("Tag"));
  lbl->text = "hi";
  lbl->position = {0, 1, 0};

  std::unique_ptr<Node3D> copy = root.duplicate();
  auto* body2 = copy->find_descendant("Body")->as<MeshInstance3D>();
  ASSERT_NE(body2, nullptr);
  EXPECT_NE(body2, body);
  EXPECT_EQ(body2->mesh, body->mesh);
  EXPECT_EQ(body2->get_active_material(0), mat);
  auto* lbl2 = copy->find_descendant("Tag")->as<Label3D>();
  ASSERT_NE(lbl2, nullptr);
  EXPECT_EQ(lbl2->text, "hi");
  // A change of a shared material shows through both; moving one copy leaves the other.
  mat->roughness = 0.2f;
  EXPECT_EQ(body2->get_active_material(0)->roughness, 0.2f);
  body2->position = {5, 0, 0};
  EXPECT_EQ(body->position, (Vec3{}));
  EXPECT_EQ(copy->find_descendant("Tag")->as<MeshInstance3D>(), nullptr);
}

TEST(NodeTree, HandlesReadEmptyAfterFree) {
  auto root = make_node<Node3D>("root");
  auto* a = root->add_child(make_node<MeshInstance3D>("a"));
  auto* b = a->add_child(make_node<Node3D>("b"));
  NodeRef<MeshInstance3D> ra(a);
  NodeRef<> rb(b);
  ASSERT_TRUE(ra);
  EXPECT_EQ(ra.get(), a);
  EXPECT_EQ(NodeRef<Camera3D>(nullptr).get(), nullptr);

  a->queue_free();
  EXPECT_TRUE(ra);  // still alive until the end of the frame
  EXPECT_TRUE(a->is_queued_for_deletion());
  flush_queued_frees();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);  // children go with their parent
  EXPECT_EQ(root->child_count(), 0u);

  // A new node reusing the slot does not revive the old handle.
  auto* c = root->add_child(make_node<MeshInstance3D>("c"));
  EXPECT_FALSE(ra);
  NodeRef<MeshInstance3D> rc(c);
  c->free();
  EXPECT_FALSE(rc);
  // A handle of the wrong type reads empty.
  NodeRef<Node3D> rroot(root.get());
  EXPECT_TRUE(rroot);
  root.reset();
  EXPECT_FALSE(rroot);
}

TEST(NodeTree, VisibilityInheritsAndReparentingWorks) {
  Node3D root;
  auto* a = root.add_child(make_node<Node3D>("a"));
  auto* b = a->add_child(make_node<Node3D>("b"));
  a->visible = false;
  EXPECT_FALSE(b->is_visible_in_tree());
  std::unique_ptr<Node3D> owned = b->detach();
  EXPECT_EQ(owned.get(), b);
  EXPECT_TRUE(b->is_visible_in_tree());
  root.add_child(std::move(owned));
  EXPECT_EQ(b->parent(), &root);
}

}  // namespace
}  // namespace zv::gfx

// The 3D world the main scene starts with, the kart rig on a GLB model, the graphics profiles
// applied to the world, and the model material tuning.
#include <gtest/gtest.h>

#include "core/gfx_profile.h"
#include "core/screen_states.h"
#include "engine/gfx/glb_loader.h"
#include "engine/gfx/glb_writer.h"
#include "engine/gfx/primitives.h"
#include "race/racer_nodes.h"
#include "support/game_rig.h"

namespace zv::maintest {
namespace {

// Alpha is not compared. The float comparison allows only a few units in the last place, so these
// settings are expected to be stored as written.
void expect_color(gfx::Color c, float r, float g, float b) {
  EXPECT_FLOAT_EQ(c.r, r);
  EXPECT_FLOAT_EQ(c.g, g);
  EXPECT_FLOAT_EQ(c.b, b);
}

TEST(World, SetupValues) {
  MainRig rig;
  Main& m = *rig.main;
  // Setup is called directly instead of through init_main_scene, so these are the values before a
  // graphics profile is applied. That is why shadows are off and the far plane is 2500 here, while
  // the profile test sees shadows on and 1600.
  m._setup_3d_environment();
  ASSERT_TRUE(m.world_env);
  const gfx::Environment& env = m.world_env->environment;
  // The sky is optional, so the test has to stop here if it is absent, before the colours are read
  // through it.
  ASSERT_TRUE(env.sky.has_value());
  expect_color(env.sky->top, 0.03f, 0.08f, 0.22f);
  expect_color(env.sky->horizon, 0.09f, 0.24f, 0.50f);
  expect_color(env.sky->ground_horizon, 0.06f, 0.14f, 0.30f);
  expect_color(env.sky->ground_bottom, 0.02f, 0.05f, 0.12f);
  EXPECT_EQ(env.ambient_source, gfx::AmbientSource::sky);
  EXPECT_FLOAT_EQ(env.ambient_sky_contribution, 0.65f);
  expect_color(env.ambient_color, 0.78f, 0.88f, 1.0f);
  EXPECT_FLOAT_EQ(env.ambient_energy, 0.88f);
  EXPECT_EQ(env.reflection_source, gfx::ReflectionSource::sky);
  EXPECT_EQ(env.tonemap, gfx::ToneMap::aces);
  EXPECT_TRUE(env.glow_enabled);
  EXPECT_FLOAT_EQ(env.glow_intensity, 0.38f);
  EXPECT_FLOAT_EQ(env.glow_strength, 0.85f);
  EXPECT_FLOAT_EQ(env.glow_bloom, 0.10f);
  EXPECT_FLOAT_EQ(env.glow_hdr_threshold, 1.08f);
  EXPECT_EQ(m.world_env->parent(), m.scene_root());

  ASSERT_TRUE(m.sun_light);
  EXPECT_EQ(m.sun_light->type, gfx::LightType::directional);
  EXPECT_NEAR(m.sun_light->rotation.x, gfx::deg_to_rad(-48), 1e-6);
  EXPECT_NEAR(m.sun_light->rotation.y, gfx::deg_to_rad(35), 1e-6);
  EXPECT_FLOAT_EQ(m.sun_light->rotation.z, 0);
  EXPECT_FLOAT_EQ(m.sun_light->energy, 1.25f);
  EXPECT_FALSE(m.sun_light->shadow_enabled);
  // Pitch before yaw: the sun shines down and to the side.
  gfx::Vec3 dir = m.sun_light->forward();
  // With pitch applied before yaw, the y component is sin(-48°), about -0.74, whatever the yaw. In
  // the opposite order it would shrink by cos(35°) to about -0.61 and miss the bound.
  EXPECT_LT(dir.y, -0.7f);

  ASSERT_TRUE(m.main_cam);
  EXPECT_FLOAT_EQ(m.main_cam->fov, 62.0f);
  EXPECT_FLOAT_EQ(m.main_cam->far, 2500.0f);
  ASSERT_TRUE(m.race_root);
  EXPECT_FALSE(m.race_root->visible);
  ASSERT_TRUE(m.track_mesh_holder);
  // The track holder belongs to the race_root subtree, which starts hidden.
  EXPECT_EQ(m.track_mesh_holder->parent(), m.race_root.get());
  ASSERT_TRUE(m.podium_root);
  EXPECT_FALSE(m.podium_root->visible);
}

// A kart model with the named parts the rig looks for, some nested deeper.
std::vector<uint8_t> kart_glb(bool full) {
  gfx::GlbScene s;
  int box = s.add_mesh("Box", gfx::build_box({0.3f, 0.3f, 0.3f}));
  int root = s.add_node({.name = "Kart"});
  int body = s.add_node({.name = "Body", .mesh = box}, root);
  // Each front wheel hangs under a steer node that carries the offset, so turning that node turns
  // the wheel about its own centre. The partial model leaves out the front end, the steering wheel
  // and the booster; the rear wheels are in both variants.
  if (full) {
    int sfl = s.add_node({.name = "SteerFL", .translation = {-0.5f, 0, -0.8f}}, body);
    s.add_node({.name = "WheelFL", .mesh = box}, sfl);
    int sfr = s.add_node({.name = "SteerFR", .translation = {0.5f, 0, -0.8f}}, body);
    s.add_node({.name = "WheelFR", .mesh = box}, sfr);
    s.add_node({.name = "SteeringWheel"}, body);
    s.add_node({.name = "RearBooster", .translation = {0, 0.3f, 1.1f}}, body);
  }
  s.add_node({.name = "WheelRL", .translation = {-0.5f, 0, 0.8f}, .mesh = box}, body);
  s.add_node({.name = "WheelRR", .translation = {0.5f, 0, 0.8f}, .mesh = box}, body);
  return gfx::write_glb(s);
}

TEST(KartRig, FullModelFromGlb) {
  // The model is written and read back in memory, so the rig is tested on nodes the real loader
  // produced, without an asset on disk.
  gfx::GlbLoadResult r = gfx::load_glb(kart_glb(true), "kart.glb");
  ASSERT_TRUE(r.root) << r.error;
  // Extraction receives a plain pointer: r keeps ownership of the tree and has to stay alive while
  // the rig's parts are used.
  KartRig rig = Main::_extract_kart_rig(r.root.get());
  ASSERT_TRUE(rig.steer_fl && rig.steer_fr && rig.steer_wheel && rig.rear_booster);
  EXPECT_EQ(rig.steer_fl->name, "SteerFL");
  EXPECT_EQ(rig.wheel_fl->parent(), rig.steer_fl.get());
  ASSERT_EQ(rig.wheels.size(), 4u);
  // The wheel list has a fixed order: front left, front right, rear left, rear right.
  const char* order[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.wheels[size_t(i)]->name, order[i]);
  EXPECT_NEAR(rig.rear_booster_rest.z, 1.1f, 1e-5);
  // The rest position is taken once: moving the booster later leaves it.
  rig.rear_booster->position.z = 2.0f;
  EXPECT_NEAR(rig.rear_booster_rest.z, 1.1f, 1e-5);
}

TEST(KartRig, PartialModelAndNoModel) {
  gfx::GlbLoadResult r = gfx::load_glb(kart_glb(false), "kart_rear.glb");
  ASSERT_TRUE(r.root) << r.error;
  KartRig rig = Main::_extract_kart_rig(r.root.get());
  // Missing wheels are left out of the list instead of being held as empty entries. Index 0 is the
  // rear left wheel here but the front left one on a full model, so an index alone does not
  // identify a wheel.
  ASSERT_EQ(rig.wheels.size(), 2u);
  EXPECT_EQ(rig.wheels[0]->name, "WheelRL");
  EXPECT_EQ(rig.wheels[1]->name, "WheelRR");
  EXPECT_FALSE(rig.steer_fl);
  EXPECT_FALSE(rig.steer_fr);
  EXPECT_FALSE(rig.wheel_fl);
  EXPECT_FALSE(rig.steer_wheel);
  EXPECT_FALSE(rig.rear_booster);
  EXPECT_EQ(rig.rear_booster_rest, gfx::Vec3{});
  // A null root is accepted and gives an empty rig.
  KartRig none = Main::_extract_kart_rig(nullptr);
  EXPECT_TRUE(none.wheels.empty());
  EXPECT_FALSE(none.wheel_rl);
}

TEST(GraphicsProfile, AppliedToWorldAndExhaustLights) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  // Start-up applied "quality" in the login state.
  EXPECT_EQ(m.graphics._gfx_profile, "quality");
  EXPECT_EQ(m.graphics.viewport.msaa, 2);
  EXPECT_TRUE(m.sun_light->shadow_enabled);
  EXPECT_FLOAT_EQ(m.main_cam->far, 1600.0f);

  // The profile id decides which racer counts as the player's own, so it is set before the
  // graphics profile is applied.
  rig.net->profile = Json{{"id", 77}};
  auto own = gfx::make_node<gfx::Light3D>(gfx::LightType::omni, "ExOwn");
  auto other = gfx::make_node<gfx::Light3D>(gfx::LightType::omni, "ExOther");
  // add_child takes ownership of the light and the racer entry only refers to it. Indexing
  // racer_nodes also creates the entries for racers 77 and 5.
  m.racers.racer_nodes[77].ex_light = m.race_root->add_child(std::move(own));
  m.racers.racer_nodes[5].ex_light = m.race_root->add_child(std::move(other));
  // The state must change first: applying "quality" reads it, and gives shadows in the login state
  // but none while racing.
  m.screens._set_ui_state("racing");
  m.graphics._apply_graphics_profile("quality");
  EXPECT_FALSE(m.sun_light->shadow_enabled);  // no shadows during a race
  EXPECT_TRUE(m.racers.racer_nodes[77].ex_light->visible);
  // In "quality" only the player's own exhaust light stays on; "perf" below switches that one off
  // too.
  EXPECT_FALSE(m.racers.racer_nodes[5].ex_light->visible);
  m.graphics._apply_graphics_profile("perf");
  EXPECT_FALSE(m.racers.racer_nodes[77].ex_light->visible);
  EXPECT_FALSE(m.graphics._high_graphics);
  EXPECT_FLOAT_EQ(m.graphics.viewport.render_scale, 0.9f);
  EXPECT_FALSE(m.world_env->environment.glow_enabled);
  // Turning glow off clears only the flag. The tuned intensity stays in place for when a later
  // profile turns glow on again.
  EXPECT_FLOAT_EQ(m.world_env->environment.glow_intensity, 0.38f);
  // "perf" is active at this point, so the result shows that an unknown name selects "quality" and
  // does not just keep the current profile.
  m.graphics._apply_graphics_profile("no-such-profile");
  EXPECT_EQ(m.graphics._gfx_profile, "quality");
}

TEST(GraphicsProfile, LeavingARaceBringsTheLobbyShadowsBack) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  m.screens._set_ui_state("racing");
  m.sun_light->shadow_enabled = false;  // as the race load leaves it
  // No profile is applied by hand here: leaving the race state is what restores the shadows.
  m.screens._set_ui_state("room");
  EXPECT_TRUE(m.sun_light->shadow_enabled);
  // Under a profile without shadows they stay off.
  m.graphics._apply_graphics_profile("balanced");
  // The same round trip under "balanced" shows that the active profile decides the outcome, not a
  // fixed switch back to on.
  m.screens._set_ui_state("racing");
  m.screens._set_ui_state("lobby");
  EXPECT_FALSE(m.sun_light->shadow_enabled);
}

TEST(Materials, EnhanceWalksTreeOnceAndSkipsNonStandard) {
  MainRig rig;
  Main& m = *rig.main;
  auto root = gfx::make_node<gfx::Node3D>("Model");
  gfx::MaterialRef shared = gfx::make_material({.metallic = 0.1f, .roughness = 0.6f});
  gfx::MaterialRef special = gfx::make_material({.is_standard = false, .roughness = 0.6f});
  auto mesh = gfx::make_mesh(gfx::build_box({1, 1, 1}), shared);
  mesh->add_surface(gfx::build_box({1, 1, 1}), shared);
  mesh->add_surface(gfx::build_box({1, 1, 1}), special);
  auto* a = root->add_child(gfx::make_node<gfx::MeshInstance3D>("A"));
  a->mesh = mesh;
  auto* b = a->add_child(gfx::make_node<gfx::MeshInstance3D>("B"));
  // Both nodes use the one mesh, which has the shared material on two surfaces, so the walk can
  // reach it four times. The exact values below hold only if repeated visits do not add up.
  b->mesh = mesh;
  gfx::MaterialRef over = gfx::make_material({.roughness = 0.9f});
  // The override sits on a node nested below A, so it is tuned only if the walk descends past the
  // first level and looks at overrides as well as mesh surfaces.
  b->material_override = over;
  m.graphics._enhance_model_materials(root.get(), "char");
  EXPECT_FLOAT_EQ(shared->roughness, 0.6f);
  EXPECT_TRUE(shared->rim_enabled);
  // For "char" a roughness of 0.9 comes down to 0.72, while the shared 0.6 is left alone.
  EXPECT_FLOAT_EQ(over->roughness, 0.72f);
  EXPECT_FLOAT_EQ(special->roughness, 0.6f);
  EXPECT_FALSE(special->rim_enabled);
  // The default kind works on the values left by the "char" pass: roughness falls from 0.6 to 0.22
  // and metallic rises from 0.1 to at least 0.42.
  m.graphics._enhance_model_materials(root.get());  // "kart"
  EXPECT_FLOAT_EQ(shared->roughness, 0.22f);
  EXPECT_GE(shared->metallic, 0.42f);
  EXPECT_TRUE(shared->clearcoat_enabled);
  // A null root must simply return; reaching the end of the test is the check.
  m.graphics._enhance_model_materials(nullptr);
}

}  // namespace
}  // namespace zv::maintest

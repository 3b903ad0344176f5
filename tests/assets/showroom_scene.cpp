/*
 * Builds a lit display scene under a world node the caller owns, and hands back plain pointers to
 * the parts a caller may move or render with. The environment and sun go in first, then the static
 * hangar once its backdrop texture has loaded, then the models on their own parent node, and last
 * the camera. Each loading step can end the build early, so the returned pointers also tell how
 * far it got: a camera that is set means everything before it is in place.
 */
#include "tests/assets/showroom_scene.h"

#include <memory>
#include <utility>

#include "engine/gfx/primitives.h"

namespace zv::testing_assets {

using namespace gfx;

namespace {

void add_hangar(Node3D& world, TextureId backdrop_tex) {
  add_mesh(world, "Floor",
           make_cylinder({.top_radius = 13, .bottom_radius = 13, .height = 0.08f},
                         make_material({.albedo = {0.03f, 0.05f, 0.09f, 1},
                                        .metallic = 0.72f,
                                        .roughness = 0.22f,
                                        .emission_enabled = true,
                                        .emission = {0.02f, 0.05f, 0.11f, 1},
                                        .emission_energy = 0.35f})),
           {0, -0.095f, 0});
  // The texture is drawn unshaded, so the scene's lights don't brighten or tint it. The camera
  // looks about 13 degrees right of -z (0.7 across for 3.05 forward), so the turn of -11.5 degrees
  // keeps the picture nearly square to the view.
  auto* backdrop =
      add_mesh(world, "Backdrop",
               make_quad({23.5f, 13.2f}, make_material({.albedo = {0.94f, 0.96f, 1.0f, 1},
                                                        .albedo_texture = backdrop_tex,
                                                        .shading = Shading::unshaded})),
               {0.42f, 2.38f, -5.25f});
  backdrop->rotation.y = deg_to_rad(-11.5f);
  add_mesh(world, "TurntableTop",
           make_cylinder({.top_radius = 1.64f, .bottom_radius = 1.74f, .height = 0.06f},
                         make_material({.albedo = {0.05f, 0.09f, 0.16f, 1},
                                        .metallic = 0.8f,
                                        .roughness = 0.18f,
                                        .emission_enabled = true,
                                        .emission = {0.04f, 0.22f, 0.48f, 1},
                                        .emission_energy = 0.34f})),
           {0, -0.005f, 0});
  // The rings are meant to glow: 0.9 * 2.2 = 1.98 here is above the environment's glow threshold
  // of 1.08, while the turntable top's strongest emission, 0.48 * 0.34 = 0.16, stays far below it.
  add_mesh(world, "OuterRing",
           make_torus({.inner_radius = 1.85f, .outer_radius = 1.90f},
                      make_material({.albedo = {0, 0.94f, 1, 1},
                                     .emission_enabled = true,
                                     .emission = {0, 0.9f, 1, 1},
                                     .emission_energy = 2.2f})),
           {0, -0.008f, 0});
  add_mesh(world, "InnerRing",
           make_torus({.inner_radius = 1.59f, .outer_radius = 1.635f},
                      make_material({.albedo = {1, 0.84f, 0.22f, 1},
                                     .emission_enabled = true,
                                     .emission = {1, 0.78f, 0.16f, 1},
                                     .emission_energy = 1.9f})),
           {0, 0.024f, 0});
  const struct {
    Vec3 pos;
    float range, energy;
    Color color;
  } lights[] = {{{0.6f, 3.8f, 3.2f}, 18.0f, 2.75f, {0.98f, 0.98f, 1.0f, 1}},
                {{-2.6f, 2.3f, -1.6f}, 10.5f, 1.35f, {0.14f, 0.90f, 1.0f, 1}},
                {{2.4f, 2.2f, 1.5f}, 9.5f, 1.05f, {1.0f, 0.84f, 0.36f, 1}}};
  for (const auto& l : lights) {
    auto* n = world.add_child(make_node<Light3D>(LightType::omni, "Light"));
    n->position = l.pos;
    n->range = l.range;
    n->energy = l.energy;
    n->color = l.color;
  }
}

}  // namespace

ShowroomScene build_showroom_scene(Node3D& world, AssetMgr& assets) {
  ShowroomScene s;
  auto* env = world.add_child(make_node<WorldEnvironment>("Env"));
  env->environment.sky = ProceduralSky{.top = {0.03f, 0.08f, 0.22f, 1},
                                       .horizon = {0.09f, 0.24f, 0.50f, 1},
                                       .ground_horizon = {0.06f, 0.14f, 0.30f, 1},
                                       .ground_bottom = {0.02f, 0.05f, 0.12f, 1}};
  env->environment.ambient_sky_contribution = 0.65f;
  env->environment.ambient_color = {0.78f, 0.88f, 1.0f, 1};
  env->environment.ambient_energy = 0.88f;
  env->environment.tonemap = ToneMap::aces;
  env->environment.glow_enabled = true;
  env->environment.glow_intensity = 0.38f;
  env->environment.glow_strength = 0.85f;
  env->environment.glow_bloom = 0.10f;
  env->environment.glow_hdr_threshold = 1.08f;
  // Set before either early return, so the caller has a sun even when cam and turntable stay null.
  s.sun = world.add_child(make_node<Light3D>(LightType::directional, "Sun"));
  s.sun->rotation = {deg_to_rad(-48), deg_to_rad(35), 0};
  s.sun->energy = 1.25f;

  TextureId bg = assets.load_tex("assets/ui/apple_art/showroom_hangar_bg.jpg");
  if (!is_valid(bg)) return s;
  add_hangar(world, bg);

  std::unique_ptr<Node3D> kart = assets.instantiate_3d(jstr(assets.find_kart(26144), "modelPath"));
  std::unique_ptr<Node3D> racer = assets.instantiate_3d("assets/models/chars/racer_boy_1.glb");
  std::unique_ptr<Node3D> wing = assets.instantiate_3d("assets/models/wings/wing_12044.glb");
  std::unique_ptr<Node3D> pet = assets.instantiate_3d(jstr(assets.find_pet(14337), "modelPath"));
  // One missing model drops all four; the hangar is already in the world by then and stays there.
  if (!kart || !racer || !wing || !pet) return s;
  kart->position = {-0.24f, 0.2f + 0.025f, 0};  // the generated karts' ground lift is 0.2
  // The models face -z; turned to face the camera so the picture shows their fronts.
  kart->rotation.y = deg_to_rad(180 - 32);
  // 0.025 is the turntable's top: its centre at -0.005 plus half its height of 0.06.
  racer->position = {0.78f, 0.025f, 0.16f};
  racer->rotation.y = deg_to_rad(180 - 14);
  racer->scale = {0.76f, 0.76f, 0.76f};
  wing->position = {0, 1.06f, 0.14f};
  wing->scale = {0.86f, 0.86f, 0.86f};
  // As the racer's child the wing takes on its scale too, so it shows at 0.86 * 0.76, about 0.65
  // of its own size. Its +z offset puts it at the racer's back.
  racer->add_child(std::move(wing));
  pet->position = {1.16f, 0.78f, 0.24f};
  pet->rotation.y = deg_to_rad(180 - 18);
  pet->scale = {0.56f, 0.56f, 0.56f};
  // Only the models hang here; the disc, rings and camera belong to world and stay still when this
  // node turns. The moves below empty the local pointers, so every placement has to come before
  // them.
  s.turntable = world.add_child(make_node<Node3D>("Turntable"));
  s.turntable->add_child(std::move(kart));
  s.turntable->add_child(std::move(racer));
  s.turntable->add_child(std::move(pet));

  s.cam = world.add_child(make_node<Camera3D>("Cam"));
  s.cam->fov = 58;
  s.cam->look_at_from_position({-0.78f, 1.24f, 3.05f}, {-0.08f, 0.52f, 0});
  return s;
}

}  // namespace zv::testing_assets

// The main scene's 3D world and device detection.
#include "core/main.h"
#include "core/world_rules.h"

namespace zv {
namespace {

// Copies the four sky colours from the world setup and leaves the sky's other fields at their
// defaults.
gfx::ProceduralSky make_sky(const SkyColors& c) {
  gfx::ProceduralSky sky;
  sky.top = c.top;
  sky.horizon = c.horizon;
  sky.ground_horizon = c.ground_horizon;
  sky.ground_bottom = c.ground_bottom;
  return sky;
}

}  // namespace

// Builds the fixed nodes under scene_root_, which must already exist. Meant for one run: a second
// would add another set and point the handles at it. Each node is configured while still held
// here, then moved into the tree, and the member keeps what add_child returns.
void Main::_setup_3d_environment() {
  const WorldSetup& w = WORLD_SETUP;
  auto env_node = gfx::make_node<gfx::WorldEnvironment>("WorldEnv");
  gfx::Environment& env = env_node->environment;
  env.sky = make_sky(w.sky);
  env.ambient_source = gfx::AmbientSource::sky;
  env.ambient_sky_contribution = w.ambient_sky_contribution;
  env.ambient_color = w.ambient_color;
  env.ambient_energy = w.ambient_energy;
  env.reflection_source = gfx::ReflectionSource::sky;
  env.tonemap = gfx::ToneMap::aces;
  env.glow_enabled = true;
  env.glow_intensity = w.glow_intensity;
  env.glow_strength = w.glow_strength;
  env.glow_bloom = w.glow_bloom;
  env.glow_hdr_threshold = w.glow_hdr_threshold;
  world_env = scene_root_->add_child(std::move(env_node));

  auto sun = gfx::make_node<gfx::Light3D>(gfx::LightType::directional, "Sun");
  // Node rotations apply z, then x, then y: the pitch comes before the yaw, as wanted.
  sun->rotation = {gfx::deg_to_rad(w.sun_pitch_deg), gfx::deg_to_rad(w.sun_yaw_deg), 0.0f};
  sun->energy = w.sun_energy;
  sun->shadow_enabled = w.sun_shadows;
  sun_light = scene_root_->add_child(std::move(sun));

  auto cam = gfx::make_node<gfx::Camera3D>("MainCam");
  cam->fov = w.cam_fov_deg;
  cam->far = w.cam_far;
  // MainRenderer::frame_of draws the world through this camera.
  main_cam = scene_root_->add_child(std::move(cam));

  auto race = gfx::make_node<gfx::Node3D>("RaceRoot");
  // Hidden from the start, so nothing placed under it shows until the race root is made visible.
  race->visible = false;
  // Attached before its parent is moved into the scene, while the local pointer still holds the
  // race root.
  track_mesh_holder = race->add_child(gfx::make_node<gfx::Node3D>("TrackMeshHolder"));
  race_root = scene_root_->add_child(std::move(race));

  auto podium_node = gfx::make_node<gfx::Node3D>("PodiumRoot");
  podium_node->visible = false;
  podium_root = scene_root_->add_child(std::move(podium_node));
}

}  // namespace zv

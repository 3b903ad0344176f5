// The generated kart, racer (with wings) and pet in the lobby's own showroom, and every generated
// model side by side, drawn by the real renderer (run under xvfb-run -a); saves
// assets_showroom.png and assets_lineup.png.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/platform/window.h"
#include "presentation/showroom.h"
#include "support/game_rig.h"
#include "tests/assets/asset_test_util.h"

namespace zv {
namespace {

using namespace gfx;
constexpr int W = 960, H = 540;

// A hidden GL window, the renderer and the generated assets; skips without a display.
class ShowroomRender : public ::testing::Test {
 protected:
  void SetUp() override {
    window = platform::open_window({.width = W, .height = H, .hidden = true, .vsync = false});
    if (window && window->has_gl()) renderer = GlRenderer::create();
    if (!renderer) GTEST_SKIP() << "no GL display (run under xvfb-run -a)";
    rig.use_generated = true;
    assets = rig.make();
  }
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<GlRenderer> renderer;
  testing_assets::AssetRig rig;
  decltype(rig.make()) assets;
};

TEST_F(ShowroomRender, GeneratedModelsOnTheTurntable) {
  // The game's showroom as start-up builds it, with its first kart, winged racer and pet, seen
  // through the showroom's standard camera; the headless game's scene is drawn by this renderer.
  testrig::GameRig game;
  game.main->init_main_scene();
  Main& m = *game.main;
  const Showroom& s = m.showroom;
  ASSERT_TRUE(s.preview_kart_node && s.preview_racer_node && s.preview_pet_node &&
              s._showroom_wing_node)
      << "the four models load";
  renderer->set_settings({.render_scale = 1.0f, .msaa = 4});
  renderer->render(*m.scene_root(), *m.main_cam.get(), W, H, false);
  Image img = renderer->screenshot();
  ASSERT_EQ(img.width, W);
  ASSERT_TRUE(write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/assets_showroom.png", img));

  // The kart's paint (gold) shows left of centre, the racer's red top right of it.
  auto sample = [&](int x, int y) { return img.get_pixel(x, y); };
  int gold = 0;
  for (int y = H / 3; y < H * 5 / 6; y += 4)
    for (int x = W / 6; x < W / 2; x += 4) {
      Color c = sample(x, y);
      gold += c.r > 0.45f && c.g > 0.3f && c.b < 0.3f;
    }
  EXPECT_GT(gold, 40) << "the gold kart is on screen";
}

// Every generated kart, racer and pet in rows, to judge them side by side.
TEST_F(ShowroomRender, LineupOfEveryGeneratedModel) {
  Node3D world("World");
  auto* env = world.add_child(make_node<WorldEnvironment>("Env"));
  env->environment.sky = ProceduralSky{};
  env->environment.tonemap = ToneMap::aces;
  auto* sun = world.add_child(make_node<Light3D>(LightType::directional, "Sun"));
  sun->rotation = {deg_to_rad(-50), deg_to_rad(150), 0};
  sun->energy = 1.4f;
  add_mesh(world, "Floor", make_plane({60, 60}, make_material({.albedo = {0.3f, 0.34f, 0.4f, 1}})),
           {});
  int i = 0;
  for (const Json& k : jarr(assets->catalog, "karts")) {
    auto kart = assets->instantiate_3d(jstr(k, "modelPath"));
    ASSERT_TRUE(kart);
    kart->position = {-6.0f + (i % 7) * 2.0f, 0.2f, (i / 7) * 2.2f - 2.0f};
    kart->rotation.y = deg_to_rad(150);
    world.add_child(std::move(kart));
    ++i;
  }
  i = 0;
  for (const char* v :
       {"boy_1", "boy_2", "boy_3", "boy_4", "girl_1", "girl_2", "girl_3", "girl_4"}) {
    auto racer = assets->instantiate_3d(std::string("assets/models/chars/racer_") + v + ".glb");
    ASSERT_TRUE(racer);
    racer->position = {-5.0f + i * 1.1f, 0, 2.6f};
    racer->rotation.y = deg_to_rad(180);
    world.add_child(std::move(racer));
    ++i;
  }
  i = 0;
  for (const Json& p : jarr(assets->catalog, "pets")) {
    auto pet = assets->instantiate_3d(jstr(p, "modelPath"));
    ASSERT_TRUE(pet);
    pet->position = {4.2f + (i % 2) * 1.1f, 0.5f, 1.6f + (i / 2) * 1.0f};
    pet->rotation.y = deg_to_rad(180);
    world.add_child(std::move(pet));
    ++i;
  }
  auto* cam = world.add_child(make_node<Camera3D>("Cam"));
  cam->fov = 50;
  cam->look_at_from_position({0, 5.5f, 10.5f}, {0, 0.3f, 0.4f});
  renderer->set_settings({.render_scale = 1.0f, .msaa = 4});
  renderer->render(world, *cam, W, H, false);
  Image img = renderer->screenshot();
  ASSERT_TRUE(write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/assets_lineup.png", img));
}

// The core track and the packaged pack tracks from above (run with
// --gtest_also_run_disabled_tests when changing the track generator).
TEST_F(ShowroomRender, DISABLED_TracksFromAbove) {
  for (const char* p : {"assets/tracks_core/track_MAP12.glb", "assets/tracks_pack/MAP13_SUNSET.glb",
                        "assets/tracks_pack/MAP47_STORM.glb"}) {
    Node3D world("World");
    auto* env = world.add_child(make_node<WorldEnvironment>("Env"));
    env->environment.sky = ProceduralSky{};
    auto* sun = world.add_child(make_node<Light3D>(LightType::directional, "Sun"));
    sun->rotation = {deg_to_rad(-55), deg_to_rad(30), 0};
    auto track = assets->instantiate_3d(p);
    ASSERT_TRUE(track);
    world.add_child(std::move(track));
    auto kart = assets->instantiate_3d("assets/models/karts/kart_10020.glb");
    Vec3 start = {90, 0.2f, 0};
    kart->position = start;
    world.add_child(std::move(kart));
    auto* cam = world.add_child(make_node<Camera3D>("Cam"));
    cam->fov = 60;
    cam->far = 2000;
    cam->look_at_from_position({60, 120, 190}, {0, 0, 0});
    renderer->render(world, *cam, W, H, false);
    std::string name = std::string(p).substr(std::string(p).rfind('/') + 1);
    write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/assets_track_" + name + ".png",
                   renderer->screenshot());
    cam->look_at_from_position({start.x + 6, 3, start.z + 8}, start);
    renderer->render(world, *cam, W, H, false);
    write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/assets_trackstart_" + name + ".png",
                   renderer->screenshot());
  }
}

}  // namespace
}  // namespace zv

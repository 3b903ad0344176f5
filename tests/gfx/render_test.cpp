// Render tests: the real GL renderer on a hidden window (run under xvfb-run -a).
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/primitives.h"
#include "engine/platform/window.h"
#include "engine/text/font.h"

namespace zv::gfx {
namespace {

constexpr int W = 640, H = 360;

struct Pixel {
  float r, g, b;
  float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

Pixel at(const Image& img, int x, int y) {
  Color c = img.get_pixel(x, y);
  return {c.r, c.g, c.b};
}

// Average over a small square, to be robust against single-pixel noise.
Pixel avg(const Image& img, int cx, int cy, int r = 3) {
  Pixel s{0, 0, 0};
  int n = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      Pixel p = at(img, x, y);
      s.r += p.r, s.g += p.g, s.b += p.b;
      ++n;
    }
  return {s.r / n, s.g / n, s.b / n};
}

bool project(const RenderView& v, const Vec3& p, int& x, int& y) {
  Vec3 c = transform_point(v.view, p);
  if (c.z >= 0) return false;
  Mat4 vp = v.view_proj;
  float cx = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
  float cy = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
  float cw = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
  x = (int)std::lround((cx / cw * 0.5f + 0.5f) * v.width);
  y = (int)std::lround((1 - (cy / cw * 0.5f + 0.5f)) * v.height);
  return true;
}

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::WindowOptions o;
    o.width = W;
    o.height = H;
    o.hidden = true;
    o.vsync = false;
    window_ = platform::open_window(o).release();
    if (window_ && window_->has_gl()) renderer_ = GlRenderer::create().release();
    fonts_ = new text::FontSet(
        text::load_font_set(std::string(ZV_BUILD_DIR) + "/assets_root/assets/fonts"));
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    delete fonts_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no GL display (run under xvfb-run -a)";
  }
  static platform::Window* window_;
  static GlRenderer* renderer_;
  static text::FontSet* fonts_;
};
platform::Window* RenderTest::window_ = nullptr;
GlRenderer* RenderTest::renderer_ = nullptr;
text::FontSet* RenderTest::fonts_ = nullptr;

TEST_F(RenderTest, SceneWithSkyShadowGlowFogAndLabel) {
  Node3D world("World");
  auto* env_node = world.add_child(make_node<WorldEnvironment>("Env"));
  Environment& env = env_node->environment;
  env.sky = ProceduralSky{.top = {0.10f, 0.36f, 0.82f, 1},
                          .horizon = {0.56f, 0.80f, 0.98f, 1},
                          .ground_horizon = {0.32f, 0.42f, 0.56f, 1},
                          .ground_bottom = {0.14f, 0.20f, 0.30f, 1}};
  env.ambient_source = AmbientSource::sky;
  env.ambient_sky_contribution = 0.65f;
  env.ambient_color = {0.78f, 0.88f, 1.0f, 1};
  env.ambient_energy = 0.64f;
  env.tonemap = ToneMap::aces;
  env.exposure = 0.95f;
  env.glow_enabled = true;
  env.glow_intensity = 0.38f;
  env.glow_strength = 0.85f;
  env.glow_bloom = 0.10f;
  env.glow_hdr_threshold = 1.08f;
  env.fog_enabled = true;
  env.fog_color = {0.56f, 0.80f, 0.98f, 1};
  env.fog_density = 0.012f;
  env.fog_sky_affect = 0.25f;
  env.adjustment_enabled = true;
  env.contrast = 1.06f;
  env.saturation = 1.10f;

  auto* sun = world.add_child(make_node<Light3D>(LightType::directional, "Sun"));
  sun->rotation = {deg_to_rad(-48), deg_to_rad(-60), 0};
  sun->energy = 1.25f;
  sun->color = {1.0f, 0.96f, 0.90f, 1};
  sun->shadow_enabled = true;

  auto* ground = world.add_child(make_node<MeshInstance3D>("Ground"));
  Image checker = make_image(64, 64, {0.36f, 0.52f, 0.30f, 1});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (((x / 8) + (y / 8)) % 2) checker.set_pixel(x, y, {0.30f, 0.45f, 0.26f, 1});
  TextureId ground_tex = make_texture(checker);
  ground->mesh =
      make_plane({400, 400}, make_material({.albedo_texture = ground_tex, .roughness = 0.9f}));
  for (Vec2& uv : ground->mesh->surfaces[0].arrays.uvs) uv = {uv.x * 80, uv.y * 80};
  ground->mesh->touch();

  auto* ball = world.add_child(make_node<MeshInstance3D>("Ball"));
  ball->position = {0, 1, 0};
  ball->mesh =
      make_sphere({.radius = 1, .height = 2}, make_material({.albedo = {0.85f, 0.12f, 0.10f, 1},
                                                             .metallic = 0.42f,
                                                             .roughness = 0.22f,
                                                             .specular = 0.72f,
                                                             .clearcoat_enabled = true,
                                                             .clearcoat = 0.88f,
                                                             .clearcoat_roughness = 0.12f,
                                                             .rim_enabled = true,
                                                             .rim = 0.34f,
                                                             .rim_tint = 0.45f}));

  auto* glow = world.add_child(make_node<MeshInstance3D>("GlowQuad"));
  glow->position = {-2.3f, 1.4f, 0.6f};
  // A soft radial sprite, like the effect particles.
  Image puff = make_image(64, 64, {1, 1, 1, 0});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float r = std::hypot((x - 31.5f) / 31.5f, (y - 31.5f) / 31.5f);
      puff.set_pixel(x, y, {1, 1, 1, std::pow(std::max(0.0f, 1 - r), 0.8f)});
    }
  TextureId puff_tex = make_texture(puff, {.mipmaps = false, .repeat = false});
  glow->mesh = make_quad({1.4f, 1.4f}, make_material({.albedo = {0.2f, 0.9f, 1.0f, 0.95f},
                                                      .albedo_texture = puff_tex,
                                                      .emission_enabled = true,
                                                      .emission = {0.15f, 0.78f, 1.0f, 1},
                                                      .emission_energy = 3.0f,
                                                      .transparency = Transparency::alpha,
                                                      .blend = BlendMode::add,
                                                      .cull = CullMode::disabled,
                                                      .billboard = Billboard::enabled}));

  auto* pillar = world.add_child(make_node<MeshInstance3D>("Pillar"));
  pillar->position = {2.7f, 1.1f, -2.2f};
  pillar->mesh = make_cylinder(
      {.top_radius = 0.25f, .bottom_radius = 0.45f, .height = 2.2f},
      make_material({.albedo = {0.10f, 0.14f, 0.24f, 1}, .metallic = 0.72f, .roughness = 0.25f}));
  auto* ring = world.add_child(make_node<MeshInstance3D>("Ring"));
  ring->position = {2.7f, 2.4f, -2.2f};
  ring->rotation = {deg_to_rad(70), 0, 0};
  ring->mesh = make_torus({.inner_radius = 0.4f, .outer_radius = 0.6f},
                          make_material({.albedo = {1.0f, 0.84f, 0.16f, 1},
                                         .emission_enabled = true,
                                         .emission = {1.0f, 0.78f, 0.10f, 1},
                                         .emission_energy = 2.2f}));

  auto* lamp = world.add_child(make_node<Light3D>(LightType::omni, "Lamp"));
  lamp->position = {-2.3f, 1.0f, 1.2f};
  lamp->color = {0.14f, 0.90f, 1.0f, 1};
  lamp->energy = 1.35f;
  lamp->range = 4.5f;

  ASSERT_TRUE(fonts_->ok());
  auto* label = world.add_child(make_node<Label3D>("Title"));
  label->font = fonts_->bold;
  label->text = "Zorvik 3D";
  label->position = {0, 2.55f, 0};
  label->font_size = 48;
  label->pixel_size = 0.01f;
  label->outline_size = 8;
  label->modulate = {1.0f, 0.86f, 0.14f, 1};
  label->outline_modulate = {0.02f, 0.05f, 0.12f, 0.95f};
  label->billboard = Billboard::enabled;

  // A racer's name tag: the same size on screen at any distance, facing the camera.
  auto* tag = world.add_child(make_node<Label3D>("Tag"));
  tag->font = fonts_->regular;
  tag->text = "Racer 7";
  tag->position = {2.7f, 3.2f, -2.2f};
  tag->font_size = 22;
  tag->pixel_size = 0.0018f;  // legible in this small picture
  tag->outline_size = 5;
  tag->modulate = {0.82f, 0.95f, 1.0f, 1};
  tag->outline_modulate = {0.02f, 0.05f, 0.12f, 0.92f};
  tag->billboard = Billboard::enabled;
  tag->fixed_size = true;

  auto* cam = world.add_child(make_node<Camera3D>("Cam"));
  cam->fov = 62;
  cam->far = 900;
  cam->look_at_from_position({0.6f, 2.4f, 6.2f}, {0, 1.0f, 0});

  renderer_->set_settings({.render_scale = 1.0f, .msaa = 2});
  renderer_->render(world, *cam, W, H);
  Image img = renderer_->screenshot();
  ASSERT_EQ(img.width, W);
  ASSERT_EQ(img.height, H);
  ASSERT_TRUE(write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/gfx_scene.png", img));

  const DrawList& list = renderer_->last_list();
  EXPECT_EQ(list.opaque.size(), 4u);
  EXPECT_EQ(list.additive.size(), 1u);
  EXPECT_EQ(list.transparent.size(), 2u);  // the labels
  EXPECT_FALSE(list.shadow_casters.empty());

  // Sky at the top: blue, brighter in blue than red.
  Pixel sky = avg(img, W / 2, 4);
  EXPECT_GT(sky.b, 0.5f);
  EXPECT_GT(sky.b, sky.r + 0.2f);

  // The ball's shadow: the ground where the ray from the ball's centre along the sun lands.
  Vec3 d = sun->forward();
  Vec3 flat = normalize(Vec3{d.x, 0, d.z});
  Vec3 shadow_pt = ball->position + d * (1.0f / -d.y) + flat * 0.7f;  // inside the far half
  Vec3 lit_pt = {-1.2f, 0, 2.2f};
  int sx, sy, lx, ly;
  ASSERT_TRUE(project(list.view, shadow_pt, sx, sy));
  ASSERT_TRUE(project(list.view, lit_pt, lx, ly));
  ASSERT_TRUE(sx > 4 && sx < W - 4 && sy > 4 && sy < H - 4) << sx << "," << sy;
  Pixel shadowed = avg(img, sx, sy), lit = avg(img, lx, ly);
  EXPECT_LT(shadowed.luma(), lit.luma() * 0.75f)
      << "shadow " << shadowed.luma() << " lit " << lit.luma();

  // Label: yellow text pixels near its projected position.
  int tx, ty;
  ASSERT_TRUE(project(list.view, label->position, tx, ty));
  int yellow = 0;
  for (int y = ty - 20; y <= ty + 20; ++y)
    for (int x = tx - 80; x <= tx + 80; ++x) {
      Pixel p = at(img, x, y);
      if (p.r > 0.7f && p.g > 0.55f && p.b < 0.4f) ++yellow;
    }
  EXPECT_GT(yellow, 60);

  // The additive quad glows: brighter than the sky behind its edge.
  int gx, gy;
  ASSERT_TRUE(project(list.view, glow->position, gx, gy));
  EXPECT_GT(avg(img, gx, gy, 2).luma(), 0.7f);
  free_texture(ground_tex);
  free_texture(puff_tex);
}

TEST_F(RenderTest, DynamicMeshAtHalfScaleWithMsaa4) {
  Node3D world;
  auto* env = world.add_child(make_node<WorldEnvironment>());
  env->environment.background_color = {0, 0, 0, 1};
  auto* trail = world.add_child(make_node<MeshInstance3D>("Trail"));
  SurfaceArrays strip = build_quad({1, 1});
  trail->mesh = make_mesh(strip, make_material({.albedo = {1, 0.2f, 0.2f, 1},
                                                .shading = Shading::unshaded,
                                                .cull = CullMode::disabled}));
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 0, 3};
  renderer_->set_settings({.render_scale = 0.5f, .msaa = 4, .force_msaa = true});
  renderer_->render(world, *cam, W, H);
  Image before = renderer_->screenshot();
  ASSERT_EQ(before.width, W);  // upscaled to the output size
  EXPECT_GT(at(before, W / 2, H / 2).r, 0.9f);

  // A steady frame uploads nothing; a touched mesh is sent again and drawn where it now is.
  renderer_->render(world, *cam, W, H);
  EXPECT_EQ(renderer_->stats().uploads, 0u);
  for (Vec3& p : trail->mesh->surfaces[0].arrays.positions) p.x += 1.5f;
  trail->mesh->touch();
  renderer_->render(world, *cam, W, H);
  EXPECT_EQ(renderer_->stats().uploads, 1u);
  Image after = renderer_->screenshot();
  EXPECT_LT(at(after, W / 2 - 40, H / 2).r, 0.1f);
  int x, y;
  ASSERT_TRUE(project(renderer_->last_list().view, {1.5f, 0, 0}, x, y));
  EXPECT_GT(at(after, x, y).r, 0.9f);
}

// UVs past 1 repeat a wrapping texture and stretch the edge of a clamped one.
TEST_F(RenderTest, TextureWrapFollowsItsOptions) {
  Image half = make_image(8, 8, {1, 0, 0, 1});  // left half red, right half blue
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) half.set_pixel(x, y, {0, 0, 1, 1});
  TextureId wrap = make_texture(half, {.mipmaps = false, .repeat = true});
  TextureId clamp = make_texture(half, {.mipmaps = false, .repeat = false});
  Node3D world;
  world.add_child(make_node<WorldEnvironment>())->environment.background_color = {0, 0, 0, 1};
  SurfaceArrays quad = build_quad({2, 2});
  for (Vec2& uv : quad.uvs) uv.x *= 2;  // 0..2 across the quad
  MeshRef mesh = make_mesh(quad);
  float xs[2] = {-1.1f, 1.1f};
  TextureId texs[2] = {wrap, clamp};
  for (int i = 0; i < 2; ++i) {
    auto* mi = world.add_child(make_node<MeshInstance3D>());
    mi->mesh = mesh;
    mi->position.x = xs[i];
    mi->material_override = make_material({.albedo_texture = texs[i],
                                           .shading = Shading::unshaded,
                                           .filter = TextureFilter::nearest});
  }
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 0, 3};
  renderer_->set_settings({});
  renderer_->render(world, *cam, W, H);
  Image img = renderer_->screenshot();
  // Five eighths across each quad the UV is 1.25: red again when wrapping, blue when clamped.
  const RenderView& v = renderer_->last_list().view;
  int x, y;
  ASSERT_TRUE(project(v, {xs[0] + 0.25f, 0, 0}, x, y));
  Pixel p = avg(img, x, y, 2);
  EXPECT_GT(p.r, 0.8f);
  EXPECT_LT(p.b, 0.2f);
  ASSERT_TRUE(project(v, {xs[1] + 0.25f, 0, 0}, x, y));
  p = avg(img, x, y, 2);
  EXPECT_LT(p.r, 0.2f);
  EXPECT_GT(p.b, 0.8f);
  free_texture(wrap);
  free_texture(clamp);
}

// An unshaded picture under no tone mapping comes out as it went in: the sRGB decode of its
// texels and the encode of the frame undo each other, to within the HDR target's precision.
TEST_F(RenderTest, AnUnshadedPictureComesOutAsItWentIn) {
  constexpr int LEVELS = 16;
  Image steps = make_image(LEVELS, 1, {0, 0, 0, 1});
  for (int i = 0; i < LEVELS; ++i) {
    const float v = static_cast<float>(i) / (LEVELS - 1);
    steps.set_pixel(i, 0, {v, v * 0.5f, 1 - v, 1});
  }
  TextureId tex = make_texture(steps, {.mipmaps = false, .repeat = false});
  Node3D world;
  world.add_child(make_node<WorldEnvironment>())->environment.background_color = {0, 0, 0, 1};
  auto* mi = world.add_child(make_node<MeshInstance3D>());
  mi->mesh = make_mesh(build_quad({4, 4}));
  mi->material_override = make_material(
      {.albedo_texture = tex, .shading = Shading::unshaded, .filter = TextureFilter::nearest});
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 0, 2};
  renderer_->set_settings({});
  renderer_->render(world, *cam, W, H);
  Image img = renderer_->screenshot();
  const RenderView& v = renderer_->last_list().view;
  for (int i = 0; i < LEVELS; ++i) {
    SCOPED_TRACE(i);
    int x, y;
    ASSERT_TRUE(project(v, {-2 + 4 * (i + 0.5f) / LEVELS, 0, 0}, x, y));
    const Color in = steps.get_pixel(i, 0), out = img.get_pixel(x, y);
    EXPECT_NEAR(out.r * 255, in.r * 255, 2.0f);
    EXPECT_NEAR(out.g * 255, in.g * 255, 2.0f);
    EXPECT_NEAR(out.b * 255, in.b * 255, 2.0f);
  }
  free_texture(tex);
}

// The night sky of the start-up world: bright blue above a sharp horizon, nearly black below.
Environment night_sky() {
  Environment env;
  env.sky = ProceduralSky{.top = {0.02f, 0.06f, 0.30f, 1},
                          .horizon = {0.10f, 0.30f, 0.80f, 1},
                          .ground_horizon = {0.01f, 0.01f, 0.04f, 1},
                          .ground_bottom = {0, 0, 0.02f, 1}};
  return env;
}

Color srgb_px(const Image& img, int x, int y) { return srgb_to_linear(img.get_pixel(x, y)); }

// A world with nothing to draw costs one full-screen pass and no scene targets; the shadow map
// waits for something to cast a shadow. The same sky under a scene (multisampled, with a
// blended quad over it) matches it away from the geometry, and the quad blends over the sky.
TEST_F(RenderTest, EmptyWorldIsOnePassAndTheSkyMatchesUnderAScene) {
  auto r = GlRenderer::create();  // nothing allocated yet
  ASSERT_TRUE(r);
  Node3D world;
  auto* env = world.add_child(make_node<WorldEnvironment>());
  env->environment = night_sky();  // linear tone mapping, no glow: colours can be checked
  auto* sun = world.add_child(make_node<Light3D>(LightType::directional));
  sun->rotation = {deg_to_rad(-50), 0, 0};
  sun->shadow_enabled = true;
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 1, 0};  // looking along -z: the horizon on the middle row
  r->set_settings({.render_scale = 1.0f, .msaa = 2});
  r->render(world, *cam, W, H);
  EXPECT_EQ(r->stats().draw_calls, 1u);
  EXPECT_LT(r->stats().target_bytes, 64u * 1024) << "only the sky and tone tables";
  Image sky = r->screenshot();
  ASSERT_EQ(sky.width, W);
  Color above = srgb_px(sky, W / 2, H / 2 - 2), below = srgb_px(sky, W / 2, H / 2 + 2);
  EXPECT_GT(above.b, 0.5f);
  EXPECT_LT(below.b, 0.05f) << "the horizon stays sharp";

  // A white box on the left and a half-transparent red quad in the sky on the right.
  auto* box = world.add_child(make_node<MeshInstance3D>());
  // Lit, so it casts a shadow; its emission keeps it white whatever the light.
  box->mesh = make_box(
      {1, 1, 1},
      make_material({.albedo = {1, 1, 1, 1}, .emission_enabled = true, .emission = {1, 1, 1, 1}}));
  box->position = {-1.5f, 1.4f, -4};
  auto* quad = world.add_child(make_node<MeshInstance3D>());
  quad->mesh = make_quad({1, 1}, make_material({.albedo = {1, 0, 0, 0.5f},
                                                .shading = Shading::unshaded,
                                                .transparency = Transparency::alpha}));
  quad->position = {1.5f, 1.6f, -4};
  r->render(world, *cam, W, H);
  EXPECT_GE(r->stats().target_bytes, 2048u * 2048 * 2) << "the box casts: the shadow map is made";
  Image scene = r->screenshot();
  write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/gfx_sky_under_scene.png", scene);
  const RenderView& v = r->last_list().view;
  // Sky pixels away from both objects are the empty world's.
  for (int y : {8, H / 2 - 2, H / 2 + 2, H - 8}) {
    Color a = sky.get_pixel(W / 2, y), b = scene.get_pixel(W / 2, y);
    EXPECT_NEAR(a.b, b.b, 2.5f / 255) << "row " << y;
    EXPECT_NEAR(a.r, b.r, 2.5f / 255) << "row " << y;
  }
  // The quad: half red over the sky behind it (blended in linear light).
  int qx, qy;
  ASSERT_TRUE(project(v, quad->position, qx, qy));
  Color behind = srgb_px(sky, qx, qy), over = srgb_px(scene, qx, qy);
  EXPECT_NEAR(over.r, 0.5f + behind.r * 0.5f, 0.02f);
  EXPECT_NEAR(over.b, behind.b * 0.5f, 0.02f);
  // Across the box's multisampled edge every pixel lies between the sky and the box: the sky
  // goes under partly covered pixels instead of leaving a dark fringe.
  int bx, by;
  ASSERT_TRUE(project(v, box->position + Vec3{0.5f, 0, 0.5f}, bx, by));
  for (int x = bx - 6; x <= bx + 6; ++x) {
    Color c = srgb_px(scene, x, by), s0 = srgb_px(sky, x, by);
    EXPECT_GE(c.b, s0.b - 0.01f) << "x " << x;
    EXPECT_GE(c.r, s0.r - 0.01f) << "x " << x;
  }
}

// Without bloom, glow adds only what passes its threshold: while nothing does, the blur passes
// are skipped (the bright pass's query answers a frame later); a bright object brings them back.
TEST_F(RenderTest, GlowWithoutBloomSkipsItsBlurWhileNothingPassesTheThreshold) {
  auto r = GlRenderer::create();
  ASSERT_TRUE(r);
  Node3D world;
  auto* env = world.add_child(make_node<WorldEnvironment>());
  env->environment.background_color = {0, 0, 0, 1};
  env->environment.glow_enabled = true;
  env->environment.glow_bloom = 0;
  env->environment.glow_hdr_threshold = 1.0f;
  auto mat = make_material({.albedo = {0.4f, 0.4f, 0.4f, 1}, .shading = Shading::unshaded});
  auto* quad = world.add_child(make_node<MeshInstance3D>());
  quad->mesh = make_quad({1, 1}, mat);
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 0, 3};
  r->set_settings({});
  auto frames = [&] {
    for (int i = 0; i < 3; ++i) {
      r->render(world, *cam, W, H, false);
      glFinish();
    }
    return r->stats().draw_calls;
  };
  const uint32_t dark = frames();
  Image dim = r->screenshot();
  // Emission well over the threshold.
  quad->mesh->surfaces[0].material = make_material({.albedo = {0.4f, 0.4f, 0.4f, 1},
                                                    .emission_enabled = true,
                                                    .emission = {1, 1, 1, 1},
                                                    .emission_energy = 4});
  const uint32_t bright = frames();
  EXPECT_EQ(bright, dark + 6) << "two blurs of two passes, the halving and the sum";
  Image lit = r->screenshot();
  // The glow spills past the quad's edge.
  int x, y;
  ASSERT_TRUE(project(r->last_list().view, {0.62f, 0, 0}, x, y));
  EXPECT_LT(dim.get_pixel(x, y).r, 0.02f);
  EXPECT_GT(lit.get_pixel(x, y).r, 0.1f);
}

// Labels keep their meshes while nothing about them changes, whatever the output size.
TEST_F(RenderTest, SteadyFrameAtATinySizeUploadsNothing) {
  ASSERT_TRUE(fonts_->ok());
  Node3D world;
  world.add_child(make_node<WorldEnvironment>())->environment.sky = ProceduralSky{};
  for (int i = 0; i < 6; ++i) {
    auto* tag = world.add_child(make_node<Label3D>());
    tag->font = fonts_->regular;
    tag->text = "Racer " + std::to_string(i);
    tag->position = {i * 0.5f - 1.25f, 0, 0};
    tag->fixed_size = true;
    tag->billboard = Billboard::enabled;
    tag->pixel_size = 0.0009f;
    tag->font_size = 22;
  }
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 0, 4};
  renderer_->set_settings({.render_scale = 1.0f, .msaa = 2});
  renderer_->render(world, *cam, 64, 36, false);
  EXPECT_GT(renderer_->stats().uploads, 0u);
  renderer_->render(world, *cam, 64, 36, false);
  EXPECT_EQ(renderer_->stats().uploads, 0u);
}

TEST_F(RenderTest, PassTimesOnlyWhenAskedForAndOnlyForPassesThatRan) {
  Node3D world;
  world.add_child(make_node<WorldEnvironment>())->environment.sky = ProceduralSky{};
  world.add_child(make_node<MeshInstance3D>())->mesh = make_box({1, 1, 1});
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 0, 4};
  auto ms = [&](RenderPass p) { return renderer_->stats().pass_ms[(int)p]; };
  renderer_->set_settings({.render_scale = 1.0f, .msaa = 2});
  renderer_->render(world, *cam, 160, 90, false);
  for (int p = 0; p < (int)RenderPass::count; ++p) EXPECT_EQ(ms((RenderPass)p), 0.0f) << p;
  renderer_->set_settings({.render_scale = 1.0f, .msaa = 2, .force_msaa = true});
  renderer_->render(world, *cam, 160, 90, false);
  Image plain = renderer_->screenshot();
  renderer_->set_settings(
      {.render_scale = 1.0f, .msaa = 2, .force_msaa = true, .time_passes = true});
  renderer_->render(world, *cam, 160, 90, false);
  for (RenderPass p : {RenderPass::opaque, RenderPass::resolve, RenderPass::composite})
    EXPECT_GT(ms(p), 0.0f) << (int)p;
  EXPECT_EQ(ms(RenderPass::shadow), 0.0f) << "no sun";
  EXPECT_EQ(ms(RenderPass::blended), 0.0f) << "nothing blended";
  EXPECT_EQ(renderer_->screenshot().rgba, plain.rgba) << "timing leaves the picture alone";
  renderer_->set_settings({});
}

// Mesa's software renderer, which these tests run on, shades every covered sample: the profile's
// samples would multiply the shading, so its scene gets no multisampled target.
TEST_F(RenderTest, ADriverShadingEverySampleGetsNoMultisampledTarget) {
  Node3D world;
  world.add_child(make_node<WorldEnvironment>())->environment.sky = ProceduralSky{};
  world.add_child(make_node<MeshInstance3D>())->mesh = make_box({1, 1, 1});
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 0, 4};
  const std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name.find("llvmpipe") != std::string::npos) {
    EXPECT_TRUE(renderer_->shades_per_sample());
  }
  renderer_->set_settings({.render_scale = 1.0f, .msaa = 2});
  renderer_->render(world, *cam, 160, 90, false);
  EXPECT_EQ(renderer_->stats().samples, renderer_->shades_per_sample() ? 0 : 2) << name;
  const uint64_t bytes = renderer_->stats().target_bytes;
  const Image plain = renderer_->screenshot();
  EXPECT_GT(avg(plain, 80, 45).r, 0.2f) << "the box is drawn";
  // The multisampled path stays for drivers that shade once per pixel.
  renderer_->set_settings({.render_scale = 1.0f, .msaa = 2, .force_msaa = true});
  renderer_->render(world, *cam, 160, 90, false);
  EXPECT_EQ(renderer_->stats().samples, 2);
  EXPECT_GT(renderer_->stats().target_bytes, bytes);
  renderer_->set_settings({});
}

// What the UI will cover is neither drawn nor shaded: a box wholly under the cover is skipped,
// one half under it is drawn only outside it, and the rest of the picture is unchanged.
TEST_F(RenderTest, CoveredPartsOfTheFrameAreNotDrawn) {
  Node3D world;
  world.add_child(make_node<WorldEnvironment>())->environment.background_color = {0, 0, 0, 1};
  auto red = make_material({.albedo = {1, 0, 0, 1}, .shading = Shading::unshaded});
  auto* hidden = world.add_child(make_node<MeshInstance3D>());
  hidden->mesh = make_box({0.5f, 0.5f, 0.5f}, red);
  hidden->position = {-1.2f, 0, 0};
  auto* half = world.add_child(make_node<MeshInstance3D>());
  half->mesh = make_box({0.8f, 0.8f, 0.8f}, red);
  half->position = {1.2f, 0, 0};
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->position = {0, 0, 4};
  renderer_->set_settings({.render_scale = 1.0f});
  renderer_->render(world, *cam, W, H, false);
  const Image before = renderer_->screenshot();
  int hx, hy, bx, by;
  ASSERT_TRUE(project(renderer_->last_list().view, hidden->position, hx, hy));
  ASSERT_TRUE(project(renderer_->last_list().view, half->position, bx, by));
  ASSERT_GT(at(before, hx, hy).r, 0.9f);
  ASSERT_GT(at(before, bx, by).r, 0.9f);
  // The left part of the frame to past the left box, and a band through the right box's middle.
  renderer_->set_cover({{0, 0, hx + 60.0f, (float)H}, {0, by - 10.0f, (float)W, 20}});
  renderer_->render(world, *cam, W, H, false);
  const Image after = renderer_->screenshot();
  EXPECT_EQ(renderer_->last_list().stats.items_covered, 1u);
  EXPECT_LT(at(after, hx, hy).r, 0.1f) << "not shaded under the cover";
  EXPECT_LT(at(after, bx, by).r, 0.1f) << "not shaded under the band";
  EXPECT_GT(at(after, bx, by - 20).r, 0.9f) << "drawn outside it";
  EXPECT_GT(at(after, bx, by + 20).r, 0.9f) << "drawn outside it";
  renderer_->set_cover({});
  renderer_->render(world, *cam, W, H, false);
  EXPECT_EQ(renderer_->screenshot().rgba, before.rgba);
}

// A large thin floor takes the flat path (fewer shadow taps): the box's shadow on it matches the
// full path's on the same top face of a floor too thick for the rule, to within a few levels
// except at its soft edge.
TEST_F(RenderTest, ALargeFlatFloorTakesTheFlatPathWithTheSameShadow) {
  auto shot = [&](float thickness, uint32_t& flat_items) {
    Node3D world;
    WorldEnvironment* env = world.add_child(make_node<WorldEnvironment>());
    env->environment = night_sky();
    auto* sun = world.add_child(make_node<Light3D>(LightType::directional));
    sun->rotation = {deg_to_rad(-55), deg_to_rad(30), 0};
    sun->shadow_enabled = true;
    auto* floor = world.add_child(make_node<MeshInstance3D>());
    floor->mesh = make_box(
        {20, thickness, 20},
        make_material({.albedo = {0.8f, 0.8f, 0.8f, 1}, .metallic = 0.5f, .roughness = 0.3f}));
    floor->position = {0, -thickness / 2, 0};  // the top face at y = 0 either way
    auto* box = world.add_child(make_node<MeshInstance3D>());
    box->mesh = make_box({1, 1, 1});
    box->position = {0, 0.5f, 0};
    auto* cam = world.add_child(make_node<Camera3D>());
    cam->look_at_from_position({0, 4, 7}, {0, 0, 0});
    renderer_->set_settings({.render_scale = 1.0f});
    renderer_->render(world, *cam, W, H, false);
    flat_items = renderer_->stats().flat_items;
    return renderer_->screenshot();
  };
  uint32_t flat = 0, full = 0;
  const Image a = shot(0.1f, flat), b = shot(1.0f, full);
  write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/gfx_flat_floor_shadow.png", a);
  write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/gfx_full_floor_shadow.png", b);
  EXPECT_EQ(flat, 1u) << "the thin floor";
  EXPECT_EQ(full, 0u) << "the thick floor, and the box, take the full path";
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  int differ = 0, worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) {
    const int d = std::abs((int)a.rgba[i] - (int)b.rgba[i]);
    differ += d > 2;
    worst = std::max(worst, d);
  }
  EXPECT_LT(differ, (int)a.rgba.size() / 200) << "channels more than 2 levels apart";
  EXPECT_LE(worst, 40) << "at the shadow's edge only";
}

// The night sky, a sun throwing shadows, and a grey floor 20 m wide whose top is at y = 0.
MeshInstance3D* add_sunlit_floor(Node3D& world) {
  world.add_child(make_node<WorldEnvironment>())->environment = night_sky();
  auto* sun = world.add_child(make_node<Light3D>(LightType::directional));
  sun->rotation = {deg_to_rad(-55), deg_to_rad(30), 0};
  sun->shadow_enabled = true;
  auto* floor = world.add_child(make_node<MeshInstance3D>());
  floor->mesh = make_box({20, 1, 20}, make_material({.albedo = {0.8f, 0.8f, 0.8f, 1}}));
  floor->position = {0, -0.5f, 0};
  return floor;
}

// Only the part of the shadow map the casters reach is cleared and drawn each frame: where a
// caster's shadow fell the frame before it moved away, the floor is lit again, not darkened by
// what the map still holds there.
TEST_F(RenderTest, ACasterThatMovesAwayLeavesNoShadowBehind) {
  Node3D world;
  add_sunlit_floor(world)->cast_shadow = false;
  auto* caster = world.add_child(make_node<MeshInstance3D>());
  // A plate above the floor: its shadow falls clear of it, in the camera's sight.
  caster->mesh = make_box({1.5f, 0.1f, 1.5f}, make_material({.albedo = {0.9f, 0.3f, 0.2f, 1}}));
  auto* cam = world.add_child(make_node<Camera3D>());
  cam->look_at_from_position({0, 6, 9}, {0, 0, 0});
  renderer_->set_settings({.render_scale = 1.0f});
  const Vec3 a{-2.5f, 1.5f, 0};
  // The floor where the sun's ray through the caster's first place meets it.
  auto floor_at_a = [&] {
    renderer_->render(world, *cam, W, H, false);
    const Image img = renderer_->screenshot();
    const LightItem& s = renderer_->last_list().lights[0];
    const Vec3 hit = a + s.direction * (-a.y / s.direction.y);
    int x = 0, y = 0;
    EXPECT_TRUE(project(renderer_->last_list().view, hit, x, y));
    return (int)std::lround(img.get_pixel(x, y).r * 255);
  };
  caster->position = a;
  const int shaded = floor_at_a();
  caster->position = {3.5f, 1.5f, 0};
  const int after = floor_at_a();
  caster->visible = false;
  const int lit = floor_at_a();
  EXPECT_LT(shaded * 2, lit) << "the caster's shadow where it stood";
  EXPECT_NEAR(after, lit, 2) << "no shadow left behind once it moved";
}

// Casters are drawn into the shadow map with their material's face culling: a closed box throws
// the same shadow with its back faces culled as with both sides drawn, through a mirroring
// transform too, and a double-sided quad turned away from the sun still throws one.
TEST_F(RenderTest, ShadowCastersKeepTheirShadowUnderTheirMaterialsCulling) {
  auto shot = [&](CullMode cull, float mirror, bool quad, int* shadow_r = nullptr) {
    Node3D world;
    add_sunlit_floor(world);
    auto* caster = world.add_child(make_node<MeshInstance3D>());
    const MaterialRef m = make_material({.albedo = {0.9f, 0.3f, 0.2f, 1}, .cull = cull});
    caster->mesh = quad ? make_quad({1.5f, 1.5f}, m) : make_box({1, 1, 1}, m);
    caster->position = {0, quad ? 1.5f : 0.5f, 0};
    // The quad faces +z; turned to face down and away from the sun above.
    if (quad) caster->rotation = {deg_to_rad(90), 0, 0};
    caster->scale = {mirror, 1, 1};
    auto* cam = world.add_child(make_node<Camera3D>());
    cam->look_at_from_position({0, 4, 7}, {0, 0, 0});
    renderer_->set_settings({.render_scale = 1.0f});
    renderer_->render(world, *cam, W, H, false);
    Image img = renderer_->screenshot();
    if (shadow_r) {
      // Where the quad's centre throws its shadow on the floor: along the sun's rays.
      const LightItem& s = renderer_->last_list().lights[0];
      const Vec3 hit = caster->position + s.direction * (-caster->position.y / s.direction.y);
      int x = 0, y = 0;
      if (project(renderer_->last_list().view, hit, x, y))
        *shadow_r = (int)std::lround(img.get_pixel(x, y).r * 255);
    }
    return img;
  };
  auto worst = [](const Image& a, const Image& b) {
    int w = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
      w = std::max(w, std::abs((int)a.rgba[i] - (int)b.rgba[i]));
    return w;
  };
  // The floor and the caster are small casters, drawn together: one draw per cull mode.
  const Image both = shot(CullMode::disabled, 1, false);
  EXPECT_EQ(renderer_->stats().shadow_draw_calls, 2u);
  const Image culled = shot(CullMode::back, 1, false);
  EXPECT_EQ(renderer_->stats().shadow_draw_calls, 1u);
  const Image mirrored = shot(CullMode::back, -1, false);
  write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/gfx_shadow_culled_caster.png", culled);
  EXPECT_LE(worst(both, culled), 2) << "back faces culled";
  EXPECT_LE(worst(both, mirrored), 2) << "culled through a mirroring transform";
  int lit = -1, shaded = -1;
  shot(CullMode::disabled, 1, true, &shaded);
  // The same spot with the quad far out of the sun's way: the floor there lit.
  shot(CullMode::disabled, 0.001f, true, &lit);
  ASSERT_GE(shaded, 0);
  EXPECT_LT(shaded * 2, lit) << "a double-sided quad throws its shadow from either side";
}

}  // namespace
}  // namespace zv::gfx

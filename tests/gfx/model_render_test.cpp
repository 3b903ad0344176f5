// How imported models draw: textures on their first frame, normal maps by the glTF convention,
// mirrored transforms, vertex colours without a material, cut-out shadows and wrap modes. The
// real GL renderer on a hidden window (run under xvfb-run -a).
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/primitives.h"
#include "engine/platform/window.h"

namespace zv::gfx {
namespace {

constexpr int W = 320, H = 180;

float luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color avg(const Image& img, int cx, int cy, int r = 2) {
  Color s{0, 0, 0, 0};
  int n = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      Color p = img.get_pixel(x, y);
      s.r += p.r, s.g += p.g, s.b += p.b;
      ++n;
    }
  return {s.r / n, s.g / n, s.b / n, 1};
}

bool project(const RenderView& v, const Vec3& p, int& x, int& y) {
  const Mat4& vp = v.view_proj;
  float cx = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
  float cy = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
  float cw = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
  if (cw <= 0) return false;
  x = (int)std::lround((cx / cw * 0.5f + 0.5f) * v.width);
  y = (int)std::lround((1 - (cy / cw * 0.5f + 0.5f)) * v.height);
  return true;
}

// A 2x2 quad in xy facing +z, wound counter-clockwise from the front, with glTF's UVs: U along
// +x, V down the image, so the image's top row is at the top. mirror_u / mirror_v flip them.
SurfaceArrays quad(bool mirror_u = false, bool mirror_v = false) {
  SurfaceArrays a;
  a.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  a.normals.assign(4, {0, 0, 1});
  a.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (Vec2& uv : a.uvs) {
    if (mirror_u) uv.x = 1 - uv.x;
    if (mirror_v) uv.y = 1 - uv.y;
  }
  a.indices = {0, 1, 2, 0, 2, 3};
  return a;
}

class ModelRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::WindowOptions o;
    o.width = W;
    o.height = H;
    o.hidden = true;
    o.vsync = false;
    window_ = platform::open_window(o).release();
    if (window_ && window_->has_gl()) renderer_ = GlRenderer::create().release();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no GL display (run under xvfb-run -a)";
  }
  // A black world without ambient light, a camera at +z looking at the origin.
  static Environment& dark_world(Node3D& world, Vec3 eye = {0, 0, 3}, Vec3 at = {0, 0, 0}) {
    Environment& env = world.add_child(make_node<WorldEnvironment>())->environment;
    env.background_color = {0, 0, 0, 1};
    env.ambient_source = AmbientSource::disabled;
    auto* cam = world.add_child(make_node<Camera3D>("Cam"));
    cam->far = 30;
    cam->look_at_from_position(eye, at);
    return env;
  }
  static Image render(Node3D& world) {
    auto* cam = world.find_descendant("Cam")->as<Camera3D>();
    renderer_->set_settings({.msaa = 0});
    renderer_->render(world, *cam, W, H);
    return renderer_->screenshot();
  }
  static platform::Window* window_;
  static GlRenderer* renderer_;
};
platform::Window* ModelRenderTest::window_ = nullptr;
GlRenderer* ModelRenderTest::renderer_ = nullptr;

// The frame that uploads a material's textures draws it as every later frame does: each texture
// lands on its own unit.
TEST_F(ModelRenderTest, AMaterialsFirstFrameMatchesItsSecond) {
  Node3D world;
  Environment& env = dark_world(world);
  env.ambient_source = AmbientSource::color;
  env.ambient_color = {1, 1, 1, 1};
  env.ambient_energy = 1;
  // Red albedo, a green emission map and a metal-roughness map that makes it rough dielectric:
  // on the wrong units the albedo would read green and the emission blue.
  TextureId albedo = make_texture(make_image(4, 4, {1, 0, 0, 1}));
  TextureId mr = make_texture(make_image(4, 4, {0, 1, 0, 1}));
  TextureId emission = make_texture(make_image(4, 4, {0, 0.5f, 0, 1}));
  auto* mi = world.add_child(make_node<MeshInstance3D>());
  mi->mesh = make_mesh(quad(), make_material({.albedo_texture = albedo,
                                              .metallic_texture = mr,
                                              .roughness_texture = mr,
                                              .emission_enabled = true,
                                              .emission = {1, 1, 1, 1},
                                              .emission_texture = emission}));
  Image first = render(world);
  Image second = render(world);
  ASSERT_TRUE(write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/gfx_first_frame.png", first));
  Color a = avg(first, W / 2, H / 2), b = avg(second, W / 2, H / 2);
  EXPECT_NEAR(a.r, b.r, 0.01f);
  EXPECT_NEAR(a.g, b.g, 0.01f);
  EXPECT_NEAR(a.b, b.b, 0.01f);
  EXPECT_GT(b.r, 0.5f);
  for (TextureId t : {albedo, mr, emission}) free_texture(t);
}

// A normal map leaning towards the image's right (or its top) lights the quad from the side the
// image's right (or top) lands on, with tangents the shader derives and with the model's own,
// whichever way the UVs run.
TEST_F(ModelRenderTest, NormalMapsLeanTheWayTheImageSays) {
  struct Case {
    const char* name;
    bool mirror_u, mirror_v, supplied;
  };
  const Case cases[] = {
      {"derived", false, false, false},
      {"derived, U mirrored", true, false, false},
      {"derived, V mirrored", false, true, false},
      {"supplied", false, false, true},
      {"supplied, U mirrored", true, false, true},
      {"supplied, V mirrored", false, true, true},
  };
  // Tangent-space normals (0.8, 0, 0.6) and (0, 0.8, 0.6).
  TextureId right = make_texture(make_image(4, 4, {0.9f, 0.5f, 0.8f, 1}), {.mipmaps = false});
  TextureId up = make_texture(make_image(4, 4, {0.5f, 0.9f, 0.8f, 1}), {.mipmaps = false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceArrays a = quad(c.mirror_u, c.mirror_v);
    if (c.supplied) {
      // Along +U; the bitangent cross(normal, tangent) * sign points up the image.
      Vec3 t = c.mirror_u ? Vec3{-1, 0, 0} : Vec3{1, 0, 0};
      float sign = (c.mirror_u != c.mirror_v) ? -1.0f : 1.0f;
      a.tangents.assign(4, {t, sign});
    }
    // Where the image's right and top land in the world.
    const float right_x = c.mirror_u ? -1.0f : 1.0f, up_y = c.mirror_v ? -1.0f : 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
      float lit[2];
      for (int side = 0; side < 2; ++side) {
        Node3D world;
        dark_world(world);
        auto* mi = world.add_child(make_node<MeshInstance3D>());
        mi->mesh = make_mesh(a, make_material({.albedo = {0.8f, 0.8f, 0.8f, 1},
                                               .roughness = 1,
                                               .specular = 0,
                                               .normal_texture = axis == 0 ? right : up}));
        // A sun low on one side, shining across the quad and a little into it.
        float s = side == 0 ? 1.0f : -1.0f;
        Vec3 from = axis == 0 ? Vec3{s * 3, 0, 1} : Vec3{0, s * 3, 1};
        auto* sun = world.add_child(make_node<Light3D>(LightType::directional));
        sun->look_at_from_position(from, {0, 0, 0});
        lit[side] = luma(avg(render(world), W / 2, H / 2, 4));
      }
      // lit[0]: from +x (or +y); the brighter side is where the lean points.
      const bool towards_plus = axis == 0 ? right_x > 0 : up_y > 0;
      EXPECT_GT(towards_plus ? lit[0] : lit[1], (towards_plus ? lit[1] : lit[0]) + 0.05f)
          << (axis == 0 ? "right" : "up") << ": from + " << lit[0] << ", from - " << lit[1];
    }
  }
  free_texture(right);
  free_texture(up);
}

// A mirrored transform (negative scale) winds its triangles the other way on screen: its front
// faces still show and its back faces are still culled.
TEST_F(ModelRenderTest, AMirroredMeshShowsItsFrontFaces) {
  for (float sx : {1.0f, -1.0f}) {
    SCOPED_TRACE(sx);
    Node3D world;
    dark_world(world);
    auto* front = world.add_child(make_node<MeshInstance3D>());
    front->mesh =
        make_mesh(quad(), make_material({.albedo = {1, 0, 0, 1}, .shading = Shading::unshaded}));
    front->scale = {sx, 1, 1};
    front->position.x = -1.2f;
    // The same quad turned away from the camera: culled either way.
    auto* back = world.add_child(make_node<MeshInstance3D>());
    back->mesh = front->mesh;
    back->scale = {sx, 1, 1};
    back->rotation.y = deg_to_rad(180);
    back->position.x = 1.2f;
    Image img = render(world);
    int x, y;
    ASSERT_TRUE(project(renderer_->last_list().view, {-1.2f, 0, 0}, x, y));
    EXPECT_GT(avg(img, x, y).r, 0.9f);
    ASSERT_TRUE(project(renderer_->last_list().view, {1.2f, 0, 0}, x, y));
    EXPECT_LT(avg(img, x, y).r, 0.1f);
  }
}

// Without a material, a surface's vertex colours tint the default one.
TEST_F(ModelRenderTest, VertexColoursShowWithoutAMaterial) {
  Node3D world;
  Environment& env = dark_world(world);
  env.ambient_source = AmbientSource::color;
  env.ambient_color = {1, 1, 1, 1};
  env.ambient_energy = 1;
  SurfaceArrays a = quad();
  a.colors.assign(4, {0.1f, 0.9f, 0.2f, 1});
  auto* mi = world.add_child(make_node<MeshInstance3D>());
  mi->mesh = make_mesh(a);
  Color c = avg(render(world), W / 2, H / 2);
  // The picture is sRGB: linear 0.1 and 0.2 read about 0.35 and 0.48.
  EXPECT_GT(c.g, 0.8f);
  EXPECT_GT(c.g, c.r + 0.3f);
  EXPECT_GT(c.g, c.b + 0.3f);
}

// An alpha-scissor cut-out casts the shadow of what it keeps: light passes through its hole.
TEST_F(ModelRenderTest, AMaskedQuadsShadowHasItsHole) {
  Node3D world;
  Environment& env = dark_world(world, {1.2f, 7, 0.01f}, {1.2f, 0, 0});
  env.ambient_source = AmbientSource::color;
  env.ambient_color = {1, 1, 1, 1};
  env.ambient_energy = 0.1f;
  auto* ground = world.add_child(make_node<MeshInstance3D>());
  ground->mesh = make_plane({8, 8}, make_material({.albedo = {0.8f, 0.8f, 0.8f, 1}}));
  // A 1.6 m square at 1 m, its middle third see-through.
  Image cut = make_image(16, 16, {1, 1, 1, 1});
  for (int y = 5; y < 11; ++y)
    for (int x = 5; x < 11; ++x) cut.set_pixel(x, y, {1, 1, 1, 0});
  TextureId tex = make_texture(cut, {.mipmaps = false});
  auto* card = world.add_child(make_node<MeshInstance3D>());
  card->mesh = make_mesh(quad(), make_material({.albedo_texture = tex,
                                                .transparency = Transparency::alpha_scissor,
                                                .cull = CullMode::disabled,
                                                .filter = TextureFilter::nearest}));
  card->scale = {0.8f, 0.8f, 0.8f};
  card->rotation.x = deg_to_rad(-90);
  card->position = {-0.6f, 1, 0};
  // The sun at 45 degrees: the shadow lands 1 m to +x of the card, clear of it from above.
  auto* sun = world.add_child(make_node<Light3D>(LightType::directional));
  sun->look_at_from_position({-1, 1, 0}, {0, 0, 0});
  sun->shadow_enabled = true;
  Image img = render(world);
  ASSERT_TRUE(write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/gfx_masked_shadow.png", img));
  const RenderView& v = renderer_->last_list().view;
  int x, y;
  ASSERT_TRUE(project(v, {0.4f, 0, 0}, x, y));  // under the hole
  float hole = luma(avg(img, x, y));
  ASSERT_TRUE(project(v, {0.4f, 0, 0.65f}, x, y));  // under the card's rim
  float rim = luma(avg(img, x, y));
  ASSERT_TRUE(project(v, {2.6f, 0, 0}, x, y));  // open ground
  float open = luma(avg(img, x, y));
  EXPECT_LT(rim, open * 0.6f) << "rim " << rim << " open " << open;
  EXPECT_GT(hole, open * 0.85f) << "hole " << hole << " open " << open;
  free_texture(tex);
}

// UVs from 0 to 2 across a quad of a half red, half blue texture: at 1.75 a repeating texture
// reads blue, a mirrored one red, and one clamped on U blue (its edge), per axis.
TEST_F(ModelRenderTest, WrapModesFollowTheSampler) {
  Image half = make_image(8, 8, {1, 0, 0, 1});
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) half.set_pixel(x, y, {0, 0, 1, 1});
  struct Case {
    TextureWrap s;
    bool red;
  };
  const Case cases[] = {
      {TextureWrap::repeat, false}, {TextureWrap::mirror, true}, {TextureWrap::clamp, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.s));
    // The other axis mirrored or clamped too: V stays within 0..1, so it must not matter.
    TextureId tex =
        make_texture(half, {.mipmaps = false, .wrap_s = c.s, .wrap_t = TextureWrap::clamp});
    Node3D world;
    dark_world(world);
    SurfaceArrays a = quad();
    for (Vec2& uv : a.uvs) uv.x *= 2;
    auto* mi = world.add_child(make_node<MeshInstance3D>());
    mi->mesh = make_mesh(a, make_material({.albedo_texture = tex,
                                           .shading = Shading::unshaded,
                                           .filter = TextureFilter::nearest}));
    Image img = render(world);
    int x, y;
    ASSERT_TRUE(project(renderer_->last_list().view, {0.75f, 0, 0}, x, y));
    Color p = avg(img, x, y, 1);
    EXPECT_EQ(p.r > 0.8f, c.red) << p.r;
    EXPECT_EQ(p.b > 0.8f, !c.red) << p.b;
    free_texture(tex);
  }
}

// An occlusion map darkens the light from the sky by its strength, and nothing else.
TEST_F(ModelRenderTest, OcclusionMapsDarkenAmbientLightByTheirStrength) {
  TextureId dark = make_texture(make_image(4, 4, {0, 0, 0, 1}));
  float seen[3];
  const float strengths[3] = {0, 0.5f, 1};
  for (int k = 0; k < 3; ++k) {
    Node3D world;
    Environment& env = dark_world(world);
    env.ambient_source = AmbientSource::color;
    env.ambient_color = {1, 1, 1, 1};
    env.ambient_energy = 1;
    auto* mi = world.add_child(make_node<MeshInstance3D>());
    mi->mesh = make_mesh(quad(), make_material({.albedo = {0.8f, 0.8f, 0.8f, 1},
                                                .occlusion_texture = dark,
                                                .occlusion_strength = strengths[k]}));
    seen[k] = luma(avg(render(world), W / 2, H / 2));
  }
  EXPECT_GT(seen[0], 0.5f);
  EXPECT_LT(seen[1], seen[0] - 0.1f);
  EXPECT_LT(seen[2], 0.05f);
  free_texture(dark);
}

}  // namespace
}  // namespace zv::gfx

namespace zv::gfx {
namespace {

// Surfaces that share one set of arrays (a model's primitives over the same accessors) upload
// them once and each draws with its own material: a red quad with a blue one added onto it
// reads magenta.
TEST_F(ModelRenderTest, SurfacesSharingArraysUploadOnceAndKeepTheirMaterials) {
  Node3D world;
  dark_world(world);
  auto shared = std::make_shared<const SurfaceArrays>(quad());
  auto mesh = std::make_shared<Mesh>();
  mesh->add_shared_surface(shared,
                           make_material({.albedo = {1, 0, 0, 1}, .shading = Shading::unshaded}));
  mesh->add_shared_surface(
      shared, make_material(
                  {.albedo = {0, 0, 1, 1}, .shading = Shading::unshaded, .blend = BlendMode::add}));
  auto* mi = world.add_child(make_node<MeshInstance3D>());
  mi->mesh = mesh;
  Image img = render(world);
  EXPECT_EQ(renderer_->stats().uploads, 1u);
  ASSERT_TRUE(write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/gfx_shared_surfaces.png", img));
  const Color c = avg(img, W / 2, H / 2);
  EXPECT_GT(c.r, 0.8f);
  EXPECT_GT(c.b, 0.8f);
  EXPECT_LT(c.g, 0.1f);
  const Color outside = avg(img, 10, 10);
  EXPECT_LT(outside.r + outside.b, 0.1f);
}

}  // namespace
}  // namespace zv::gfx

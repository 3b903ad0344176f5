// What the renderer keeps and for how long: targets released after frames without use, the CPU
// copy of a texture's pixels dropped once uploaded, glyph atlases uploaded once for the UI and
// the world. The GL cases run on a hidden window (xvfb-run -a).
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/render_rules.h"
#include "engine/platform/window.h"
#include "engine/text/font.h"
#include "support/under_asan.h"

namespace zv::gfx {
namespace {

// The idle rule alone: a use restarts the count, the release falls on the TARGET_IDLE_FRAMES-th
// unused frame and the count then starts again.
TEST(TargetIdle, ReleasedOnTheLastOfTheIdleFramesAndNotBefore) {
  struct Row {
    const char* what;
    int used_frames, idle_frames;
    bool released;  // on the last idle frame
  };
  const Row rows[] = {
      {"never used, one frame short", 0, TARGET_IDLE_FRAMES - 1, false},
      {"never used, the whole stretch", 0, TARGET_IDLE_FRAMES, true},
      {"used, then one frame short", 5, TARGET_IDLE_FRAMES - 1, false},
      {"used, then the whole stretch", 5, TARGET_IDLE_FRAMES, true},
  };
  for (const Row& r : rows) {
    int idle = 0;
    for (int i = 0; i < r.used_frames; ++i) EXPECT_FALSE(target_idle(idle, true)) << r.what;
    bool released = false;
    for (int i = 0; i < r.idle_frames; ++i) {
      released = target_idle(idle, false);
      if (i + 1 < r.idle_frames) {
        ASSERT_FALSE(released) << r.what << ", frame " << i;
      }
    }
    EXPECT_EQ(released, r.released) << r.what;
  }
  // A use one frame before the release starts the stretch again.
  int idle = 0;
  for (int i = 0; i < TARGET_IDLE_FRAMES - 1; ++i) target_idle(idle, false);
  EXPECT_FALSE(target_idle(idle, true));
  for (int i = 0; i < TARGET_IDLE_FRAMES - 1; ++i) EXPECT_FALSE(target_idle(idle, false));
  EXPECT_TRUE(target_idle(idle, false));
  EXPECT_EQ(idle, 0) << "counting starts again after a release";
}

constexpr int W = 96, H = 64;

class LifetimeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ =
        platform::open_window({.width = W, .height = H, .hidden = true, .vsync = false}).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (window_ && window_->has_gl()) r_ = GlRenderer::create();
    if (!r_) GTEST_SKIP() << "no GL display (run under xvfb-run -a)";
  }
  static platform::Window* window_;
  std::unique_ptr<GlRenderer> r_;
};
platform::Window* LifetimeTest::window_ = nullptr;

// An unshaded quad filling the view, textured with tex.
struct QuadWorld {
  Node3D root;
  Camera3D* cam = nullptr;
  explicit QuadWorld(TextureId tex) {
    root.add_child(make_node<WorldEnvironment>())->environment.background_color = {0, 0, 0, 1};
    auto* mi = root.add_child(make_node<MeshInstance3D>());
    mi->mesh = make_quad({4, 4}, make_material({.albedo_texture = tex,
                                                .shading = Shading::unshaded,
                                                .filter = TextureFilter::nearest}));
    cam = root.add_child(make_node<Camera3D>());
    cam->position = {0, 0, 1};
  }
};

// Once drawn, a texture's pixels live on the GPU alone (its size and opacity stay known) and it
// keeps drawing; one made with keep_pixels keeps its copy; new pixels are uploaded and dropped
// in turn.
TEST_F(LifetimeTest, TexturePixelsAreDroppedOnceUploadedUnlessKept) {
  TextureId dropped = make_texture(make_image(4, 2, {1, 0, 0, 1}), {.mipmaps = false});
  TextureId kept = make_texture(make_image(4, 2, {0, 1, 0, 1}), {.keep_pixels = true});
  ASSERT_NE(texture_image(dropped), nullptr) << "not uploaded yet";
  QuadWorld a(dropped), b(kept);
  r_->set_settings({});
  r_->render(a.root, *a.cam, W, H, false);
  r_->render(b.root, *b.cam, W, H, false);
  EXPECT_EQ(texture_image(dropped), nullptr);
  EXPECT_EQ(texture_width(dropped), 4);
  EXPECT_EQ(texture_height(dropped), 2);
  EXPECT_TRUE(texture_opaque(dropped));
  ASSERT_NE(texture_image(kept), nullptr);
  EXPECT_EQ(texture_image(kept)->rgba.size(), 4u * 2 * 4);

  r_->render(a.root, *a.cam, W, H, false);  // drawn again from the GPU's copy
  Color c = r_->screenshot().get_pixel(W / 2, H / 2);
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.g, 0.1f);

  Image blue = make_image(4, 2, {0, 0, 1, 0.5f});
  update_texture(dropped, blue);
  ASSERT_NE(texture_image(dropped), nullptr) << "new pixels wait for their upload";
  EXPECT_FALSE(texture_opaque(dropped));
  r_->render(a.root, *a.cam, W, H, false);
  EXPECT_EQ(texture_image(dropped), nullptr);
  EXPECT_FALSE(texture_opaque(dropped)) << "worked out before the pixels went";
  c = r_->screenshot().get_pixel(W / 2, H / 2);
  EXPECT_GT(c.b, 0.2f);
  EXPECT_LT(c.r, 0.1f);
  free_texture(dropped);
  free_texture(kept);
}

// The shadow map is made when the sun has something to shade and released TARGET_IDLE_FRAMES
// frames after it stops; shadows coming back make it again.
TEST_F(LifetimeTest, ShadowMapIsReleasedAfterFramesWithoutShadows) {
  Node3D world;
  world.add_child(make_node<WorldEnvironment>());
  auto* sun = world.add_child(make_node<Light3D>(LightType::directional));
  sun->rotation = {deg_to_rad(-50), 0, 0};
  sun->shadow_enabled = true;
  auto* box = world.add_child(make_node<MeshInstance3D>());
  box->mesh = make_box({1, 1, 1}, make_material({.albedo = {1, 1, 1, 1}}));
  box->position = {0, 0, -4};
  auto* cam = world.add_child(make_node<Camera3D>());
  RenderSettings s;
  s.shadow_map_size = 1024;
  r_->set_settings(s);
  const uint64_t map = 1024u * 1024 * 2;  // 16-bit depth
  r_->render(world, *cam, W, H);
  const uint64_t with_map = r_->stats().target_bytes;
  ASSERT_GE(with_map, map);
  sun->shadow_enabled = false;
  for (int i = 0; i < TARGET_IDLE_FRAMES - 1; ++i) r_->render(world, *cam, W, H);
  EXPECT_EQ(r_->stats().target_bytes, with_map) << "kept through a short stretch";
  r_->render(world, *cam, W, H);
  EXPECT_EQ(r_->stats().target_bytes, with_map - map);
  sun->shadow_enabled = true;
  r_->render(world, *cam, W, H);
  EXPECT_EQ(r_->stats().target_bytes, with_map) << "made again";
}

// With the UI's atlas textures shared, the world's labels draw with those: no copy of its own.
TEST_F(LifetimeTest, LabelsDrawWithTheSharedAtlasTexture) {
  text::FontSet fonts =
      text::load_font_set(std::string(ZV_BUILD_DIR) + "/assets_root/assets/fonts");
  ASSERT_TRUE(fonts.ok());
  GLuint shared = 0;
  glGenTextures(1, &shared);
  int asked = 0;
  const text::GlyphAtlas* asked_for = nullptr;
  r_->share_glyph_textures([&](const text::GlyphAtlas& a) {
    ++asked;
    asked_for = &a;
    return shared;
  });
  Node3D world;
  world.add_child(make_node<WorldEnvironment>());
  auto* label = world.add_child(make_node<Label3D>("Tag"));
  label->font = fonts.regular;
  label->text = "Racer 7";
  label->position = {0, 0, -2};
  auto* cam = world.add_child(make_node<Camera3D>());
  r_->render(world, *cam, W, H);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(asked_for, &fonts.regular->atlas());
  EXPECT_EQ(r_->stats().uploads, 1u) << "the label's mesh alone: the atlas is the UI's";
  r_.reset();
  glDeleteTextures(1, &shared);
}

#if defined(__GLIBC__) && !ZV_UNDER_ASAN  // the sanitizer's allocator is not glibc's
// With a renderer made, a block of 256 KB or more is mapped on its own (and so unmapped when
// freed) even after a larger block was freed, which would otherwise raise the threshold and
// leave later blocks resident in the heap's free holes.
TEST_F(LifetimeTest, LargeBlocksAreMappedOnTheirOwnWhateverWasFreedBefore) {
  auto touch = [](void* p, size_t n) {
    auto* b = static_cast<volatile unsigned char*>(p);
    for (size_t i = 0; i < n; i += 4096) b[i] = 1;
  };
  void* big = std::malloc(4u << 20);
  ASSERT_TRUE(big);
  touch(big, 4u << 20);
  std::free(big);
  const size_t before = mallinfo2().hblkhd;
  void* block = std::malloc(300u << 10);
  ASSERT_TRUE(block);
  touch(block, 300u << 10);
  const size_t mapped = mallinfo2().hblkhd - before;
  std::free(block);
  EXPECT_GE(mapped, 300u << 10);
}
#endif

}  // namespace
}  // namespace zv::gfx

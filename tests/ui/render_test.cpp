// Renders a widget sheet with the GL batcher into an offscreen framebuffer and checks coarse
// facts of the picture (run under xvfb-run; skipped without a display).
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/gfx/image.h"
#include "engine/platform/window.h"
#include "engine/ui/containers.h"
#include "engine/ui/gfx_textures.h"
#include "engine/ui/gl_ui_renderer.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace zv::ui {
namespace {

constexpr int W = 760, H = 520;

class RenderTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    win = platform::open_window(
        {.title = "ui test", .width = W, .height = H, .hidden = true, .vsync = false});
    if (!win || !win->has_gl()) GTEST_SKIP() << "no GL display";
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    ASSERT_TRUE(renderer.init());
  }
  void TearDown() override {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (rb) glDeleteRenderbuffers(1, &rb);
    UiTest::TearDown();
  }
  gfx::Image read() {
    gfx::Image img;
    img.width = W, img.height = H;
    std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    img.rgba.resize(px.size());
    for (int y = 0; y < H; ++y)
      std::copy_n(&px[static_cast<size_t>(H - 1 - y) * W * 4], W * 4,
                  &img.rgba[static_cast<size_t>(y) * W * 4]);
    return img;
  }
  std::unique_ptr<platform::Window> win;
  GLuint fbo = 0, rb = 0;
  GlUiRenderer renderer;
};

TEST_F(RenderTest, WidgetSheet) {
  UiScreen s({W, H});
  auto* bg = s.root().add<ColorRect>(Color{0.05f, 0.07f, 0.12f, 1});
  bg->set_anchors_and_offsets_preset(LayoutPreset::full_rect);

  auto* panel = s.root().add<PanelContainer>();
  auto style = make_flat({0.04f, 0.09f, 0.21f, 0.97f}, 16, 2, {0.28f, 0.72f, 1.0f, 1});
  style->shadow_size = 10;
  style->shadow_offset = {0, 3};
  style->shadow_color = {0, 0.02f, 0.08f, 0.6f};
  style->set_content_margins(18, 14);
  panel->set_style(style);
  panel->set_position({30, 30});
  panel->set_size({700, 460});
  auto* col = panel->add<VBoxContainer>();
  col->set_separation(14);

  auto* title = col->add<Label>("Đăng nhập tài khoản – Xin chào, Việt Nam ►◄▲▼♦");
  title->set_font_size(26);
  title->set_font_color({1.0f, 0.86f, 0.28f, 1});
  auto* caps = col->add<Label>("ẤẦẨẪẬ ỐỒỔỖỘ ỨỪỬỮỰ Đường đua • gjpqy");
  caps->set_font_size(22);
  caps->set_outline(3, {0, 0, 0, 0.9f});

  auto* row = col->add<HBoxContainer>();
  row->set_separation(12);
  auto* btn = row->add<Button>("► ĐĂNG NHẬP VÀO ĐUA");
  btn->set_font_size(16);
  auto cta = make_flat({0.92f, 0.48f, 0.06f, 1}, 14, 1, {1.0f, 0.95f, 0.78f, 0.58f});
  cta->set_content_margins(14, 8);
  cta->shadow_size = 8;
  cta->shadow_offset = {0, 3};
  cta->shadow_color = {0, 0, 0, 0.5f};
  btn->set_style(ButtonState::normal, cta);
  btn->set_font_shadow({0, 0, 0, 0.45f}, {0, 1});
  auto* plain = row->add<Button>("Hủy");
  plain->set_custom_minimum_size({96, 38});

  auto* rich = col->add<RichText>();
  rich->set_fit_content(true);
  rich->set_font_size(18);
  rich->set_text(
      "[b]Hệ thống:[/b] [color=#44ff88]Thắng[/color] [color=#ff5555]Thua[/color] [color=yellow]♦ "
      "1.250 vàng[/color] [url=help]Trợ giúp[/url]");

  auto* slider = col->add<HSlider>();
  slider->set_range(0, 100);
  slider->set_value(65);
  slider->set_custom_minimum_size({300, 24});
  slider->set_h_size_flags(SIZE_SHRINK_BEGIN);

  auto* bar = col->add<ProgressBar>();
  bar->set_range(0, 100);
  bar->set_value(40);
  bar->show_percentage = true;
  bar->set_custom_minimum_size({0, 24});

  // A checker image through the texture path.
  std::vector<uint8_t> checker(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t v = ((x / 8 + y / 8) % 2) ? 255 : 40;
      uint8_t* p = &checker[static_cast<size_t>(y * 32 + x) * 4];
      p[0] = v, p[1] = static_cast<uint8_t>(v / 2), p[2] = 60, p[3] = 255;
    }
  auto* images = col->add<HBoxContainer>();
  images->set_separation(16);
  auto* tex = images->add<TextureRect>();
  tex->set_texture(renderer.upload_rgba(32, 32, checker.data()));
  // An engine texture as a nine-slice face: a 24 px frame whose 6 px rim keeps its size.
  gfx::Image frame = gfx::make_image(24, 24, {0.9f, 0.5f, 0.1f, 1});
  for (int y = 6; y < 18; ++y)
    for (int x = 6; x < 18; ++x) frame.set_pixel(x, y, {0.15f, 0.1f, 0.05f, 1});
  auto nine = std::make_shared<StyleBoxTexture>();
  nine->texture =
      ui_texture(gfx::make_texture(std::move(frame), {.mipmaps = false, .repeat = false}));
  for (float& m : nine->texture_margin) m = 6;
  ASSERT_TRUE(nine->texture.valid());
  auto* np = images->add<Panel>();
  np->set_style(nine);
  np->set_custom_minimum_size({220, 40});

  const DrawList& dl = s.build_draw_list();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.render(dl, W, H, s.content_scale());
  gfx::Image img = read();
  ASSERT_TRUE(gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/ui_widgets.png", img));
  EXPECT_LE(renderer.draw_calls(), 6);

  auto px = [&](int x, int y) { return img.get_pixel(x, y); };
  // Inside the panel: its fill. Just outside its rounded top-left corner: the background.
  gfx::Color in = px(400, 470);
  EXPECT_NEAR(in.b, 0.21f, 0.05f);
  gfx::Color corner = px(31, 31);
  EXPECT_LT(corner.b, 0.15f);
  // The border on the left edge, half way down, is the light blue.
  gfx::Color edge = px(31, 260);
  EXPECT_GT(edge.b, 0.7f);
  // The title's glyphs are yellow somewhere along its line.
  Rect2 tr = title->global_rect();
  int yellow = 0;
  for (int y = static_cast<int>(tr.top()); y < static_cast<int>(tr.bottom()); ++y)
    for (int x = static_cast<int>(tr.left()); x < static_cast<int>(tr.right()); ++x) {
      gfx::Color c = px(x, y);
      yellow += c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
    }
  EXPECT_GT(yellow, 500);
  // Progress fill is green at 20% of its width, the rail dark at 80%.
  Rect2 br = bar->global_rect();
  EXPECT_GT(
      px(static_cast<int>(br.left() + br.size.x * 0.2f), static_cast<int>(br.center().y) - 6).g,
      0.6f);
  EXPECT_LT(
      px(static_cast<int>(br.left() + br.size.x * 0.8f), static_cast<int>(br.center().y) - 6).g,
      0.2f);
}

// The layer drawn larger by the content scale (1.24 on phones; 2 here to look closely): the
// numbers stay the same and text is rasterised at the drawn size.
TEST_F(RenderTest, ScaledVietnameseText) {
  UiScreen s({W, H}, 2.0f);
  auto* bg = s.root().add<ColorRect>(Color{0.05f, 0.07f, 0.12f, 1});
  bg->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  auto* col = s.root().add<VBoxContainer>();
  col->set_position({8, 8});
  for (const char* t : {"Đăng nhập tài khoản – Xin chào", "Việt Nam ►◄▲▼♦ ẤẦẨẪẬ Ợ",
                        "Kênh Đạo Cụ • Nữ (Girl) • ỹ ự ằ"}) {
    auto* l = col->add<Label>(t);
    l->set_font_size(18);
    l->set_outline(2, {0, 0, 0, 1});
    auto* edge = col->add<ColorRect>(Color{0.3f, 0.3f, 0.4f, 1});  // marks each line box
    edge->set_custom_minimum_size({300, 1});
  }
  EXPECT_NEAR(s.size().x, W / 2.0f, 0.01);
  const DrawList& dl = s.build_draw_list();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.render(dl, W, H, s.content_scale());
  gfx::Image img = read();
  ASSERT_TRUE(gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/ui_text_scaled.png", img));
  // The first line's text lies within its box drawn twice as large: bright pixels inside it.
  Rect2 r = col->child(0)->global_rect();
  int bright = 0;
  for (int y = static_cast<int>(r.top() * 2); y < static_cast<int>(r.bottom() * 2); ++y)
    for (int x = static_cast<int>(r.left() * 2); x < static_cast<int>(r.right() * 2); ++x)
      bright += img.get_pixel(x, y).r > 0.8f;
  EXPECT_GT(bright, 1000);
}

}  // namespace
}  // namespace zv::ui

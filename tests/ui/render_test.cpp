// Renders a widget sheet with the GL batcher into an offscreen framebuffer and checks coarse
// facts of the picture (run under xvfb-run; skipped without a display).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/gfx/image.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/platform/window.h"
#include "engine/ui/containers.h"
#include "engine/ui/frame_renderer.h"
#include "engine/ui/gfx_textures.h"
#include "engine/ui/gl_ui_renderer.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/style_box.h"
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
    target = std::make_unique<OffscreenTarget>(W, H);
    ASSERT_TRUE(target->ok());
    ASSERT_TRUE(renderer.init());
  }
  void TearDown() override {
    target.reset();
    UiTest::TearDown();
  }
  gfx::Image read() { return target->read(); }
  std::unique_ptr<platform::Window> win;
  std::unique_ptr<OffscreenTarget> target;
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
  target->clear({0, 0, 0, 1});
  renderer.render(dl, W, H, s.content_scale());
  gfx::Image img = read();
  ASSERT_TRUE(gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/ui_widgets.png", img));
  EXPECT_LE(renderer.draw_calls(), 12);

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
  target->clear({0, 0, 0, 1});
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
  // Text at its own size reads the nearest texel: the picture filtered reads make.
  renderer.shortcuts = false;
  target->clear({0, 0, 0, 1});
  renderer.render(dl, W, H, s.content_scale());
  renderer.shortcuts = true;
  const gfx::Image filtered = read();
  int worst = 0;
  for (size_t i = 0; i < img.rgba.size(); ++i)
    worst = std::max(worst, std::abs(static_cast<int>(img.rgba[i]) - filtered.rgba[i]));
  EXPECT_LE(worst, 1);
}

// A sheet of the vector shapes the HUD draws, 300 x 410 UI units, at the transform's origin.
void draw_vector_sheet(DrawList& dl, const Transform2D& at) {
  const float PI_F = 3.14159265f;
  DrawCmd& panel = dl.add_box({{4, 4}, {292, 402}}, at, {0.08f, 0.11f, 0.19f, 1});
  for (float& r : panel.radius) r = 14;
  // Widths 1, 2, 4 and 8 across, then a shallow diagonal.
  float y = 20;
  for (float w : {1.0f, 2.0f, 4.0f, 8.0f}) {
    dl.add_line({20, y}, {280, y}, at, {0.95f, 0.95f, 1, 1}, {.width = w});
    y += 14;
  }
  dl.add_line({20, 84}, {280, 100}, at, {1, 0.85f, 0.25f, 1}, {.width = 3});
  // Zigzags with each join, thick enough to show the corners.
  const Color join_col[] = {{0.30f, 0.85f, 1, 1}, {0.45f, 1, 0.55f, 1}, {1, 0.45f, 0.75f, 1}};
  const LineJoin joins[] = {LineJoin::miter, LineJoin::bevel, LineJoin::round};
  for (int j = 0; j < 3; ++j) {
    float x0 = 22 + 92.0f * static_cast<float>(j);
    const Vec2 zig[] = {{x0, 160}, {x0 + 20, 120}, {x0 + 40, 160}, {x0 + 60, 120}, {x0 + 76, 150}};
    dl.add_polyline(zig, at, join_col[j],
                    {.width = 9, .join = joins[j], .cap = j == 2 ? LineCap::round : LineCap::butt});
  }
  // A half-transparent closed path: overlaps at its joins would show darker or lighter.
  const Vec2 loop[] = {{30, 180}, {130, 185}, {110, 230}, {60, 250}, {20, 215}};
  dl.add_polyline(loop, at, {1, 1, 1, 0.5f}, {.width = 10}, true);
  // A tachometer: a thick arc with round caps over a thin full ring, a needle and a hub.
  Vec2 c{215, 225};
  dl.add_circle(c, 52, at, {0.5f, 0.6f, 0.8f, 0.8f}, {.width = 1.5f});
  dl.add_arc(c, 42, PI_F * 0.75f, PI_F * 2.25f, at, {0.25f, 0.3f, 0.42f, 1},
             {.width = 10, .cap = LineCap::round});
  dl.add_arc(c, 42, PI_F * 0.75f, PI_F * 1.6f, at, {1, 0.55f, 0.1f, 1},
             {.width = 10, .cap = LineCap::round});
  dl.add_line(c, {c.x + 36 * std::cos(PI_F * 1.6f), c.y + 36 * std::sin(PI_F * 1.6f)}, at,
              {1, 0.25f, 0.2f, 1}, {.width = 3, .cap = LineCap::round});
  dl.add_disc(c, 7, at, {0.9f, 0.92f, 1, 1});
  // Discs from 2 to 24 units across, and filled polygons.
  float x = 24;
  for (float r : {1.0f, 2.5f, 5.0f, 8.0f, 12.0f}) {
    dl.add_disc({x, 300}, r, at, {0.35f, 0.8f, 1, 1});
    x += 2 * r + 14;
  }
  const Vec2 tri[] = {{160, 318}, {190, 282}, {215, 318}};
  dl.add_convex_polygon(tri, at, {1, 0.8f, 0.2f, 1});
  std::vector<Vec2> hex;
  for (int i = 0; i < 6; ++i)
    hex.push_back({255 + 24 * std::cos(PI_F / 3 * static_cast<float>(i)),
                   300 + 24 * std::sin(PI_F / 3 * static_cast<float>(i))});
  dl.add_convex_polygon(hex, at, {0.55f, 0.45f, 1, 1});
  // A minimap-like loop of 200 segments, and speed lines fading out.
  std::vector<Vec2> track;
  for (int i = 0; i < 200; ++i) {
    float t = 2 * PI_F * static_cast<float>(i) / 200;
    track.push_back({80 + 55 * std::cos(t) + 10 * std::cos(3 * t), 360 + 28 * std::sin(t)});
  }
  dl.add_polyline(track, at, {0.9f, 0.9f, 0.95f, 0.9f}, {.width = 4, .join = LineJoin::round},
                  true);
  for (int i = 0; i < 5; ++i) {
    float yy = 340 + 10.0f * static_cast<float>(i);
    dl.add_line({170, yy}, {285 - 12.0f * static_cast<float>(i), yy}, at,
                {1, 1, 1, 0.9f - 0.15f * static_cast<float>(i)},
                {.width = 2, .cap = LineCap::round});
  }
}

// The sheet at 1x on the left and at the phones' 1.24 on the right, three draw calls each: the
// panel's flat middle, its rounded edges, and the vector shapes over them.
TEST_F(RenderTest, VectorSheet) {
  target->clear({0.02f, 0.03f, 0.05f, 1});
  const float scales[] = {1.0f, 1.24f};
  for (float sc : scales) {
    DrawList dl;
    draw_vector_sheet(dl, Transform2D::translate({sc == 1 ? 0.0f : (W / 2) / sc, 0}));
    renderer.render(dl, W, H, sc);
    EXPECT_EQ(renderer.draw_calls(), 3) << "at " << sc;
  }
  gfx::Image img = read();
  ASSERT_TRUE(gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/ui_vector.png", img));
  {
    // Paths between two images of one texture: the images in one call, the paths in another
    // (two programs), since the second image lies clear of the paths.
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    TextureRef t = renderer.upload_rgba(4, 4, white.data());
    DrawList dl;
    dl.add_texture({{0, 0}, {8, 8}}, {}, t, {{0, 0}, {1, 1}}, WHITE);
    dl.add_disc({20, 20}, 5, {}, WHITE);
    dl.add_line({0, 0}, {30, 30}, {}, WHITE);
    dl.add_texture({{40, 0}, {8, 8}}, {}, t, {{0, 0}, {1, 1}}, WHITE);
    renderer.render(dl, W, H, 1);
    EXPECT_EQ(renderer.draw_calls(), 2);
    renderer.free_texture(t);
  }

  for (float sc : scales) {
    const float ox = sc == 1 ? 0.0f : W / 2;
    auto px = [&](float ux, float uy) {
      return img.get_pixel(static_cast<int>(ox + ux * sc), static_cast<int>(uy * sc));
    };
    // Each line's ink across a column is its width in pixels.
    float y = 20;
    for (float w : {1.0f, 2.0f, 4.0f, 8.0f}) {
      float ink = 0;
      for (int yy = static_cast<int>((y - 7) * sc); yy < static_cast<int>((y + 7) * sc); ++yy) {
        gfx::Color c = img.get_pixel(static_cast<int>(ox + 150 * sc), yy);
        ink += (c.g - 0.11f) / (0.95f - 0.11f);
      }
      EXPECT_NEAR(ink, w * sc, 0.35f) << "width " << w << " at " << sc;
      y += 14;
    }
    // The miter zigzag is solid at its sharp corners; the disc and hub are solid inside and
    // the panel shows just past their fringes.
    EXPECT_GT(px(22 + 20, 120 - 1).b, 0.9f) << sc;
    EXPECT_GT(px(22 + 40, 160).b, 0.9f) << sc;
    gfx::Color disc = px(24 + 2 + 14 + 5 + 5 + 14 + 8 + 8 + 14 + 12 + 12, 300);
    EXPECT_GT(disc.b, 0.95f) << sc;
    EXPECT_NEAR(px(215, 225).r, 0.9f, 0.03f) << sc;
    EXPECT_NEAR(px(215 + 9.5f, 225).b, 0.19f, 0.03f) << sc;
    // The half-transparent loop has one even tone on a straight part and at a join.
    float mid = px(80, 182.5f).r, corner = px(130 - 2, 185).r;
    EXPECT_NEAR(mid, corner, 0.04f) << sc;
    EXPECT_GT(mid, 0.45f) << sc;
  }
}

TEST_F(RenderTest, ABatchKeepsItsTextureWhenTheNextIsUploadedOnFirstUse) {
  // A red image of the renderer's own, then an engine texture drawn for the first time: its
  // upload binds it, and the red batch must still draw red.
  target->clear({0, 0, 0, 1});
  std::vector<uint8_t> red(4 * 4 * 4, 0);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  TextureRef mine = renderer.upload_rgba(4, 4, red.data());
  gfx::TextureId blue = gfx::make_texture(gfx::make_image(4, 4, {0, 0, 1, 1}), {.mipmaps = false});
  DrawList dl;
  dl.add_texture({{10, 10}, {40, 40}}, {}, mine, {{0, 0}, {1, 1}}, WHITE);
  dl.push_clip({{0, 0}, {float(W), float(H)}});  // a flush that leaves the red texture bound
  dl.add_texture({{10, 60}, {40, 40}}, {}, mine, {{0, 0}, {1, 1}}, WHITE);
  dl.add_texture({{60, 60}, {40, 40}}, {}, ui_texture(blue), {{0, 0}, {1, 1}}, WHITE);
  dl.pop_clip();
  renderer.render(dl, W, H, 1);
  gfx::Image img = read();
  for (int y : {30, 80}) {
    EXPECT_GT(img.get_pixel(30, y).r, 0.9f) << y;
    EXPECT_LT(img.get_pixel(30, y).b, 0.1f) << y;
  }
  EXPECT_GT(img.get_pixel(80, 80).b, 0.9f);
  renderer.free_texture(mine);
  gfx::free_texture(blue);
}

// Commands of two programs and several textures are gathered into few calls only where their
// order cannot show; what overlaps keeps its order, and what lies outside the clip is skipped.
TEST_F(RenderTest, BatchesKeepTheOrderThatShows) {
  auto solid = [&](uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b;
    return renderer.upload_rgba(4, 4, px.data());
  };
  TextureRef red = solid(255, 0, 0), green = solid(0, 255, 0);
  target->clear({0, 0, 0, 1});
  {
    // Red picture, a blue box over it, red again over the box, then a green one over that.
    DrawList dl;
    dl.add_texture({{10, 10}, {40, 40}}, {}, red, {{0, 0}, {1, 1}}, WHITE);
    dl.add_rect({{30, 30}, {40, 40}}, {}, {0, 0, 1, 1});
    dl.add_texture({{50, 50}, {40, 40}}, {}, red, {{0, 0}, {1, 1}}, WHITE);
    dl.add_texture({{80, 80}, {20, 20}}, {}, green, {{0, 0}, {1, 1}}, WHITE);
    dl.add_rect({{95, 95}, {20, 20}}, {}, {0, 0, 1, 1});
    renderer.render(dl, W, H, 1);
  }
  gfx::Image img = read();
  struct Probe {
    int x, y;
    gfx::Color want;
  };
  const Probe probes[] = {{20, 20, {1, 0, 0, 1}}, {40, 40, {0, 0, 1, 1}}, {60, 60, {1, 0, 0, 1}},
                          {85, 85, {0, 1, 0, 1}}, {98, 98, {0, 0, 1, 1}}, {110, 110, {0, 0, 1, 1}}};
  for (const Probe& p : probes) {
    const gfx::Color c = img.get_pixel(p.x, p.y);
    EXPECT_NEAR(c.r, p.want.r, 0.02f) << p.x;
    EXPECT_NEAR(c.g, p.want.g, 0.02f) << p.x;
    EXPECT_NEAR(c.b, p.want.b, 0.02f) << p.x;
  }
  {
    // A row of tiles side by side, each a box, a red icon and a green badge: three calls.
    DrawList dl;
    for (int i = 0; i < 12; ++i) {
      const float x = 10 + 60.0f * static_cast<float>(i);
      dl.add_rect({{x, 200}, {50, 50}}, {}, {0.1f, 0.2f, 0.4f, 1});
      dl.add_texture({{x + 5, 205}, {20, 20}}, {}, red, {{0, 0}, {1, 1}}, WHITE);
      dl.add_texture({{x + 25, 225}, {20, 20}}, {}, green, {{0, 0}, {1, 1}}, WHITE);
    }
    renderer.render(dl, W, H, 1);
    EXPECT_EQ(renderer.draw_calls(), 3);
    EXPECT_EQ(renderer.quads(), 36);
  }
  {
    // Lines of a scrolled list far outside its clip, and anything past the view, are skipped.
    DrawList dl;
    dl.push_clip({{0, 300}, {200, 100}});
    for (int i = 0; i < 40; ++i)
      dl.add_texture({{0, -2000 + 40.0f * static_cast<float>(i)}, {200, 30}}, {}, red,
                     {{0, 0}, {1, 1}}, WHITE);
    dl.add_rect({{0, 310}, {200, 30}}, {}, {0, 0, 1, 1});
    dl.pop_clip();
    dl.add_rect({{W + 10.0f, 0}, {50, 50}}, {}, {0, 0, 1, 1});
    renderer.render(dl, W, H, 1);
    EXPECT_EQ(renderer.quads(), 1);
    EXPECT_EQ(renderer.draw_calls(), 1);
  }
  renderer.free_texture(red);
  renderer.free_texture(green);
}

// Boxes are drawn flat where they are at full strength and by the distance shader around that;
// a panel over its drop shadow as one flat colour where both are, and the two shapes around it.
// The picture is the one the distance shader makes of each command drawn whole and in order
// (within the rounding of one blend against two), corners, borders, fringes, transforms and
// boxes inside boxes included.
TEST_F(RenderTest, BoxesDrawnInPartsLookAsDrawnWhole) {
  struct Case {
    const char* name;
    Rect2 rect;
    float radius, border, fill_alpha, shadow_size;
    Vec2 offset;
    Transform2D xf;
  };
  const float c = 0.8660254f, sn = 0.5f;  // 30 degrees
  const Case cases[] = {
      {"rounded with a border", {{20, 20}, {220, 120}}, 12, 2, 0.88f, 10, {0, 3}, {}},
      {"pill", {{270, 30}, {300, 28}}, 14, 0, 0.8f, 10, {0, 2}, {}},
      {"square and opaque", {{600, 20}, {120, 90}}, 0, 0, 1, 6, {2, 2}, {}},
      {"border only", {{20, 180}, {200, 110}}, 8, 3, 0, 12, {0, 4}, {}},
      {"uneven borders", {{260, 180}, {180, 100}}, 16, 0, 0.6f, 8, {-3, 5}, {}},
      {"scaled", {{0, 0}, {120, 60}}, 10, 1, 0.9f, 8, {0, 3}, {1.5f, 0, 0, 1.5f, 480, 170}},
      {"turned", {{-60, -30}, {120, 60}}, 10, 1, 0.9f, 8, {0, 3}, {c, sn, -sn, c, 120, 420}},
      {"shadow far off", {{300, 360}, {120, 50}}, 6, 0, 0.7f, 4, {40, 40}, {}},
      {"no shadow", {{460, 300}, {150, 70}}, 10, 2, 0.85f, 0, {}, {}},
      {"square on whole pixels", {{630, 300}, {110, 50}}, 0, 0, 0.7f, 0, {}, {}},
      {"square between pixels", {{630.5f, 370.25f}, {110, 50}}, 0, 0, 0.7f, 0, {}, {}},
      {"square, scaled", {{0, 0}, {60, 40}}, 0, 0, 0.8f, 0, {}, {1.5f, 0, 0, 1.5f, 600, 420}},
  };
  DrawList backdrop;  // stripes under it all, so that what shows through can be told apart
  for (int i = 0; i < 8; ++i)
    backdrop.add_rect({{95.0f * static_cast<float>(i), 0}, {95, H}}, {},
                      {0.1f * static_cast<float>(i), 0.9f - 0.1f * static_cast<float>(i),
                       (i % 2) ? 0.8f : 0.2f, 1});
  DrawList panels;
  for (const Case& k : cases) {
    StyleBoxFlat box;
    box.bg_color = {0.05f, 0.12f, 0.3f, k.fill_alpha};
    box.set_corner_radius_all(k.radius);
    box.set_border_width_all(k.border);
    if (std::string(k.name) == "uneven borders") {
      box.border_width[0] = 5, box.border_width[1] = 1, box.border_width[3] = 3;
      box.corner_radius[1] = 2;
    }
    box.border_color = {0.3f, 0.8f, 1, 0.9f};
    box.shadow_size = k.shadow_size;
    box.shadow_offset = k.offset;
    box.shadow_color = {0, 0.02f, 0.08f, 0.6f};
    box.draw(panels, k.rect, k.xf, WHITE);
  }
  // A panel of buttons, each with a bar inside: what lies inside is drawn over what holds it.
  StyleBoxFlat panel, button, bar;
  panel.bg_color = {0.1f, 0.1f, 0.2f, 0.8f};
  panel.set_corner_radius_all(10);
  button.bg_color = {0.9f, 0.5f, 0.1f, 0.9f};
  button.set_corner_radius_all(6);
  button.set_border_width_all(1);
  button.border_color = {1, 1, 1, 0.7f};
  bar.bg_color = {0.1f, 0.8f, 0.3f, 0.6f};
  DrawList nest;
  panel.draw(nest, {{40, 330}, {380, 120}}, {}, WHITE);
  for (int i = 0; i < 3; ++i) {
    const float x = 55 + 120.0f * static_cast<float>(i);
    button.draw(nest, {{x, 345}, {110, 90}}, {}, WHITE);
    bar.draw(nest, {{x + 10, 380}, {90, 20}}, {}, WHITE);
  }
  panels.cmds.insert(panels.cmds.end(), nest.cmds.begin(), nest.cmds.end());
  for (float scale : {1.0f, 1.24f}) {
    SCOPED_TRACE(scale);
    // The flat middles in one call, all the edges in another.
    renderer.render(nest, W, H, scale);
    EXPECT_EQ(renderer.draw_calls(), 2);
    target->clear({0, 0, 0, 1});
    renderer.render(backdrop, W, H, scale);
    renderer.render(panels, W, H, scale);
    EXPECT_GT(renderer.quads(), static_cast<int>(panels.cmds.size()) * 3);  // cut into parts
    const gfx::Image fused = read();
    renderer.shortcuts = false;
    target->clear({0, 0, 0, 1});
    renderer.render(backdrop, W, H, scale);
    for (const DrawCmd& one : panels.cmds) {
      DrawList single;
      single.cmds.push_back(one);
      renderer.render(single, W, H, scale);
    }
    renderer.shortcuts = true;
    const gfx::Image apart = read();
    if (scale == 1.0f) {
      ASSERT_TRUE(
          gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/ui_shadowed_panels.png", fused));
    }
    int worst = 0, off = 0;
    for (size_t i = 0; i < fused.rgba.size(); ++i) {
      const int d = std::abs(static_cast<int>(fused.rgba[i]) - static_cast<int>(apart.rgba[i]));
      worst = std::max(worst, d);
      off += d > 1;
    }
    EXPECT_LE(worst, 2);
    EXPECT_LT(off, 50);
  }
}

// While the UI covers the frame with an opaque picture, the world under it is not drawn, and
// no render target is made for it; once the picture fades, the world is drawn again.
TEST_F(RenderTest, AFullScreenPhotoSkipsTheWorldUnderIt) {
  auto frame = FrameRenderer::create();
  ASSERT_TRUE(frame);
  gfx::Node3D world;
  auto* cam = world.add_child(gfx::make_node<gfx::Camera3D>());
  cam->position = {0, 0, 4};
  gfx::add_mesh(world, "Box", gfx::make_box({1, 1, 1}));
  gfx::TextureId photo =
      gfx::make_texture(gfx::make_image(16, 9, {0.8f, 0.3f, 0.1f, 1}), {.mipmaps = false});
  DrawList dl;
  dl.push_clip({{0, 0}, {W, H}});
  dl.add_texture({{-8, -5}, {W + 16.0f, H + 10.0f}}, {}, ui_texture(photo), {{0, 0}, {1, 1}},
                 WHITE);
  dl.pop_clip();
  const Frame f{.scene = &world, .camera = cam, .ui = &dl, .width = W, .height = H};
  EXPECT_TRUE(frame->world_hidden(f));
  frame->draw(f);
  gfx::Image shot = frame->capture(f);
  EXPECT_EQ(frame->world().stats().draw_calls, 0u);
  EXPECT_EQ(frame->world().stats().target_bytes, 0u);
  ASSERT_EQ(shot.width, W);
  EXPECT_NEAR(shot.get_pixel(W / 2, H / 2).r, 0.8f, 0.02f);
  EXPECT_NEAR(shot.get_pixel(0, H - 1).g, 0.3f, 0.02f);

  dl.cmds[1].color.a = 0.9f;  // fading out: the world shows through
  EXPECT_FALSE(frame->world_hidden(f));
  frame->draw(f);
  EXPECT_GT(frame->world().stats().draw_calls, 0u);
  gfx::free_texture(photo);
}

}  // namespace
}  // namespace zv::ui

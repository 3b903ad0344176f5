// Pictures of the main scene in each screen state and of a large and a small modal, rendered by
// the real renderers under a display (xvfb-run); skipped without one. Look at them.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/text/font.h"
#include "engine/ui/theme.h"
#include "lobby/duel_modals.h"
#include "store/store_modals.h"
#include "support/game_rig.h"

namespace zv::maintest {
namespace {

constexpr int W = 1280, H = 720;

class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    text::FontSet fonts = text::load_font_set(std::string(ZV_ASSET_DIR) + "/assets/fonts");
    ASSERT_TRUE(fonts.ok());
    ui::set_default_theme(ui::Theme::make_default(fonts));
    gfx::set_default_label_font(fonts.regular);
    rig = std::make_unique<MainRig>(W, H, nullptr, /*hidden_gl=*/true);
    if (!rig->window || !rig->window->has_gl()) GTEST_SKIP() << "no GL display";
    renderer = MainRenderer::create();
    ASSERT_TRUE(renderer);
    rig->main->init_main_scene();
  }
  void TearDown() override {
    renderer.reset();
    rig.reset();
    ui::set_default_theme(nullptr);
  }
  gfx::Image shot(const std::string& name) {
    for (int i = 0; i < 40; ++i) rig->step(1.0 / 60);
    gfx::Image img = renderer->screenshot(*rig->main, W, H);
    EXPECT_TRUE(
        gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/main_" + name + ".png", img));
    return img;
  }
  // Fills the body as a dialog would: a few rows of kit widgets.
  void fill_dialog(int rows) {
    Main& m = *rig->main;
    for (int i = 0; i < rows; ++i) {
      auto* row = m.modal.modal_body->add<ui::HBoxContainer>();
      row->set_separation(10);
      auto* lbl =
          row->add<ui::Label>("Hàng " + std::to_string(i + 1) + " • Row " + std::to_string(i + 1));
      lbl->set_h_size_flags(ui::SIZE_EXPAND_FILL);
      row->add_child(m.kit._make_btn("Mua ►", {0.98f, 0.58f, 0.04f, 1}));
      row->add_child(m.kit._make_btn("Xem"));
    }
  }
  // Whether a pixel in [x0, x1) x [y0, y1) meets the rule.
  template <class Rule>
  static bool any_pixel(const gfx::Image& img, int x0, int y0, int x1, int y1, Rule rule) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (rule(img.get_pixel(x, y))) return true;
    return false;
  }
  static float luma(const gfx::Image& img, int x, int y) {
    gfx::Color c = img.get_pixel(x, y);
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  }
  std::unique_ptr<MainRig> rig;
  std::unique_ptr<MainRenderer> renderer;
};

TEST_F(Shots, FourStates) {
  Main& m = *rig->main;
  // The FPS line is written in every state: green text at the bottom left.
  auto green = [](gfx::Color c) { return c.g > 0.6f && c.r < 0.6f && c.b < 0.8f; };
  auto expect_fps_line = [&](const gfx::Image& img, const char* state) {
    EXPECT_TRUE(any_pixel(img, 16, H - 18, 200, H - 2, green)) << state;
  };
  // The night-blue sky fills the view: bluish, not black.
  auto expect_sky = [](const gfx::Image& img, const char* state) {
    gfx::Color sky = img.get_pixel(W / 2, 40);
    EXPECT_GT(sky.b, sky.r) << state;
    EXPECT_GT(sky.b, 0.05f) << state;
  };
  gfx::Image login = shot("login");
  // The login key art covers the sky: a night-purple sky above its horizon, not black.
  gfx::Color art = login.get_pixel(W / 2, 300);
  EXPECT_GT(art.b, art.g);
  EXPECT_GT(art.b, 0.05f);
  expect_fps_line(login, "login");
  m.screens._set_ui_state("lobby");
  m.kit._show_toast("Chào mừng trở lại! Welcome back ►");
  gfx::Image lobby = shot("lobby");
  // The toast's yellow text lies in its band, which in the lobby stands under the news ticker.
  const ui::Rect2 band = m.kit.toast_lbl->global_rect();
  EXPECT_GE(band.top(), 84.0f);
  EXPECT_TRUE(any_pixel(lobby, static_cast<int>(band.left()), static_cast<int>(band.top()),
                        static_cast<int>(band.right()), static_cast<int>(band.bottom()),
                        [](gfx::Color c) { return c.r > 0.7f && c.g > 0.6f && c.b < 0.4f; }));
  expect_fps_line(lobby, "lobby");
  // The room stands in the showroom, under the hangar's backdrop: its glowing cyan ring shows in
  // the lower half. The race keeps the sky. Both keep the FPS line.
  auto cyan = [](gfx::Color c) { return c.g > 0.7f && c.b > 0.7f && c.r < 0.5f; };
  for (const char* state : {"room", "racing"}) {
    m.screens._set_ui_state(state);
    gfx::Image img = shot(state);
    EXPECT_EQ(m.screens.ui_state, state);
    if (std::string_view(state) == "room")
      EXPECT_TRUE(any_pixel(img, 0, H / 2, W, H, cyan)) << state;
    else
      expect_sky(img, state);
    expect_fps_line(img, state);
  }
}

TEST_F(Shots, LargeAndSmallModal) {
  Main& m = *rig->main;
  rig->net->profile = Json{{"gold", 125400}, {"coupons", 2350000}};
  m.screens._set_ui_state("lobby");
  m.modal._clear_modal("Cửa hàng – Shop", SHOP_MODAL);
  fill_dialog(14);
  gfx::Image large = shot("modal_large");
  // Inside the window the panel's dark blue; outside it the sky.
  gfx::Color inside = large.get_pixel(300, 400);
  EXPECT_LT(inside.r, 0.12f);
  EXPECT_GT(inside.b, inside.r);
  EXPECT_GT(luma(large, 75, 300), 0.0f);
  m.modal._clear_modal("Thách đấu 1v1", DUEL_SEND_MODAL);
  fill_dialog(3);
  gfx::Image small = shot("modal_small");
  // The small box starts 20% across: left of it the sky, right of it the panel.
  EXPECT_NE(small.get_pixel(240, 360).b, small.get_pixel(280, 360).b);
}

}  // namespace
}  // namespace zv::maintest

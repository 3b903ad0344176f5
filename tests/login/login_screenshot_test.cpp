// Pictures of the login screen and of the open account card in both languages, at 1280 x 720
// and at a compact 900 x 480, rendered by the real renderers under a display (xvfb-run);
// skipped without one. Look at each of them: texts fit their buttons, diacritics are whole,
// nothing overlaps.
#include <gtest/gtest.h>

#include "core/login_screen.h"
#include "core/main_render.h"
#include "engine/gfx/image.h"
#include "engine/ui/line_edit.h"
#include "support/game_rig.h"

namespace zv::testrig {
namespace {

struct ShotCase {
  int w, h;
  const char* lang;
};

class LoginShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(LoginShots, ScreenAndCard) {
  const ShotCase c = GetParam();
  GameRig rig(RigOptions{.width = c.w, .height = c.h, .hidden_gl = true});
  if (!rig.window || !rig.window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  Main& m = *rig.main;
  rig.storage.write("saved_accounts.json",
                    json_dump(Json::array({Json{{"u", "ace"}, {"p", "pw"}, {"nick", "Ace Đua Xe"}},
                                           Json{{"u", "kim"}, {"p", "pw"}, {"nick", "Kim"}}})));
  m.init_main_scene();
  rig.i18n->set_lang(c.lang, true);
  const std::string base = std::string(ZV_SCREENSHOT_DIR) + "/login_" + c.lang + "_" +
                           std::to_string(c.w) + "x" + std::to_string(c.h);
  rig.step(0.5);
  gfx::Image screen = renderer->screenshot(m, c.w, c.h);
  ASSERT_TRUE(gfx::write_png_file(base + ".png", screen));
  // The gold call to action sits in the dock near the bottom.
  const ui::Rect2 cta = m.find_widget("btn_open_login_ref")->global_rect();
  gfx::Color gold = screen.get_pixel(static_cast<int>(cta.pos.x + 12),
                                     static_cast<int>(cta.pos.y + cta.size.y * 0.7f));
  EXPECT_GT(gold.r, 0.8f);
  EXPECT_LT(gold.b, 0.4f);
  // Every entry button is wide enough for its text.
  for (const char* key : {"btn_open_login_ref", "btn_open_reg_ref", "btn_guest_ref"}) {
    ui::Control* b = m.find_widget(key);
    EXPECT_GE(b->size().x + 0.5f, b->combined_minimum_size().x) << key;
  }

  m.login._show_auth_overlay("register");
  m.find_widget<ui::LineEdit>("login_user_inp")->set_text("tay_dua_so_1");
  m.find_widget<ui::LineEdit>("login_pass_inp")->set_text("mật khẩu");
  rig.step(0.5);
  gfx::Image card = renderer->screenshot(m, c.w, c.h);
  ASSERT_TRUE(gfx::write_png_file(base + "_card.png", card));
  // The dim layer darkens the backdrop around the card.
  const ui::Rect2 r = m.find_widget("login_card_ref")->global_rect();
  EXPECT_GE(r.pos.y, 0);
  EXPECT_LE(r.pos.y + r.size.y, static_cast<float>(c.h));
  gfx::Color dim = card.get_pixel(c.w / 5, c.h * 2 / 5);
  gfx::Color lit = screen.get_pixel(c.w / 5, c.h * 2 / 5);
  EXPECT_LT(dim.r + dim.g + dim.b, lit.r + lit.g + lit.b);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoginShots,
                         ::testing::Values(ShotCase{1280, 720, "vi"}, ShotCase{1280, 720, "en"},
                                           ShotCase{900, 480, "vi"}, ShotCase{900, 480, "en"}),
                         [](const auto& i) {
                           return std::string(i.param.lang) + "_" + std::to_string(i.param.w);
                         });

}  // namespace
}  // namespace zv::testrig

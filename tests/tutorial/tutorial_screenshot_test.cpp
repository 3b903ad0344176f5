// Pictures of the tutorial at 1280 x 720 in both languages: steps 1 and 3 (the banner, the
// pulsing pad, the bubble over it) and the lobby after the reward; rendered by the real renderer
// under a display (xvfb-run), skipped without one. Look at each: the banner's texts fit, the
// bubble hovers over its pad and no widget covers another.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/main_render.h"
#include "core/screen_states.h"
#include "engine/gfx/image.h"
#include "presentation/coach.h"
#include "presentation/race_hud.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

constexpr int W = 1280, H = 720;

// Pixels of a UI rect (UI units = pixels at 1280 x 720) that pass the test.
template <typename Pred>
int count_pixels(const gfx::Image& img, ui::Rect2 r, Pred pred) {
  int n = 0;
  for (int y = std::max(0, int(r.top())); y < std::min(img.height, int(r.bottom())); ++y)
    for (int x = std::max(0, int(r.left())); x < std::min(img.width, int(r.right())); ++x)
      n += pred(img.get_pixel(x, y)) ? 1 : 0;
  return n;
}
bool orange(const Color& p) { return p.r > 0.55f && p.g > 0.2f && p.g < 0.65f && p.b < 0.35f; }

class TutorialShots : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    rig = std::make_unique<RaceRig>(GetParam(), /*gl=*/true);
    if (!rig->rig->window || !rig->rig->window->has_gl()) GTEST_SKIP() << "no GL display";
    renderer = MainRenderer::create();
    ASSERT_TRUE(renderer);
  }
  gfx::Image shot(const std::string& name) {
    gfx::Image img = renderer->screenshot(rig->m(), W, H);
    EXPECT_TRUE(gfx::write_png_file(
        std::string(ZV_SCREENSHOT_DIR) + "/tutorial_" + name + "_" + GetParam() + ".png", img));
    return img;
  }
  // The banner is drawn (its dark glass) and the bubble (orange) sits above its pad.
  void expect_coach(const gfx::Image& img, ui::Button* pad, const std::string& at) {
    Main& m = rig->m();
    ui::Control* banner = m.find_widget("coach_panel");
    ui::Control* bubble = m.find_widget("tut_pointer_panel");
    ASSERT_TRUE(banner && bubble && pad);
    ASSERT_TRUE(banner->visible() && bubble->visible()) << at;
    const ui::Rect2 b = bubble->global_rect();
    EXPECT_GT(count_pixels(img, b, orange), int(b.size.x * b.size.y / 3)) << at;
    // The banner's dark glass under its title.
    const ui::Rect2 g = banner->global_rect();
    EXPECT_GT(count_pixels(img, g, [](const Color& p) { return p.r + p.g + p.b < 0.6f; }),
              int(g.size.x * g.size.y / 2))
        << at;
    EXPECT_LT(b.bottom(), pad->global_rect().top() + 1) << at;
    // Centred over its pad unless the screen's edge holds it back.
    const float dx = b.center().x - pad->global_rect().center().x;
    if (b.right() < W - 11) {
      EXPECT_LT(std::fabs(dx), 2.0f) << at;
    }
  }
  std::unique_ptr<RaceRig> rig;
  std::unique_ptr<MainRenderer> renderer;
};

TEST_P(TutorialShots, StepsOneAndThreeThenTheLobbyAfterTheReward) {
  Main& m = rig->m();
  Json load = race_load();
  load["isTutorial"] = true;
  rig->load(load);
  rig->feed("S2C_RACE_GO");
  for (int i = 0; i < 30; ++i) rig->step(1.0 / 60);
  expect_coach(shot("step1"), m.hud.btn_pad_right.get(), "step 1");

  m.coach._set_tutorial_step(3);
  for (int i = 0; i < 24; ++i) rig->step(1.0 / 60);
  expect_coach(shot("step3"), m.hud.btn_pad_wjet.get(), "step 3");

  rig->feed("S2C_TUTORIAL_REWARD",
            {{"message", "♦ +15000 Gold & +100 Coupons"},
             {"rooms", Json::array({{{"id", 7}, {"name", "Speedy"}, {"mode", "speed"}}})},
             {"profile",
              {{"id", ME},
               {"nickname", "Me"},
               {"gold", 16000},
               {"coupons", 100},
               {"tutorialDone", true}}}});
  for (int i = 0; i < 30; ++i) rig->step(1.0 / 60);
  ASSERT_EQ(m.screens.ui_state, UiState::lobby);
  const gfx::Image lobby = shot("lobby_reward");
  // Not blank: the lobby's screens are drawn over the showroom.
  const int dark = count_pixels(lobby, {{0, 0}, {float(W), float(H)}},
                                [](const Color& p) { return p.r + p.g + p.b < 0.3f; });
  EXPECT_GT(dark, 0);
  EXPECT_LT(dark, W * H / 2);
}

INSTANTIATE_TEST_SUITE_P(Lang, TutorialShots, ::testing::Values("en", "vi"));

}  // namespace
}  // namespace zv::racetest

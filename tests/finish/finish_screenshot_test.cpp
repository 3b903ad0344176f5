// Pictures of the finish screen over the podium under a display (xvfb-run), skipped without one:
// in both languages, a card flipped, the moment the popup starts to fade and the panel shows, and
// the panel a moment later over the podium seen from above.
// Look at them.
#include <gtest/gtest.h>

#include <cmath>

#include "core/main_render.h"
#include "finish/finish_fixture.h"
#include "presentation/finish_screen.h"

namespace zv::finishtest {
namespace {

constexpr int W = 1280, H = 720;

Json podium_payload() {
  Json d = finish_payload();
  d["standings"] = Json::array(
      {standing(ME, 1, {{"nickname", "Me"}, {"rewardGold", 12500}, {"newRecord", true}}),
       standing(202, 2,
                {{"nickname", "Nguyễn Thị Hồng Nhung"},
                 {"variantKey", "girl_1"},
                 {"rewardGold", 8200},
                 {"rewardCoupons", 15}}),
       standing(-3, 3, {{"isBot", true}, {"nickname", "Bot Turbo"}, {"rewardGold", 4100}}),
       standing(404, 4, {{"finished", false}, {"nickname", "Linh"}})});
  return d;
}

TEST(FinishShots, FlippedCardOverThePodiumInBothLanguages) {
  for (const char* lang : {"en", "vi"}) {
    SCOPED_TRACE(lang);
    FinishRig r(lang, /*gl=*/true);
    if (!r.rig->window || !r.rig->window->has_gl()) GTEST_SKIP() << "no GL display";
    auto renderer = MainRenderer::create();
    ASSERT_TRUE(renderer);
    r.feed("S2C_RACE_FINISH", podium_payload());
    r.tick(0.5);
    ASSERT_TRUE(r.rig->click("finish_card_1"));
    r.feed("S2C_FINISH_CARD_RESULT", card_result(true));
    r.tick(1.87);  // the cards have turned; the panel shows and the popup begins to fade
    ASSERT_TRUE(r.m().finish.finish_panel->is_visible_in_tree());
    ASSERT_TRUE(r.shown("finish_card_popup"));
    gfx::Image img = renderer->screenshot(r.m(), W, H);
    EXPECT_TRUE(gfx::write_png_file(
        std::string(ZV_SCREENSHOT_DIR) + "/finish_podium_" + lang + ".png", img));
    // The gold pedestal's glow in the middle, under the dark sky at the top.
    const gfx::Color top = img.get_pixel(40, 20), mid = img.get_pixel(W / 2, H / 2);
    EXPECT_GT(std::fabs(top.r - mid.r) + std::fabs(top.g - mid.g) + std::fabs(top.b - mid.b),
              0.05f);
    // With the panel up, the camera has looked down: the pedestals stand above the panel.
    r.tick(2.0);
    EXPECT_TRUE(
        gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/finish_panel_" + lang + ".png",
                            renderer->screenshot(r.m(), W, H)));
  }
}

}  // namespace
}  // namespace zv::finishtest

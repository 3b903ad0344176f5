// Pictures of the racer card (guest and linked), the settings and the bug report in both
// languages at 1280 x 720, and of the settings at a compact 900 x 480, rendered by the real
// renderers under a display (xvfb-run); skipped without one. Look at each: every text fits its
// box, the cards sit side by side, nothing spills out of the window.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "core/modal_window.h"
#include "engine/gfx/image.h"
#include "engine/ui/line_edit.h"
#include "progression/bug_report.h"
#include "progression/racer_profile.h"
#include "progression/settings.h"
#include "settings/settings_fixture.h"
#include "support/picture_checks.h"

namespace zv::settingstest {
namespace {

struct ShotCase {
  const char* dialog;  // "card_guest", "card_linked", "settings", "bug_report"
  const char* lang;
  int w, h;
};

using testrig::spread;

bool inside(const ui::Control* c, const ui::Control* root) {
  for (; c; c = c->parent())
    if (c == root) return true;
  return false;
}

class DialogShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(DialogShots, Render) {
  const ShotCase c = GetParam();
  SettingsRig r({.lang = c.lang, .w = c.w, .h = c.h, .hidden_gl = true});
  if (!r.rig.window || !r.rig.window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  const std::string dialog = c.dialog;
  Json p = sample_profile();
  p["nickname"] = "Tay Đua Số Một";
  p["gold"] = 1234567;
  p["isGuest"] = dialog == "card_guest" || dialog == "settings";
  r.enter_lobby(p);
  if (dialog == "card_guest" || dialog == "card_linked") r.m.racer_profile._open_char_modal();
  if (dialog == "settings") r.m.settings._open_settings_modal();
  if (dialog == "bug_report") {
    r.m.bug_report._open_bug_report_modal();
    r.step(0.016);
    r.w<ui::LineEdit>("bug_report_inp")->set_text("Kẹt góc cua MAP47");
  }
  r.step(1.0);
  const std::string path = std::string(ZV_SCREENSHOT_DIR) + "/settings_" + dialog + "_" + c.lang +
                           "_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
  gfx::Image img = renderer->screenshot(r.m, c.w, c.h);
  ASSERT_TRUE(gfx::write_png_file(path, img));
  ui::PanelContainer* win = r.m.modal.modal_holder.get();
  ASSERT_TRUE(win && win->visible());
  EXPECT_GT(spread(img, win->global_rect()), 0.3f) << "the window shows content";
  // Every button of the dialog is wide enough for its text.
  for (const auto& [key, ref] : r.m.widgets) {
    auto* b = dynamic_cast<ui::Button*>(ref.get());
    if (!b || !b->is_visible_in_tree() || !inside(b, win)) continue;
    EXPECT_GE(b->size().x + 0.5f, b->combined_minimum_size().x) << key;
  }
}
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogShots,
    ::testing::Values(
        ShotCase{"card_guest", "vi", 1280, 720}, ShotCase{"card_guest", "en", 1280, 720},
        ShotCase{"card_linked", "vi", 1280, 720}, ShotCase{"card_linked", "en", 1280, 720},
        ShotCase{"settings", "vi", 1280, 720}, ShotCase{"settings", "en", 1280, 720},
        ShotCase{"bug_report", "vi", 1280, 720}, ShotCase{"bug_report", "en", 1280, 720},
        ShotCase{"settings", "vi", 900, 480}, ShotCase{"settings", "en", 900, 480}),
    [](const auto& i) {
      return std::string(i.param.dialog) + "_" + i.param.lang + "_" + std::to_string(i.param.w);
    });

}  // namespace
}  // namespace zv::settingstest

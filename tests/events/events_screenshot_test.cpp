// Pictures of the event dialogs over the lobby at 1280 x 720 in both languages, rendered by the
// real renderers under a display (xvfb-run); skipped without one: the rookie dialog, the top-up
// events on both focuses, and the growth fund and season pass scrolled into view. Look at each:
// the seven day cards and five chests fit their rows, labels fit their cards, icons show.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "engine/gfx/image.h"
#include "events/rookie_event.h"
#include "events/topup_events.h"
#include "store/store_fixture.h"
#include "support/picture_checks.h"

namespace zv::storetest {
namespace {

using testrig::spread;

struct Shot {
  std::string name;
  std::function<void(Main&)> open;
  std::string key;  // a widget that must show with something drawn in it
  bool to_bottom;   // scrolled down to the lower cards
};

class EventShots : public ::testing::TestWithParam<const char*> {};

TEST_P(EventShots, Dialogs) {
  const std::string lang = GetParam();
  const int w = 1280, h = 720;
  StoreRig r(lang, nullptr, w, h, true);
  if (!r.rig.window || !r.rig.window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  Json p = store_profile();
  p["coupons"] = 150;
  p["level"] = 36;
  p["gender"] = "F";
  p["events"] = {{"rookieLoginDays", 4},
                 {"rookieClaimed", {1, 2}},
                 {"firstTopupUnlocked", true},
                 {"firstTopupDaysReady", {1, 2}},
                 {"firstTopupClaimed", {1}},
                 {"totalRechargedVnd", 620000},
                 {"cumulClaimed", {50000}},
                 // English shows the fund's milestones bought, Vietnamese its buy button.
                 {"growthFundBought", lang == "en"},
                 {"growthClaimed", {10}},
                 {"battlePassXp", 1200},
                 {"battlePassClaimed", {"free_1"}},
                 {"adRewardsToday", 2}};
  r.enter_lobby(p);
  r.rig.step(1.0);

  const std::vector<Shot> shots = {
      {"rookie", [](Main& m) { m.rookie_event._open_rookie_modal(); }, "rookie_day_7", false},
      {"topup_first", [](Main& m) { m.topup_events._open_topup_events_modal("first"); },
       "topup_first_card", false},
      {"topup_cumul", [](Main& m) { m.topup_events._open_topup_events_modal("cumul"); },
       "topup_chest_4", false},
      {"fund_pass", [](Main& m) { m.topup_events._open_topup_events_modal("first"); }, "pass_card",
       true},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    s.open(r.m);
    r.settle();
    r.rig.step(0.5);
    if (s.to_bottom) {
      ui::ScrollContainer* scroll = r.m.modal.modal_scroll.get();
      ASSERT_TRUE(scroll);
      scroll->set_scroll_v(scroll->max_scroll().y);
      r.rig.step(0.2);
    }
    const std::string path = std::string(ZV_SCREENSHOT_DIR) + "/events_" + s.name + "_" + lang +
                             "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    gfx::Image img = renderer->screenshot(r.m, w, h);
    ASSERT_TRUE(gfx::write_png_file(path, img));
    ui::Control* c = r.w(s.key);
    ASSERT_TRUE(c) << s.key;
    const ui::Rect2 rect = c->global_rect();
    EXPECT_GT(rect.size.x, 40.0f);
    EXPECT_LE(rect.pos.x + rect.size.x, static_cast<float>(w) + 0.5f) << s.key;
    EXPECT_GT(spread(img, rect), 0.5f) << s.key;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EventShots, ::testing::Values("vi", "en"));

}  // namespace
}  // namespace zv::storetest

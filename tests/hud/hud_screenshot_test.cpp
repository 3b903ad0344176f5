// Pictures of the HUD over a race at 1280 x 720 on the desktop and the mobile profile, close-ups
// of the four drawn widgets cut from them, and the leave-race prompt; rendered by the real
// renderers under a display (xvfb-run), skipped without one. Look at each: nothing overlaps, the
// minimap shows the track's loop, figures are legible.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/gfx/image.h"
#include "hud/hud_fixture.h"
#include "presentation/race_hud.h"
#include "race/race_controls.h"

namespace zv::testrig {
namespace {

// The part of a picture under a UI rect (grown by `pad`), enlarged `k` times.
gfx::Image cut(const gfx::Image& img, ui::Rect2 r, float ui_scale, float pad, int k) {
  const int x0 = std::max(0, static_cast<int>((r.pos.x - pad) * ui_scale));
  const int y0 = std::max(0, static_cast<int>((r.pos.y - pad) * ui_scale));
  const int x1 = std::min(img.width, static_cast<int>((r.end().x + pad) * ui_scale));
  const int y1 = std::min(img.height, static_cast<int>((r.end().y + pad) * ui_scale));
  gfx::Image out;
  out.width = std::max(0, x1 - x0) * k;
  out.height = std::max(0, y1 - y0) * k;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.set_pixel(x, y, img.get_pixel(x0 + x / k, y0 + y / k));
  return out;
}

// How many pixels of a UI rect are close to a colour.
int count_near(const gfx::Image& img, ui::Rect2 r, float s, Color c, float tol = 0.2f) {
  int n = 0;
  for (int y = static_cast<int>(r.pos.y * s); y < static_cast<int>(r.end().y * s); ++y)
    for (int x = static_cast<int>(r.pos.x * s); x < static_cast<int>(r.end().x * s); ++x) {
      const Color p = img.get_pixel(x, y);
      n += std::fabs(p.r - c.r) < tol && std::fabs(p.g - c.g) < tol && std::fabs(p.b - c.b) < tol;
    }
  return n;
}

class HudShots : public ::testing::TestWithParam<bool> {};

TEST_P(HudShots, OverARace) {
  const bool mobile = GetParam();
  HudRig r(mobile, true, "en");
  if (!r.rig->window || !r.rig->window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  Main& m = r.m();
  RaceHud& h = r.hud();
  // A race as the server runs it: the load, the go, then snapshots at 30 a second.
  r.rig->net->profile = {{"id", 1}, {"nickname", "Ace"}};
  r.m().controls.show_touch_controls = true;
  ASSERT_TRUE(r.rig->feed("S2C_RACE_LOAD", six_racer_load()));
  r.rig->step(0.2);
  ASSERT_TRUE(r.rig->feed("S2C_RACE_GO"));
  for (int i = 0; i < 40; ++i) {
    Json snap = six_racer_snapshot(64250 + i * 33, 262, "NITRO");
    snap["mode"] = "knockout";
    snap["knockoutRemainSec"] = 12;
    if (i == 39) snap["racers"][0]["turnWarn"] = 1;
    ASSERT_TRUE(r.rig->feed("S2C_RACE_SNAPSHOT", snap));
    r.rig->step(1.0 / 30);
    h._set_speed_state(262, "NITRO", 1.0f / 30);
  }
  r.rig->step(1.0 / 60);
  ASSERT_EQ(m.screens.ui_state, UiState::racing);

  const float s = m.kit.canvas->content_scale();
  const std::string base =
      std::string(ZV_SCREENSHOT_DIR) + "/hud_" + (mobile ? "mobile" : "desktop");
  gfx::Image shot = renderer->screenshot(m, 1280, 720);
  ASSERT_TRUE(gfx::write_png_file(base + ".png", shot));
  const ui::Rect2 map = r.rect(h.minimap()), dial = r.rect(h.tacho());
  ASSERT_TRUE(gfx::write_png_file(base + "_minimap.png", cut(shot, map, s, 4, 3)));
  ASSERT_TRUE(gfx::write_png_file(base + "_tacho.png", cut(shot, dial, s, 4, 3)));
  ASSERT_TRUE(gfx::write_png_file(base + "_pads_left.png",
                                  cut(shot, r.rect(h.left_touch_pad.get()), s, 60, 2)));
  ASSERT_TRUE(gfx::write_png_file(base + "_pads_right.png",
                                  cut(shot, r.rect(h.right_touch_pad.get()), s, 20, 2)));
  // The minimap's bright track core and the own gold dot; the dial's lit orange (NITRO).
  EXPECT_GT(count_near(shot, map, s, {0.45f, 0.96f, 1.0f}), 40);
  EXPECT_GT(count_near(shot, map, s, {1.0f, 0.86f, 0.14f}), 10);
  EXPECT_GT(count_near(shot, dial, s, {1.0f, 0.54f, 0.08f}, 0.15f), 100);
  // The speed lines reach the corners, not the centre.
  const ui::Vec2 v = m.kit.canvas->size();
  EXPECT_GT(count_near(shot, {{0, 0}, {80, 80}}, s, {1.0f, 0.80f, 0.36f}, 0.45f) +
                count_near(shot, {{v.x - 80, v.y - 80}, {80, 80}}, s, {1.0f, 0.80f, 0.36f}, 0.45f),
            0);

  // The speed lines alone, at a super boost, over an empty race.
  for (auto& c : h.race_hud->children()) c->set_visible(c.get() == h.speed_lines());
  for (int i = 0; i < 30; ++i) h._set_speed_state(300, "CWW", 1.0f / 30);
  r.rig->step(1.0 / 60);
  ASSERT_TRUE(gfx::write_png_file(base + "_speed_lines.png", renderer->screenshot(m, 1280, 720)));
}

INSTANTIATE_TEST_SUITE_P(Profiles, HudShots, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "mobile" : "desktop"; });

TEST(HudShotsPrompt, LeaveRacePrompt) {
  for (const char* lang : {"en", "vi"}) {
    HudRig r(false, true, lang);
    if (!r.rig->window || !r.rig->window->has_gl()) GTEST_SKIP() << "no GL display";
    auto renderer = MainRenderer::create();
    ASSERT_TRUE(renderer);
    r.rig->net->profile = {{"id", 1}, {"nickname", "Ace"}};
    ASSERT_TRUE(r.rig->feed("S2C_RACE_LOAD", six_racer_load()));
    ASSERT_TRUE(r.rig->feed("S2C_RACE_GO"));
    ASSERT_TRUE(r.rig->feed("S2C_RACE_SNAPSHOT", six_racer_snapshot(30120, 180)));
    ASSERT_TRUE(r.rig->click(*r.hud().btn_quit_race));
    r.rig->step(0.5);
    gfx::Image shot = renderer->screenshot(r.m(), 1280, 720);
    ASSERT_TRUE(gfx::write_png_file(
        std::string(ZV_SCREENSHOT_DIR) + "/hud_leave_prompt_" + lang + ".png", shot));
    const ui::Rect2 leave = r.rect(r.m().find_widget("btn_quit_race_leave"));
    const ui::Rect2 stay = r.rect(r.m().find_widget("btn_quit_race_stay"));
    EXPECT_LT(stay.end().x, leave.pos.x);  // stay on the left, leave on the right
    int red = 0, green = 0;
    for (int y = static_cast<int>(leave.pos.y); y < static_cast<int>(leave.end().y); ++y)
      for (int x = static_cast<int>(leave.pos.x); x < static_cast<int>(leave.end().x); ++x) {
        const Color p = shot.get_pixel(x, y);
        red += p.r > p.g + 0.15f;
      }
    for (int y = static_cast<int>(stay.pos.y); y < static_cast<int>(stay.end().y); ++y)
      for (int x = static_cast<int>(stay.pos.x); x < static_cast<int>(stay.end().x); ++x) {
        const Color p = shot.get_pixel(x, y);
        green += p.g > p.r + 0.15f;
      }
    EXPECT_GT(red, 1000);
    EXPECT_GT(green, 1000);
  }
}

}  // namespace
}  // namespace zv::testrig

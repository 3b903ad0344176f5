// The coach's arithmetic and its caption table: the pointer bubble kept on the screen and below
// 72 px for pads at every edge, the target pad of each step, the pulse, and the captions of the
// five steps in both languages.
#include "presentation/coach_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "presentation/coach_captions.h"

namespace zv {
namespace {

struct PlaceCase {
  const char* name;
  float pad_x, pad_top, bubble_w, screen_w;
  double t_ms;
  float want_x, want_y;
};

TEST(CoachRules, PointerBubbleStaysOnTheScreenAndBelowSeventyTwoPixels) {
  const double bob_top = 3.14159265358979 / 2 / 0.014;     // sin = 1: bob +8 (lowest)
  const double bob_up = 3 * 3.14159265358979 / 2 / 0.014;  // sin = -1: bob -8 (highest)
  const PlaceCase cases[] = {
      // Centred 52 px above the pad; the bob moves it 8 px either way.
      {"centre", 640, 500, 180, 1280, 0, 640 - 110, 448},
      {"centre_low", 640, 500, 180, 1280, bob_top, 530, 456},
      {"centre_high", 640, 500, 180, 1280, bob_up, 530, 440},
      // A wide bubble is centred on its own width.
      {"wide", 640, 500, 300, 1280, 0, 490, 448},
      // Pads at the edges: the bubble keeps 10 px from each side.
      {"left_edge", 20, 600, 200, 1280, 0, 10, 548},
      {"right_edge", 1270, 600, 200, 1280, 0, 1280 - 220 - 10, 548},
      {"right_edge_wide", 1270, 600, 260, 1280, 0, 1280 - 260 - 10, 548},
      // A pad near the top: never above 72 px, whatever the bob.
      {"top", 640, 60, 180, 1280, bob_up, 530, 72},
      {"top_edge", 640, 0, 180, 1280, 0, 530, 72},
      // A screen narrower than the bubble: the left margin, never off the left edge.
      {"narrow", 100, 300, 240, 200, 0, 10, 248},
      // The small landscape screen, right cluster pads.
      {"900x480_nitro", 820, 380, 170, 900, 0, 900 - 220 - 10, 328},
      {"900x480_left", 60, 380, 170, 900, 0, 10, 328},
  };
  for (const PlaceCase& c : cases) {
    const Vec2 at = tutorial_pointer_position(c.pad_x, c.pad_top, c.bubble_w, c.screen_w, c.t_ms);
    EXPECT_NEAR(at.x, c.want_x, 1e-3) << c.name;
    EXPECT_NEAR(at.y, c.want_y, 1e-3) << c.name;
    EXPECT_GE(at.x, 10.0f) << c.name;
    EXPECT_GE(at.y, 72.0f) << c.name;
    if (c.screen_w >= 240 + c.bubble_w) {
      EXPECT_LE(at.x + std::max(220.0f, c.bubble_w), c.screen_w - 10.0f + 1e-3f) << c.name;
    }
  }
}

TEST(CoachRules, EachStepPointsAtItsPad) {
  struct Case {
    int step;
    bool steered_right;
    TutorialPad want;
  };
  const Case cases[] = {
      {1, false, TutorialPad::right}, {1, true, TutorialPad::left},  {2, false, TutorialPad::drift},
      {2, true, TutorialPad::drift},  {3, false, TutorialPad::wjet}, {4, false, TutorialPad::nitro},
      {5, false, TutorialPad::none},  {0, false, TutorialPad::none}, {6, true, TutorialPad::none},
      {-1, false, TutorialPad::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tutorial_pointer_target(c.step, c.steered_right), c.want) << c.step;
}

TEST(CoachRules, PadPulseSwingsFourteenPercentAboutOne) {
  EXPECT_FLOAT_EQ(tutorial_pad_pulse(0), 1.0f);
  EXPECT_NEAR(tutorial_pad_pulse(3.14159265358979 / 2 / 0.018), 1.14f, 1e-5);
  EXPECT_NEAR(tutorial_pad_pulse(3 * 3.14159265358979 / 2 / 0.018), 0.86f, 1e-5);
}

TEST(CoachCaptions, FiveStepsInBothLanguagesAndNoBubbleInTheLast) {
  for (int step : {0, 6, -3}) EXPECT_EQ(tutorial_caption(step), nullptr) << step;
  for (int step = 1; step <= TUTORIAL_STEPS; ++step) {
    const TutorialCaption* c = tutorial_caption(step);
    ASSERT_NE(c, nullptr);
    const std::string n = std::to_string(step) + " / 5";
    EXPECT_EQ(std::string(c->title_en).rfind("STEP " + n, 0), 0u) << c->title_en;
    EXPECT_EQ(std::string(c->title_vi).rfind("♦ BƯỚC " + n, 0), 0u) << c->title_vi;
    EXPECT_NE(std::string(c->desc_en), c->desc_vi);
    EXPECT_EQ(c->pointer_en == nullptr, step == 5);
    EXPECT_EQ(c->pointer_vi == nullptr, step == 5);
  }
}

}  // namespace
}  // namespace zv

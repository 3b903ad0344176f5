// A race drawn by the game's renderer on a GL window, for the tests that take pictures; skipped
// where there is no GL display (run under xvfb-run).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/main_render.h"
#include "engine/gfx/image.h"
#include "support/race_rig.h"

namespace zv::racetest {

class RaceShotTest : public ::testing::Test {
 protected:
  static constexpr int W = 1280, H = 720;
  void SetUp() override {
    rig = std::make_unique<RaceRig>("en", /*gl=*/true);
    if (!rig->rig->window || !rig->rig->window->has_gl()) GTEST_SKIP() << "no GL display";
    renderer = MainRenderer::create();
    ASSERT_TRUE(renderer);
  }
  // Steps `frames` frames of 1/60 s, renders and writes ZV_SCREENSHOT_DIR/<file>.png.
  gfx::Image shot_file(const std::string& file, int frames) {
    for (int i = 0; i < frames; ++i) rig->step(1.0 / 60);
    gfx::Image img = renderer->screenshot(rig->m(), W, H);
    EXPECT_TRUE(gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/" + file + ".png", img));
    return img;
  }
  std::unique_ptr<RaceRig> rig;
  std::unique_ptr<MainRenderer> renderer;
};

}  // namespace zv::racetest

// Opening a real window in tests: under Xvfb (or SDL's offscreen driver) it must open; with no
// display at all the test is skipped rather than failed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/window.h"

namespace zv::test {

inline bool display_available() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}

#define ZV_OPEN_HIDDEN_WINDOW(var, w, h)                                                     \
  if (!::zv::test::display_available()) GTEST_SKIP() << "no display: run under xvfb-run -a"; \
  auto var = ::zv::platform::open_window({.width = w, .height = h, .hidden = true});         \
  ASSERT_NE(var, nullptr) << "a display is set but no GL ES 3.0 window opened"

}  // namespace zv::test

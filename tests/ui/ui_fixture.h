// Shared set-up for UI tests: the packaged fonts as the default theme, and event helpers.
#pragma once

#include <gtest/gtest.h>

#include "engine/ui/screen.h"
#include "engine/ui/theme.h"

namespace zv::ui::testing {

inline const text::FontSet& test_fonts() {
  // Loaded on the first call and then shared by all tests in the process, so the font files are
  // read once.
  static text::FontSet set =
      text::load_font_set(std::string(ZV_BUILD_DIR) + "/assets_root/assets/fonts");
  return set;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here leaves the default theme unset, and GoogleTest then skips the test
    // body. A fixture with its own SetUp calls this one first, as LineEditTest does.
    ASSERT_TRUE(test_fonts().ok());
    set_default_theme(Theme::make_default(test_fonts()));
  }
  void TearDown() override {
    // Controls still queued are freed while the default theme is set.
    flush_queued_frees();
    set_default_theme(nullptr);
  }
};

inline platform::Event mouse(platform::EventType t, float x, float y) {
  platform::Event e;
  e.type = t;
  e.x = x;
  e.y = y;
  e.button = platform::MouseButton::left;
  return e;
}

// Tests lay the screen out first, so that the point falls on the intended control.
inline void click(UiScreen& s, float x, float y) {
  s.input(mouse(platform::EventType::mouse_motion, x, y));
  s.input(mouse(platform::EventType::mouse_down, x, y));
  s.input(mouse(platform::EventType::mouse_up, x, y));
}

inline platform::Event key(platform::KeyCode k, uint16_t mods = 0) {
  platform::Event e;
  e.type = platform::EventType::key_down;
  e.key = k;
  e.mods = mods;
  return e;
}

// One event may carry several characters, such as "Việt".
inline platform::Event text_event(const std::string& t) {
  platform::Event e;
  e.type = platform::EventType::text_input;
  e.text = t;
  return e;
}

}  // namespace zv::ui::testing

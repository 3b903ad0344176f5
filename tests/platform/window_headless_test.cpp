// The headless window: events only from push_event, key state from those events, no SDL video.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/keys.h"
#include "engine/platform/window.h"

namespace zv::platform {
namespace {

// Checks that a window opened without a display still behaves like one for input, clipboard and
// fullscreen. Tests build events with key(), queue them through push_event and drain them with
// poll_events; key state changes at the poll, not at the push, so assertions have to come after
// it.
Event key(EventType type, KeyCode k) {
  Event e;
  e.type = type;
  e.key = k;
  return e;
}

TEST(HeadlessWindow, DeliversPushedEventsAndTracksKeys) {
  auto w = open_window({.width = 800, .height = 600, .headless = true});
  ASSERT_NE(w, nullptr);
  // SDL's video state is global to the process, so this also fails if something earlier in the
  // same run started it.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "headless must not start SDL video";
  EXPECT_FALSE(w->has_gl());
  EXPECT_EQ(w->width(), 800);
  EXPECT_EQ(w->height(), 600);

  w->push_event(key(EventType::key_down, keys::KEY_LEFT));
  w->push_event(key(EventType::key_down, keys::KEY_SPACE));
  EXPECT_FALSE(w->is_key_pressed(keys::KEY_LEFT)) << "state changes when the game polls";
  std::vector<Event> got;
  w->poll_events(got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].key, keys::KEY_LEFT);
  EXPECT_EQ(got[1].key, keys::KEY_SPACE);
  EXPECT_TRUE(w->is_key_pressed(keys::KEY_LEFT));
  EXPECT_TRUE(w->is_key_pressed(keys::KEY_SPACE));
  EXPECT_FALSE(w->is_key_pressed(keys::KEY_RIGHT));

  w->push_event(key(EventType::key_up, keys::KEY_LEFT));
  got.clear();
  w->poll_events(got);
  EXPECT_FALSE(w->is_key_pressed(keys::KEY_LEFT));
  EXPECT_TRUE(w->is_key_pressed(keys::KEY_SPACE));
  // Keys held when the window loses focus never see their release.
  Event blur;
  blur.type = EventType::focus_lost;
  w->push_event(blur);
  w->poll_events(got);
  // Space was still down and no key_up was pushed, so only the focus_lost event can have released
  // it.
  EXPECT_FALSE(w->is_key_pressed(keys::KEY_SPACE));
  got.clear();
  w->poll_events(got);
  // Polling again without a push yields nothing, so events are delivered once.
  EXPECT_TRUE(got.empty());
}

TEST(HeadlessWindow, KeepsClipboardAndFullscreenInMemory) {
  auto w = open_window({.headless = true});
  EXPECT_EQ(w->clipboard_get(), "");
  w->clipboard_set("mã mời 42");
  // The non-ASCII text has to come back byte for byte.
  EXPECT_EQ(w->clipboard_get(), "mã mời 42");
  EXPECT_FALSE(w->is_fullscreen());
  w->set_fullscreen(true);
  EXPECT_TRUE(w->is_fullscreen());
  w->start_text_input();
  w->stop_text_input();
  w->swap();
}

}  // namespace
}  // namespace zv::platform

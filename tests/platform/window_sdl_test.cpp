// The SDL window's event mapping, fed by events injected into SDL's own queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/keys.h"
#include "platform/window_test_util.h"

namespace zv::platform {
namespace {

// Injects raw SDL events and checks what the window turns them into: finger slots, key modifiers,
// text, mouse, wheel and resize. push_finger() queues a touch event with its position as a
// fraction of the window, and poll_kinds() drains the window and keeps only the wanted kinds, so
// events SDL adds by itself don't upset the counts. The last test uses the window's own push_event
// and clipboard instead.
void push_finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x, e.tfinger.y = y;
  SDL_PushEvent(&e);
}

// The events of the given kinds, in order; the window's own (expose, focus) are dropped.
std::vector<Event> poll_kinds(Window& w, std::initializer_list<EventType> kinds) {
  std::vector<Event> all, out;
  w.poll_events(all);
  // The outer loop runs over the events, so the result keeps their arrival order whatever the
  // order of kinds. A kind listed twice would return its events twice.
  for (const Event& e : all)
    for (EventType k : kinds)
      if (e.type == k) out.push_back(e);
  return out;
}

TEST(SdlWindow, NumbersFingersByTheOrderTheyWentDown) {
  ZV_OPEN_HIDDEN_WINDOW(w, 400, 300);
  push_finger(SDL_FINGERDOWN, 100, 0.5f, 0.5f);
  push_finger(SDL_FINGERDOWN, 200, 0.25f, 0.75f);
  push_finger(SDL_FINGERMOTION, 100, 0.6f, 0.5f);
  push_finger(SDL_FINGERUP, 100, 0.6f, 0.5f);
  push_finger(SDL_FINGERDOWN, 300, 0.1f, 0.1f);    // takes the freed first slot
  push_finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);  // never went down here: dropped
  push_finger(SDL_FINGERUP, 200, 0.25f, 0.75f);
  // Mouse kinds are asked for although none is expected: a mouse event derived from a touch would
  // push the count past 6.
  auto got = poll_kinds(*w, {EventType::touch_down, EventType::touch_up, EventType::touch_motion,
                             EventType::mouse_down, EventType::mouse_motion});
  ASSERT_EQ(got.size(), 6u);
  const EventType D = EventType::touch_down, U = EventType::touch_up, M = EventType::touch_motion;
  // Finger 100 takes slot 0 and finger 200 slot 1. Lifting 100 frees slot 0 for finger 300, while
  // 200 keeps slot 1 until its own release.
  const std::pair<EventType, int> want[] = {{D, 0}, {D, 1}, {M, 0}, {U, 0}, {D, 0}, {U, 1}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(got[i].type, want[i].first) << i;
    EXPECT_EQ(got[i].finger, want[i].second) << i;
  }
  // SDL reports touches as fractions from 0 to 1 and the window scales them: 0.25 of a width of
  // 400 is 100. The real size is read back, as it may differ from the one requested.
  EXPECT_FLOAT_EQ(got[1].x, 0.25f * float(w->width()));
  EXPECT_FLOAT_EQ(got[1].y, 0.75f * float(w->height()));
}

TEST(SdlWindow, MapsKeysTextMouseAndResize) {
  ZV_OPEN_HIDDEN_WINDOW(w, 400, 300);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  e.key.keysym.mod = KMOD_LSHIFT | KMOD_RCTRL;
  e.key.repeat = 1;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "ư", sizeof e.text.text);
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 12, e.button.y = 34;
  SDL_PushEvent(&e);
  // SDL_PushEvent copies the event, so e can be changed and pushed again. Only the device id
  // differs from the accepted click.
  e.button.which = SDL_TOUCH_MOUSEID;  // a mouse event made up from touch: not ours
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 1.0f;
  e.wheel.y = 1;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  // The event carries no size, so the one checked below has to come from the window itself.
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_PushEvent(&e);

  auto got = poll_kinds(*w, {EventType::key_down, EventType::text_input, EventType::mouse_down,
                             EventType::mouse_wheel, EventType::window_resized});
  // Six events went in; the click marked as touch is the one missing.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].key, keys::KEY_LEFT);
  // Left shift and right control come out as plain shift and control, without their side.
  EXPECT_EQ(got[0].mods, MOD_SHIFT | MOD_CTRL);
  EXPECT_TRUE(got[0].repeat);
  EXPECT_EQ(got[1].text, "ư");
  EXPECT_EQ(got[2].button, MouseButton::right);
  EXPECT_EQ(got[2].x, 12);
  EXPECT_EQ(got[2].y, 34);
  EXPECT_EQ(got[3].dy, 1.0f);
  EXPECT_EQ(got[4].width, w->width());
  EXPECT_EQ(got[4].height, w->height());
}

TEST(SdlWindow, PushedKeysCountForPollingAndTheClipboardRoundTrips) {
  ZV_OPEN_HIDDEN_WINDOW(w, 320, 200);
  Event down;
  down.type = EventType::key_down;
  down.key = keys::KEY_UP;
  w->push_event(down);
  std::vector<Event> got;
  // The key state must follow events from push_event too, not just those from SDL's queue.
  w->poll_events(got);
  EXPECT_TRUE(w->is_key_pressed(keys::KEY_UP));
  EXPECT_FALSE(w->is_key_pressed(keys::KEY_DOWN));

  w->clipboard_set("mã mời ZV-42");
  EXPECT_EQ(w->clipboard_get(), "mã mời ZV-42");
  w->start_text_input();
  w->stop_text_input();
}

}  // namespace
}  // namespace zv::platform

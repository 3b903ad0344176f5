// Scripts of presses, drags and releases over fake scroll areas: taps stay taps, drags scroll
// and swallow the click, flicks glide and decay, the mouse glides only vertically.
#include "core/touch_scroll.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

// An area whose state the tests set and read directly. The setters store the offset unclamped, so
// v and h show exactly what TouchScroll computed. Both start at 100, leaving room to see movement
// either way, and prepared counts the calls to prepare_for_touch.
struct FakeArea : TouchScrollArea {
  explicit FakeArea(ScrollRect r, bool horiz = false) : rect(r), horizontal(horiz) {}
  const void* key() const override { return this; }
  bool exists() const override { return alive; }
  bool visible_in_tree() const override { return visible; }
  ScrollRect screen_rect() const override { return rect; }
  bool scrolls_horizontally() const override { return horizontal; }
  int scroll_v() const override { return v; }
  void set_scroll_v(int px) override { v = px; }
  int scroll_h() const override { return h; }
  void set_scroll_h(int px) override { h = px; }
  void prepare_for_touch() override { ++prepared; }
  ScrollRect rect;
  bool horizontal;
  bool alive = true, visible = true;
  int v = 100, h = 100, prepared = 0;
};

TouchScrollInput finger(TouchScrollInput::Kind k, float x, float y, int idx = 0) {
  TouchScrollInput in;
  in.kind = k;
  in.touch = true;
  in.finger = idx;
  in.pos = {x, y};
  return in;
}

// Leaves touch and finger at their defaults, so the event counts as a real mouse event; a test
// that wants an emulated one sets the flag itself.
TouchScrollInput mouse(TouchScrollInput::Kind k, float x, float y, bool left = true) {
  TouchScrollInput in;
  in.kind = k;
  in.left_button = left;
  in.pos = {x, y};
  return in;
}

using K = TouchScrollInput::Kind;

class TouchScrollScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ts.on_drag_started = [this](Vec2) { ++drag_starts; };
    // Registers the area once before each test, so area->prepared is already 1 when a test body
    // starts.
    ts._register_touch_scroll(area);
  }
  TouchScroll ts;
  std::shared_ptr<FakeArea> area = std::make_shared<FakeArea>(ScrollRect{0, 0, 400, 600});
  int drag_starts = 0;
};

// A tap has to reach the button below, so press, move and release all return false, meaning not
// swallowed. Nine pixels stay under the drag threshold; the next test shows that ten cross it.
TEST_F(TouchScrollScript, SmallMoveIsATap) {
  EXPECT_FALSE(ts._handle_touch_scroll_input(finger(K::press, 100, 300)));
  EXPECT_TRUE(ts.drag_scroll_active());
  EXPECT_FALSE(ts._handle_touch_scroll_input(finger(K::move, 100, 291)));  // 9 px: still a tap
  EXPECT_FALSE(ts._drag_scroll_dragging);
  EXPECT_FALSE(ts._handle_touch_scroll_input(finger(K::release, 100, 291)));
  EXPECT_EQ(area->v, 100);
  EXPECT_EQ(drag_starts, 0);
  EXPECT_FALSE(ts.drag_scroll_active());
  EXPECT_EQ(ts._drag_scroll_touch_idx, TOUCH_IDX_NONE);
}

TEST_F(TouchScrollScript, FlickScrollsGlidesAndDecays) {
  ts._handle_touch_scroll_input(finger(K::press, 100, 300));
  // Ten pixels upward at once: the drag starts, the content moves 10 px toward its end.
  EXPECT_TRUE(ts._handle_touch_scroll_input(finger(K::move, 100, 290)));
  EXPECT_EQ(drag_starts, 1);
  EXPECT_EQ(area->v, 110);
  // 10 px count as 520 px/s, the same 52 per pixel as in the sideways and cap tests, and 0.55 of
  // that is blended into a speed that was zero: 0.55 * 520 = 286.
  EXPECT_NEAR(ts._drag_scroll_vel_y, 286.0, 1e-9);
  EXPECT_TRUE(ts._drag_scroll_dragging);
  // The release ends the drag and is swallowed so the button under the finger does not click.
  EXPECT_TRUE(ts._handle_touch_scroll_input(finger(K::release, 100, 290)));
  // A quarter second of glide decays the speed by exp(-6.8 / 4).
  double v = 286.0;
  int expected = 110;
  // Repeats the glide's arithmetic beside the real one, in the same order: move by the rounded
  // step, then decay. The first frame moves lround(286 / 60) = 5 px and leaves about 255 px/s, so
  // the second moves 4 px. Decaying before moving would give other offsets.
  for (int i = 0; i < 15; ++i) {
    if (std::fabs(v) > 10.0) {
      expected = std::max(0, expected + static_cast<int>(std::lround(v / 60.0)));
      v *= std::exp(-6.8 / 60.0);
    } else {
      v = 0.0;
    }
    ts._glide_touch_scroll(1.0 / 60.0);
  }
  EXPECT_EQ(area->v, expected);
  EXPECT_GT(area->v, 110);
  // The decay depends on elapsed time, so 15 frames multiply up to a single exp(-6.8 / 4). That
  // leaves about 52 px/s, still above the cutoff, so the speed has not been set to zero yet.
  EXPECT_NEAR(ts._drag_scroll_vel_y, 286.0 * std::exp(-6.8 / 4), 1e-6);
  // It stops for good once at or below 10 px/s.
  for (int i = 0; i < 120; ++i) ts._glide_touch_scroll(1.0 / 60.0);
  // An exact comparison is right here: the speed is set to zero at the cutoff, whereas decay alone
  // would merely approach it.
  EXPECT_EQ(ts._drag_scroll_vel_y, 0.0);
  const int settled = area->v;
  ts._glide_touch_scroll(1.0 / 60.0);
  EXPECT_EQ(area->v, settled);
}

TEST_F(TouchScrollScript, SlowGlideRoundsToNothing) {
  // Sets the glide's state directly, since a drag would bring in its own speed and offset.
  ts._drag_scroll_sc = area;
  ts._drag_scroll_vel_y = 29.0;  // 0.48 px per frame at 60 fps
  // Each step is rounded on its own and the fraction is not carried over: 29 / 60 = 0.48 rounds to
  // 0 in each frame. The speed still decays and falls below 10 px/s after about ten frames, so the
  // glide ends without having moved.
  for (int i = 0; i < 60; ++i) ts._glide_touch_scroll(1.0 / 60.0);
  EXPECT_EQ(area->v, 100);
  EXPECT_EQ(ts._drag_scroll_vel_y, 0.0);
}

TEST_F(TouchScrollScript, RightEdgeBelongsToTheScrollBar) {
  EXPECT_EQ(ts._find_touch_scroll_at({390, 100}), nullptr);  // 10 px from the right edge
  EXPECT_EQ(ts._find_touch_scroll_at({380, 100}), area);     // 20 px
  EXPECT_EQ(ts._find_touch_scroll_at({500, 100}), nullptr);
  auto thin = std::make_shared<FakeArea>(ScrollRect{500, 0, 24, 600});
  ts._register_touch_scroll(thin);
  // The point is 23 px from this area's right edge, farther than the 20 px accepted above, so the
  // strip for the scroll bar does not explain the miss: an area as narrow as 24 px is refused by a
  // further rule.
  EXPECT_EQ(ts._find_touch_scroll_at({501, 100}), nullptr);
}

// The list's order is its priority: where areas overlap, the one registered last is found.
// Registering an area again moves it to the end instead of adding a second entry, hence the size
// of 2 below.
TEST_F(TouchScrollScript, NewestOverlappingAreaWinsAndReRegisterMovesToEnd) {
  auto inner = std::make_shared<FakeArea>(ScrollRect{50, 50, 200, 200});
  ts._register_touch_scroll(inner);
  EXPECT_EQ(ts._find_touch_scroll_at({100, 100}), inner);
  ts._register_touch_scroll(area);
  EXPECT_EQ(ts._find_touch_scroll_at({100, 100}), area);
  EXPECT_EQ(ts._touch_scroll_targets.size(), 2u);
  // Once from SetUp and once from registering again: the preparation is repeated, so it must stand
  // being run twice on the same area.
  EXPECT_EQ(area->prepared, 2);
  // A hidden area is passed over; a freed one leaves the list at the next registration.
  area->visible = false;
  EXPECT_EQ(ts._find_touch_scroll_at({100, 100}), inner);
  area->alive = false;
  // Registering another area is what clears out the dead one; setting alive to false leaves the
  // list as it was.
  ts._register_touch_scroll(inner);
  ASSERT_EQ(ts._touch_scroll_targets.size(), 1u);
  EXPECT_EQ(ts._touch_scroll_targets[0], inner);
}

TEST_F(TouchScrollScript, MouseDragGlidesOnlyVertically) {
  // Covers the fixture's area exactly and is registered later, so it receives the whole drag.
  auto wide = std::make_shared<FakeArea>(ScrollRect{0, 0, 400, 600}, true);
  ts._register_touch_scroll(wide);
  ts._handle_touch_scroll_input(mouse(K::press, 200, 300));
  EXPECT_EQ(ts._drag_scroll_touch_idx, TOUCH_IDX_MOUSE);
  // 20 px left and 10 px up scroll both axes by the same amounts: h goes from 100 to 120 and v
  // from 100 to 110.
  EXPECT_TRUE(ts._handle_touch_scroll_input(mouse(K::move, 180, 290)));
  EXPECT_EQ(wide->h, 120);
  EXPECT_EQ(wide->v, 110);
  EXPECT_NEAR(ts._drag_scroll_vel_y, 0.55 * 500, 1e-9);
  // The sideways drag above moved the content but built up no speed, which is why h is still 120
  // after the glide while v goes on.
  EXPECT_EQ(ts.drag_scroll_vel_x(), 0.0);
  EXPECT_TRUE(ts._handle_touch_scroll_input(mouse(K::release, 180, 290)));
  ts._glide_touch_scroll(1.0 / 60.0);
  EXPECT_EQ(wide->h, 120);
  EXPECT_GT(wide->v, 110);
}

TEST_F(TouchScrollScript, FingerDragGlidesSideways) {
  auto wide = std::make_shared<FakeArea>(ScrollRect{0, 0, 400, 600}, true);
  ts._register_touch_scroll(wide);
  ts._handle_touch_scroll_input(finger(K::press, 200, 300));
  ts._handle_touch_scroll_input(finger(K::move, 180, 300));
  EXPECT_EQ(wide->h, 120);
  // 20 px * 52 = 1040 px/s before blending, so the speed is 572 px/s and the first glide frame is
  // worth about 9.5 px.
  EXPECT_NEAR(ts.drag_scroll_vel_x(), 0.55 * 1040, 1e-9);
  ts._handle_touch_scroll_input(finger(K::release, 180, 300));
  ts._glide_touch_scroll(1.0 / 60.0);
  EXPECT_GT(wide->h, 120);
}

TEST_F(TouchScrollScript, VelocityIsCapped) {
  ts._handle_touch_scroll_input(finger(K::press, 100, 300));
  ts._handle_touch_scroll_input(finger(K::move, 100, 100));  // 200 px: 10400 px/s capped to 2600
  // The cap applies before the blend, giving 1430 px/s. Capping the blended 5720 would give 2600
  // instead.
  EXPECT_NEAR(ts._drag_scroll_vel_y, 0.55 * 2600, 1e-9);
}

TEST_F(TouchScrollScript, EmulatedMouseAndOtherButtonsIgnored) {
  TouchScrollInput in = mouse(K::press, 100, 300);
  in.emulated = true;
  ts._handle_touch_scroll_input(in);
  EXPECT_FALSE(ts.drag_scroll_active());
  ts._handle_touch_scroll_input(mouse(K::press, 100, 300, /*left=*/false));
  EXPECT_FALSE(ts.drag_scroll_active());
  // A finger drag is not continued by the mouse, nor by another finger.
  ts._handle_touch_scroll_input(finger(K::press, 100, 300, 0));
  // The press belongs to finger 0. Events from the mouse or finger 1 return false and leave the
  // offset alone, so a second contact cannot make the content jump.
  EXPECT_FALSE(ts._handle_touch_scroll_input(mouse(K::move, 100, 200)));
  EXPECT_FALSE(ts._handle_touch_scroll_input(finger(K::move, 100, 200, 1)));
  EXPECT_EQ(area->v, 100);
}

TEST_F(TouchScrollScript, FreedAreaDuringPress) {
  ts._handle_touch_scroll_input(finger(K::press, 100, 300));
  // The area goes away between press and move, as when a window closes under the finger. The move
  // must not write to it, and the release must still end the press so that the next one starts
  // fresh.
  area->alive = false;
  EXPECT_FALSE(ts._handle_touch_scroll_input(finger(K::move, 100, 200)));
  EXPECT_EQ(area->v, 100);
  ts._handle_touch_scroll_input(finger(K::release, 100, 200));
  EXPECT_FALSE(ts.drag_scroll_active());
}

TEST_F(TouchScrollScript, PressOutsideDoesNotStopGlideButNewPressDoes) {
  ts._drag_scroll_sc = area;
  ts._drag_scroll_vel_y = 500.0;
  // (900, 900) lies outside the 400 x 600 area, so no area is pressed and the running glide is not
  // interrupted.
  ts._handle_touch_scroll_input(finger(K::press, 900, 900));
  EXPECT_EQ(ts._drag_scroll_vel_y, 500.0);
  ts._handle_touch_scroll_input(finger(K::release, 900, 900));
  // A hidden area keeps its speed without moving.
  area->visible = false;
  // A tenth of a second at 500 px/s would be 50 px. Hidden, the area neither moves nor loses
  // speed, so the glide can resume once it is shown.
  ts._glide_touch_scroll(0.1);
  EXPECT_EQ(area->v, 100);
  EXPECT_EQ(ts._drag_scroll_vel_y, 500.0);
  area->visible = true;
  ts._handle_touch_scroll_input(finger(K::press, 100, 100));
  // Touching a gliding area stops it at once, before any movement.
  EXPECT_EQ(ts._drag_scroll_vel_y, 0.0);
}

TEST(TouchScrollInputMap, FromPlatformEvents) {
  platform::Event e;
  e.type = platform::EventType::touch_motion;
  e.finger = 2;
  e.x = 10;
  e.y = 20;
  TouchScrollInput in = touch_scroll_input_from(e);
  EXPECT_EQ(in.kind, K::move);
  EXPECT_TRUE(in.touch);
  EXPECT_EQ(in.finger, 2);
  // The same event is reused, so finger still holds 2 here; the event type decides that this is
  // not a touch.
  e.type = platform::EventType::mouse_down;
  e.button = platform::MouseButton::left;
  in = touch_scroll_input_from(e);
  EXPECT_EQ(in.kind, K::press);
  EXPECT_FALSE(in.touch);
  EXPECT_TRUE(in.left_button);
  e.type = platform::EventType::mouse_wheel;
  EXPECT_EQ(touch_scroll_input_from(e).kind, K::other);
}

}  // namespace
}  // namespace zv

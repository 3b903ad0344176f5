/*
 * Sends made-up mouse and touch events into a UiScreen and checks which controls receive them and
 * what state they are left in. An event goes first to the screen's input hook, if one is set, then
 * to the topmost control under the point that takes the mouse, and from there its signals run the
 * handlers the tests connect. Picking works on laid-out rects, so each test calls update_layout
 * after building its controls and before the first event. Deferred work, such as freeing queued
 * controls and counting down the tooltip delay, moves on only in process.
 */
#include <gtest/gtest.h>

#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace zv::ui {
namespace {

using platform::EventType;
using testing::click;
using testing::mouse;
using testing::UiTest;

class InputTest : public UiTest {};

// Records the control's name in the log on each press, and not on release, so the log reads as the
// order in which controls received the event. The handler keeps the log pointer, so the log must
// outlive any event sent to the control.
Control* add_box(Control& parent, Rect2 r, MouseFilter f, std::vector<std::string>* log,
                 std::string name) {
  auto* c = parent.add<Control>();
  c->name = name;
  c->set_position(r.pos);
  c->set_size(r.size);
  c->set_mouse_filter(f);
  c->gui_input.connect([log, name](InputEvent& e) {
    if (e.kind == InputEvent::Kind::mouse_button && e.pressed) log->push_back(name);
  });
  return c;
}

TEST_F(InputTest, ClickLandsOnTopmostControlThatStopsTheMouse) {
  UiScreen s({400, 400});
  std::vector<std::string> log;
  Control* back = add_box(s.root(), {{0, 0}, {200, 200}}, MouseFilter::stop, &log, "back");
  add_box(s.root(), {{50, 50}, {100, 100}}, MouseFilter::stop, &log, "front");
  add_box(s.root(), {{60, 60}, {50, 50}}, MouseFilter::ignore, &log, "ghost");
  // Its parent sits at the origin, so these are screen coordinates too. The point (160, 160) hits
  // it because the front box ends at 150.
  Control* pass = add_box(*back, {{150, 150}, {40, 40}}, MouseFilter::pass, &log, "pass");
  s.update_layout();

  EXPECT_TRUE(s.input(mouse(EventType::mouse_down, 70, 70)));  // through the ghost
  EXPECT_TRUE(s.input(mouse(EventType::mouse_down, 10, 10)));
  EXPECT_TRUE(s.input(mouse(EventType::mouse_down, 160, 160)));   // pass: itself, then its parent
  EXPECT_FALSE(s.input(mouse(EventType::mouse_down, 300, 300)));  // the root lets it through
  EXPECT_EQ(log, (std::vector<std::string>{"front", "back", "pass", "back"}));

  // A higher z-index draws and picks in front of later siblings.
  log.clear();
  // The front box still lies under (70, 70) and was added later, so only the z-index can make the
  // back one win.
  back->set_z_index(5);
  s.input(mouse(EventType::mouse_down, 70, 70));
  EXPECT_EQ(log, (std::vector<std::string>{"back"}));
  // Hidden controls take nothing.
  back->hide();
  log.clear();
  s.input(mouse(EventType::mouse_down, 70, 70));
  EXPECT_EQ(log, (std::vector<std::string>{"front"}));
  (void)pass;
}

TEST_F(InputTest, ButtonHoverPressReleaseAndDisabled) {
  UiScreen s({400, 400}, 2.0f);
  auto* b = s.root().add<Button>("OK");
  b->set_position({10, 10});
  b->set_size({80, 30});
  int clicks = 0, enters = 0, exits = 0;
  b->pressed.connect([&] { ++clicks; });
  b->mouse_entered.connect([&] { ++enters; });
  b->mouse_exited.connect([&] { ++exits; });
  s.update_layout();
  // Window pixels are twice the UI units at scale 2.
  click(s, 40, 40);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(b->is_hovered());
  // Pressed, moved off and released outside: no click.
  s.input(mouse(EventType::mouse_down, 40, 40));
  s.input(mouse(EventType::mouse_motion, 300, 300));
  EXPECT_EQ(exits, 1);
  s.input(mouse(EventType::mouse_up, 300, 300));
  EXPECT_EQ(clicks, 1);
  b->set_disabled(true);
  click(s, 40, 40);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->draw_state(), ButtonState::disabled);
  b->set_disabled(false);
  b->set_toggle_mode(true);
  click(s, 40, 40);
  EXPECT_TRUE(b->button_pressed());
  // A toggle stays down after the release, so it is drawn pressed with no pointer holding it.
  EXPECT_EQ(b->draw_state(), ButtonState::pressed);
}

TEST_F(InputTest, TouchFingersPressTheirOwnButtonsAndDragHookCancels) {
  UiScreen s({400, 400});
  auto* a = s.root().add<Button>("A");
  a->set_position({0, 0});
  a->set_size({100, 100});
  auto* b = s.root().add<Button>("B");
  b->set_position({200, 0});
  b->set_size({100, 100});
  int ca = 0, cb = 0;
  a->pressed.connect([&] { ++ca; });
  b->pressed.connect([&] { ++cb; });
  s.update_layout();
  auto touch = [&](EventType t, int finger, float x, float y) {
    platform::Event e;
    e.type = t;
    e.finger = finger;
    e.x = x;
    e.y = y;
    return s.input(e);
  };
  touch(EventType::touch_down, 0, 50, 50);
  // The second finger goes down and up while the first is still held. Each press has to be kept by
  // finger, or one release would end or click the other's button.
  touch(EventType::touch_down, 1, 250, 50);
  touch(EventType::touch_up, 1, 250, 50);
  touch(EventType::touch_up, 0, 50, 50);
  EXPECT_EQ(ca, 1);
  EXPECT_EQ(cb, 1);
  // A hook that takes over a drag (touch scrolling) cancels the press: no click on release.
  bool dragging = false;
  // The hook sees events before the controls do, and returning true keeps the event from them. It
  // swallows the release as well as the drag, because the gesture now belongs to the scrolling.
  s.input_hook = [&](const InputEvent& e) {
    if (e.kind == InputEvent::Kind::touch_drag && e.pos.y > 70) {
      dragging = true;
      s.cancel_pointer(e.finger);
      return true;
    }
    return e.kind == InputEvent::Kind::touch && !e.pressed && dragging;
  };
  touch(EventType::touch_down, 0, 50, 50);
  EXPECT_TRUE(a->is_pressing());
  // y = 80 passes the hook's limit of 70 but is still on the button, which ends at 100. Without
  // the cancel, the release would count as a click.
  touch(EventType::touch_motion, 0, 50, 80);
  EXPECT_FALSE(a->is_pressing());
  EXPECT_FALSE(a->is_hovered());
  touch(EventType::touch_up, 0, 50, 80);
  EXPECT_EQ(ca, 1);
}

TEST_F(InputTest, HandlerThatRebuildsItsOwnDialogIsSafe) {
  UiScreen s({400, 400});
  auto* holder = s.root().add<PanelContainer>();
  holder->set_size({300, 300});
  WeakRef<Button> first;
  int builds = 0;
  std::function<void()> rebuild = [&] {
    // Like a dialog refreshing itself: every child freed, new ones made, from the button's click.
    holder->queue_free_children();
    auto* body = holder->add<VBoxContainer>();
    auto* btn = body->add<Button>("Làm mới");
    btn->set_custom_minimum_size({100, 40});
    btn->pressed.connect([&] { rebuild(); });
    // Queuing the old children has already emptied the reference, so on a rebuild this points it
    // at the new button.
    if (!first) first = btn;
    ++builds;
  };
  rebuild();
  s.update_layout();
  // A separate copy is needed to watch the first button, since the rebuild sets the other
  // reference again.
  WeakRef<Button> old = first;
  click(s, 30, 20);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(old.is_valid());  // empties at once
  EXPECT_GT(queued_free_count(), 0u);
  s.process(0.016);
  EXPECT_EQ(queued_free_count(), 0u);
  // The new button has no place until it is laid out, so without this the next click could miss
  // it.
  s.update_layout();
  click(s, 30, 20);
  EXPECT_EQ(builds, 3);
  s.process(0.016);
  EXPECT_EQ(holder->child_count(), 1);
  // Freeing the hovered and focused control leaves the screen consistent.
  s.input(mouse(EventType::mouse_motion, 30, 20));
  ASSERT_NE(s.hovered(), nullptr);
  holder->queue_free();
  s.process(0.016);
  EXPECT_EQ(s.hovered(), nullptr);
  // Nothing is left at this point. The click must not reach the freed button through a remembered
  // hover, press or focus.
  click(s, 30, 20);
}

TEST_F(InputTest, TooltipAfterHoverDelayAndGoneOnLeave) {
  UiScreen s({400, 300});
  auto* b = s.root().add<Button>("?");
  b->set_position({10, 10});
  b->set_size({40, 40});
  b->tooltip_text = "Trợ giúp";
  s.update_layout();
  s.input(mouse(EventType::mouse_motion, 20, 20));
  s.process(0.3);
  EXPECT_EQ(s.overlay().child_count(), 0);
  // The waits add up to 0.7 s, so the delay lies somewhere above 0.3 s and within 0.7 s.
  s.process(0.4);
  ASSERT_EQ(s.overlay().child_count(), 1);
  Control* tip = s.overlay().child(0);
  s.update_layout();
  EXPECT_GE(tip->position().x, 20);
  // A tooltip that took the mouse could come between the pointer and its button, end the hover and
  // so close itself.
  EXPECT_EQ(tip->mouse_filter(), MouseFilter::ignore);
  bool shown = false;
  for (auto& c : s.build_draw_list().cmds)
    shown |= c.type == DrawCmdType::glyphs && c.text == "Trợ giúp";
  EXPECT_TRUE(shown);
  s.input(mouse(EventType::mouse_motion, 300, 250));
  // The leave takes effect in the overlay once a frame has been processed.
  s.process(0.016);
  EXPECT_EQ(s.overlay().child_count(), 0);
}

}  // namespace
}  // namespace zv::ui

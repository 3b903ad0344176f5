#include "engine/ui/tween.h"

#include <gtest/gtest.h>

#include "engine/gfx/node.h"
#include "engine/platform/clock.h"

namespace zv::ui {
namespace {

struct EaseCase {
  const char* name;
  Trans trans;
  Ease ease;
  float t, want;
};

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, KnownPoints) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(ease_value(c.t, c.trans, c.ease), c.want, 1e-3);
  EXPECT_NEAR(ease_value(0, c.trans, c.ease), 0, 1e-4);
  EXPECT_NEAR(ease_value(1, c.trans, c.ease), 1, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Easing,
    ::testing::Values(EaseCase{"linear", Trans::linear, Ease::in, 0.3f, 0.3f},
                      EaseCase{"sine_out", Trans::sine, Ease::out, 0.5f, 0.7071f},
                      EaseCase{"quad_out", Trans::quad, Ease::out, 0.5f, 0.75f},
                      EaseCase{"quad_in", Trans::quad, Ease::in, 0.5f, 0.25f},
                      EaseCase{"cubic_in_out", Trans::cubic, Ease::in_out, 0.25f, 0.0625f},
                      // back overshoots past 1 before settling
                      EaseCase{"back_out", Trans::back, Ease::out, 0.6f, 1.0994f}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps the engine from a manual clock, one read per frame, as the game loop does.
struct Driver {
  platform::ManualClock clock;
  TweenEngine engine;
  double last = 0;
  void frames(int n, int ms) {
    for (int i = 0; i < n; ++i) {
      clock.advance_msec(ms);
      double now = clock.now_sec();
      engine.step(now - last);
      last = now;
    }
  }
};

TEST(Tween, ParallelScaleAndModulateOnAControl) {
  Driver d;
  d.engine.step(0);
  Control c;
  auto tw = d.engine.create(WeakRef<Control>(&c));
  tween_scale(*tw, c, {0.94f, 0.94f}, 0.055).trans(Trans::quad).ease(Ease::out);
  tw->parallel();
  tween_modulate(*tw, c, {0.92f, 0.92f, 0.94f, 1}, 0.055).trans(Trans::quad).ease(Ease::out);
  d.frames(1, 0);  // the tween starts on the step after its creation
  d.frames(1, 25);
  float k = ease_value(25.0f / 55, Trans::quad, Ease::out);
  EXPECT_NEAR(c.scale().x, 1 + (0.94f - 1) * k, 1e-4);
  EXPECT_NEAR(c.modulate().r, 1 + (0.92f - 1) * k, 1e-4);
  d.frames(2, 20);
  EXPECT_FLOAT_EQ(c.scale().x, 0.94f);
  EXPECT_FLOAT_EQ(c.modulate().b, 0.94f);
  EXPECT_FALSE(tw->is_running());
  EXPECT_EQ(d.engine.running(), 0u);
}

TEST(Tween, HoldThenFadeSequenceAndRestartByKill) {
  Driver d;
  Control label;
  auto fade = [&] {
    auto tw = d.engine.create(WeakRef<Control>(&label));
    tw->interval(3.4);
    tween_alpha(*tw, label, 0, 0.7);
    return tw;
  };
  label.set_modulate({1, 1, 1, 1});
  TweenPtr t1 = fade();
  d.frames(1, 0);
  d.frames(100, 10);  // 1 s
  // A second toast: the old fade is killed and the new one holds 3.4 s from now.
  t1->kill();
  label.set_modulate({1, 1, 1, 1});
  TweenPtr t2 = fade();
  d.frames(1, 0);
  d.frames(339, 10);
  EXPECT_FLOAT_EQ(label.modulate().a, 1);
  d.frames(36, 10);  // 3.75 s into the second: half way through the fade
  EXPECT_NEAR(label.modulate().a, 0.5f, 0.02f);
  d.frames(40, 10);
  EXPECT_FLOAT_EQ(label.modulate().a, 0);
  EXPECT_FALSE(t2->is_running());
}

TEST(Tween, DiesWithItsControlAndRunsCallbacksInOrder) {
  Driver d;
  auto c = std::make_unique<Control>();
  auto parent = std::make_unique<Control>();
  Control* raw = parent->add_child(std::move(c));
  std::vector<int> order;
  auto tw = d.engine.create(WeakRef<Control>(raw));
  tw->callback([&] { order.push_back(1); });
  tween_position(*tw, *raw, {100, 0}, 1.0);
  tw->callback([&] { order.push_back(2); });
  d.frames(1, 0);
  d.frames(1, 500);
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_NEAR(raw->offset(SIDE_LEFT), 50, 0.5);
  raw->queue_free();
  d.frames(1, 600);
  EXPECT_EQ(order, (std::vector<int>{1}));  // never reached
  EXPECT_EQ(d.engine.running(), 0u);
  flush_queued_frees();

  // Any float through a setter, with a liveness check of its own (a 3D node elsewhere).
  bool alive = true;
  float v = 0;
  auto t = d.engine.create([&] { return alive; });
  t->property<float>([&] { return v; }, [&](const float& x) { v = x; }, 10, 1.0).delay(0.5);
  d.frames(1, 0);
  d.frames(1, 500);
  EXPECT_FLOAT_EQ(v, 0);
  d.frames(1, 250);
  EXPECT_NEAR(v, 2.5f, 1e-3);
  alive = false;
  d.frames(1, 250);
  EXPECT_NEAR(v, 2.5f, 1e-3);
}

TEST(Tween, MovesTurnsAndScalesA3dNodeAndDiesWithIt) {
  Driver d;
  auto root = gfx::make_node<gfx::Node3D>("Root");
  auto* n = root->add_child(gfx::make_node<gfx::Node3D>("Coin"));
  n->position = {0, 1, 0};
  auto tw = d.engine.create(gfx::NodeRef<>(n));
  tween_node_position(*tw, *n, {0, 3, 0}, 1.0).trans(Trans::linear);
  tw->parallel();
  tween_node_rotation(*tw, *n, {0, gfx::PI, 0}, 1.0).trans(Trans::linear);
  tw->parallel();
  tween_node_scale(*tw, *n, {2, 2, 2}, 1.0).trans(Trans::linear);
  d.frames(1, 0);
  d.frames(1, 500);
  EXPECT_NEAR(n->position.y, 2.0f, 1e-4);  // from where it was, not from zero
  EXPECT_NEAR(n->rotation.y, gfx::PI / 2, 1e-4);
  EXPECT_NEAR(n->scale.x, 1.5f, 1e-4);
  n->queue_free();
  gfx::flush_queued_frees();
  EXPECT_EQ(root->child_count(), 0u);
  d.frames(1, 100);  // the node is gone: the tween ends without touching it
  EXPECT_EQ(d.engine.running(), 0u);
}

}  // namespace
}  // namespace zv::ui

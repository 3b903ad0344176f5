// Property tweens over any value reachable through a setter: UI controls, 3D nodes, plain floats.
// Time comes from the caller (TweenEngine::step(dt)); a tween bound to an owner dies with it.
//
//   auto tw = engine.create(WeakRef<Control>(btn));             // dies when btn is freed
//   tween_scale(*tw, *btn, {1.035f, 1.035f}, 0.08).trans(Trans::sine).ease(Ease::out);
//   tw->parallel(); tween_modulate(*tw, *btn, {1.08f, 1.08f, 1.08f, 1}, 0.08);
//   tw->interval(3.4); tw->callback([] { ... });
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/gfx/node.h"
#include "engine/ui/control.h"

namespace zv::ui {

enum class Trans : uint8_t {
  linear,
  sine,
  quad,
  cubic,
  quart,
  quint,
  expo,
  circ,
  back,
  elastic,
  bounce
};
enum class Ease : uint8_t { in, out, in_out, out_in };

// The eased fraction for linear progress t in [0, 1].
float ease_value(float t, Trans trans, Ease ease);

// One animated value inside a tween.
class Tweener {
 public:
  Tweener& trans(Trans t) { return trans_ = t, *this; }
  Tweener& ease(Ease e) { return ease_ = e, *this; }
  Tweener& delay(double s) { return delay_ = s, *this; }

 private:
  friend class Tween;
  std::function<void()> begin;       // reads the start value
  std::function<void(float)> apply;  // eased fraction -> setter
  std::function<void()> call;        // callback steps
  double duration_ = 0, delay_ = 0;
  Trans trans_ = Trans::linear;
  Ease ease_ = Ease::in_out;
  bool started_ = false, done_ = false;
};

class Tween {
 public:
  // Steps run one after another; after parallel() the next step joins the previous one's group.
  Tween& parallel() { return next_parallel_ = true, *this; }
  Tween& set_parallel(bool all) { return all_parallel_ = all, *this; }
  // Any value through getter/setter; T needs +, - and * float (float, Vec2, Color ...).
  template <typename T>
  Tweener& property(std::function<T()> get, std::function<void(const T&)> set, T to, double dur);
  Tweener& interval(double seconds);
  Tweener& callback(std::function<void()> fn);
  void set_loops(int n) { loops_ = n; }  // 0: forever
  void kill() { killed_ = true; }
  bool is_running() const { return !killed_ && !finished_; }
  bool is_valid() const { return !killed_; }
  // Liveness of what the tween animates; checked before every step.
  void bind(std::function<bool()> alive) { alive_ = std::move(alive); }
  Signal<> finished;

  // Advances by dt seconds; false once the tween is over (finished, killed or its owner gone).
  bool step(double dt);

 private:
  Tweener& add(Tweener t);
  struct Group {
    std::vector<Tweener> steps;
  };
  std::vector<Group> groups_;
  size_t current_ = 0;
  double group_time_ = 0;
  int loops_ = 1, loop_done_ = 0;
  bool next_parallel_ = false, all_parallel_ = false;
  bool killed_ = false, finished_ = false;
  std::function<bool()> alive_;
};
using TweenPtr = std::shared_ptr<Tween>;

// Owns running tweens and steps them once per frame.
class TweenEngine {
 public:
  TweenPtr create();                        // unbound
  TweenPtr create(WeakRef<Control> owner);  // dies when owner is freed
  TweenPtr create(gfx::NodeRef<> owner);    // dies when the 3D node is freed
  TweenPtr create(std::function<bool()> alive);
  void step(double dt);  // tweens created during a step start on the next one
  size_t running() const { return tweens_.size(); }
  void kill_all() { tweens_.clear(); }

 private:
  std::vector<TweenPtr> tweens_;
  std::vector<TweenPtr> incoming_;
};

// Control properties.
Tweener& tween_position(Tween& tw, Control& c, Vec2 to, double dur);
Tweener& tween_scale(Tween& tw, Control& c, Vec2 to, double dur);
Tweener& tween_rotation(Tween& tw, Control& c, float to, double dur);
Tweener& tween_modulate(Tween& tw, Control& c, Color to, double dur);
Tweener& tween_self_modulate(Tween& tw, Control& c, Color to, double dur);
Tweener& tween_alpha(Tween& tw, Control& c, float to, double dur);  // modulate's alpha only

// 3D node properties (rotation: Euler angles in radians); a freed node is left alone.
Tweener& tween_node_position(Tween& tw, gfx::Node3D& n, gfx::Vec3 to, double dur);
Tweener& tween_node_scale(Tween& tw, gfx::Node3D& n, gfx::Vec3 to, double dur);
Tweener& tween_node_rotation(Tween& tw, gfx::Node3D& n, gfx::Vec3 to, double dur);

inline Color operator+(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(const Color& a, const Color& b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

template <typename T>
Tweener& Tween::property(std::function<T()> get, std::function<void(const T&)> set, T to,
                         double dur) {
  auto from = std::make_shared<T>(to);
  Tweener t;
  t.begin = [from, get] {
    if (get) *from = get();
  };
  t.apply = [from, set, to](float k) {
    if (set) set(*from + (to - *from) * k);
  };
  t.duration_ = dur;
  return add(std::move(t));
}

}  // namespace zv::ui

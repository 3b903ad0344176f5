/*
 * Runs timed animations: a tween is a list of groups played one after another, and the steps
 * inside a group run side by side. The engine advances each tween once per step call and drops it
 * when it reports false, whether it finished, was killed or lost its owner. Each step turns
 * elapsed time into progress from 0 to 1, bends it with ease_value and hands it to its apply
 * function. The helpers at the end build such steps for controls and 3D nodes through weak
 * handles.
 */
#include "engine/ui/tween.h"

#include <cmath>

namespace zv::ui {

namespace {

constexpr float PI = 3.14159265358979f;

// Gives the curves in their slow-start form; ease_value mirrors and joins them for the other
// modes. Back and elastic leave the 0..1 range on the way: back at 0.5 gives about -0.088, so the
// animated value first moves away from its target.
float ease_in(float t, Trans tr) {
  switch (tr) {
    case Trans::linear: return t;
    case Trans::sine: return 1 - std::cos(t * PI * 0.5f);
    case Trans::quad: return t * t;
    case Trans::cubic: return t * t * t;
    case Trans::quart: return t * t * t * t;
    case Trans::quint: return t * t * t * t * t;
    // The formula alone would start at 2^-10, about 0.001, and not at 0.
    case Trans::expo: return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Trans::circ: return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Trans::back: {
      const float s = 1.70158f;
      return t * t * ((s + 1) * t - s);
    }
    case Trans::elastic: {
      if (t <= 0 || t >= 1) return t;
      return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1.075f) * (2 * PI) / 0.3f);
    }
    case Trans::bounce: {
      // The bounce is defined as a landing, so it is evaluated backwards and flipped. The offsets
      // make neighbouring arcs meet at 1.
      float u = 1 - t, r;
      if (u < 1 / 2.75f)
        r = 7.5625f * u * u;
      else if (u < 2 / 2.75f)
        u -= 1.5f / 2.75f, r = 7.5625f * u * u + 0.75f;
      else if (u < 2.5f / 2.75f)
        u -= 2.25f / 2.75f, r = 7.5625f * u * u + 0.9375f;
      else
        u -= 2.625f / 2.75f, r = 7.5625f * u * u + 0.984375f;
      return 1 - r;
    }
  }
  return t;
}

}  // namespace

// With quad at t = 0.25, out gives 1 - 0.75² = 0.4375, in_out gives 0.5² / 2 = 0.125 and out_in
// gives (1 - 0.5²) / 2 = 0.375.
float ease_value(float t, Trans tr, Ease e) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (e) {
    case Ease::in: return ease_in(t, tr);
    case Ease::out: return 1 - ease_in(1 - t, tr);
    case Ease::in_out:
      return t < 0.5f ? ease_in(t * 2, tr) * 0.5f : 1 - ease_in((1 - t) * 2, tr) * 0.5f;
    case Ease::out_in:
      return t < 0.5f ? (1 - ease_in(1 - t * 2, tr)) * 0.5f : 0.5f + ease_in(t * 2 - 1, tr) * 0.5f;
  }
  return t;
}

Tweener& Tween::add(Tweener t) {
  // The parallel request for the next step is used up here, while all_parallel_ stays in force.
  // The first step opens a group in either case.
  if (groups_.empty() || !(next_parallel_ || all_parallel_)) groups_.emplace_back();
  next_parallel_ = false;
  groups_.back().steps.push_back(std::move(t));
  return groups_.back().steps.back();
}

// Has nothing to apply; it just keeps its group open for the given time.
Tweener& Tween::interval(double seconds) {
  Tweener t;
  t.duration_ = std::max(0.0, seconds);
  return add(std::move(t));
}

Tweener& Tween::callback(std::function<void()> fn) {
  Tweener t;
  t.call = std::move(fn);
  return add(std::move(t));
}

bool Tween::step(double dt) {
  if (killed_ || finished_) return false;
  // Checked before anything is applied, so a lost owner's values are not touched in this step. The
  // tween ends as killed and finished is not emitted.
  if (alive_ && !alive_()) {
    killed_ = true;
    return false;
  }
  group_time_ += std::max(0.0, dt);
  while (current_ < groups_.size()) {
    Group& g = groups_[current_];
    bool all_done = true;
    double group_len = 0;
    for (size_t i = 0; i < g.steps.size(); ++i) {
      Tweener& s = g.steps[i];
      // Measured before finished steps are skipped, because the group's full length is needed
      // below.
      group_len = std::max(group_len, s.delay_ + s.duration_);
      if (s.done_) continue;
      double local = group_time_ - s.delay_;
      if (local < 0) {
        all_done = false;
        continue;
      }
      // begin waits until the delay has passed and runs again on each loop.
      if (!s.started_) {
        s.started_ = true;
        if (s.begin) s.begin();
      }
      // A step without duration completes at once. The cap at 1 means a long frame still lands
      // exactly on the end of the curve.
      float k = s.duration_ > 0 ? static_cast<float>(std::min(1.0, local / s.duration_)) : 1.0f;
      if (s.apply) s.apply(ease_value(k, s.trans_, s.ease_));
      if (k >= 1) {
        s.done_ = true;
        // A callback may kill this tween or free what it animates: stop right there.
        if (s.call) {
          // The copy keeps the running function alive even if the callback changes the step that
          // holds it.
          auto fn = s.call;
          fn();
          if (killed_) return false;
        }
      } else {
        all_done = false;
      }
    }
    if (!all_done) return true;
    // Time left over goes to the next group within the same call: 0.6 s into a 0.5 s group starts
    // the next one at 0.1 s. Chains therefore keep their length at any frame rate.
    group_time_ = std::max(0.0, group_time_ - group_len);
    ++current_;
    // Zero loops repeats without end; 3 plays three passes, as the count reaches 3 after the last.
    // group_len is that of the last group, and requiring it to be positive stops a tween that
    // takes no time from circling here forever.
    if (current_ == groups_.size() && (loops_ == 0 || ++loop_done_ < loops_) && group_len > 0) {
      current_ = 0;
      for (auto& gr : groups_)
        for (auto& s : gr.steps) s.started_ = s.done_ = false;
    }
  }
  finished_ = true;
  finished.emit();
  return false;
}

// New tweens wait in incoming_ until the next engine step, so a callback can create one without
// growing the list being walked.
TweenPtr TweenEngine::create() {
  auto t = std::make_shared<Tween>();
  incoming_.push_back(t);
  return t;
}

TweenPtr TweenEngine::create(WeakRef<Control> owner) {
  auto t = create();
  t->bind([owner] { return owner.is_valid(); });
  return t;
}

TweenPtr TweenEngine::create(gfx::NodeRef<> owner) {
  auto t = create();
  t->bind([owner] { return owner.is_valid(); });
  return t;
}

TweenPtr TweenEngine::create(std::function<bool()> alive) {
  auto t = create();
  t->bind(std::move(alive));
  return t;
}

void TweenEngine::step(double dt) {
  for (auto& t : incoming_) tweens_.push_back(std::move(t));
  incoming_.clear();
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenPtr t = tweens_[i];  // a callback may create tweens; keep this one alive meanwhile
    // Ended tweens leave an empty slot, so indices stay valid during the loop; the slots are
    // removed after it.
    if (!t->step(dt)) tweens_[i].reset();
  }
  tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), nullptr), tweens_.end());
}

// Once the control is freed, writes do nothing, but the tween's clock runs on unless it was also
// bound to an owner.
Tweener& tween_position(Tween& tw, Control& c, Vec2 to, double dur) {
  WeakRef<Control> w(&c);
  return tw.property<Vec2>([w] { return w ? w->position() : Vec2{}; },
                           [w](const Vec2& v) {
                             if (w) w->set_position(v);
                           },
                           to, dur);
}

Tweener& tween_scale(Tween& tw, Control& c, Vec2 to, double dur) {
  WeakRef<Control> w(&c);
  return tw.property<Vec2>(
      [w] {
        // The fallback is the neutral scale, not zero.
        return w ? w->scale() : Vec2{1, 1};
      },
      [w](const Vec2& v) {
        if (w) w->set_scale(v);
      },
      to, dur);
}

Tweener& tween_rotation(Tween& tw, Control& c, float to, double dur) {
  WeakRef<Control> w(&c);
  return tw.property<float>([w] { return w ? w->rotation() : 0.0f; },
                            [w](const float& v) {
                              if (w) w->set_rotation(v);
                            },
                            to, dur);
}

Tweener& tween_modulate(Tween& tw, Control& c, Color to, double dur) {
  WeakRef<Control> w(&c);
  return tw.property<Color>([w] { return w ? w->modulate() : WHITE; },
                            [w](const Color& v) {
                              if (w) w->set_modulate(v);
                            },
                            to, dur);
}

Tweener& tween_self_modulate(Tween& tw, Control& c, Color to, double dur) {
  WeakRef<Control> w(&c);
  return tw.property<Color>([w] { return w ? w->self_modulate() : WHITE; },
                            [w](const Color& v) {
                              if (w) w->set_self_modulate(v);
                            },
                            to, dur);
}

Tweener& tween_alpha(Tween& tw, Control& c, float to, double dur) {
  WeakRef<Control> w(&c);
  return tw.property<float>([w] { return w ? w->modulate().a : 1.0f; },
                            [w](const float& v) {
                              // Reads the colour afresh on each write, so red, green and blue may
                              // be changed elsewhere while the alpha fades.
                              if (w) w->set_modulate(w->modulate().with_alpha(v));
                            },
                            to, dur);
}

namespace {

// A Vec3 member of a 3D node, read and written through a handle that empties when it is freed.
Tweener& tween_node_vec3(Tween& tw, gfx::Node3D& n, gfx::Vec3 gfx::Node3D::*field, gfx::Vec3 to,
                         double dur) {
  gfx::NodeRef<> ref(&n);
  return tw.property<gfx::Vec3>(
      [ref, field] {
        gfx::Node3D* p = ref.get();
        return p ? p->*field : gfx::Vec3{};
      },
      [ref, field](const gfx::Vec3& v) {
        // Writes the member directly, so no setter runs on the node.
        if (gfx::Node3D* p = ref.get()) p->*field = v;
      },
      to, dur);
}

}  // namespace

// This helper and the two below differ just in the member they pass.
Tweener& tween_node_position(Tween& tw, gfx::Node3D& n, gfx::Vec3 to, double dur) {
  return tween_node_vec3(tw, n, &gfx::Node3D::position, to, dur);
}

Tweener& tween_node_scale(Tween& tw, gfx::Node3D& n, gfx::Vec3 to, double dur) {
  return tween_node_vec3(tw, n, &gfx::Node3D::scale, to, dur);
}

Tweener& tween_node_rotation(Tween& tw, gfx::Node3D& n, gfx::Vec3 to, double dur) {
  return tween_node_vec3(tw, n, &gfx::Node3D::rotation, to, dur);
}

}  // namespace zv::ui

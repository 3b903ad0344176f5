/*
 * Turns touch and mouse events into scrolling of the registered areas. A press picks an area and
 * records where it began, moves scroll it once they have gone far enough to count as a drag, and a
 * release reports whether there was one. The area and the last speeds outlive the release, and the
 * glide step uses them to let the scrolling run out. One press is tracked at a time, by its finger
 * or the mouse's own index.
 */
#include "core/touch_scroll.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

// Lengths here are compared with positions already divided by the content scale, so they are view
// units rather than raw window pixels.
constexpr float DRAG_START_PX = 9.0f;
constexpr float RIGHT_BAR_STRIP_PX = 14.0f;
constexpr float MIN_AREA_WIDTH_PX = 24.0f;
constexpr double GLIDE_MIN_SPEED = 10.0;
constexpr double GLIDE_DECAY = 6.8;

// Halves round away from zero, 2.5 to 3 and -2.5 to -3, so equal moves in opposite directions
// scroll equally far.
int round_half_away(double v) { return static_cast<int>(std::lround(v)); }

// Exponential smoothing of a fling speed toward the speed this move implies.
double fling_speed(double speed, float movement, double gain, double cap) {
  // The sign flips because content scrolls against the finger. From rest, a move of -10 at gain 52
  // aims at 520 and gives 286; a second one gives about 415. Capping the target also keeps the
  // blended speed within the cap.
  return speed + (std::clamp(-movement * gain, -cap, cap) - speed) * 0.55;
}

}  // namespace

TouchScrollInput touch_scroll_input_from(const platform::Event& e, bool emulated,
                                         float content_scale) {
  using platform::EventType;
  TouchScrollInput in;
  // A scale of zero or less counts as 1, which keeps the division valid.
  const float s = content_scale > 0 ? content_scale : 1.0f;
  in.pos = {e.x / s, e.y / s};
  in.emulated = emulated;
  in.finger = e.finger;
  in.left_button = e.button == platform::MouseButton::left;
  switch (e.type) {
    case EventType::touch_down: in.kind = TouchScrollInput::Kind::press, in.touch = true; break;
    case EventType::touch_up: in.kind = TouchScrollInput::Kind::release, in.touch = true; break;
    case EventType::touch_motion: in.kind = TouchScrollInput::Kind::move, in.touch = true; break;
    case EventType::mouse_down: in.kind = TouchScrollInput::Kind::press; break;
    case EventType::mouse_up: in.kind = TouchScrollInput::Kind::release; break;
    case EventType::mouse_motion: in.kind = TouchScrollInput::Kind::move; break;
    default: in.kind = TouchScrollInput::Kind::other; break;
  }
  return in;
}

void TouchScroll::_register_touch_scroll(std::shared_ptr<TouchScrollArea> area) {
  if (!area || !area->exists()) return;
  area->prepare_for_touch();
  std::vector<std::shared_ptr<TouchScrollArea>> kept;
  kept.reserve(_touch_scroll_targets.size() + 1);
  // Rebuilding the list drops areas that are gone and any earlier entry with the same key, so
  // registering again moves an area to the end, where the search looks first.
  for (auto& a : _touch_scroll_targets)
    if (a && a->exists() && a->key() != area->key()) kept.push_back(a);
  kept.push_back(std::move(area));
  _touch_scroll_targets = std::move(kept);
}

std::shared_ptr<TouchScrollArea> TouchScroll::_find_touch_scroll_at(Vec2 p) const {
  // Newest first: where two areas overlap, the one registered later wins.
  for (auto it = _touch_scroll_targets.rbegin(); it != _touch_scroll_targets.rend(); ++it) {
    const auto& a = *it;
    if (!a || !a->exists() || !a->visible_in_tree()) continue;
    ScrollRect r = a->screen_rect();
    if (r.w <= MIN_AREA_WIDTH_PX) continue;
    const bool inside = p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
    // The strip at the right edge belongs to the area's own scroll bar.
    if (inside && (r.x + r.w) - p.x > RIGHT_BAR_STRIP_PX) return a;
  }
  return nullptr;
}

bool TouchScroll::begin_press(Vec2 p, int idx) {
  auto area = _find_touch_scroll_at(p);
  if (!area) return false;
  // Reached only on a hit, so a press outside every area leaves a running glide alone, while a
  // press inside one stops it by zeroing the speeds.
  _drag_scroll_sc = std::move(area);
  _drag_scroll_active = true;
  _drag_scroll_dragging = false;
  _drag_scroll_touch_idx = idx;
  _drag_scroll_start_pos = _drag_scroll_last_pos = p;
  _drag_scroll_vel_x = _drag_scroll_vel_y = 0.0;
  return false;  // the control under the press still sees it
}

bool TouchScroll::end_press() {
  // Read before the flags are cleared: true after a drag, false after a plain tap. The area and
  // speeds are kept for the glide.
  const bool was_drag = _drag_scroll_dragging;
  _drag_scroll_active = false;
  _drag_scroll_dragging = false;
  _drag_scroll_touch_idx = TOUCH_IDX_NONE;
  return was_drag;
}

bool TouchScroll::drag_to(Vec2 p, bool mouse) {
  const float mx = p.x - _drag_scroll_last_pos.x, my = p.y - _drag_scroll_last_pos.y;
  _drag_scroll_last_pos = p;
  if (!_drag_scroll_dragging) {
    const float dx = p.x - _drag_scroll_start_pos.x, dy = p.y - _drag_scroll_start_pos.y;
    // Measured from the press, not the last move, so a slow drag adds up: an offset of (6, 8) is
    // 10 and starts it, (6, 6) is about 8.5 and does not. The callback runs once per press.
    if (std::sqrt(dx * dx + dy * dy) > DRAG_START_PX) {
      _drag_scroll_dragging = true;
      if (on_drag_started) on_drag_started(p);
    }
  }
  if (!_drag_scroll_dragging) return false;
  TouchScrollArea& a = *_drag_scroll_sc;
  // Moving down 12 takes a scroll of 100 to 88. Only the lower end is held here, at 0.
  a.set_scroll_v(std::max(0, a.scroll_v() - round_half_away(my)));
  if (a.scrolls_horizontally()) a.set_scroll_h(std::max(0, a.scroll_h() - round_half_away(mx)));
  if (mouse) {
    // A mouse drag glides only vertically: its horizontal speed stays at the press's 0.
    _drag_scroll_vel_y = fling_speed(_drag_scroll_vel_y, my, 50.0, 2400.0);
  } else {
    _drag_scroll_vel_y = fling_speed(_drag_scroll_vel_y, my, 52.0, 2600.0);
    _drag_scroll_vel_x = fling_speed(_drag_scroll_vel_x, mx, 52.0, 2600.0);
  }
  return true;
}

bool TouchScroll::_handle_touch_scroll_input(const TouchScrollInput& ev) {
  using Kind = TouchScrollInput::Kind;
  // Needed for moves alone: a release must still end the press when its area has gone.
  const bool area_alive = _drag_scroll_sc && _drag_scroll_sc->exists();
  if (ev.touch) {
    switch (ev.kind) {
      case Kind::press: return begin_press(ev.pos, ev.finger);
      case Kind::release:
        if (_drag_scroll_active && _drag_scroll_touch_idx == ev.finger) return end_press();
        return false;
      case Kind::move:
        if (!_drag_scroll_active || !area_alive || _drag_scroll_touch_idx != ev.finger)
          return false;
        return drag_to(ev.pos, false);
      default: return false;
    }
  }
  // Mouse events derived from a touch were already handled as the touch itself.
  if (ev.emulated) return false;
  switch (ev.kind) {
    case Kind::press: return ev.left_button ? begin_press(ev.pos, TOUCH_IDX_MOUSE) : false;
    case Kind::release:
      if (ev.left_button && _drag_scroll_active && _drag_scroll_touch_idx == TOUCH_IDX_MOUSE)
        return end_press();
      return false;
    case Kind::move:
      if (!_drag_scroll_active || !area_alive || _drag_scroll_touch_idx != TOUCH_IDX_MOUSE)
        return false;
      return drag_to(ev.pos, true);
    default: return false;
  }
}

void TouchScroll::_glide_touch_scroll(double dt) {
  // Nothing glides while a press is held, as the drag itself moves the area.
  if (_drag_scroll_active || !_drag_scroll_sc) return;
  TouchScrollArea& a = *_drag_scroll_sc;
  if (!a.exists() || !a.visible_in_tree()) return;
  // An exponential in dt makes the slowdown independent of the step length: two steps of 0.05
  // shrink the speed as much as one of 0.1, to about half.
  const double decay = std::exp(-GLIDE_DECAY * dt);
  if (std::fabs(_drag_scroll_vel_y) > GLIDE_MIN_SPEED) {
    a.set_scroll_v(std::max(0, a.scroll_v() + round_half_away(_drag_scroll_vel_y * dt)));
    _drag_scroll_vel_y *= decay;
  } else {
    _drag_scroll_vel_y = 0.0;
  }
  // A touch drag records sideways speed even for an area that only scrolls vertically; here it is
  // cleared instead of applied.
  if (std::fabs(_drag_scroll_vel_x) > GLIDE_MIN_SPEED && a.scrolls_horizontally()) {
    a.set_scroll_h(std::max(0, a.scroll_h() + round_half_away(_drag_scroll_vel_x * dt)));
    _drag_scroll_vel_x *= decay;
  } else {
    _drag_scroll_vel_x = 0.0;
  }
}

}  // namespace zv

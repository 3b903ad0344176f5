// Drag-to-scroll for registered scroll areas, by finger or mouse, with a glide after a flick.
// A press that moves more than 9 px becomes a drag: it scrolls, and the control under it loses
// its hover and never gets the click. Positions, distances and speeds are UI-layer pixels (window
// pixels divided by the content scale), the units the areas scroll in, so content follows the
// finger at any scale. The state machine is pure: areas are reached through the
// small TouchScrollArea adapter, events through TouchScrollInput, time through dt.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/events.h"
#include "engine/util/vec2.h"

namespace zv {

struct ScrollRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // UI-layer pixels
};

// One scroll area as the scroller sees it; Main wraps a UI scroll container in one of these.
class TouchScrollArea {
 public:
  virtual ~TouchScrollArea() = default;
  virtual const void* key() const = 0;       // identity of the underlying widget
  virtual bool exists() const = 0;           // false once the widget is freed
  virtual bool visible_in_tree() const = 0;  // itself and every parent shown
  virtual ScrollRect screen_rect() const = 0;
  virtual bool scrolls_horizontally() const = 0;
  virtual int scroll_v() const = 0;
  virtual void set_scroll_v(int px) = 0;
  virtual int scroll_h() const = 0;
  virtual void set_scroll_h(int px) = 0;
  virtual void prepare_for_touch() {}  // once per registration: focus-follow off, bar styles
};

// A pointer event reduced to what the scroller needs.
struct TouchScrollInput {
  enum class Kind { press, release, move, other };
  Kind kind = Kind::other;
  bool touch = false;        // a finger event (else mouse)
  int finger = 0;            // finger index of a touch event
  bool left_button = false;  // mouse press/release of the left button
  bool emulated = false;     // a mouse event the platform derived from a touch (device id -1)
  Vec2 pos;                  // UI-layer pixels
};
// Maps a platform event (window pixels, divided here by the UI layer's content scale);
// `emulated` marks mouse events synthesised from touch.
TouchScrollInput touch_scroll_input_from(const platform::Event& e, bool emulated = false,
                                         float content_scale = 1.0f);

inline constexpr int TOUCH_IDX_NONE = -1;
inline constexpr int TOUCH_IDX_MOUSE = -2;

class TouchScroll {
 public:
  // Adds an area (again: moves it to the end); freed areas leave the list.
  void _register_touch_scroll(std::shared_ptr<TouchScrollArea> area);
  // The newest registered visible area taking a press at `p`, or null.
  std::shared_ptr<TouchScrollArea> _find_touch_scroll_at(Vec2 p) const;
  // True when the event was consumed (a drag move, or the release that ends a drag).
  bool _handle_touch_scroll_input(const TouchScrollInput& ev);
  // The per-frame glide of the last dragged area while no press is held.
  void _glide_touch_scroll(double dt);
  // Stops the vertical glide at once (a modal window that changes its body).
  void stop_glide() { _drag_scroll_vel_y = 0.0; }
  // Called when a press turns into a drag: the control under the pointer is told the pointer
  // left and the UI focus is released.
  std::function<void(Vec2)> on_drag_started;

  std::vector<std::shared_ptr<TouchScrollArea>> _touch_scroll_targets;  // oldest first
  std::shared_ptr<TouchScrollArea> _drag_scroll_sc;  // area of the current or last drag
  bool drag_scroll_active() const { return _drag_scroll_active; }
  bool _drag_scroll_dragging = false;           // that press moved more than 9 px
  int _drag_scroll_touch_idx = TOUCH_IDX_NONE;  // finger index, -2 mouse, -1 none
  double _drag_scroll_vel_y = 0.0;              // px/s, positive moves the content toward its end
  double drag_scroll_vel_x() const { return _drag_scroll_vel_x; }

 private:
  bool begin_press(Vec2 p, int idx);
  bool end_press();
  bool drag_to(Vec2 p, bool mouse);
  Vec2 _drag_scroll_start_pos;  // UI-layer px
  Vec2 _drag_scroll_last_pos;
  bool _drag_scroll_active = false;  // a press that began on a registered area is held
  double _drag_scroll_vel_x = 0.0;   // px/s
};

}  // namespace zv

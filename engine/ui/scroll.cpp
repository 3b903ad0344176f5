/*
 * Shows one child through a clipped window and shifts it by an offset, with scroll bars along the
 * right and bottom edges. Layout measures the content, takes off the room the bars need and places
 * the child at minus scroll_. The bar rectangles, the drawing and the mouse handling all work from
 * the content_size_ and scroll_ that layout leaves. Wheel, drag and ensure_visible change the
 * offset through the two setters, which clamp it and queue a layout, so the content moves when
 * that layout runs.
 */
#include <algorithm>

#include "engine/ui/containers.h"
#include "engine/ui/theme.h"

namespace zv::ui {

ScrollContainer::ScrollContainer() {
  set_clip_contents(true);
  set_mouse_filter(MouseFilter::pass);
}

void ScrollContainer::set_horizontal_mode(ScrollMode m) {
  hmode_ = m;
  update_minimum_size();
}

void ScrollContainer::set_vertical_mode(ScrollMode m) {
  vmode_ = m;
  update_minimum_size();
}

// The first visible child scrolls, so hiding it hands the role to the next visible one.
Control* ScrollContainer::content() const {
  for (auto& c : children())
    if (c->visible()) return c.get();
  return nullptr;
}

float ScrollContainer::bar_width() const {
  return scrollbar_min_width > 0 ? scrollbar_min_width : theme().scrollbar_width;
}

// Automatic bars need more than half a unit of overflow, so rounding in the sizes does not bring
// one up. The comparison is with the full size, not with the room the other bar leaves.
bool ScrollContainer::shows_bar(bool vertical) const {
  ScrollMode m = vertical ? vmode_ : hmode_;
  if (m == ScrollMode::always_show) return true;
  if (m != ScrollMode::auto_show) return false;
  return vertical ? content_size_.y > size().y + 0.5f : content_size_.x > size().x + 0.5f;
}

// With a 200x100 container, an 8-unit vertical bar and content of 192x300, the view is 192x100 and
// the furthest offset is {0, 200}.
Vec2 ScrollContainer::max_scroll() const {
  Vec2 view = size();
  if (shows_bar(true)) view.x -= bar_width();
  if (shows_bar(false)) view.y -= bar_width();
  return {std::max(0.0f, content_size_.x - view.x), std::max(0.0f, content_size_.y - view.y)};
}

// Clamps against the content size of the last layout. An unchanged offset returns before the
// signal, so a scrolled handler may set the same value again without recursing.
void ScrollContainer::set_scroll_h(float px) {
  float v = std::clamp(px, 0.0f, max_scroll().x);
  if (hmode_ == ScrollMode::disabled) v = 0;
  if (v == scroll_.x) return;
  scroll_.x = v;
  queue_layout();
  scrolled.emit();
}

void ScrollContainer::set_scroll_v(float px) {
  float v = std::clamp(px, 0.0f, max_scroll().y);
  if (vmode_ == ScrollMode::disabled) v = 0;
  if (v == scroll_.y) return;
  scroll_.y = v;
  queue_layout();
  scrolled.emit();
}

// An axis that cannot scroll must fit its content, so the content's minimum passes through. A
// permanent bar takes its width from the other axis; an automatic one reserves nothing here.
Vec2 ScrollContainer::get_minimum_size() const {
  Vec2 m;
  if (Control* c = content()) {
    Vec2 cm = c->combined_minimum_size();
    if (hmode_ == ScrollMode::disabled) m.x = cm.x;
    if (vmode_ == ScrollMode::disabled) m.y = cm.y;
  }
  if (vmode_ == ScrollMode::always_show) m.x += bar_width();
  if (hmode_ == ScrollMode::always_show) m.y += bar_width();
  return m;
}

void ScrollContainer::layout_children() {
  Control* c = content();
  if (!c) {
    content_size_ = {};
    scroll_ = {};
    return;
  }
  Vec2 cm = c->combined_minimum_size();
  // Whether a bar shows depends on the content size, which depends on the room the bar leaves.
  content_size_ = cm;
  Vec2 view = size();
  for (int pass = 0; pass < 2; ++pass) {
    view = size();
    if (shows_bar(true)) view.x -= bar_width();
    if (shows_bar(false)) view.y -= bar_width();
    content_size_ = {hmode_ == ScrollMode::disabled ? view.x : std::max(cm.x, view.x),
                     vmode_ == ScrollMode::disabled ? view.y : std::max(cm.y, view.y)};
  }
  Vec2 mx = max_scroll();
  // Content that shrank or a view that grew pulls the offset back into range. This writes scroll_
  // directly, so scrolled is not emitted and no further layout is queued from inside this one.
  scroll_ = {std::clamp(scroll_.x, 0.0f, mx.x), std::clamp(scroll_.y, 0.0f, mx.y)};
  c->set_rect_from_parent({{-scroll_.x, -scroll_.y}, content_size_});
  // Other visible children stay fixed over the view and do not scroll.
  for (auto& ch : children())
    if (ch.get() != c && ch->visible()) fit_child_in_rect(*ch, {{0, 0}, view});
}

// When both bars show, each stops one bar width short, so they do not overlap in the corner.
Rect2 ScrollContainer::bar_rect(bool vertical) const {
  float w = bar_width();
  Vec2 s = size();
  bool other = shows_bar(!vertical);
  if (vertical) return {{s.x - w, 0}, {w, s.y - (other ? w : 0)}};
  return {{0, s.y - w}, {s.x - (other ? w : 0), w}};
}

Rect2 ScrollContainer::grabber_rect(bool vertical) const {
  Rect2 bar = bar_rect(vertical);
  float view = vertical ? bar.size.y : bar.size.x;
  float total = vertical ? content_size_.y : content_size_.x;
  float off = vertical ? scroll_.y : scroll_.x;
  // The grabber covers the same share of the bar as the view does of the content: a 100-unit bar
  // over 400 units of content gives 25. The inner min keeps the lower bound from passing the upper
  // one on bars shorter than 16, as std::clamp requires.
  float len = total > 0 ? std::clamp(view * view / total, std::min(view, 16.0f), view) : view;
  float maxs = vertical ? max_scroll().y : max_scroll().x;
  float pos = maxs > 0 ? (view - len) * off / maxs : 0;
  if (vertical) return {{bar.pos.x, bar.pos.y + pos}, {bar.size.x, len}};
  return {{bar.pos.x + pos, bar.pos.y}, {len, bar.size.y}};
}

void ScrollContainer::draw(DrawContext& ctx) {
  const Theme& th = theme();
  for (bool vertical : {true, false}) {
    if (!shows_bar(vertical)) continue;
    const StyleBoxPtr& rail = rail_style ? rail_style : th.scroll_rail;
    int id = vertical ? 1 : 2;
    // Pressed wins over hover, and a style set on the container wins over the theme's. The ids 1
    // (vertical) and 2 (horizontal) are the ones on_gui_input stores; 0 means no bar.
    const StyleBoxPtr& grab =
        bar_drag_ == id
            ? (grabber_pressed_style ? grabber_pressed_style : th.scroll_grabber_pressed)
        : bar_hover_ == id ? (grabber_hover_style ? grabber_hover_style : th.scroll_grabber_hover)
                           : (grabber_style ? grabber_style : th.scroll_grabber);
    if (rail) rail->draw(ctx.dl, bar_rect(vertical), ctx.xf, ctx.modulate);
    if (grab) grab->draw(ctx.dl, grabber_rect(vertical), ctx.xf, ctx.modulate);
  }
}

void ScrollContainer::on_gui_input(InputEvent& e) {
  using K = InputEvent::Kind;
  if (e.kind == K::mouse_wheel) {
    Vec2 before = scroll_;
    // Shift turns the wheel sideways, and so does a disabled vertical axis.
    bool vert = vmode_ != ScrollMode::disabled && !(e.mods & platform::MOD_SHIFT);
    if (vert)
      set_scroll_v(scroll_.y - e.wheel * wheel_step);
    else if (hmode_ != ScrollMode::disabled)
      set_scroll_h(scroll_.x - e.wheel * wheel_step);
    // At the end of the range the event stays unaccepted, which leaves it free for another
    // control.
    if (!(before == scroll_)) e.accept();
    return;
  }
  int over = 0;
  if (shows_bar(true) && bar_rect(true).has_point(e.local))
    over = 1;
  else if (shows_bar(false) && bar_rect(false).has_point(e.local))
    over = 2;
  if (e.kind == K::mouse_motion) {
    bar_hover_ = over;
    if (bar_drag_) {
      bool v = bar_drag_ == 1;
      Rect2 bar = bar_rect(v), grab = grabber_rect(v);
      float track = (v ? bar.size.y - grab.size.y : bar.size.x - grab.size.x);
      float moved = (v ? e.local.y : e.local.x) - drag_start_pos_;
      float maxs = v ? max_scroll().y : max_scroll().x;
      // Reverses grabber_rect: with 75 units of free track and a range of 300, moving 10 scrolls
      // 40. Measuring from the press, not from the last motion, keeps the grabber under the
      // pointer after an overshoot.
      float target = track > 0 ? drag_start_scroll_ + moved * maxs / track : 0;
      v ? set_scroll_v(target) : set_scroll_h(target);
      e.accept();
    }
    return;
  }
  if (e.kind == K::mouse_button && e.button == platform::MouseButton::left) {
    if (e.pressed && over) {
      bool v = over == 1;
      Rect2 g = grabber_rect(v);
      if (!g.has_point(e.local)) {
        // A press on the rail pages toward it.
        float page = v ? size().y : size().x;
        float dir = (v ? e.local.y < g.top() : e.local.x < g.left()) ? -1.0f : 1.0f;
        v ? set_scroll_v(scroll_.y + dir * page) : set_scroll_h(scroll_.x + dir * page);
      }
      // A rail press also starts a drag. The start offset is read after the paging, so the first
      // motion continues from the new position.
      bar_drag_ = over;
      drag_start_pos_ = v ? e.local.y : e.local.x;
      drag_start_scroll_ = v ? scroll_.y : scroll_.x;
      e.accept();
    } else if (!e.pressed && bar_drag_) {
      // The release ends the drag wherever the pointer is, even off the bar.
      bar_drag_ = 0;
      e.accept();
    }
  }
}

void ScrollContainer::ensure_visible(Control& d) {
  // The rectangles compared below must reflect pending layout changes and the current offset.
  update_layout();
  Rect2 dr = d.global_rect(), vr = global_rect();
  Vec2 view = size();
  if (shows_bar(true)) vr.size.x -= bar_width();
  if (shows_bar(false)) vr.size.y -= bar_width();
  (void)view;
  if (vmode_ != ScrollMode::disabled) {
    // A control that fits scrolls just far enough to show its far edge. One larger than the view
    // aligns its near edge: spanning 50 to 200 in a view of 100, it scrolls by min(100, 50) = 50.
    if (dr.top() < vr.top())
      set_scroll_v(scroll_.y - (vr.top() - dr.top()));
    else if (dr.bottom() > vr.bottom())
      set_scroll_v(scroll_.y + std::min(dr.bottom() - vr.bottom(), dr.top() - vr.top()));
  }
  if (hmode_ != ScrollMode::disabled) {
    if (dr.left() < vr.left())
      set_scroll_h(scroll_.x - (vr.left() - dr.left()));
    else if (dr.right() > vr.right())
      set_scroll_h(scroll_.x + std::min(dr.right() - vr.right(), dr.left() - vr.left()));
  }
}

}  // namespace zv::ui

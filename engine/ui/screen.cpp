/*
 * Hosts two control trees, root_ and an overlay_ above it, and connects them to platform events,
 * time and drawing. input converts an event to UI units, offers it to the hook, and routes it:
 * pointer events go to the control under the pointer or the one holding the capture, keys to the
 * focused control, and unhandled ones climb the parents. Hover, focus, captures and the popup are
 * shared state that on_control_removed and on_control_hidden clear for a whole subtree. process
 * advances tweens and the tooltip and carries out queued frees; build_draw_list settles the layout
 * before it draws.
 */
#include "engine/ui/screen.h"

#include "engine/platform/window.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"

namespace zv::ui {

namespace {

// A control counts as inside itself, and a null c is inside nothing.
bool is_inside(const Control* c, const Control* ancestor) {
  for (; c; c = c->parent())
    if (c == ancestor) return true;
  return false;
}

constexpr int MAX_FINGERS = 10;

}  // namespace

std::string WindowClipboard::get() { return w_.clipboard_get(); }
void WindowClipboard::set(const std::string& t) { w_.clipboard_set(t); }

UiScreen::UiScreen(Vec2 window_px, float content_scale)
    : root_(std::make_unique<Control>()), overlay_(std::make_unique<Control>()) {
  root_->screen_ = this;
  overlay_->screen_ = this;
  root_->name = "root";
  overlay_->name = "overlay";
  root_->set_mouse_filter(MouseFilter::ignore);
  overlay_->set_mouse_filter(MouseFilter::ignore);
  // Has to be set before set_window_size, which divides by it; the clamp keeps it above 0. A
  // window 1920 px wide at scale 1.5 gives a root 1280 units wide.
  scale_ = std::clamp(content_scale, 0.25f, 8.0f);
  set_window_size(window_px);
}

UiScreen::~UiScreen() {
  // Dropped first, so that removing an open popup during the teardown does not run its close
  // callback.
  popup_close_ = nullptr;
  root_.reset();
  overlay_.reset();
  flush_queued_frees();
}

void UiScreen::set_window_size(Vec2 px) {
  window_px_ = px;
  Rect2 r{{0, 0}, px / scale_};
  root_->set_rect_from_parent(r);
  overlay_->set_rect_from_parent(r);
}

void UiScreen::set_content_scale(float s) {
  scale_ = std::clamp(s, 0.25f, 8.0f);
  set_window_size(window_px_);
}

InputEvent UiScreen::to_ui(const platform::Event& e) const {
  using T = platform::EventType;
  InputEvent ie;
  ie.pos = Vec2{e.x, e.y} / scale_;
  ie.relative = Vec2{e.dx, e.dy} / scale_;
  ie.mods = e.mods;
  switch (e.type) {
    case T::mouse_down:
    case T::mouse_up:
      ie.kind = InputEvent::Kind::mouse_button;
      ie.button = e.button;
      ie.pressed = e.type == T::mouse_down;
      break;
    case T::mouse_motion: ie.kind = InputEvent::Kind::mouse_motion; break;
    case T::mouse_wheel:
      ie.kind = InputEvent::Kind::mouse_wheel;
      // A wheel event is placed at the last known mouse position. Its dy is the wheel amount, not
      // a distance, so relative is cleared.
      ie.pos = last_mouse_;
      ie.wheel = e.dy;
      ie.relative = {};
      break;
    case T::touch_down:
    case T::touch_up:
      ie.kind = InputEvent::Kind::touch;
      ie.finger = e.finger;
      ie.pressed = e.type == T::touch_down;
      break;
    case T::touch_motion:
      ie.kind = InputEvent::Kind::touch_drag;
      ie.finger = e.finger;
      break;
    case T::key_down:
    case T::key_up:
      ie.kind = InputEvent::Kind::key;
      ie.key = e.key;
      ie.pressed = e.type == T::key_down;
      ie.repeat = e.repeat;
      break;
    case T::text_input:
      ie.kind = InputEvent::Kind::text;
      ie.text = e.text;
      break;
    default: break;
  }
  return ie;
}

bool UiScreen::input(const platform::Event& e, bool ask_hook) {
  using T = platform::EventType;
  switch (e.type) {
    case T::window_resized:
      set_window_size({static_cast<float>(e.width), static_cast<float>(e.height)});
      return false;
    case T::focus_lost:
      cancel_pointer(-1);
      for (int f = 0; f < MAX_FINGERS; ++f) cancel_pointer(f);
      return false;
    case T::quit:
    case T::focus_gained: return false;
    default: break;
  }
  // Window and focus events have returned above and do not reach the hook. The hook gets an event
  // converted for it alone, so changes it makes to that event do not carry over into the routing
  // below.
  if (ask_hook && claim_by_hook(e)) return true;
  InputEvent ie = to_ui(e);
  bool touch = ie.kind == InputEvent::Kind::touch || ie.kind == InputEvent::Kind::touch_drag;
  // The finger number indexes finger_capture_, so others are turned away before routing.
  if (touch && (ie.finger < 0 || ie.finger >= MAX_FINGERS)) return false;
  return ie.is_pointer() ? route_pointer(ie) : route_key(ie);
}

bool UiScreen::claim_by_hook(const platform::Event& e) {
  using T = platform::EventType;
  switch (e.type) {
    case T::window_resized:
    case T::focus_lost:
    case T::quit:
    case T::focus_gained: return false;
    default: break;
  }
  InputEvent ie = to_ui(e);
  bool touch = ie.kind == InputEvent::Kind::touch || ie.kind == InputEvent::Kind::touch_drag;
  if (touch && (ie.finger < 0 || ie.finger >= MAX_FINGERS)) return false;
  return input_hook && input_hook(ie);
}

Control* UiScreen::control_at(Vec2 p) {
  // Picking needs current rectangles, so a pending layout is done first.
  update_layout();
  if (Control* c = overlay_->pick(p, {}, nullptr)) return c;
  return root_->pick(p, {}, nullptr);
}

// A control that stops the pointer ends the climb, handled or not. The wheel climbs on past it,
// and the result is still true if a stopping control was passed.
bool UiScreen::bubble(Control* target, InputEvent& e) {
  bool wheel = e.kind == InputEvent::Kind::mouse_wheel;
  bool stopped = false;
  for (Control* c = target; c; c = c->parent()) {
    if (c->mouse_filter() == MouseFilter::ignore) continue;
    WeakRef<Control> guard(c);
    Control* up = c->parent();
    if (c->deliver_input(e)) return true;
    if (c->mouse_filter() == MouseFilter::stop) {
      // The wheel still reaches an enclosing scroll area through buttons and labels.
      if (!wheel) return true;
      stopped = true;
    }
    if (!guard) {
      // The handler freed its own control: the event ends here.
      (void)up;
      return true;
    }
  }
  return stopped;
}

void UiScreen::set_hover(Control* picked) {
  // The control that owns the pointer: the first one up the chain that stops it.
  Control* c = picked;
  while (c && c->mouse_filter() != MouseFilter::stop) c = c->parent();
  if (!c) c = picked;
  if (hover_.get() == c) return;
  Control* old = hover_.get();
  // Hover is switched before the exit handlers run, so they already see the new state.
  hover_ = c;
  hover_time_ = 0;
  if (tooltip_) tooltip_->queue_free();
  tooltip_shown_ = false;
  if (old) {
    old->on_mouse_exit();
    old->mouse_exited.emit();
  }
  // An exit handler may have moved the hover again; c is entered only if it is still the hovered
  // control.
  if (c && hover_.get() == c) {
    c->on_mouse_enter();
    c->mouse_entered.emit();
  }
  update_cursor();
}

CursorShape UiScreen::cursor_shape() const {
  // A control that lets the pointer pass shows its parent's shape (a button's icon or label).
  for (Control* c = hover_.get(); c; c = c->parent()) {
    if (c->cursor != CursorShape::arrow) return c->cursor;
    // The climb ends at the control that owns the pointer, so a panel behind a button does not
    // lend the button its shape.
    if (c->mouse_filter() == MouseFilter::stop) break;
  }
  return CursorShape::arrow;
}

void UiScreen::update_cursor() {
  CursorShape s = cursor_shape();
  if (s == shown_cursor_) return;
  shown_cursor_ = s;
  if (cursor_handler) cursor_handler(s);
}

bool UiScreen::route_pointer(InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::mouse_motion: {
      last_mouse_ = e.pos;
      Control* target = control_at(e.pos);
      set_hover(target);
      // During a press the motion goes to the captured control alone, without climbing, while
      // hover keeps following what is under the pointer.
      if (Control* cap = mouse_capture_.get()) {
        cap->deliver_input(e);
        return true;
      }
      return target ? bubble(target, e) : false;
    }
    case K::mouse_button:
    case K::touch: {
      bool touch = e.kind == K::touch;
      WeakRef<Control>& cap = touch ? finger_capture_[e.finger] : mouse_capture_;
      if (!touch) last_mouse_ = e.pos;
      if (e.pressed) {
        Control* target = control_at(e.pos);
        // The press that closes a popup is used up here, so it does not also act on the control
        // below it. A press on nothing counts as outside.
        if (popup_ && !is_inside(target, popup_.get())) {
          close_popup();
          return true;
        }
        if (target && target->focus_mode() != FocusMode::none)
          set_focus(target);
        else if (focus_ && target != focus_.get())
          set_focus(nullptr);
        if (touch) set_hover(target);
        cap = target;
        return target ? bubble(target, e) : false;
      }
      // The release goes to the control that took the press, wherever the pointer is now. The
      // capture is dropped first, so handlers find it already free.
      Control* c = cap.get();
      cap.reset();
      bool used = c ? bubble(c, e) : false;
      if (touch) {
        set_hover(nullptr);
      } else {
        set_hover(control_at(e.pos));
      }
      return used;
    }
    case K::touch_drag: {
      // A drag goes to the control where the finger came down; with no such control it is reported
      // as unused.
      Control* c = finger_capture_[e.finger].get();
      if (!c) return false;
      c->deliver_input(e);
      return true;
    }
    case K::mouse_wheel: {
      Control* target = control_at(e.pos);
      return target ? bubble(target, e) : false;
    }
    default: return false;
  }
}

bool UiScreen::route_key(InputEvent& e) {
  for (Control* c = focus_.get(); c; c = c->parent()) {
    WeakRef<Control> guard(c);
    if (c->deliver_input(e)) return true;
    // A handler that freed its own control counts as having used the event, and the climb must not
    // go on to read c->parent().
    if (!guard) return true;
  }
  return false;
}

void UiScreen::cancel_pointer(int finger) {
  WeakRef<Control>* cap = finger < 0             ? &mouse_capture_
                          : finger < MAX_FINGERS ? &finger_capture_[finger]
                                                 : nullptr;
  if (!cap) return;
  if (Control* c = cap->get()) {
    // The press may have climbed through the ancestors, so they are told as well and can drop what
    // they keep of it.
    for (Control* p = c; p; p = p->parent()) p->on_pointer_cancel();
  }
  cap->reset();
  set_hover(nullptr);
}

void UiScreen::set_focus(Control* c) {
  if (focus_.get() == c) return;
  Control* old = focus_.get();
  focus_ = c;
  if (old) {
    old->on_focus_changed(false);
    old->focus_exited.emit();
  }
  // As in set_hover, the exit handlers may have moved the focus on, and then c gets no enter
  // calls.
  if (c && focus_.get() == c) {
    c->on_focus_changed(true);
    c->focus_entered.emit();
    for (Control* p = c->parent(); p; p = p->parent())
      if (auto* sc = dynamic_cast<ScrollContainer*>(p); sc && sc->follow_focus)
        sc->ensure_visible(*c);
  }
}

// Forgets references into the leaving subtree. Hover and captures are dropped without callbacks,
// unlike in on_control_hidden, and a lost popup still runs its close callback.
void UiScreen::on_control_removed(Control& c) {
  if (hover_ && is_inside(hover_.get(), &c)) hover_.reset();
  if (focus_ && is_inside(focus_.get(), &c)) {
    Control* f = focus_.get();
    focus_.reset();
    f->on_focus_changed(false);
  }
  if (mouse_capture_ && is_inside(mouse_capture_.get(), &c)) mouse_capture_.reset();
  for (auto& f : finger_capture_)
    if (f && is_inside(f.get(), &c)) f.reset();
  if (popup_ && is_inside(popup_.get(), &c)) {
    popup_.reset();
    if (auto fn = std::move(popup_close_)) fn();
  }
}

void UiScreen::on_control_hidden(Control& c) {
  if (hover_ && is_inside(hover_.get(), &c)) set_hover(nullptr);
  if (focus_ && is_inside(focus_.get(), &c)) set_focus(nullptr);
  if (mouse_capture_ && is_inside(mouse_capture_.get(), &c)) cancel_pointer(-1);
  for (int f = 0; f < MAX_FINGERS; ++f)
    if (finger_capture_[f] && is_inside(finger_capture_[f].get(), &c)) cancel_pointer(f);
}

void UiScreen::open_popup(Control* popup, std::function<void()> on_close) {
  close_popup();
  popup_ = popup;
  popup_close_ = std::move(on_close);
}

void UiScreen::close_popup() {
  Control* p = popup_.get();
  // The popup state is cleared before the callback runs, so the callback may open another popup,
  // and the later free of p does not report the close a second time.
  popup_.reset();
  auto fn = std::move(popup_close_);
  popup_close_ = nullptr;
  if (p) p->queue_free();
  if (fn) fn();
}

void UiScreen::update_tooltip(double dt) {
  Control* h = hover_.get();
  // The timer stands still while the mouse is captured, and one hover shows its tip once;
  // set_hover resets both.
  if (!h || h->tooltip_text.empty() || mouse_capture_ || tooltip_shown_) return;
  hover_time_ += dt;
  if (hover_time_ < tooltip_delay) return;
  tooltip_shown_ = true;
  auto* tip = overlay_->add<PanelContainer>();
  tip->set_style(h->theme().popup_panel);
  tip->set_mouse_filter(MouseFilter::ignore);
  tip->set_z_index(1000);
  auto* l = tip->add<Label>(h->tooltip_text);
  l->set_font_size(h->theme().font_size * 0.85f);
  tip->set_theme(nullptr);
  Vec2 ms = tip->combined_minimum_size();
  Vec2 p = last_mouse_ + Vec2{12, 18};
  // Keeps the tip on screen: with a width of 800, a tip of 100 and the mouse at 790, 802 becomes
  // 700. For a tip wider than the screen the inner max keeps the upper bound at 0, as clamp needs
  // it no lower than the lower one.
  p.x = std::clamp(p.x, 0.0f, std::max(0.0f, size().x - ms.x));
  p.y = std::clamp(p.y, 0.0f, std::max(0.0f, size().y - ms.y));
  tip->set_position(p);
  tip->set_size(ms);
  tooltip_ = tip;
}

void UiScreen::process(double dt) {
  tweens_.step(dt);
  update_tooltip(dt);
  // Controls passed to queue_free are destroyed here, outside event handling.
  flush_queued_frees();
  // Hovered controls may have gone or changed their shape since the last event.
  update_cursor();
}

void UiScreen::update_layout() {
  // One pass may ask for another, so it repeats, but four passes at most keep controls that go on
  // disturbing each other from hanging the frame.
  for (int pass = 0; pass < 4 && root_->layout_pending(); ++pass) root_->update_layout();
  for (int pass = 0; pass < 4 && overlay_->layout_pending(); ++pass) overlay_->update_layout();
}

const DrawList& UiScreen::build_draw_list() {
  for (int pass = 0; pass < 2; ++pass) {
    update_layout();
    // Each pass starts from an empty list, or the second would add to the first. The overlay is
    // drawn last to lie on top, matching control_at, which picks from it first.
    dl_.clear();
    root_->draw_tree(dl_, {}, WHITE, scale_, nullptr);
    overlay_->draw_tree(dl_, {}, WHITE, scale_, nullptr);
    // Drawing may settle a wrapped label's height; draw again with the settled layout.
    if (!root_->layout_pending() && !overlay_->layout_pending()) break;
  }
  return dl_;
}

}  // namespace zv::ui

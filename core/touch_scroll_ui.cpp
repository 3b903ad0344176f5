// Touch scrolling over the UI toolkit's scroll areas.
#include <memory>

#include "core/main.h"
#include "core/panel_styles.h"
#include "core/touch_scroll.h"
#include "core/widget_kit.h"
#include "engine/ui/containers.h"
#include "engine/ui/screen.h"

namespace zv {
namespace {

// A scroll container as the touch scroller sees it, in UI-layer pixels (the units it scrolls in).
class UiScrollArea final : public TouchScrollArea {
 public:
  // The address is kept beside the weak reference because the reference goes empty once the widget
  // is freed, while key() must still return the same identity.
  explicit UiScrollArea(ui::ScrollContainer* sc) : sc_(sc), key_(sc) {}
  const void* key() const override { return key_; }
  bool exists() const override { return sc_.is_valid(); }
  bool visible_in_tree() const override { return sc_ && sc_->is_visible_in_tree(); }
  ScrollRect screen_rect() const override {
    // A freed container reports a rectangle at 0, 0 with no size, and the other accessors likewise
    // fall back to false or 0, so a stale entry can still be queried.
    if (!sc_) return {};
    const ui::Rect2 r = sc_->global_rect();
    return {r.pos.x, r.pos.y, r.size.x, r.size.y};
  }
  bool scrolls_horizontally() const override {
    return sc_ && sc_->horizontal_mode() != ui::ScrollMode::disabled;
  }
  // The cast drops the fraction, so an offset of 37.8 reads as 37.
  int scroll_v() const override { return sc_ ? static_cast<int>(sc_->scroll_v()) : 0; }
  void set_scroll_v(int px) override {
    if (sc_) sc_->set_scroll_v(static_cast<float>(px));
  }
  int scroll_h() const override { return sc_ ? static_cast<int>(sc_->scroll_h()) : 0; }
  void set_scroll_h(int px) override {
    if (sc_) sc_->set_scroll_h(static_cast<float>(px));
  }
  void prepare_for_touch() override {
    if (!sc_) return;
    sc_->follow_focus = false;
    sc_->scrollbar_min_width = 6;
    // Each call makes a separate box, so the four styles set below share no object and one can be
    // changed alone.
    auto flat = [](ui::Color c) {
      auto b = std::make_shared<ui::StyleBoxFlat>();
      b->bg_color = c;
      b->set_corner_radius_all(3);
      return b;
    };
    sc_->grabber_style = flat({0.28f, 0.82f, 1.0f, 0.55f});
    sc_->grabber_hover_style = flat({0.45f, 0.94f, 1.0f, 0.85f});
    sc_->grabber_pressed_style = flat({0.45f, 0.94f, 1.0f, 0.85f});
    sc_->rail_style = flat({0.03f, 0.08f, 0.18f, 0.35f});
  }

 private:
  ui::WeakRef<ui::ScrollContainer> sc_;
  const void* key_;  // identity only, never dereferenced
};

// Positions are copied without a division by the content scale, unlike in touch_scroll_input_from.
// The emulated flag keeps its default of false here.
TouchScrollInput from_ui_event(const ui::InputEvent& e) {
  using K = ui::InputEvent::Kind;
  TouchScrollInput in;
  in.pos = e.pos;
  in.finger = e.finger;
  // Set for every event kind, so it has meaning only together with a mouse press or release.
  in.left_button = e.button == platform::MouseButton::left;
  switch (e.kind) {
    case K::touch:
      in.touch = true;
      in.kind = e.pressed ? TouchScrollInput::Kind::press : TouchScrollInput::Kind::release;
      break;
    case K::touch_drag: in.touch = true, in.kind = TouchScrollInput::Kind::move; break;
    case K::mouse_button:
      in.kind = e.pressed ? TouchScrollInput::Kind::press : TouchScrollInput::Kind::release;
      break;
    case K::mouse_motion: in.kind = TouchScrollInput::Kind::move; break;
    default: in.kind = TouchScrollInput::Kind::other; break;
  }
  return in;
}

}  // namespace

void Main::_register_touch_scroll(ui::ScrollContainer* area) {
  ui::UiScreen* canvas = kit.canvas.get();
  if (!area) return;
  // Both callbacks are installed together, on the first registration that finds a canvas without a
  // hook; later calls only add their area. With no canvas yet the area is still listed, and the
  // hook waits for a later registration.
  if (canvas && !canvas->input_hook) {
    canvas->input_hook = [this](const ui::InputEvent& e) {
      return touch._handle_touch_scroll_input(from_ui_event(e));
    };
    touch.on_drag_started = [this](Vec2) {
      // The canvas is looked up again when a drag starts, so the handler does not depend on the
      // pointer seen at registration.
      ui::UiScreen* c = kit.canvas.get();
      if (!c) return;
      // The control under the pointer loses its hover and press: a drag never clicks.
      const int idx = touch._drag_scroll_touch_idx;
      // The scroller numbers the mouse -2, but the canvas is given -1 for it; finger indices pass
      // unchanged, so finger 0 stays 0.
      c->cancel_pointer(idx == TOUCH_IDX_MOUSE ? -1 : idx);
      c->set_focus(nullptr);
    };
  }
  touch._register_touch_scroll(std::make_shared<UiScrollArea>(area));
}

}  // namespace zv

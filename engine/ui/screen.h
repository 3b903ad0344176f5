// The screen layer: the root control sized to the window in UI units (window pixels divided by
// the content scale), input routing, focus, the frame's tweens and the deferred frees.
//
// Per frame: input(e) for each event, process(dt), then build_draw_list() and render it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/events.h"
#include "engine/ui/control.h"
#include "engine/ui/tween.h"

namespace zv::platform {
class Window;
}

namespace zv::ui {

// The system clipboard as the UI reaches it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string get() = 0;
  virtual void set(const std::string& text) = 0;
};

// Clipboard over the platform window.
class WindowClipboard final : public Clipboard {
 public:
  explicit WindowClipboard(platform::Window& w) : w_(w) {}
  std::string get() override;
  void set(const std::string& text) override;

 private:
  platform::Window& w_;
};

// An in-memory clipboard (headless runs and tests).
class MemoryClipboard final : public Clipboard {
 public:
  std::string get() override { return text; }
  void set(const std::string& t) override { text = t; }
  std::string text;
};

class UiScreen {
 public:
  explicit UiScreen(Vec2 window_px = {1280, 720}, float content_scale = 1);
  ~UiScreen();
  Control& root() { return *root_; }

  // Size and scale: the root measures window / scale UI units; drawing multiplies by scale.
  void set_window_size(Vec2 px);
  void set_content_scale(float s);  // clamped to 0.25..8
  float content_scale() const { return scale_; }
  Vec2 window_size() const { return window_px_; }
  Vec2 size() const { return root_->size(); }

  // Input: routes one platform event; true when the UI consumed it (the game skips it then).
  // `ask_hook` false: the caller offered the event to the hook already (claim_by_hook).
  bool input(const platform::Event& e, bool ask_hook = true);
  // Runs before routing with the event in UI units; returning true consumes it (touch scrolling).
  std::function<bool(const InputEvent&)> input_hook;
  // Offers the event to the hook alone, ahead of the game's own handling; true when it claimed
  // it. The caller then routes an unclaimed event with `input(e, false)`.
  bool claim_by_hook(const platform::Event& e);
  // Ends the press and hover of a pointer without a click (-1: the mouse, else a finger).
  void cancel_pointer(int finger);
  Control* control_at(Vec2 ui_point);  // topmost control that takes the pointer there
  Control* hovered() const { return hover_.get(); }

  // Focus and text entry.
  void set_focus(Control* c);  // null clears
  Control* focused() const { return focus_.get(); }
  void set_clipboard(Clipboard* c) { clipboard_ = c; }
  Clipboard* clipboard() const { return clipboard_; }
  std::function<void(bool on)> text_input_handler;  // start/stop the platform's text input
  // Called when the pointer's shape changes: the shape of the hovered control (or of the nearest
  // ancestor it lets the pointer pass to), else the arrow.
  std::function<void(CursorShape)> cursor_handler;
  CursorShape cursor_shape() const;

  // Frame: tweens, tooltip timer, then the deferred frees.
  void process(double dt);
  TweenEngine& tweens() { return tweens_; }
  void update_layout();
  const DrawList& build_draw_list();  // lays out first
  const DrawList& draw_list() const { return dl_; }
  double tooltip_delay = 0.6;  // seconds of hovering before a tooltip shows

  // Called by controls leaving the tree or hiding: drop hover, focus and captures inside them.
  void on_control_removed(Control& c);
  void on_control_hidden(Control& c);
  // Popups (drop-down lists) live in an overlay above the root; a press outside closes them.
  Control& overlay() { return *overlay_; }
  void open_popup(Control* popup, std::function<void()> on_close);
  void close_popup();

 private:
  InputEvent to_ui(const platform::Event& e) const;
  bool route_pointer(InputEvent& e);
  bool route_key(InputEvent& e);
  bool bubble(Control* target, InputEvent& e);
  void set_hover(Control* c);
  void update_cursor();
  void update_tooltip(double dt);

  std::unique_ptr<Control> root_;
  std::unique_ptr<Control> overlay_;  // popups and the tooltip, drawn above root
  Vec2 window_px_;
  float scale_ = 1;
  DrawList dl_;
  TweenEngine tweens_;
  WeakRef<Control> hover_, focus_, mouse_capture_;
  WeakRef<Control> finger_capture_[10];
  Vec2 last_mouse_, last_finger_[10];
  Clipboard* clipboard_ = nullptr;
  WeakRef<Control> popup_;
  std::function<void()> popup_close_;
  WeakRef<Control> tooltip_;
  double hover_time_ = 0;
  bool tooltip_shown_ = false;
  CursorShape shown_cursor_ = CursorShape::arrow;  // as last passed to cursor_handler
};

}  // namespace zv::ui

// The window tests and tools use: no SDL at all, events only from push_event.
#include <deque>
#include <set>

#include "engine/platform/window_backends.h"

namespace zv::platform {
namespace {

// Pushed events wait in `queue_` until poll_events() hands them out in order; the other setters
// just record their value for the matching getter.
class HeadlessWindow final : public Window {
 public:
  // The count goes up here and down in the destructor, which keeps open_url() from starting a
  // browser exactly as long as such a window lives.
  explicit HeadlessWindow(const WindowOptions& opts)
      : width_(opts.width), height_(opts.height), fullscreen_(opts.fullscreen) {
    ++headless_window_count();
  }
  ~HeadlessWindow() override { --headless_window_count(); }

  bool has_gl() const override { return false; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  void poll_events(std::vector<Event>& out) override {
    while (!queue_.empty()) {
      const Event& e = queue_.front();
      // Key state follows the events as the game sees them, so polling matches what was handled.
      if (e.type == EventType::key_down) down_.insert(e.key);
      if (e.type == EventType::key_up) down_.erase(e.key);
      // Losing focus releases all keys, since their key_up events may never come.
      if (e.type == EventType::focus_lost) down_.clear();
      // `e` refers to the queue's front, so it must be copied out before pop_front() destroys it.
      out.push_back(e);
      queue_.pop_front();
    }
  }
  // Key state does not change yet: is_key_pressed() answers for this event only after the next
  // poll_events().
  void push_event(const Event& e) override { queue_.push_back(e); }
  bool is_key_pressed(KeyCode key) const override { return down_.count(key) != 0; }
  void swap() override {}
  // The size stays as it was and no resize event is queued.
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  bool is_fullscreen() const override { return fullscreen_; }
  void start_text_input() override {}
  void stop_text_input() override {}
  std::string clipboard_get() const override { return clipboard_; }
  void clipboard_set(const std::string& text) override { clipboard_ = text; }
  void set_cursor(CursorShape shape) override { cursor_ = shape; }
  CursorShape cursor() const override { return cursor_; }

 private:
  int width_, height_;
  bool fullscreen_;
  std::deque<Event> queue_;
  // A set, so repeated key_down events for one key are undone by a single key_up.
  std::set<KeyCode> down_;
  std::string clipboard_;
  CursorShape cursor_ = CursorShape::arrow;
};

}  // namespace

int& headless_window_count() {
  static int count = 0;
  return count;
}

std::unique_ptr<Window> make_headless_window(const WindowOptions& opts) {
  return std::make_unique<HeadlessWindow>(opts);
}

// The headless branch does not touch SDL; a null result comes from the SDL branch.
std::unique_ptr<Window> open_window(const WindowOptions& opts) {
  return opts.headless ? make_headless_window(opts) : make_sdl_window(opts);
}

}  // namespace zv::platform

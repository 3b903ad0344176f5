// The window and its OpenGL ES 3.0 context, the event stream and system services.
//
// A headless window (`WindowOptions::headless`) opens no OS window and starts no SDL video: it has
// a fixed size, no GL context, an event queue that tests push into, key state tracked from the
// pushed events and an in-memory clipboard. Text input is on when a window opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/events.h"

namespace zv::platform {

struct WindowOptions {
  std::string title = "Zorvik";
  int width = 1280;
  int height = 720;
  bool headless = false;  // no OS window and no GL (logic tests)
  bool hidden = false;    // a real GL context in an unshown window (render tests)
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual bool has_gl() const = 0;  // false when headless
  virtual int width() const = 0;    // drawable size in pixels
  virtual int height() const = 0;
  virtual void poll_events(std::vector<Event>& out) = 0;  // appends what arrived since last call
  virtual void push_event(const Event& e) = 0;            // queued for the next poll (tests)
  virtual bool is_key_pressed(KeyCode key) const = 0;     // key-state polling
  virtual void swap() = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool is_fullscreen() const = 0;
  virtual void start_text_input() = 0;
  virtual void stop_text_input() = 0;
  virtual std::string clipboard_get() const = 0;
  virtual void clipboard_set(const std::string& text) = 0;
  // The mouse pointer's shape from now on; a headless window only records it.
  virtual void set_cursor(CursorShape shape) = 0;
  virtual CursorShape cursor() const = 0;
};

// Opens a window; on failure returns null and logs why (no display, no GL ES 3.0).
std::unique_ptr<Window> open_window(const WindowOptions& opts);

// Opens an http or https address in the system browser; any other scheme is refused (false).
// While a headless window is open, accepted addresses are only logged (true).
bool open_url(const std::string& url);
// True for "http://" or "https://" (any case) followed by a host, with no spaces or control bytes.
bool is_http_url(const std::string& url);
// Tests route accepted addresses here instead of the browser; an empty hook restores the browser.
void set_open_url_hook(std::function<bool(const std::string& url)> hook);

// The system locale as "vi_VN", "en_US" ... (empty when unknown).
std::string system_locale();
// The local UTC offset in minutes and the time-zone name ("Asia/Ho_Chi_Minh", or "" when unknown).
int utc_offset_minutes();
std::string time_zone_name();

}  // namespace zv::platform

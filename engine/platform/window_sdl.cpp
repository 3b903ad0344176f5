// The SDL2 window with an OpenGL ES 3.0 context, and its event mapping.
#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/keys.h"
#include "engine/platform/window_backends.h"
#include "engine/util/log.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZV_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_LEAK_CHECKED 1
#endif
#endif
#ifdef ZV_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

namespace zv::platform {
namespace {

#ifdef ZV_LEAK_CHECKED
// Under the leak checker: the GL driver keeps a few blocks of its own until exit, and once SDL has
// unloaded it their stacks show no module, so no suppression can name the driver. Every module of
// the GL stack loaded with the context stays loaded for the process's life instead; the check
// then still sees and reports every block of ours.
void keep_gl_driver_loaded() {
  std::vector<std::string> paths;  // collected first: the loader is locked during the walk
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const char* path = info->dlpi_name;
        if (!path || !*path) return 0;
        const char* base = std::strrchr(path, '/');
        base = base ? base + 1 : path;
        for (const char* part : {"libGL", "libEGL", "libgallium", "_dri.so", "libglapi", "LLVM"})
          if (std::strstr(base, part)) {
            static_cast<std::vector<std::string>*>(out)->push_back(path);
            break;
          }
        return 0;
      },
      &paths);
  // RTLD_NOLOAD takes only what is loaded already; RTLD_NODELETE keeps it past every dlclose.
  // The handles are never closed.
  for (const std::string& p : paths) dlopen(p.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

static_assert(keys::KEY_RIGHT == SDLK_RIGHT && keys::KEY_LSHIFT == SDLK_LSHIFT &&
                  keys::KEY_F12 == SDLK_F12 && keys::KEY_HOME == SDLK_HOME &&
                  keys::KEY_DELETE == SDLK_DELETE && keys::KEY_ESCAPE == SDLK_ESCAPE &&
                  keys::KEY_ENTER == SDLK_RETURN && keys::KEY_KP_ENTER == SDLK_KP_ENTER,
              "keys.h must hold SDL keycode values");

uint16_t map_mods(uint16_t m) {
  uint16_t out = MOD_NONE;
  if (m & KMOD_SHIFT) out |= MOD_SHIFT;
  if (m & KMOD_CTRL) out |= MOD_CTRL;
  if (m & KMOD_ALT) out |= MOD_ALT;
  if (m & KMOD_GUI) out |= MOD_GUI;
  return out;
}

MouseButton map_button(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::left;
    case SDL_BUTTON_MIDDLE: return MouseButton::middle;
    case SDL_BUTTON_RIGHT: return MouseButton::right;
    default: return MouseButton::none;
  }
}

class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* w, SDL_GLContext gl) : win_(w), gl_(gl) { update_size(); }
  ~SdlWindow() override {
    for (SDL_Cursor* c : cursors_)
      if (c) SDL_FreeCursor(c);
    SDL_GL_DeleteContext(gl_);
    SDL_DestroyWindow(win_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool has_gl() const override { return true; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  void poll_events(std::vector<Event>& out) override {
    while (!pushed_.empty()) {
      const Event& e = pushed_.front();
      if (e.type == EventType::key_down) pushed_down_.insert(e.key);
      if (e.type == EventType::key_up) pushed_down_.erase(e.key);
      if (e.type == EventType::focus_lost) pushed_down_.clear();
      out.push_back(e);
      pushed_.pop_front();
    }
    SDL_Event se;
    while (SDL_PollEvent(&se)) map_event(se, out);
  }

  void push_event(const Event& e) override { pushed_.push_back(e); }

  bool is_key_pressed(KeyCode key) const override {
    if (pushed_down_.count(key)) return true;
    SDL_Scancode sc = SDL_GetScancodeFromKey(key);
    if (sc == SDL_SCANCODE_UNKNOWN) return false;
    int n = 0;
    const Uint8* state = SDL_GetKeyboardState(&n);
    return sc < n && state[sc] != 0;
  }

  void swap() override { SDL_GL_SwapWindow(win_); }

  void set_fullscreen(bool on) override {
    if (SDL_SetWindowFullscreen(win_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      log_warn("window", "fullscreen change failed: %s", SDL_GetError());
    update_size();
  }
  bool is_fullscreen() const override {
    return (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  void start_text_input() override { SDL_StartTextInput(); }
  void stop_text_input() override { SDL_StopTextInput(); }

  std::string clipboard_get() const override {
    char* text = SDL_GetClipboardText();  // "" (never null) when empty, freed by us either way
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
  void clipboard_set(const std::string& text) override {
    if (SDL_SetClipboardText(text.c_str()) != 0)
      log_warn("window", "clipboard write failed: %s", SDL_GetError());
  }

  void set_cursor(CursorShape shape) override {
    if (shape == cursor_) return;
    cursor_ = shape;
    size_t i = static_cast<size_t>(shape);
    if (i >= cursors_.size()) return;
    // System cursors are made on first use and kept; a platform without one keeps the arrow.
    if (!cursors_[i]) {
      static constexpr SDL_SystemCursor SYS[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                 SDL_SYSTEM_CURSOR_IBEAM};
      cursors_[i] = SDL_CreateSystemCursor(SYS[i]);
      if (!cursors_[i]) return;
    }
    SDL_SetCursor(cursors_[i]);
  }
  CursorShape cursor() const override { return cursor_; }

 private:
  void update_size() { SDL_GL_GetDrawableSize(win_, &width_, &height_); }
  CursorShape cursor_ = CursorShape::arrow;
  std::array<SDL_Cursor*, 3> cursors_{};  // by CursorShape

  // Fingers are numbered by the lowest free slot, so the first finger down is 0, the next 1.
  int finger_down(SDL_FingerID id) {
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == id) return int(i);
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == kFreeFinger) return fingers_[i] = id, int(i);
    fingers_.push_back(id);
    return int(fingers_.size() - 1);
  }
  int finger_index(SDL_FingerID id) const {
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == id) return int(i);
    return -1;
  }

  void map_touch(const SDL_TouchFingerEvent& t, std::vector<Event>& out) {
    Event e;
    e.x = t.x * float(width_), e.y = t.y * float(height_);
    e.dx = t.dx * float(width_), e.dy = t.dy * float(height_);
    if (t.type == SDL_FINGERDOWN) {
      e.type = EventType::touch_down;
      e.finger = finger_down(t.fingerId);
    } else {
      int idx = finger_index(t.fingerId);
      if (idx < 0) return;  // a finger that went down before the window saw it
      e.finger = idx;
      if (t.type == SDL_FINGERUP) {
        e.type = EventType::touch_up;
        fingers_[size_t(idx)] = kFreeFinger;
      } else {
        e.type = EventType::touch_motion;
      }
    }
    out.push_back(e);
  }

  void map_event(const SDL_Event& se, std::vector<Event>& out) {
    Event e;
    switch (se.type) {
      case SDL_QUIT: e.type = EventType::quit; break;
      case SDL_WINDOWEVENT:
        if (se.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          update_size();
          e.type = EventType::window_resized;
          e.width = width_, e.height = height_;
        } else if (se.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          e.type = EventType::focus_lost;
        } else if (se.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          e.type = EventType::focus_gained;
        } else {
          return;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        e.type = se.type == SDL_KEYDOWN ? EventType::key_down : EventType::key_up;
        e.key = se.key.keysym.sym;
        e.mods = map_mods(se.key.keysym.mod);
        e.repeat = se.key.repeat != 0;
        break;
      case SDL_TEXTINPUT:
        e.type = EventType::text_input;
        e.text = se.text.text;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (se.button.which == SDL_TOUCH_MOUSEID) return;
        e.type = se.type == SDL_MOUSEBUTTONDOWN ? EventType::mouse_down : EventType::mouse_up;
        e.button = map_button(se.button.button);
        e.x = float(se.button.x), e.y = float(se.button.y);
        break;
      case SDL_MOUSEMOTION:
        if (se.motion.which == SDL_TOUCH_MOUSEID) return;
        e.type = EventType::mouse_motion;
        e.x = float(se.motion.x), e.y = float(se.motion.y);
        e.dx = float(se.motion.xrel), e.dy = float(se.motion.yrel);
        break;
      case SDL_MOUSEWHEEL: {
        if (se.wheel.which == SDL_TOUCH_MOUSEID) return;
        e.type = EventType::mouse_wheel;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        e.x = float(mx), e.y = float(my);
        float sign = se.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.dx = sign * se.wheel.preciseX, e.dy = sign * se.wheel.preciseY;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: map_touch(se.tfinger, out); return;
      default: return;
    }
    out.push_back(std::move(e));
  }

  static constexpr SDL_FingerID kFreeFinger = -1;
  SDL_Window* win_;
  SDL_GLContext gl_;
  int width_ = 0, height_ = 0;
  std::deque<Event> pushed_;
  std::set<KeyCode> pushed_down_;
  std::vector<SDL_FingerID> fingers_;  // slot -> finger id, kFreeFinger when lifted
};

}  // namespace

std::unique_ptr<Window> make_sdl_window(const WindowOptions& opts) {
  // Touch and mouse stay separate streams: the game handles each itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log_error("window", "no video (%s); without a display run under xvfb-run -a", SDL_GetError());
    return nullptr;
  }
  // With no display SDL quietly picks its offscreen driver: the game would run unseen. Only take
  // it when asked for by name (render tests do).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "offscreen") == 0 &&
      !(wanted && std::strcmp(wanted, "offscreen") == 0)) {
    log_error("window", "no display found; without one run under xvfb-run -a");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The world draws into targets of its own; the window takes only the composite and the UI,
  // which need no depth or stencil. Without them a software rasteriser also fills flat colour
  // several times faster.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (opts.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (opts.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, opts.width, opts.height, flags);
  if (!w) {
    log_error("window", "cannot create the window: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext gl = SDL_GL_CreateContext(w);
  if (!gl) {
    log_error("window", "no OpenGL ES 3.0 context: %s", SDL_GetError());
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w, gl);
#ifdef ZV_LEAK_CHECKED
  keep_gl_driver_loaded();
#endif
  if (SDL_GL_SetSwapInterval(opts.vsync ? 1 : 0) != 0 && opts.vsync)
    log_info("window", "vsync unavailable: %s", SDL_GetError());
  return std::make_unique<SdlWindow>(w, gl);
}

}  // namespace zv::platform

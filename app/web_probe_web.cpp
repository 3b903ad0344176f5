// The browser tests' window into the client (see web_probe.h).
#include <emscripten/emscripten.h>

#include <set>
#include <string>

#include "app/web_probe.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/ui/containers.h"
#include "engine/ui/screen.h"

namespace zv {
namespace {

// The three pointers are borrowed and stay null until set_probe_scene(). The counters work without
// them, so touches polled before the scene exists are already counted.
struct Probe {
  const Main* scene = nullptr;
  Net* net = nullptr;
  const I18n* i18n = nullptr;
  long frames = 0;
  std::set<int> fingers_down;  // finger indexes now down
  size_t max_fingers = 0;      // most fingers down at once
  long touch_downs = 0;
  std::string text;  // the last report, kept for the caller to read
};

// One instance, built on first use, is shared by the window wrapper, the setters and the exported
// function. Its totals are never reset, so a test should compare two reports rather than expect a
// count to start at zero.
Probe& probe() {
  static Probe p;
  return p;
}

class ProbedWindow final : public platform::Window {
 public:
  explicit ProbedWindow(std::unique_ptr<platform::Window> w) : w_(std::move(w)) {}
  bool has_gl() const override { return w_->has_gl(); }
  int width() const override { return w_->width(); }
  int height() const override { return w_->height(); }
  void poll_events(std::vector<platform::Event>& out) override {
    // The caller's vector may already hold events, and only those the inner window appends now may
    // be counted. With 2 events present and 3 added, the loop looks at indexes 2 to 4.
    size_t first = out.size();
    w_->poll_events(out);
    Probe& p = probe();
    for (size_t i = first; i < out.size(); ++i) {
      const platform::Event& e = out[i];
      if (e.type == platform::EventType::touch_down) {
        ++p.touch_downs;
        // The set ignores a finger that is already down, while touch_downs still rises. Down 0,
        // down 1, up 0, down 0 gives touch_downs 3 and max_fingers 2.
        p.fingers_down.insert(e.finger);
        if (p.fingers_down.size() > p.max_fingers) p.max_fingers = p.fingers_down.size();
      } else if (e.type == platform::EventType::touch_up) {
        // Erasing a finger that is not in the set does nothing, so an unmatched touch_up cannot
        // push the count below zero.
        p.fingers_down.erase(e.finger);
      }
    }
  }
  void push_event(const platform::Event& e) override { w_->push_event(e); }
  bool is_key_pressed(platform::KeyCode key) const override { return w_->is_key_pressed(key); }
  void swap() override { w_->swap(); }
  void set_fullscreen(bool on) override { w_->set_fullscreen(on); }
  bool is_fullscreen() const override { return w_->is_fullscreen(); }
  void start_text_input() override { w_->start_text_input(); }
  void stop_text_input() override { w_->stop_text_input(); }
  std::string clipboard_get() const override { return w_->clipboard_get(); }
  void clipboard_set(const std::string& text) override { w_->clipboard_set(text); }
  void set_cursor(platform::CursorShape shape) override { w_->set_cursor(shape); }
  platform::CursorShape cursor() const override { return w_->cursor(); }

 private:
  std::unique_ptr<platform::Window> w_;
};

// The login widgets a test presses, by widget key.
constexpr const char* PRESSED_KEYS[] = {"btn_guest_ref",  "btn_open_login_ref", "btn_open_reg_ref",
                                        "login_user_inp", "login_pass_inp",     "btn_login_ref",
                                        "btn_reg_ref",    "login_nick_inp"};

// A control's box in window pixels, [x, y, w, h]; null while it is not on screen.
Json window_box(const ui::Control* c, float scale) {
  // The null test comes first, so callers may pass the result of a failed lookup straight in. The
  // returned nullptr turns into a JSON null.
  if (!c || !c->is_visible_in_tree()) return nullptr;
  const ui::Rect2 r = c->global_rect();
  // The control's rectangle is in canvas units, and the scale turns position and size alike into
  // window pixels: x 100 at scale 1.5 is reported as 150.
  return Json::array({r.pos.x * scale, r.pos.y * scale, r.size.x * scale, r.size.y * scale});
}

// Where the pressable login widgets are, and the first saved slot's button as "login_slot_btn_0".
Json widget_boxes(const Main& m) {
  Json out = Json::object();
  const ui::UiScreen* canvas = m.kit.canvas.get();
  if (!canvas) return out;
  const float scale = canvas->content_scale();
  // A key whose widget is absent or hidden is still written, with null, so a test can tell it from
  // a mistyped key.
  for (const char* key : PRESSED_KEYS) out[key] = window_box(m.find_widget(key), scale);
  const ui::HBoxContainer* slots = m.login._login_slots_box.get();
  // The tests run left to right and each guards the next: the box exists, it has a first row, and
  // that row has a first child. If one fails, the slot is reported as null.
  const ui::Control* first =
      slots && slots->child_count() > 0 && slots->children()[0]->child_count() > 0
          ? slots->children()[0]->children()[0].get()
          : nullptr;
  out["login_slot_btn_0"] = window_box(first, scale);
  return out;
}

}  // namespace

std::unique_ptr<platform::Window> make_probed_window(std::unique_ptr<platform::Window> inner) {
  return std::make_unique<ProbedWindow>(std::move(inner));
}

void set_probe_scene(const Main* scene, Net* net, const I18n* i18n) {
  probe().scene = scene;
  probe().net = net;
  probe().i18n = i18n;
}

void count_probe_frame() { ++probe().frames; }

}  // namespace zv

extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_web_probe() {
  // The returned text belongs to the probe and is valid until the next call overwrites it, so the
  // caller must copy it before asking again.
  zv::Probe& p = zv::probe();
  zv::Json j = {{"frames", p.frames},
                {"max_fingers", p.max_fingers},
                {"touch_downs", p.touch_downs},
                {"fingers_down", p.fingers_down.size()}};
  // Before the scene is set, the report holds just the four counters above. A test has to allow
  // for the other keys being absent.
  if (p.scene) {
    j["ui_state"] = p.scene->screens.ui_state;
    j["mobile"] = p.scene->device.is_mobile_device();
    j["window"] = {p.scene->window.width(), p.scene->window.height()};
    j["widgets"] = zv::widget_boxes(*p.scene);
    j["slots"] =
        p.scene->login._saved_accounts ? p.scene->login._saved_accounts->slots().size() : 0;
  }
  if (p.i18n) j["lang"] = p.i18n->lang();
  if (p.net) {
    // Only whether a token is present goes into the report, not the token itself.
    j["signed_in"] = !p.net->auth_token.empty();
    j["username"] = zv::jstr(p.net->profile, "username");
    j["socket"] = p.net->_ws ? zv::net::ready_state_name(p.net->_ws->ready_state()) : "none";
  }
  p.text = zv::json_dump(j);
  return p.text.c_str();
}

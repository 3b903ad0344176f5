// The race side of the input handler: Esc closes the modal window, the first touch switches the
// client into touch mode, and race touches are tracked finger by finger on the pads.
#include <string>

#include "core/host_bridge.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/keys.h"
#include "engine/ui/screen.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_rules.h"
#include "race/race_controls.h"

namespace zv {

namespace {

// Each row pairs by index with the button list in _hit_pad_action, so the rows and that list must
// keep one order and one length.
struct PadHit {
  const char* action;
  float margin;  // px the pad's rect grows on every side
};
// In the order a point is tested.
constexpr PadHit PAD_HITS[] = {{"left", 18}, {"right", 18}, {"reverse", 10}, {"drift", 14},
                               {"wjet", 12}, {"nitro", 12}, {"brake", 6}};

}  // namespace

// The first pad whose grown rectangle holds the point wins, so table order settles overlaps. Edges
// count: a pad spanning x 100 to 200 with margin 18 takes 82 to 218. An empty string means no pad,
// which the callers test for.
std::string RaceControls::_hit_pad_action(Vec2 point) const {
  const RaceHud& h = m_.hud;
  const ui::Button* pads[] = {h.btn_pad_left.get(),  h.btn_pad_right.get(), h.btn_pad_reverse.get(),
                              h.btn_pad_drift.get(), h.btn_pad_wjet.get(),  h.btn_pad_nitro.get(),
                              h.btn_pad_brake.get()};
  for (size_t i = 0; i < std::size(PAD_HITS); ++i) {
    if (!pads[i]) continue;
    const ui::Rect2 r = pads[i]->global_rect();
    const float m = PAD_HITS[i].margin;
    if (point.x >= r.pos.x - m && point.x <= r.pos.x + r.size.x + m && point.y >= r.pos.y - m &&
        point.y <= r.pos.y + r.size.y + m)
      return PAD_HITS[i].action;
  }
  return "";
}

bool RaceControls::_has_finger_action(const std::string& action) const {
  for (const auto& [finger, a] : touch_fingers)
    if (a == action) return true;
  return false;
}

// Reverse raises the brake flag as well, and _release_pad lowers both again. A name outside this
// list, the empty one included, changes nothing.
void RaceControls::_press_pad(const std::string& a) {
  if (a == "left") touch_left = true;
  if (a == "right") touch_right = true;
  if (a == "reverse") touch_reverse = touch_brake = true;
  if (a == "drift") touch_drift = true;
  if (a == "wjet") touch_wjet = true;
  if (a == "nitro") touch_nitro = true;
  if (a == "brake") touch_brake = true;
}

void RaceControls::_release_pad(const std::string& a) {
  // The one-shots stay until the next send.
  if (a == "left") touch_left = false;
  if (a == "right") touch_right = false;
  if (a == "reverse") touch_reverse = touch_brake = false;
  if (a == "drift") touch_drift = false;
  if (a == "brake") touch_brake = false;
}

// Ends the hold of a lifted finger. A finger that is not in the map is ignored, so a second call
// for the same lift changes nothing.
void RaceControls::release_touch_finger(const platform::Event& e) {
  if (e.type != platform::EventType::touch_up) return;
  const auto held = touch_fingers.find(e.finger);
  if (held == touch_fingers.end()) return;
  // Reads the name out of the map entry, so it must run before the erase.
  _release_pad(held->second);
  touch_fingers.erase(held);
}

bool RaceControls::handle_input_event(const platform::Event& e) {
  using T = platform::EventType;
  // Tested before the key queue, so the Esc that closes a window is not queued as a race key.
  if (e.type == T::key_down && e.key == platform::keys::KEY_ESCAPE && m_.modal.is_open()) {
    if (ui::Control* holder = m_.modal.modal_holder.get()) holder->hide();
    return true;
  }
  if (e.type == T::key_down && !e.repeat && m_.screens.ui_state == UiState::racing) {
    if (key_taps_.size() >= 32) key_taps_.erase(key_taps_.begin());
    key_taps_.push_back(e.key);
    return false;
  }
  const bool touch = e.type == T::touch_down || e.type == T::touch_up || e.type == T::touch_motion;
  if (!touch) return false;
  if (!m_.device.is_mobile_device()) {
    m_.device.mark_mobile_device();
    auto_gas_latched = true;
    show_touch_controls = true;
    if (ui::Control* p = m_.hud.left_touch_pad.get()) p->show();
    if (ui::Control* p = m_.hud.right_touch_pad.get()) p->show();
  }
  if (m_.screens.ui_state != UiState::racing || !show_touch_controls) return false;
  const ui::UiScreen* canvas = m_.kit.canvas.get();
  // Event pixels become canvas units, the pads' own space: at scale 2 a touch at x 600 tests as
  // 300.
  const float scale = canvas ? canvas->content_scale() : 1.0f;
  const Vec2 point{e.x / scale, e.y / scale};
  const auto held = touch_fingers.find(e.finger);
  // A copy, because the motion branch overwrites the map entry before it releases the old pad.
  const std::string previous = held == touch_fingers.end() ? "" : held->second;
  if (e.type == T::touch_down) {
    const std::string action = _hit_pad_action(point);
    if (action.empty()) return false;
    touch_fingers[e.finger] = action;
    auto_gas_latched = true;
    _press_pad(action);
  } else if (e.type == T::touch_up) {
    _release_pad(previous);
    touch_fingers.erase(e.finger);
  } else {
    std::string now = _hit_pad_action(point);
    // A finger sliding from the drift pad onto the brake keeps drifting.
    if (previous == "drift" && now == "brake") now = "drift";
    if (now.empty()) {
      _release_pad(previous);
      touch_fingers.erase(e.finger);
    } else {
      touch_fingers[e.finger] = now;
      // Moves within one pad stop here; otherwise each would raise the nitro or wjet flag again.
      // On a change the release comes first: sliding from reverse to brake clears touch_brake and
      // then sets it, while the opposite order would leave the brake off.
      if (now != previous) {
        _release_pad(previous);
        _press_pad(now);
      }
    }
  }
  return false;
}

}  // namespace zv

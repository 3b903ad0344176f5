// The race controls on the main scene: auto-drive, the per-frame keys and pads, the gather and
// send of the input stream.
#include "race/race_controls.h"

#include <algorithm>
#include <cmath>

#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/keys.h"
#include "presentation/coach.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_rules.h"
#include "presentation/race_vfx.h"
#include "race/race_load.h"

namespace zv {

namespace keys = platform::keys;

// Registers the steps that tie the control state to the race and the screen. At a race start
// auto-drive is cleared before the sync, because the sync draws the button from that flag.
RaceControls::RaceControls(Main& m) : m_(m) {
  m_.race_starts.add("controls", [this](const RaceStart&) {
    auto_drive_enabled = false;
    _sync_auto_hud_visuals();
  });
  // No finger or pad press outlives the race.
  m_.race_ends.add("controls", [this] {
    touch_fingers.clear();
    touch_left = touch_right = touch_drift = touch_brake = false;
  });
  m_.screen_changes.add("controls", [this](std::string_view st) {
    if (st == UiState::racing) _sync_auto_hud_visuals();
  });
}

void RaceControls::apply_device_setup(bool show_touch, bool auto_gas, bool tilt_steer) {
  show_touch_controls = show_touch;
  auto_gas_latched = auto_gas;
  tilt_steer_enabled = tilt_steer;
}

// Applies one press (on) or release to the flags that f names; the others keep their value, so one
// pad can drive several actions at once. The gas latch is only ever set here: the release of the
// same pad leaves it on.
void RaceControls::apply_pad_flags(const PadFlags& f, bool on) {
  if (f.left) touch_left = on;
  if (f.right) touch_right = on;
  if (f.reverse) touch_reverse = on;
  if (f.drift) touch_drift = on;
  if (f.nitro) touch_nitro = on;
  if (f.wjet) touch_wjet = on;
  if (f.brake) touch_brake = on;
  if (on && f.latch_gas) auto_gas_latched = true;
}

void RaceControls::begin_tutorial_controls() {
  show_touch_controls = true;
  if (ui::Control* pad = m_.hud.left_touch_pad.get()) pad->set_visible(true);
  if (ui::Control* pad = m_.hud.right_touch_pad.get()) pad->set_visible(true);
  auto_gas_latched = true;
}

// Flips the flag first, since the button's look is drawn from it. On the racing screen the new
// state is sent at once, apart from the stream of send_race_input, whose accumulator and last
// signature stay untouched.
void RaceControls::_toggle_auto_drive() {
  auto_drive_enabled = !auto_drive_enabled;
  _sync_auto_hud_visuals();
  if (auto_drive_enabled) {
    m_.assets.play_sfx("sfx_item_get.ogg");
    m_.vfx._flash_callout(m_.i18n.t("callout_auto_on"), {1.0f, 0.88f, 0.22f, 1});
  } else {
    m_.vfx._flash_callout(m_.i18n.t("callout_auto_off"), {0.35f, 0.95f, 1.0f, 1});
  }
  if (m_.screens.ui_state != UiState::racing) return;
  RaceInput in;
  // Turning auto-drive off sends throttle 0 on a desktop but 1 on a mobile device, where the gas
  // stays on.
  in.throttle = auto_drive_enabled || m_.device.is_mobile_device() ? 1.0 : 0.0;
  in.auto_drive = auto_drive_enabled;
  in.mobile_assist = m_.device.is_mobile_device();
  m_.net.send_op_ordered("C2S_RACE_INPUT", race_input_json(in));
}

// Redraws the auto-drive button from the flag and can be called at any time: each widget is
// skipped when its node is gone.
void RaceControls::_sync_auto_hud_visuals() {
  RaceHud& h = m_.hud;
  const bool on = auto_drive_enabled;
  if (ui::Button* b = h.btn_auto_hud.get()) {
    b->set_text(m_.i18n.t(on ? "btn_auto_on" : "btn_auto_off"));
    const Color fill = on ? Color{0.90f, 0.46f, 0.06f, 0.90f} : Color{0.05f, 0.18f, 0.34f, 0.88f};
    const Color border = on ? Color{1.0f, 0.92f, 0.32f} : Color{0.24f, 0.92f, 1.0f};
    b->set_style(ui::ButtonState::normal, m_.kit._make_panel_style(fill, border, 999, 10, 5));
    b->set_style(ui::ButtonState::hover,
                 m_.kit._make_panel_style(fill.lightened(0.14f), {1.0f, 0.95f, 0.45f}, 999, 10, 5));
    b->set_style(ui::ButtonState::pressed,
                 m_.kit._make_panel_style(fill.darkened(0.14f), {1, 1, 1}, 999, 10, 5));
    // The same icon in both states: the text and the fill say which one is on.
    b->set_icon(m_.kit.ui_texture("assets/ui/pro_icons/hud_auto.png"));
    b->set_expand_icon(true);
    // At least 92 x 40; the HUD row builds it wider and keeps that width.
    b->set_custom_minimum_size(vmax(b->custom_minimum_size(), {92, 40}));
  }
  if (ui::Label* l = h.lbl_auto_status.get()) l->set_text(m_.i18n.t("auto_pill_on"));
  // Hidden even while auto-drive is on; update_keys_and_pads sets its visibility from the flag
  // each time it runs.
  if (ui::Control* p = h.auto_status_pill.get()) p->hide();
  // The quick-chat bar closes at every auto-drive toggle, race load and re-translation.
  if (ui::Control* bar = h.quick_chat_bar.get()) bar->hide();
}

// Reads the controls as they stand and changes nothing. A pad action is held when its flag, a
// finger or its button says so, so letting go of one source does not end it while another still
// holds. Brake and reverse merge into one action.
ControlSnapshot RaceControls::poll_controls() const {
  const platform::Window& w = m_.window;
  auto k = [&w](platform::KeyCode c) { return w.is_key_pressed(c); };
  auto pressing = [](const ui::WeakRef<ui::Button>& b) {
    const ui::Button* p = b.get();
    return p && p->is_pressing();
  };
  const RaceHud& h = m_.hud;
  ControlSnapshot c;
  // These keys count only while held at this moment; taps that ended before the frame are not
  // looked up here.
  c.a = k(keys::KEY_A);
  c.d = k(keys::KEY_D);
  c.left = k(keys::KEY_LEFT);
  c.right = k(keys::KEY_RIGHT);
  c.w = k(keys::KEY_W);
  c.up = k(keys::KEY_UP);
  c.s = k(keys::KEY_S);
  c.down = k(keys::KEY_DOWN);
  c.shift = k(keys::KEY_LSHIFT) || k(keys::KEY_RSHIFT);
  c.pad_left = touch_left || _has_finger_action("left") || pressing(h.btn_pad_left);
  c.pad_right = touch_right || _has_finger_action("right") || pressing(h.btn_pad_right);
  c.pad_drift = touch_drift || _has_finger_action("drift") || pressing(h.btn_pad_drift);
  c.pad_brake = touch_brake || touch_reverse || _has_finger_action("brake") ||
                _has_finger_action("reverse") || pressing(h.btn_pad_brake) ||
                pressing(h.btn_pad_reverse);
  // Copied without being cleared: send_race_input drops these one-shots once a send has carried
  // them.
  c.touch_nitro = touch_nitro;
  c.touch_wjet = touch_wjet;
  c.touch_swap_prop = touch_swap_prop;
  // Without tilt steering or the script window the snapshot keeps its default tilt values.
  if (tilt_steer_enabled && m_._js_win) {
    c.tilt_enabled = true;
    c.tilt_steer = tilt_value(m_._js_win->get_global("__TILT_STEER__"));
    c.tilt_throttle = tilt_value(m_._js_win->get_global("__TILT_THROTTLE__"));
  }
  c.race_can_move = m_.race_load.race_can_move();
  c.mobile = m_.device.is_mobile_device();
  c.auto_gas_latched = auto_gas_latched;
  c.auto_drive = auto_drive_enabled;
  return c;
}

bool RaceControls::down_or_tapped(platform::KeyCode k) const {
  return m_.window.is_key_pressed(k) ||
         std::find(key_taps_.begin(), key_taps_.end(), k) != key_taps_.end();
}

// Must run before send_race_input in a frame, because that call empties the taps read here.
void RaceControls::update_keys_and_pads(double) {
  const platform::Window& w = m_.window;
  const bool modal = m_.modal.is_open();
  // A key pressed since the last frame counts as a press even when it is up again.
  auto tapped = [this](platform::KeyCode k) {
    return std::find(key_taps_.begin(), key_taps_.end(), k) != key_taps_.end();
  };
  const bool t = w.is_key_pressed(keys::KEY_T);
  // The edge and the tap are joined by an or, so a press seen both ways toggles once.
  if (((t && !_prev_t_key) || tapped(keys::KEY_T)) && !modal) _toggle_auto_drive();
  // Updated even while a modal is open, so a key still held when the modal closes is no new press.
  _prev_t_key = t;
  const bool v = w.is_key_pressed(keys::KEY_V);
  if (((v && !_prev_v_key) || tapped(keys::KEY_V)) && !modal) m_.hud._cycle_camera_preset();
  _prev_v_key = v;
  const uint64_t ms = m_.clock.ticks_msec();
  RaceHud& h = m_.hud;
  if (ui::Control* pill = h.auto_status_pill.get()) {
    pill->set_visible(auto_drive_enabled);
    if (auto_drive_enabled) {
      const ui::Control* coach = m_.find_widget("coach_panel");
      // The pill moves down from 58 to 90 while the coach panel shows, and keeps a height of 28
      // either way.
      const float top = coach && coach->visible() ? 90.0f : 58.0f;
      pill->set_offset(ui::SIDE_TOP, top);
      pill->set_offset(ui::SIDE_BOTTOM, top + 28.0f);
      // The alpha swings between 0.76 and 1.
      pill->set_modulate({1, 1, 1, 0.88f + 0.12f * std::sin(float(ms) * 0.008f)});
    }
  }
  if (ui::Button* b = h.btn_auto_hud.get()) {
    // Runs from 0 to 1 and back in about 1.2 s; at 1 the button's red is raised to 1.16.
    const float a = 0.5f + 0.5f * std::sin(float(ms) * 0.0052f);
    b->set_modulate(auto_drive_enabled ? Color{1 + 0.16f * a, 1 + 0.12f * a, 0.96f + 0.08f * a, 1}
                                       : Color{1, 1, 1, 1});
  }
  for (ui::Button* pad : {h.btn_pad_left.get(), h.btn_pad_right.get()}) {
    if (!pad) continue;
    pad->set_modulate({1, 1, 1, 0.92f});
    // During the tutorial the pads' scale is left as it stands, so this reset does not override
    // it.
    if (!m_.coach.tutorial_active) pad->set_scale({1, 1});
  }
  // Only a new press of W or the up arrow counts, not a held key. It is latched in touch_wjet,
  // which outlasts the frames in which no send is due.
  const bool wk = w.is_key_pressed(keys::KEY_W), up = w.is_key_pressed(keys::KEY_UP);
  if ((wk && !_prev_w_key) || (up && !_prev_up_arrow) || tapped(keys::KEY_W) ||
      tapped(keys::KEY_UP))
    touch_wjet = true;
  _prev_w_key = wk;
  _prev_up_arrow = up;
}

// Gathers the input every frame but sends it only when input_due agrees. The one-shots are taken
// from the taps first, then the taps are emptied, then the held controls are polled and both are
// joined into one input.
void RaceControls::send_race_input(double dt) {
  // A finished race takes no more input, whatever stays on screen after its podium.
  if (m_.race_load.race_over()) {
    // Dropped here too, so that taps made after the finish do not pile up and act in a later race.
    key_taps_.clear();
    return;
  }
  _input_send_accum += dt;
  // Held now or tapped since the last frame: the latch keeps a tap until a send carries it.
  auto k = [this](platform::KeyCode c) { return down_or_tapped(c); };
  // Ctrl and space feed the first two one-shots, while E feeds only the second; down_or_tapped
  // also catches a press that ended between two frames.
  const bool ctrl = k(keys::KEY_LCTRL) || k(keys::KEY_RCTRL), space = k(keys::KEY_SPACE);
  const bool alt = k(keys::KEY_LALT) || k(keys::KEY_RALT);
  const HeldOneShots ride =
      take_held_one_shots(_held_one_shots, ctrl || space, ctrl || space || k(keys::KEY_E),
                          alt || k(keys::KEY_Q), k(keys::KEY_R) || k(keys::KEY_BACKSPACE), dt);
  // Both race sections have read the taps; from here the latch holds the one-shots.
  key_taps_.clear();
  const ControlSnapshot c = poll_controls();
  const RaceInput in = gather_race_input(c, ride);
  // Stored before the due check, so the own kart's prediction gets the latest steer and drift even
  // in frames that send nothing.
  _last_local_steer = static_cast<float>(in.steer);
  _last_local_drift = in.drift;
  const std::string sig = input_signature(in);
  // Leaving here keeps the accumulated time, the touch one-shots and the held ones, so a later
  // frame's send still carries them.
  if (!input_due(_input_send_accum, in, sig, _prev_input_sig)) return;
  // Sends closer than a frame still count a frame's time towards the coach's timers.
  const double step = std::max(0.016, _input_send_accum);
  // Reset only after step has taken the value, which the coach's tick below still needs.
  _input_send_accum = 0.0;
  _prev_input_sig = sig;
  if (m_.coach.tutorial_active && m_.race_load.race_can_move())
    m_.coach._tick_tutorial_coach(step, in.steer, in.drift, in.tap_wjet, in.use_nitro);
  // Reported only on the path that sends, with the same ride values that went into the input.
  held_one_shots_sent(_held_one_shots, ride);
  // Clearing these before the send loses nothing: the input already holds what was polled from
  // them.
  touch_nitro = touch_wjet = touch_swap_prop = false;
  m_.net.send_op_ordered("C2S_RACE_INPUT", race_input_json(in));
}

}  // namespace zv

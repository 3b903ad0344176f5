/*
 * Connects the game with the device and the web page around it: device detection, the page's
 * keyboard for text fields, and voice chat. Outgoing voice is polled from the page and sent to the
 * server as C2S_VOICE_AUDIO; incoming voice arrives as S2C_VOICE_AUDIO and is handed to the page
 * to play. The mic and speaker flags kept here are the state the buttons are drawn from, so each
 * change of a flag is followed by a restyle. _poll_mobile_kb_and_voice must be called regularly,
 * since it drives the keyboard, the mic and the banner's countdown.
 */
#include "core/host_bridge.h"

#include <algorithm>

#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/touch_scroll.h"
#include "core/widget_kit.h"
#include "engine/platform/device.h"
#include "engine/ui/containers.h"
#include "lobby/chat.h"
#include "race/frame_update.h"
#include "race/race_controls.h"

namespace zv {
namespace {

// The voice buttons other screens build, by widget key, with their icon for each state.
struct VoiceButtonLook {
  const char* icon;
  Color fill, border;
};
const VoiceButtonLook MIC_ON{
    "ic_hud_mic_on.png", {0.06f, 0.36f, 0.22f, 0.94f}, {0.32f, 1.0f, 0.62f, 0.95f}};
const VoiceButtonLook MIC_OFF{
    "ic_hud_mic_off.png", {0.05f, 0.14f, 0.30f, 0.92f}, {0.26f, 0.78f, 1.0f, 0.65f}};
const VoiceButtonLook SPK_MUTED{
    "ic_hud_spk_off.png", {0.38f, 0.10f, 0.16f, 0.94f}, {1.0f, 0.44f, 0.44f, 0.90f}};
const VoiceButtonLook SPK_ON{
    "ic_hud_spk_on.png", {0.05f, 0.14f, 0.30f, 0.92f}, {0.26f, 0.78f, 1.0f, 0.65f}};

}  // namespace

HostBridge::HostBridge(Main& m) : page(m.host), m_(m) {
  // The handler captures this, so it must not be called once the bridge is gone.
  m_.ops.add("S2C_VOICE_AUDIO", "host_bridge", [this](const Json& d) { _on_voice_audio(d); });
}

std::string HostBridge::tr(const char* en, const char* vi) const {
  return en_vi(m_.text_helpers._is_en(), en, vi);
}

void HostBridge::_detect_device_and_safe_area() {
  // The system (or the browser) says what the device is; the page can only ever add the mobile
  // flag.
  const platform::DeviceTraits traits = platform::device_traits();
  DeviceSetup s = detect_device({.platform_mobile = traits.mobile_os,
                                 .touch_screen = traits.touch_primary,
                                 .page_says_mobile = page.global_is_true("__KESTROM_IS_MOBILE__")});
  // Read again at each press by the fields bound in _bind_mobile_input, so fields bound before
  // detection follow the new value too.
  is_mobile_device_ = s.is_mobile_device;
  m_.controls.apply_device_setup(s.show_touch_controls, s.auto_gas_latched, s.tilt_steer_enabled);
  safe_x_ = s.safe_x;
  safe_bot_ = s.safe_bot;
}

// Does nothing off the web or without a field. Each call connects one more handler, so a field
// should be bound once.
void HostBridge::_bind_mobile_input(ui::LineEdit* field, MobileKeyboard::SubmitFn on_submit,
                                    const std::string& ok_label) {
  if (!field || !page.on_web()) return;
  ui::WeakRef<ui::LineEdit> ref(field);
  // Seen before the field's own handling, which takes the press for its caret.
  field->input_seen.connect([this, ref, on_submit, ok_label](const ui::InputEvent& e) {
    // A touch press always counts as a tap, but a left mouse press only on a mobile device, so a
    // desktop click leaves the field to the physical keyboard.
    const bool tap = (e.kind == ui::InputEvent::Kind::touch && e.pressed) ||
                     (e.kind == ui::InputEvent::Kind::mouse_button && e.pressed &&
                      e.button == platform::MouseButton::left && is_mobile_device_);
    // A tap that ends a drag scroll is the scroll's, not the field's.
    if (!tap || m_.touch._drag_scroll_dragging) return;
    keyboard._open_mobile_kb_for(ref.get(), on_submit, ok_label);
  });
}

void HostBridge::_poll_mobile_kb_and_voice(double dt) {
  // Runs before the web check because the banner's countdown does not depend on the page. Clamping
  // at zero makes the last step hide the pill, after which this block is skipped.
  if (_voice_speaking_t > 0.0) {
    _voice_speaking_t = std::max(0.0, _voice_speaking_t - dt);
    if (auto* pill = _voice_speaking_pill.get()) pill->set_visible(_voice_speaking_t > 0.0);
  }
  if (!page.on_web()) return;
  keyboard.poll();
  if (!_voice_mic_on) return;
  const std::string& st = m_.screens.ui_state;
  // Catches every way of leaving a room or race, so the screens need not switch the mic off
  // themselves.
  if (st != UiState::room && st != UiState::racing) {
    _set_voice_mic_off();
    return;
  }
  // Limits how often the page is asked for its state and audio; the checks above still run on
  // every call.
  if (!voice_poll.step(dt)) return;
  if (voice_state_stops_mic(page.call_text("__zvVoiceGetState"))) {
    // The page already stopped: it is not told again.
    _voice_mic_on = false;
    _sync_voice_btn_visuals();
    m_.kit._show_toast(tr("Mic permission denied by browser!",
                          "Hãy cấp quyền Micro cho trình duyệt để nói chuyện!"));
    return;
  }
  // At most one chunk is taken per poll step, and an empty answer sends nothing.
  const std::string chunk = page.call_text("__zvVoicePopOutgoing");
  if (!chunk.empty()) m_.net.send_op("C2S_VOICE_AUDIO", Json{{"chunk", chunk}});
}

// Does nothing when the mic is already off, so it can be called repeatedly. The page's toggle
// takes true for off and false for on, the reverse of _voice_mic_on.
void HostBridge::_set_voice_mic_off() {
  if (!_voice_mic_on) return;
  _voice_mic_on = false;
  page.call("__zvVoiceToggleMic", Json::array({true}));
  _sync_voice_btn_visuals();
}

void HostBridge::_toggle_voice_mic() {
  if (!page.on_web()) {
    // Without a page there is no live mic, so in a race the button shows or hides the quick chat
    // bar instead. The toast appears on any screen.
    if (m_.screens.ui_state == UiState::racing)
      if (auto* bar = m_.find_widget("race_quick_chat_bar")) bar->set_visible(!bar->visible());
    m_.kit._show_toast(tr("Quick Chat opened! Live Voice Mic runs on Web/PWA.",
                          "Đã mở Chat Nhanh! Mic thoại trực tiếp hỗ trợ trên bản Web/PWA."));
    return;
  }
  if (_voice_mic_on) {
    _set_voice_mic_off();
    m_.kit._show_toast(tr("Mic OFF", "Đã TẮT Mic thoại"));
    return;
  }
  page.call("__zvVoiceToggleMic", Json::array({false}));
  // The flag goes on without waiting for the browser's permission. If it is refused, a later poll
  // sees the page's state and turns the flag off again.
  _voice_mic_on = true;
  voice_poll.reset();
  _sync_voice_btn_visuals();
  m_.kit._show_toast(tr("Mic ON — Teammates in room can hear you!",
                        "Đã BẬT Mic — Bạn bè cùng phòng sẽ nghe thấy bạn!"));
}

void HostBridge::_toggle_voice_speaker() {
  _voice_speaker_muted = !_voice_speaker_muted;
  page.call("__zvVoiceSetMute", Json::array({_voice_speaker_muted}));
  _sync_voice_btn_visuals();
  m_.kit._show_toast(_voice_speaker_muted ? tr("Voice Speaker MUTED", "Đã TẮT loa thoại")
                                          : tr("Voice Speaker ON", "Đã BẬT loa thoại"));
}

// Buttons that are not built at the moment are skipped, so a screen that creates them needs this
// run afterwards to show the current state.
void HostBridge::_sync_voice_btn_visuals() {
  auto restyle = [this](const char* key, const VoiceButtonLook& look) {
    auto* b = m_.find_widget<ui::Button>(key);
    if (!b) return;
    b->set_text("");
    b->set_icon(m_.kit.ui_texture(std::string("assets/ui/pro_icons/") + look.icon));
    b->set_expand_icon(true);
    auto box = m_.kit._make_panel_style(look.fill, look.border, 12, 7, 7);
    box->set_corner_radius_all(12);
    b->set_style(ui::ButtonState::normal, box);
  };
  const VoiceButtonLook& mic = _voice_mic_on ? MIC_ON : MIC_OFF;
  restyle("_btn_room_mic", mic);
  restyle("_btn_race_mic", mic);
  restyle("_btn_race_spk", _voice_speaker_muted ? SPK_MUTED : SPK_ON);
}

void HostBridge::_show_voice_speaking_banner(const std::string& nickname) {
  // Built on first use and again whenever the old pill is gone. Without a root control there is
  // nowhere to put it, and the banner is dropped.
  if (!_voice_speaking_pill) {
    ui::Control* root = m_.kit.root_ctrl.get();
    if (!root) return;
    auto* pill = root->add<ui::PanelContainer>(
        ui::PanelOptions{.style = m_.kit._make_panel_style({0.04f, 0.22f, 0.14f, 0.92f},
                                                           {0.28f, 1.0f, 0.58f, 0.92f}, 16, 12, 4),
                         .mouse_filter = ui::MouseFilter::ignore,
                         .z_index = 180,
                         .name = "voice_speaking_pill"});
    pill->set_anchors(0.5f, 0, 0.5f, 0);
    // Measured from the top centre: -150 to 150 makes it 300 wide, and 104 to 136 makes it 32
    // high.
    pill->set_offsets(-150, 104, 150, 136);
    _voice_speaking_lbl =
        pill->add<ui::Label>(ui::LabelOptions{.size = 12,
                                              .color = ui::Color{0.65f, 1.0f, 0.80f, 1},
                                              .h_align = ui::HAlign::center,
                                              .v_align = ui::VAlign::center,
                                              .mouse_filter = ui::MouseFilter::ignore});
    _voice_speaking_pill = pill;
  }
  if (auto* l = _voice_speaking_lbl.get())
    l->set_text("♦ [MIC] " + nickname + tr(" speaking...", " đang nói..."));
  _voice_speaking_pill->set_visible(true);
  // Each chunk restarts the countdown at 1.4, so the pill stays up during steady speech and goes
  // only after a gap that long. A new speaker just replaces the name.
  _voice_speaking_t = 1.4;
}

void HostBridge::_on_voice_audio(const Json& d) {
  std::optional<VoiceChunk> c = read_voice_chunk(d);
  // An unreadable chunk is dropped, and so is any chunk while muted. Muting therefore hides the
  // banner and kart bubble for new speech as well as its sound.
  if (!c || _voice_speaker_muted) return;
  page.call("__zvVoicePlayChunk", Json::array({c->uid, c->chunk}));
  _show_voice_speaking_banner(c->nickname);
  // In a race the speaker's kart carries the word too, in place of its chat bubble.
  if (m_.screens.ui_state == UiState::racing)
    m_.frame_state.place_kart_bubble(c->uid, "[MIC] " + c->nickname, 38, 8, {0.38f, 1.0f, 0.65f, 1},
                                     {0.03f, 0.10f, 0.14f, 0.96f}, 1.3);
}

}  // namespace zv

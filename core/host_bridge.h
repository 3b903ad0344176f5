// core/host_bridge.h: the device and its safe margins, and the host page's keyboard and voice
// bridge: microphone and speaker toggles, the voice poll, incoming voice and the speaking
// banner. Natively the page calls are no-ops; the banner still shows.
#pragma once

#include <functional>
#include <string>

#include "core/page_bridge.h"
#include "engine/ui/control.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class HostBridge {
 public:
  explicit HostBridge(Main& m);
  // Device
  // Mobile flag, touch defaults and first safe margins; first step of the start-up.
  void _detect_device_and_safe_area();
  void mark_mobile_device() { is_mobile_device_ = true; }  // a first touch: mobile from now on
  // The layout's safe margins (px) kept free at the side edges and above the bottom edge.
  void set_safe_area(float x, float bot) {
    safe_x_ = x;
    safe_bot_ = bot;
  }
  // Keyboard
  // Prepares a text field: on the web a tap on it opens the page's text input, whose confirmed
  // result fills the field and runs on_submit (when set). Natively the platform keyboard is used.
  void _bind_mobile_input(ui::LineEdit* field, MobileKeyboard::SubmitFn on_submit = nullptr,
                          const std::string& ok_label = "OK");
  // Page bridge
  // Each frame, in every state: the speaking banner's time, then (web) the keyboard request
  // and, every 0.12 s while the microphone is on, the voice poll.
  void _poll_mobile_kb_and_voice(double dt);
  // Voice
  void _toggle_voice_mic();        // the microphone buttons of the waiting room and the race HUD
  void _set_voice_mic_off();       // tells the page to stop when the microphone was on
  void _toggle_voice_speaker();    // the race HUD's speaker button
  void _sync_voice_btn_visuals();  // restyles the microphone and speaker buttons that exist
  void _show_voice_speaking_banner(const std::string& nickname);  // 1.4 s after each chunk
  // The S2C_VOICE_AUDIO arm: plays a chunk (web, speaker on) and shows who speaks; empty and
  // oversized chunks are dropped.
  void _on_voice_audio(const Json& d);

  bool is_mobile_device() const { return is_mobile_device_; }
  float safe_x() const { return safe_x_; }
  float safe_bot() const { return safe_bot_; }
  PageBridge page;                // typed calls into the host page (none natively)
  MobileKeyboard keyboard{page};  // the open page text-input request
  bool voice_mic_on() const { return _voice_mic_on; }
  bool _voice_speaker_muted = false;              // incoming voice is muted; for the run
  ui::WeakRef<ui::Control> _voice_speaking_pill;  // the banner, built on first use
  ui::WeakRef<ui::Label> _voice_speaking_lbl;

 private:
  bool is_mobile_device_ = false;  // phone or tablet; a first touch also sets it
  float safe_x_ = 18.0f;           // px kept free at the left and right edges
  float safe_bot_ = 8.0f;          // px kept free above the bottom edge
  std::string tr(const char* en, const char* vi) const;
  VoicePollClock voice_poll;       // 0.12 s cadence while the microphone is on
  double _voice_speaking_t = 0.0;  // s the banner still shows, never below 0
  bool _voice_mic_on = false;      // voice is being captured and sent (web only)
  Main& m_;
};

}  // namespace zv

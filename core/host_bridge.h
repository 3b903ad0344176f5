// core/host_bridge.h: the device and its safe margins, and the host page's keyboard and voice
// bridge.
#pragma once

#include "engine/util/json.h"

namespace zv {

class Main;

class HostBridge {
 public:
  explicit HostBridge(Main& m);
  // Device
  // Mobile flag, touch defaults and first safe margins; first step of the start-up.
  void _detect_device_and_safe_area();
  // Page bridge
  // Each frame, in every state: the page's native keyboard and voice chat.
  void _poll_mobile_kb_and_voice(double dt);
  // S2C_VOICE_AUDIO: another player's voice chunk; nothing when it is empty or the speaker is
  // muted. Its playback through the page comes with the voice chat.
  void _on_voice_audio(const Json& d);

  bool is_mobile_device = false;      // phone or tablet
  float safe_x = 18.0f;               // px kept free at the left and right edges
  float safe_bot = 8.0f;              // px kept free above the bottom edge
  bool _voice_speaker_muted = false;  // incoming voice is not played

 private:
  Main& m_;
};

}  // namespace zv

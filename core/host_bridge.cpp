#include "core/host_bridge.h"

#include "core/main.h"

namespace zv {

HostBridge::HostBridge(Main& m) : m_(m) {
  m_.ops.add("S2C_VOICE_AUDIO", "host_bridge", [this](const Json& d) { _on_voice_audio(d); });
}

void HostBridge::_on_voice_audio(const Json& d) {
  if (jstr(d, "chunk").empty() || _voice_speaker_muted) return;
}

void HostBridge::_detect_device_and_safe_area() {
  // Natively the desktop build runs on desktops; the page may say otherwise on the web, but only
  // ever toward mobile.
  bool mobile = false;
  if (m_.host && m_.host->get_global("__KESTROM_IS_MOBILE__") == Json(true)) mobile = true;
  is_mobile_device = mobile;
  m_.controls.show_touch_controls = mobile;
  m_.controls.auto_gas_latched = mobile;
  m_.controls.tilt_steer_enabled = false;
  safe_x = mobile ? 30.0f : 16.0f;
  safe_bot = mobile ? 10.0f : 8.0f;
}

void HostBridge::_poll_mobile_kb_and_voice(double) {}

}  // namespace zv

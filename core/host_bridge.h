// core/host_bridge.h: the device and its safe margins, and the host page's keyboard and voice
// bridge.
#pragma once

namespace zv {

class Main;

class HostBridge {
 public:
  explicit HostBridge(Main& m) : m_(m) {}
  // Device
  // Mobile flag, touch defaults and first safe margins; first step of the start-up.
  void _detect_device_and_safe_area();
  // Page bridge
  // Each frame, in every state: the page's native keyboard and voice chat.
  void _poll_mobile_kb_and_voice(double dt);

  bool is_mobile_device = false;  // phone or tablet
  float safe_x = 18.0f;           // px kept free at the left and right edges
  float safe_bot = 8.0f;          // px kept free above the bottom edge

 private:
  Main& m_;
};

}  // namespace zv

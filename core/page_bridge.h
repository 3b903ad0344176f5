// The client's side of the web host page: typed calls into the page, device detection, the
// page's text input for fields on touch devices, and the voice-chat rules. Natively there is no
// page: every call is a no-op and every poll yields its empty result.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/host_page.h"
#include "engine/ui/line_edit.h"
#include "engine/util/json.h"

namespace zv {

// Calls into the page. A function is called only when the page defines it; the arguments go as
// JSON values (never as script text), and results of another kind than asked read as absent.
class PageBridge {
 public:
  explicit PageBridge(platform::HostPage* page) : page_(page) {}
  bool on_web() const { return page_ != nullptr; }
  // Calls `name` with `args` (a JSON array) when defined; the result is ignored.
  void call(std::string_view name, const Json& args = Json::array());
  // The function's result when it is a text; "" when it is anything else or undefined.
  std::string call_text(std::string_view name, const Json& args = Json::array());
  // The global when it is a number (not a flag, not a text); nullopt otherwise.
  std::optional<double> global_number(std::string_view name) const;
  // True only when the global is the flag true (the text "true" does not count).
  bool global_is_true(std::string_view name) const;
  // The global when it is a text.
  std::optional<std::string> global_text(std::string_view name) const;

 private:
  platform::HostPage* page_;
};

// Device detection: what the platform and the page say, and what the client takes from it.
struct DeviceProbe {
  bool platform_mobile = false;   // Android or iOS, natively or as the web build's host system
  bool touch_screen = false;      // a touch screen is available
  bool page_says_mobile = false;  // the page's __KESTROM_IS_MOBILE__ is exactly true
};
struct DeviceSetup {
  bool is_mobile_device = false;
  bool show_touch_controls = false, auto_gas_latched = false, tilt_steer_enabled = false;
  float safe_x = 16.0f, safe_bot = 8.0f;  // px of the UI layer
  float content_scale = 1.0f;             // 1.24 on a mobile device
};
DeviceSetup detect_device(const DeviceProbe& p);

// One outcome of the page's text input (__zvConsumeMobileInput).
struct MobileInputResult {
  int64_t req_id = 0;
  bool submitted = false;
  std::string text;
};
// The outcome in `text` when it is a JSON object; nullopt for "", non-JSON or another kind.
std::optional<MobileInputResult> parse_mobile_input_result(std::string_view text);

// The page's own text input for a field, one request at a time. Every request has a new id; an
// outcome is applied only to the request it names.
class MobileKeyboard {
 public:
  using SubmitFn = std::function<void(const std::string&)>;
  explicit MobileKeyboard(PageBridge& page) : page_(page) {}
  // Opens the page's input for a field that exists, replacing any open request; web only.
  void _open_mobile_kb_for(ui::LineEdit* field, SubmitFn on_submit, const std::string& ok_label);
  // Per frame while a request is open: takes the page's outcome; a matching confirmed one fills
  // the field (when it still exists) and runs the submit action. Others are dropped.
  void poll();
  bool request_open() const { return _kb_active_req_id != 0; }

  int64_t _kb_req_seq = 0;                  // the number of the last request; never reset
  int64_t _kb_active_req_id = 0;            // the open request, 0 when none
  ui::WeakRef<ui::LineEdit> _kb_active_le;  // the field of the open request
  SubmitFn _kb_active_cb;                   // its submit action, or none

 private:
  void close();
  PageBridge& page_;
};

// Voice chat.
constexpr double VOICE_POLL_INTERVAL_SEC = 0.12;
constexpr size_t MAX_VOICE_CHUNK_BYTES = 256 * 1024;  // larger incoming chunks are dropped

// The poll cadence while the microphone is on: dt gathers until it reaches 0.12 s, then the
// poll runs and the gathered time starts again from 0 (so 60 fps polls every 8th frame).
class VoicePollClock {
 public:
  bool step(double dt);
  void reset() { _voice_poll_accum = 0.0; }
  double _voice_poll_accum = 0.0;  // s gathered toward the next poll, below 0.12 between polls
};

// True when the page's voice state (__zvVoiceGetState) says capture cannot run: a JSON object
// whose `status` is "denied" or "unsupported".
bool voice_state_stops_mic(std::string_view state_text);

// An incoming S2C_VOICE_AUDIO payload, read; nullopt when the chunk is empty or too large.
struct VoiceChunk {
  int64_t uid = 0;
  std::string nickname;  // through the glyph filter
  std::string chunk;     // opaque, handed to the page unchanged
};
std::optional<VoiceChunk> read_voice_chunk(const Json& d);

}  // namespace zv

/*
 * Reaches the host page through one pointer that may be null, and reads a missing or wrong-kind
 * result as empty, false or nullopt. The mobile keyboard builds on those calls: opening a request
 * records its id, field and submit action, and a later poll checks the page's outcome against that
 * id before filling the field. Device setup, outcome parsing and the voice rules never touch the
 * page themselves; they work on values handed to them.
 */
#include "core/page_bridge.h"

#include "core/text_filter.h"
#include "engine/util/log.h"

namespace zv {

void PageBridge::call(std::string_view name, const Json& args) {
  if (page_ && page_->has_function(name)) page_->call(name, args);
}

std::string PageBridge::call_text(std::string_view name, const Json& args) {
  if (!page_ || !page_->has_function(name)) return "";
  Json r = page_->call(name, args);
  return r.is_string() ? r.get<std::string>() : std::string();
}

std::optional<double> PageBridge::global_number(std::string_view name) const {
  if (!page_) return std::nullopt;
  Json v = page_->get_global(name);
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

bool PageBridge::global_is_true(std::string_view name) const {
  if (!page_) return false;
  Json v = page_->get_global(name);
  return v.is_boolean() && v.get<bool>();
}

std::optional<std::string> PageBridge::global_text(std::string_view name) const {
  if (!page_) return std::nullopt;
  Json v = page_->get_global(name);
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

DeviceSetup detect_device(const DeviceProbe& p) {
  DeviceSetup s;
  // The page can only ever add the mobile flag, never take it away.
  s.is_mobile_device = p.platform_mobile || p.touch_screen || p.page_says_mobile;
  s.show_touch_controls = s.auto_gas_latched = s.is_mobile_device;
  s.tilt_steer_enabled = false;
  if (s.is_mobile_device) {
    s.safe_x = 30.0f, s.safe_bot = 10.0f, s.content_scale = 1.24f;
  } else {
    s.safe_x = 16.0f, s.safe_bot = 8.0f, s.content_scale = 1.0f;
  }
  return s;
}

std::optional<MobileInputResult> parse_mobile_input_result(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Json j = json_parse(text);
  if (!j.is_object()) return std::nullopt;
  // An object without reqId gets 0, which matches no request: ids start at 1, and 0 means none is
  // open.
  return MobileInputResult{jint(j, "reqId", 0), jbool(j, "submitted", false), jstr(j, "text")};
}

void MobileKeyboard::_open_mobile_kb_for(ui::LineEdit* field, SubmitFn on_submit,
                                         const std::string& ok_label) {
  if (!page_.on_web() || !field) return;
  // A request still open is replaced: its outcome will carry the old id and be dropped.
  _kb_active_req_id = ++_kb_req_seq;
  // Held weakly because the field may be destroyed before the player confirms; poll() then gets
  // null and drops the text.
  _kb_active_le = ui::WeakRef<ui::LineEdit>(field);
  _kb_active_cb = std::move(on_submit);
  page_.call("__zvOpenMobileInput", Json::array({_kb_active_req_id, field->placeholder(),
                                                 field->text(), field->secret(), ok_label}));
}

void MobileKeyboard::close() {
  _kb_active_req_id = 0;
  _kb_active_le = {};
  _kb_active_cb = nullptr;
}

void MobileKeyboard::poll() {
  if (!page_.on_web() || _kb_active_req_id == 0) return;
  auto r = parse_mobile_input_result(page_.call_text("__zvConsumeMobileInput"));
  // A stale outcome leaves the open request alone: with request 2 open, an outcome for 1 is
  // dropped and 2 keeps waiting.
  if (!r || r->req_id != _kb_active_req_id) return;
  ui::LineEdit* field = _kb_active_le.get();
  // Moved out first because close() clears the stored action. Closing before the action runs lets
  // it open a new request without that one being wiped afterwards.
  SubmitFn cb = std::move(_kb_active_cb);
  close();
  if (!r->submitted || !field) return;
  field->set_text(r->text);
  if (cb) cb(field->text());
}

bool VoicePollClock::step(double dt) {
  _voice_poll_accum += dt;
  if (_voice_poll_accum < VOICE_POLL_INTERVAL_SEC) return false;
  // The excess is discarded, not carried over: steps of 0.05 s fire on the third at 0.15, and the
  // next wait starts from 0. One long frame thus gives a single poll, with no catch-up burst.
  _voice_poll_accum = 0.0;
  return true;
}

bool voice_state_stops_mic(std::string_view state_text) {
  if (state_text.empty()) return false;
  Json j = json_parse(state_text);
  if (!j.is_object()) return false;
  const std::string st = jstr(j, "status");
  return st == "denied" || st == "unsupported";
}

std::optional<VoiceChunk> read_voice_chunk(const Json& d) {
  VoiceChunk c{jint(d, "uid", 0), strip_unsupported_glyphs(jstr(d, "nickname", "Racer")),
               jstr(d, "chunk")};
  if (c.chunk.empty()) return std::nullopt;
  // The limit itself passes: 262144 bytes are accepted, 262145 are not.
  if (c.chunk.size() > MAX_VOICE_CHUNK_BYTES) {
    // A page is never handed more than a moment of voice at once.
    log_warn_once("voice", "chunk_too_large", "voice chunks above 256 KiB are dropped");
    return std::nullopt;
  }
  return c;
}

}  // namespace zv

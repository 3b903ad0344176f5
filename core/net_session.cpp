// The op session: connect, framing and numbering, the queue, the per-frame poll and dispatch.
#include <algorithm>
#include <cmath>

#include "core/net.h"
#include "engine/platform/window.h"
#include "engine/util/json_scan.h"
#include "engine/util/log.h"

namespace zv {

namespace {

bool never_queued(const std::string& op) {
  return op == "C2S_PING" || op == "C2S_RACE_INPUT" || op == "C2S_HANDSHAKE" ||
         op == "C2S_RESUME_SESSION";
}

// The host of an origin such as "https://play.zorvik.net:443" ("play.zorvik.net").
std::string origin_host(const std::string& origin) {
  size_t start = origin.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = origin.find_first_of(":/?#", start);
  return origin.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

Net::Net(NetDeps deps) : deps_(std::move(deps)) {
  if (!deps_.open_url)
    deps_.open_url = [](const std::string& url) { return platform::open_url(url); };
  base_url = deps_.endpoints.default_origin;
  while (!base_url.empty() && base_url.back() == '/') base_url.pop_back();
  _derive_ws_urls();
}

Net::~Net() {
  // In-flight HTTP callbacks must not reach a dead Net; cancel() may run them right away.
  *alive_ = false;
  auto reqs = requests_;
  requests_.clear();
  for (auto& r : reqs) deps_.http.cancel(r.second.id);
}

std::string Net::lang() const {
  std::string l = deps_.lang ? deps_.lang() : std::string("vi");
  return l.empty() ? std::string("vi") : l;
}

void Net::init_net() {
  if (deps_.host) _pick_up_web_page();
  _derive_ws_urls();
}

void Net::_derive_ws_urls() {
  fallback_ws_url = ws_url_from_origin(base_url);
  std::string host = origin_host(deps_.endpoints.default_origin);
  if (!host.empty() && base_url.find(host) != std::string::npos) {
    ws_url = deps_.endpoints.direct_ws_url;
    using_direct_ws = true;
  } else {
    ws_url = fallback_ws_url;
    using_direct_ws = false;
  }
}

void Net::connect_ws(bool is_resume) {
  // The old socket goes first: replacing it closes it, so none of its frames is read again.
  ++socket_gen_;
  _ws = deps_.make_socket ? deps_.make_socket() : nullptr;
  if (!_ws) {
    // Retried every 1.6 s for as long as a token is held: said once, not at every attempt.
    log_warn_once("net", "socket:none", "no socket could be made");
    return;
  }
  _ws->set_inbound_buffer_size(WS_INBOUND_BYTES);
  _ws->set_outbound_buffer_size(WS_OUTBOUND_BYTES);
  _ws_connect_elapsed = 0.0;
  const std::string& url = using_direct_ws ? ws_url : fallback_ws_url;
  if (!_ws->connect(url)) {
    log_warn_once("net", "socket:refused:" + url, "socket connect to " + url + " refused to start");
    return;
  }
  _ws_active = true;
  _was_open = false;
  pending_resume = is_resume;
}

bool Net::send_op(const std::string& op, const Json& d) {
  op_sent.emit(op);
  if (!_ws_active || !_ws || _ws->ready_state() != net::ReadyState::open) {
    // Without a session (or for an op that only means something now) there is nothing to lose.
    if (!token_held() || never_queued(op)) return false;
    const bool queued = _pending_ops.size() < MAX_PENDING_OPS;
    if (queued) _pending_ops.push_back({op, d});
    if (!_ws_active) connect_ws(true);
    if (queued) return true;
    // The outage is logged once already; the ops past the queue's eight are counted.
    ++_ops_dropped;
    return false;
  }
  ++_seq;
  if (!_ws->send_text(encode_op_frame(op, _seq, d.is_object() ? d : Json::object())))
    return note_drop(op, "the socket's outbound buffer is full");
  return note_sent();
}

bool Net::send_op_ordered(const std::string& op, const OrderedJson& d) {
  if (!_ws_active || !_ws || _ws->ready_state() != net::ReadyState::open) return false;
  ++_seq;
  std::string frame = "{\"op\":" + json_dump(Json(op)) + ",\"seq\":" + std::to_string(_seq) +
                      ",\"d\":" + (d.is_object() ? json_dump(d) : std::string("{}")) + "}";
  if (!_ws->send_text(frame)) return note_drop(op, "the socket's outbound buffer is full");
  return note_sent();
}

bool Net::note_drop(const std::string& op, const char* why) {
  ++_ops_dropped;
  // One line per run of drops, so a burst refused by a full buffer is one line, not thousands;
  // the count says how many went.
  if (!dropping_) log_warn("net", "ops dropped from %s on: %s", op.c_str(), why);
  dropping_ = true;
  return false;
}

bool Net::note_sent() {
  if (dropping_)
    log_warn("net", "sending again; %llu ops dropped in all",
             static_cast<unsigned long long>(_ops_dropped));
  dropping_ = false;
  return true;
}

void Net::end_session() {
  auth_token.clear();
  resume_token.clear();
  profile = Json::object();
  // Ops queued under this account must never reach the next one.
  _pending_ops.clear();
  _reconnect_timer = 0.0;
  in_outage_ = false;
  outage_attempts_ = 0;
  if (_ws) _ws->close();
  ++socket_gen_;
  _ws.reset();
  _ws_active = false;
  _was_open = false;
  session_ended.emit();
}

void Net::poll_connection(double delta) {
  _expire_http_requests();
  if (_ws_active) {
    // A socket that could not even be made counts as one that closed before opening.
    if (!_ws) {
      _on_socket_closed();
      return;
    }
    _ws->poll();
    switch (_ws->ready_state()) {
      case net::ReadyState::open: _poll_open(delta); break;
      case net::ReadyState::connecting: _poll_connecting(delta); break;
      case net::ReadyState::closed:
        // Frames that arrived before the close (a last notice, say) still reach the dispatcher.
        if (_was_open && !_read_waiting_frames()) return;
        _on_socket_closed();
        break;
      case net::ReadyState::closing: break;
    }
    return;
  }
  if (token_held() && _reconnect_timer > 0.0) {
    _reconnect_timer -= delta;
    if (_reconnect_timer <= 0.0) {
      _reconnect_timer = 0.0;
      connect_ws(true);
    }
  }
}

void Net::_poll_open(double delta) {
  if (!_was_open) {
    _was_open = true;
    if (in_outage_) {
      log_info("net", "session back after %d failed attempts", outage_attempts_);
      in_outage_ = false;
      outage_attempts_ = 0;
    }
    ws_connected.emit();
    // A listener may have ended the session; then there is nothing to greet.
    if (!_ws_active || !_ws) return;
    Json hello = {{"token", auth_token}, {"resumeToken", resume_token}, {"lang", lang()}};
    if (pending_resume && !resume_token.empty())
      send_op("C2S_RESUME_SESSION", hello);
    else
      send_op("C2S_HANDSHAKE", hello);
  }
  if (!_read_waiting_frames()) return;
  _ping_timer += delta;
  if (_ping_timer >= PING_INTERVAL_SEC) {
    _ping_timer = 0.0;
    send_op("C2S_PING", Json{{"clientTs", static_cast<int64_t>(deps_.clock.ticks_msec())}});
  }
}

bool Net::_read_waiting_frames() {
  // Listeners may replace or drop the socket mid-burst: stop reading the old one then.
  const uint64_t gen = socket_gen_;
  std::string text;
  while (gen == socket_gen_ && _ws && _ws->pop_message(text)) {
    if (_dispatch_raw_frame(text)) continue;
    Json pkt = json_parse(text);
    if (!pkt.is_object()) continue;
    _dispatch_incoming(pkt);
  }
  return gen == socket_gen_ && _ws_active;
}

void Net::_poll_connecting(double delta) {
  _ws_connect_elapsed += delta;
  if (using_direct_ws && _ws_connect_elapsed >= DIRECT_CONNECT_TIMEOUT_SEC) {
    using_direct_ws = false;
    _ws->close();
    connect_ws(pending_resume);
    return;
  }
  // A fallback attempt that never opens is given up like a closed one, so it cannot hang.
  if (!using_direct_ws && _ws_connect_elapsed >= FALLBACK_CONNECT_TIMEOUT_SEC) {
    log_warn_once("net", "socket:slow", "socket still connecting after 10 s; giving up");
    _ws->close();
    _on_socket_closed();
  }
}

void Net::_on_socket_closed() {
  _ws_active = false;
  const std::string why = _ws ? _ws->failure() : std::string("no socket");
  if (!_was_open && using_direct_ws) {
    log_info("net", "direct socket endpoint failed (%s); using the fallback",
             why.empty() ? "closed" : why.c_str());
    using_direct_ws = false;
    connect_ws(pending_resume);
    // A fallback that refuses to start is left for the next poll to see closed, as on the
    // time-out path, so the usual reconnect is armed instead of the session going idle.
    _ws_active = true;
    return;
  }
  const bool was_open = _was_open;
  if (_was_open) {
    _was_open = false;
    ws_disconnected.emit();
  }
  if (token_held()) {
    _reconnect_timer = RECONNECT_DELAY_SEC;
    _note_outage(was_open, why);
  }
}

void Net::_note_outage(bool was_open, const std::string& why) {
  // Every attempt fails the same way while the server is down, as often as twice a second
  // while ops wait: say it once per outage, and once more when the session comes back.
  if (in_outage_) {
    ++outage_attempts_;
    return;
  }
  in_outage_ = true;
  outage_attempts_ = was_open ? 0 : 1;
  log_warn("net", "%s (%s); reconnecting", was_open ? "session lost" : "session unreachable",
           why.empty() ? "closed" : why.c_str());
}

void Net::set_raw_op_handler(std::vector<std::string> ops, RawOpHandler handler) {
  raw_ops_ = std::move(ops);
  raw_handler_ = std::move(handler);
}

namespace {

// The top-level "op" and "d" of one frame's text, the frame checked whole; false for a text the
// scanner does not take (the document parser then decides).
bool scan_frame(std::string_view text, std::string& op, std::string_view& d,
                std::string_view& frames) {
  JsonScan s(text);
  if (!s.begin_object()) return false;
  op.clear();
  d = frames = {};
  for (std::string_view k; s.next_key(k);) {
    // A repeated key takes its last value, as in the document.
    if (k == "op") {
      op = s.string_or("");
    } else if (k == "d" || k == "frames") {
      const size_t start = s.value_start();
      const bool obj = s.peek() == (k == "d" ? JsonScan::Kind::object : JsonScan::Kind::array);
      s.skip_value();
      (k == "d" ? d : frames) = obj ? text.substr(start, s.pos() - start) : std::string_view();
    } else {
      s.skip_value();
    }
  }
  return s.finish();
}

// True when the payload has a top-level key Net reads from every payload ("profile",
// "resumeToken"), spelt with escapes or not, or when the scanner does not take the text.
bool has_session_key(std::string_view d_text) {
  JsonScan s(d_text);
  if (!s.begin_object()) return true;
  for (std::string_view k; s.next_key(k);) {
    if (k == "profile" || k == "resumeToken") return true;
    if (!s.skip_value()) return true;
  }
  return !s.finish();
}

}  // namespace

bool Net::_raw_op(const std::string& op, std::string_view d_text) {
  if (d_text.empty()) return false;
  // Net reads these two from every payload; such a frame goes the usual way.
  if (has_session_key(d_text)) return false;
  if (!raw_handler_(op, d_text)) return false;
  raw_op_taken.emit(op, d_text);
  return true;
}

bool Net::_dispatch_raw_frame(std::string_view text) {
  if (!raw_handler_ || raw_ops_.empty()) return false;
  bool named = false;
  for (const std::string& op : raw_ops_) named |= text.find(op) != std::string_view::npos;
  if (!named) return false;
  std::string op;
  std::string_view d, frames;
  if (!scan_frame(text, op, d, frames)) return false;
  if (op != "S2C_BATCH") {
    if (std::find(raw_ops_.begin(), raw_ops_.end(), op) == raw_ops_.end()) return false;
    return _raw_op(op, d);
  }
  // A batch: each frame in order, the raw ones from their text and the rest parsed alone.
  const uint64_t gen = socket_gen_;
  JsonScan s(frames);
  if (frames.empty() || !s.begin_array()) {
    return frames.empty();  // a batch without a frames array has nothing to hand on
  }
  while (s.next_element()) {
    if (gen != socket_gen_) return true;
    const size_t start = s.value_start();
    const bool obj = s.peek() == JsonScan::Kind::object;
    if (!s.skip_value()) break;
    if (!obj) continue;
    const std::string_view frame = frames.substr(start, s.pos() - start);
    std::string fop;
    std::string_view fd, unused;
    if (scan_frame(frame, fop, fd, unused) &&
        std::find(raw_ops_.begin(), raw_ops_.end(), fop) != raw_ops_.end() && _raw_op(fop, fd))
      continue;
    const Json f = json_parse(frame);
    _handle_single_op(jstr(f, "op"), jobj(f, "d"));
  }
  return true;
}

void Net::_dispatch_incoming(const Json& pkt) {
  std::string op = jstr(pkt, "op");
  if (op == "S2C_BATCH") {
    // The packet is this poll's own local, out of every listener's reach: no copy needed.
    const uint64_t gen = socket_gen_;
    for (const Json& f : jarr(pkt, "frames")) {
      // A listener that ended or replaced the session leaves the rest of the old one unread.
      if (gen != socket_gen_) return;
      if (!f.is_object()) continue;
      _handle_single_op(jstr(f, "op"), jobj(f, "d"));
    }
    return;
  }
  _handle_single_op(op, jobj(pkt, "d"));
}

void Net::_handle_single_op(const std::string& op, const Json& d) {
  if (op == "S2C_PONG") {
    int64_t client_ts = jint(d, "clientTs", 0);
    if (client_ts > 0) {
      int64_t rtt = static_cast<int64_t>(deps_.clock.ticks_msec()) - client_ts;
      rtt = std::clamp<int64_t>(rtt, 1, 9999);
      ping_ms = ping_ms <= 0 ? static_cast<int>(rtt)
                             : static_cast<int>(std::lround(0.65 * ping_ms + 0.35 * rtt));
    }
  }
  const Json* prof = jfind(d, "profile");
  if (prof && prof->is_object()) {
    profile = *prof;
    const Json* pl = jfind(profile, "lang");
    if (pl && pl->is_string() && deps_.sync_profile_lang) deps_.sync_profile_lang(jstr_v(*pl));
  }
  if (jhas(d, "resumeToken")) resume_token = jstr(d, "resumeToken");
  packet_received.emit(op, d);
  if ((op == "S2C_HANDSHAKE_OK" || op == "S2C_RESUME_OK") && !_pending_ops.empty()) {
    std::vector<PendingOp> queued;
    queued.swap(_pending_ops);
    for (auto& q : queued) send_op(q.op, q.d);
  }
}

}  // namespace zv

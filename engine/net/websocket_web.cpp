// The browser's WebSocket (emscripten/websocket.h). The browser runs the connection; its events
// arrive between frames on the one thread and are queued here until poll() and pop_message().
//
// The library's JS lets a few browser errors escape as exceptions, which would end the page's
// program: a URL the browser refuses (checked first by zv_ws_url_allowed), a close code outside
// 1000 and 3000-4999, and a reason over 123 bytes (both made safe in close()).
#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include <deque>

#include "engine/net/websocket.h"
#include "engine/util/log.h"

namespace zv::net {
namespace {

// clang-format off
EM_JS(int, zv_ws_url_allowed, (const char* url), {
  try {
    var u = new URL(UTF8ToString(url));
    if (u.protocol !== 'ws:' && u.protocol !== 'wss:') return 0;
    if (u.hash) return 0;
    // A secure page may not open an insecure socket; the browser would throw.
    if (location.protocol === 'https:' && u.protocol === 'ws:') return 0;
    return 1;
  } catch (e) { return 0; }
});
// clang-format on

constexpr size_t MAX_CLOSE_REASON = 123;  // what a close frame can carry

// The longest prefix of `s` within `max` bytes that does not cut a UTF-8 sequence.
std::string utf8_prefix(const std::string& s, size_t max) {
  if (s.size() <= max) return s;
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

class WebWebSocket final : public WebSocket {
 public:
  ~WebWebSocket() override { release(true); }

  bool connect(const std::string& url) override {
    release(true);
    messages_.clear();
    close_code_ = -1;
    state_ = ReadyState::closed;
    if ((url.rfind("ws://", 0) != 0 && url.rfind("wss://", 0) != 0) ||
        !zv_ws_url_allowed(url.c_str())) {
      log_warn("net", "socket address refused");
      return false;
    }
    EmscriptenWebSocketCreateAttributes attrs;
    emscripten_websocket_init_create_attributes(&attrs);
    attrs.url = url.c_str();
    EMSCRIPTEN_WEBSOCKET_T s = emscripten_websocket_new(&attrs);
    if (s <= 0) {
      log_warn("net", "the browser has no WebSocket (%d)", static_cast<int>(s));
      return false;
    }
    socket_ = s;
    state_ = ReadyState::connecting;
    emscripten_websocket_set_onopen_callback(s, this, &on_open);
    emscripten_websocket_set_onmessage_callback(s, this, &on_message);
    emscripten_websocket_set_onclose_callback(s, this, &on_close);
    emscripten_websocket_set_onerror_callback(s, this, &on_error);
    return true;
  }

  bool send_text(const std::string& text) override {
    if (state_ != ReadyState::open || socket_ <= 0) return false;
    uint64_t buffered = 0;
    emscripten_websocket_get_buffered_amount(socket_, &buffered);
    if (buffered + text.size() > outbound_limit_) return false;
    // The text goes out up to its first NUL; JSON text never holds a raw one.
    return emscripten_websocket_send_utf8_text(socket_, text.c_str()) == EMSCRIPTEN_RESULT_SUCCESS;
  }

  void close(int code, const std::string& reason) override {
    if (socket_ <= 0 || state_ == ReadyState::closed || state_ == ReadyState::closing) return;
    if (code != 1000 && (code < 3000 || code > 4999)) code = 1000;
    std::string r = utf8_prefix(reason, MAX_CLOSE_REASON);
    emscripten_websocket_close(socket_, static_cast<unsigned short>(code), r.c_str());
    state_ = ReadyState::closing;
  }

  void poll() override {}  // the browser delivers events between frames
  ReadyState ready_state() const override { return state_; }

  bool pop_message(std::string& out) override {
    if (messages_.empty()) return false;
    out = std::move(messages_.front());
    messages_.pop_front();
    return true;
  }

  int close_code() const override { return close_code_; }
  void set_inbound_buffer_size(size_t bytes) override { inbound_limit_ = bytes; }
  void set_outbound_buffer_size(size_t bytes) override { outbound_limit_ = bytes; }

 private:
  // Drops the browser's socket; its events stop reaching this object.
  void release(bool close_first) {
    if (socket_ <= 0) return;
    if (close_first && (state_ == ReadyState::connecting || state_ == ReadyState::open))
      emscripten_websocket_close(socket_, 1000, "");
    emscripten_websocket_delete(socket_);
    socket_ = 0;
  }

  static EM_BOOL on_open(int, const EmscriptenWebSocketOpenEvent*, void* self) {
    auto* ws = static_cast<WebWebSocket*>(self);
    if (ws->state_ == ReadyState::connecting) ws->state_ = ReadyState::open;
    return EM_TRUE;
  }

  static EM_BOOL on_message(int, const EmscriptenWebSocketMessageEvent* e, void* self) {
    auto* ws = static_cast<WebWebSocket*>(self);
    if (ws->state_ != ReadyState::open) return EM_TRUE;
    if (!e->isText) return EM_TRUE;                    // the game speaks text frames only
    size_t n = e->numBytes > 0 ? e->numBytes - 1 : 0;  // the count holds the closing NUL
    if (n > ws->inbound_limit_) {
      log_warn("net", "inbound frame of %zu bytes over the limit; closing", n);
      emscripten_websocket_close(ws->socket_, 1009, "");
      ws->finish(1009);
      return EM_TRUE;
    }
    ws->messages_.emplace_back(reinterpret_cast<const char*>(e->data), n);
    return EM_TRUE;
  }

  static EM_BOOL on_close(int, const EmscriptenWebSocketCloseEvent* e, void* self) {
    auto* ws = static_cast<WebWebSocket*>(self);
    // 1006 is the browser's word for "no close frame came".
    ws->finish(e->code == 1006 ? -1 : static_cast<int>(e->code));
    return EM_TRUE;
  }

  static EM_BOOL on_error(int, const EmscriptenWebSocketErrorEvent*, void*) {
    return EM_TRUE;  // a close event always follows
  }

  void finish(int code) {
    if (state_ == ReadyState::closed) return;
    close_code_ = code;
    state_ = ReadyState::closed;
    release(false);
  }

  EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
  ReadyState state_ = ReadyState::closed;
  std::deque<std::string> messages_;  // received text frames, oldest first
  int close_code_ = -1;
  size_t inbound_limit_ = 2u << 20;  // bytes
  size_t outbound_limit_ = 512u << 10;
};

}  // namespace

std::unique_ptr<WebSocket> make_websocket() { return std::make_unique<WebWebSocket>(); }

}  // namespace zv::net

// A WebSocket client with text frames, polled from the frame; never blocks and never throws.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zv::net {

enum class ReadyState { connecting, open, closing, closed };

class WebSocket {
 public:
  virtual ~WebSocket() = default;
  // Starts connecting to a ws:// or wss:// URL; false (and state closed) when the URL is bad.
  virtual bool connect(const std::string& url) = 0;
  // Queues one text frame; false when not open or the outbound buffer limit would be passed.
  virtual bool send_text(const std::string& text) = 0;
  // While connecting, aborts the attempt; while open, sends the queued frames, then the close
  // frame. Either way the state goes closing, then closed at a later poll().
  virtual void close(int code = 1000, const std::string& reason = "") = 0;
  // Advances the connection by a bounded amount of work; arrived frames become available to
  // pop_message(). While a few MiB of frames wait unread, no more are read (the peer is held back
  // by TCP) until pop_message() has taken some; none is ever dropped.
  virtual void poll() = 0;
  virtual ReadyState ready_state() const = 0;
  // Takes the oldest received text frame; false when none is waiting.
  virtual bool pop_message(std::string& out) = 0;
  // The peer's close code once closed (1009 after an oversized inbound frame), -1 when the
  // connection ended without a close frame.
  virtual int close_code() const = 0;
  // Why the connection failed or ended ("connect: Connection refused"), "" when it closed
  // cleanly. The socket does not log these: its owner reports a whole outage once.
  virtual std::string failure() const { return {}; }
  // Limits in bytes: an inbound frame larger than the inbound limit closes the connection (1009);
  // outbound frames beyond the outbound limit are refused by send_text.
  virtual void set_inbound_buffer_size(size_t bytes) = 0;
  virtual void set_outbound_buffer_size(size_t bytes) = 0;
};

using WebSocketFactory = std::function<std::unique_ptr<WebSocket>()>;

// The Boost.Beast client (TLS through OpenSSL for wss, certificate checks on).
std::unique_ptr<WebSocket> make_websocket();

const char* ready_state_name(ReadyState s);

}  // namespace zv::net

// The Boost.Beast WebSocket client. All Beast code lives in this one file (it compiles slowly).
// An io_context owned by the socket is advanced from poll(), so every handler runs on the game
// thread. The one blocking call, the name lookup, runs on a detached thread of its own that
// nothing ever waits for: Asio's resolver would join its lookup thread when the socket goes. Every
// Beast call uses its error_code form, and poll() catches whatever else escapes, so nothing throws
// past this file.
#include <netdb.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>  // before Asio: C++20 needs it for std::exchange and friends
#include <vector>

#include "engine/net/websocket.h"
#include "engine/util/log.h"

namespace zv::net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

struct ParsedUrl {
  bool secure = false;
  std::string host;
  std::string port;
  std::string target;  // path and query, at least "/"
};

std::optional<ParsedUrl> parse_ws_url(const std::string& url) {
  ParsedUrl p;
  std::string rest;
  if (url.rfind("ws://", 0) == 0) {
    rest = url.substr(5);
  } else if (url.rfind("wss://", 0) == 0) {
    p.secure = true;
    rest = url.substr(6);
  } else {
    return std::nullopt;
  }
  size_t slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  p.target = slash == std::string::npos ? "/" : rest.substr(slash);
  if (p.target[0] == '?') p.target = "/" + p.target;
  if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
  if (authority[0] == '[') {  // [v6]:port
    size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    p.host = authority.substr(1, close - 1);
    std::string tail = authority.substr(close + 1);
    if (!tail.empty()) {
      if (tail[0] != ':') return std::nullopt;
      p.port = tail.substr(1);
    }
  } else {
    size_t colon = authority.rfind(':');
    p.host = authority.substr(0, colon);
    if (colon != std::string::npos) p.port = authority.substr(colon + 1);
  }
  if (p.host.empty()) return std::nullopt;
  if (p.port.empty()) p.port = p.secure ? "443" : "80";
  if (p.port.size() > 5 || p.port.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  int port = std::stoi(p.port);
  if (port <= 0 || port > 65535) return std::nullopt;
  for (char c : p.target)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
  return p;
}

// Received frames wait in the inbox up to this many bytes; past it no read is started until the
// owner has taken some, so a flooding server fills its own send buffers (TCP pushes back) instead
// of our memory.
constexpr size_t INBOX_BUDGET_BYTES = 4u << 20;
// Handlers one poll() runs at most, so that a peer sending without pause cannot hold the frame.
constexpr int MAX_HANDLERS_PER_POLL = 1024;

// What the connection reports back to the socket object; shared so that handlers still queued in
// the io_context after close() have somewhere harmless to write.
struct Shared {
  ReadyState state = ReadyState::connecting;
  std::deque<std::string> inbox;
  size_t inbox_bytes = 0;  // the text held in inbox
  int close_code = -1;
  size_t inbound_limit = 2u << 20;
  std::string failure;  // why the connection failed or ended, "" when clean
};

// A name lookup in flight; the lookup thread and the connection share it, whoever goes first.
struct Lookup {
  std::mutex mu;
  bool done = false;
  int error = 0;  // getaddrinfo's code; 0 on success
  std::vector<tcp::endpoint> endpoints;
};

void run_lookup(const std::shared_ptr<Lookup>& lookup, const std::string& host,
                const std::string& port) {
  std::vector<tcp::endpoint> found;
  int rc = EAI_FAIL;
  try {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    addrinfo* res = nullptr;
    rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &res);
    for (addrinfo* a = res; rc == 0 && a; a = a->ai_next) {
      if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
      tcp::endpoint ep;
      if (a->ai_addrlen > ep.capacity()) continue;
      std::memcpy(ep.data(), a->ai_addr, a->ai_addrlen);
      ep.resize(a->ai_addrlen);
      found.push_back(ep);
    }
    if (res) ::freeaddrinfo(res);
  } catch (...) {
    rc = EAI_MEMORY;
  }
  std::lock_guard<std::mutex> lock(lookup->mu);
  lookup->done = true;
  lookup->error = rc;
  lookup->endpoints = std::move(found);
}

class ConnBase {
 public:
  virtual ~ConnBase() = default;
  virtual void start() = 0;
  virtual void tick() = 0;  // each poll, before the io_context runs
  virtual bool send(const std::string& text, size_t limit) = 0;
  virtual void close(int code, const std::string& reason) = 0;
  virtual void set_read_limit(size_t bytes) = 0;
};

template <class Stream>
class Conn final : public ConnBase, public std::enable_shared_from_this<Conn<Stream>> {
 public:
  template <class... Args>
  Conn(std::shared_ptr<Shared> shared, ParsedUrl url, Args&&... args)
      : ws_(std::forward<Args>(args)...), shared_(std::move(shared)), url_(std::move(url)) {}

  // Throws when no thread can be started (caught by connect()).
  void start() override {
    lookup_ = std::make_shared<Lookup>();
    std::thread([l = lookup_, host = url_.host, port = url_.port] {
      run_lookup(l, host, port);
    }).detach();
  }

  void tick() override {
    // The owner has drained the inbox below its budget: read again. Not once the close is under
    // way, as the close itself reads until the peer's answer.
    if (paused_ && shared_->inbox_bytes <= INBOX_BUDGET_BYTES && !close_requested_) {
      paused_ = false;
      read_next();
    }
    if (!lookup_) return;
    if (aborted()) {  // closed while looking up: the thread finishes on its own
      lookup_.reset();
      return teardown();
    }
    int rc = 0;
    {
      std::lock_guard<std::mutex> lock(lookup_->mu);
      if (!lookup_->done) return;
      rc = lookup_->error;
      endpoints_ = std::move(lookup_->endpoints);
    }
    lookup_.reset();
    on_resolve(rc);
  }

  bool send(const std::string& text, size_t limit) override {
    if (shared_->state != ReadyState::open || close_requested_) return false;
    if (text.size() > limit || queued_bytes_ + text.size() > limit) return false;
    queued_bytes_ += text.size();
    outq_.push_back(text);
    if (!writing_) write_next();
    return true;
  }

  void close(int code, const std::string& reason) override {
    if (shared_->state == ReadyState::closed || shared_->state == ReadyState::closing) return;
    if (shared_->state == ReadyState::connecting) {
      // Nothing to say goodbye to: abort, and the failing handlers mark the socket closed.
      shared_->state = ReadyState::closing;
      error_code ec;
      beast::get_lowest_layer(ws_).socket().close(ec);
      return;
    }
    shared_->state = ReadyState::closing;
    close_requested_ = true;
    // A close frame carries at most 123 bytes of reason (a longer one would throw).
    close_reason_ = ws::close_reason(static_cast<ws::close_code>(code), reason.substr(0, 123));
    // Beast allows one write or close at a time: queued frames go first, then the close.
    if (!writing_) send_close();
  }

  void set_read_limit(size_t bytes) override { ws_.read_message_max(bytes); }

 private:
  void fail(const char* what, error_code ec) {
    if (ec && ec != asio::error::operation_aborted) note_failure(what, ec.message());
    teardown();
  }

  void note_failure(const char* what, const std::string& why) {
    shared_->failure = std::string(what) + ": " + why;
  }

  void teardown() {
    error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    shared_->state = ReadyState::closed;
  }

  bool aborted() const { return shared_->state != ReadyState::connecting; }

  void on_resolve(int rc) {
    if (rc != 0 || endpoints_.empty()) {
      note_failure("resolve", rc != 0 ? ::gai_strerror(rc) : "no address");
      return teardown();
    }
    auto self = this->shared_from_this();
    beast::get_lowest_layer(ws_).async_connect(
        endpoints_, [self](error_code ec, const tcp::endpoint&) { self->on_connect(ec); });
  }

  void on_connect(error_code ec) {
    if (ec || aborted()) return fail("connect", ec);
    error_code ignored;
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
    if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
      auto& tls = ws_.next_layer();
      // SNI, so that name-based hosting serves the right certificate, and a host-name check on it.
      if (!SSL_set_tlsext_host_name(tls.native_handle(), url_.host.c_str()))
        return fail("tls sni", error_code(static_cast<int>(::ERR_get_error()),
                                          asio::error::get_ssl_category()));
      tls.set_verify_mode(asio::ssl::verify_peer, ignored);
      tls.set_verify_callback(asio::ssl::host_name_verification(url_.host), ignored);
      auto self = this->shared_from_this();
      tls.async_handshake(asio::ssl::stream_base::client,
                          [self](error_code ec) { self->on_tls(ec); });
    } else {
      on_tls({});
    }
  }

  void on_tls(error_code ec) {
    if (ec || aborted()) return fail("tls handshake", ec);
    ws_.text(true);
    ws_.read_message_max(shared_->inbound_limit);
    // The limit also bounds the closing handshake, so a peer that never answers our close
    // still ends in closed instead of leaving the socket closing for good.
    ws::stream_base::timeout limits = ws::stream_base::timeout::suggested(beast::role_type::client);
    limits.handshake_timeout = std::chrono::seconds(10);
    ws_.set_option(limits);
    bool default_port = url_.port == (url_.secure ? "443" : "80");
    std::string host = url_.host.find(':') != std::string::npos ? "[" + url_.host + "]" : url_.host;
    if (!default_port) host += ":" + url_.port;
    auto self = this->shared_from_this();
    ws_.async_handshake(host, url_.target, [self](error_code ec) { self->on_handshake(ec); });
  }

  void on_handshake(error_code ec) {
    if (ec || aborted()) return fail("handshake", ec);
    shared_->state = ReadyState::open;
    read_next();
  }

  void read_next() {
    auto self = this->shared_from_this();
    ws_.async_read(buffer_, [self](error_code ec, size_t) { self->on_read(ec); });
  }

  void on_read(error_code ec) {
    if (ec) {
      if (ec == ws::error::message_too_big) {
        log_warn("ws", "inbound frame over %zu bytes; closing", shared_->inbound_limit);
        note_failure("read", "frame over the inbound limit");
      } else if (ec != ws::error::closed && ec != asio::error::operation_aborted) {
        note_failure("read", ec.message());
      }
      if (ws_.reason().code != ws::close_code::none)
        shared_->close_code = static_cast<int>(ws_.reason().code);
      else if (ec == ws::error::message_too_big)
        shared_->close_code = static_cast<int>(ws::close_code::too_big);
      return teardown();
    }
    if (shared_->state == ReadyState::open || shared_->state == ReadyState::closing) {
      shared_->inbox.push_back(beast::buffers_to_string(buffer_.data()));
      shared_->inbox_bytes += shared_->inbox.back().size();
    }
    buffer_.consume(buffer_.size());
    if (shared_->inbox_bytes > INBOX_BUDGET_BYTES) {
      paused_ = true;  // tick() reads on once the owner has caught up
      return;
    }
    read_next();
  }

  void write_next() {
    writing_ = true;
    auto self = this->shared_from_this();
    ws_.async_write(asio::buffer(outq_.front()),
                    [self](error_code ec, size_t) { self->on_write(ec); });
  }

  void on_write(error_code ec) {
    writing_ = false;
    if (ec) return fail("write", ec);
    queued_bytes_ -= outq_.front().size();
    outq_.pop_front();
    if (!outq_.empty()) return write_next();
    if (close_requested_) send_close();
  }

  void send_close() {
    writing_ = true;  // the close counts as the one write in flight
    auto self = this->shared_from_this();
    ws_.async_close(close_reason_, [self](error_code ec) {
      self->writing_ = false;
      if (ec && ec != asio::error::operation_aborted) self->note_failure("close", ec.message());
      // The pending read ends with `closed` once the peer answers and the state follows there;
      // with reading paused there is no such read, so the close itself ends the connection.
      if (!ec && self->paused_ && self->ws_.reason().code != ws::close_code::none)
        self->shared_->close_code = static_cast<int>(self->ws_.reason().code);
      if (ec || self->paused_) self->teardown();
    });
  }

  std::shared_ptr<Lookup> lookup_;        // while the name is being looked up
  std::vector<tcp::endpoint> endpoints_;  // what it found, tried in order
  ws::stream<Stream> ws_;
  std::shared_ptr<Shared> shared_;
  ParsedUrl url_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outq_;
  size_t queued_bytes_ = 0;
  bool writing_ = false;
  bool close_requested_ = false;
  bool paused_ = false;  // no read in flight: the inbox is over its budget
  ws::close_reason close_reason_;
};

class BeastWebSocket final : public WebSocket {
 public:
  BeastWebSocket() : work_(asio::make_work_guard(ioc_)) { shared_ = std::make_shared<Shared>(); }

  ~BeastWebSocket() override {
    abandon();
    work_.reset();
    // Pending handlers own the connection; run their cancellations so it goes down cleanly.
    try {
      ioc_.restart();
      ioc_.poll();
    } catch (...) {
    }
  }

  bool connect(const std::string& url) override {
    abandon();
    shared_ = std::make_shared<Shared>();
    shared_->inbound_limit = inbound_limit_;
    auto parsed = parse_ws_url(url);
    if (!parsed) {
      log_warn("ws", "bad socket address");
      shared_->state = ReadyState::closed;
      return false;
    }
    try {
      auto tcp_ctor = [&] {
        return std::make_shared<Conn<beast::tcp_stream>>(shared_, *parsed, ioc_);
      };
      if (parsed->secure) {
        if (!tls_) {
          tls_.emplace(asio::ssl::context::tls_client);
          error_code ec;
          tls_->set_default_verify_paths(ec);
          if (ec) log_warn("ws", "no system certificates: %s", ec.message().c_str());
          tls_->set_verify_mode(asio::ssl::verify_peer, ec);
        }
        conn_ = std::make_shared<Conn<beast::ssl_stream<beast::tcp_stream>>>(shared_, *parsed, ioc_,
                                                                             *tls_);
      } else {
        conn_ = tcp_ctor();
      }
      conn_->start();
    } catch (const std::exception& e) {
      log_warn("ws", "connect failed to start: %s", e.what());
      conn_.reset();
      shared_->state = ReadyState::closed;
      return false;
    }
    return true;
  }

  bool send_text(const std::string& text) override {
    try {
      return conn_ && conn_->send(text, outbound_limit_);
    } catch (const std::exception& e) {  // only allocation can throw here
      log_error("ws", "send failed: %s", e.what());
      return false;
    }
  }

  void close(int code, const std::string& reason) override {
    try {
      if (conn_) conn_->close(code, reason);
    } catch (const std::exception& e) {
      log_error("ws", "close failed: %s", e.what());
      abandon();
    }
  }

  void poll() override {
    try {
      if (conn_) conn_->tick();
      for (int n = 0; n < MAX_HANDLERS_PER_POLL && ioc_.poll_one(); ++n) {
      }
      if (ioc_.stopped()) ioc_.restart();
    } catch (const std::exception& e) {
      log_error("ws", "socket handler threw: %s", e.what());
      abandon();
    } catch (...) {
      log_error("ws", "socket handler threw");
      abandon();
    }
  }

  ReadyState ready_state() const override { return shared_->state; }

  bool pop_message(std::string& out) override {
    if (shared_->inbox.empty()) return false;
    out = std::move(shared_->inbox.front());
    shared_->inbox.pop_front();
    shared_->inbox_bytes -= out.size();
    return true;
  }

  int close_code() const override { return shared_->close_code; }
  std::string failure() const override { return shared_->failure; }

  void set_inbound_buffer_size(size_t bytes) override {
    inbound_limit_ = bytes;
    shared_->inbound_limit = bytes;
    if (conn_) conn_->set_read_limit(bytes);
  }

  void set_outbound_buffer_size(size_t bytes) override { outbound_limit_ = bytes; }

 private:
  // Drops the current connection at once; its queued handlers find it marked closed.
  void abandon() {
    if (!conn_) return;
    if (shared_->state == ReadyState::open || shared_->state == ReadyState::connecting ||
        shared_->state == ReadyState::closing) {
      try {
        conn_->close(1001, "");
      } catch (...) {  // going anyway
      }
    }
    shared_->state = ReadyState::closed;
    conn_.reset();
  }

  asio::io_context ioc_{1};
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::optional<asio::ssl::context> tls_;
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<ConnBase> conn_;
  size_t inbound_limit_ = 2u << 20;
  size_t outbound_limit_ = 512u << 10;
};

}  // namespace

std::unique_ptr<WebSocket> make_websocket() { return std::make_unique<BeastWebSocket>(); }

}  // namespace zv::net

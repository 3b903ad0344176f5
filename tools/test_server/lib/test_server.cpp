// The test server's sockets: one Beast HTTP/WebSocket listener on 127.0.0.1, run by one thread.
// All session objects live on that thread; the test-facing calls post work to it.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <thread>
#include <utility>  // before Asio: C++20 needs it

#include "engine/util/log.h"
#include "tools/test_server/lib/server_state.h"

namespace zv::testsrv {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

namespace {
// 16u << 20 is 16,777,216 bytes (16 MiB). A request body over it makes the read fail, and the HTTP
// session shuts down without an answer.
constexpr size_t MAX_REQUEST_BODY = 16u << 20;
constexpr size_t MAX_WS_MESSAGE = 16u << 20;
}  // namespace

class WsSession;

// What both session kinds share: the I/O context, the listening socket and the table of open
// WebSocket clients. The context is declared before the acceptor and the work guard, so it is
// destroyed after them.
struct TestServer::Impl {
  explicit Impl(State& s) : st(s), acceptor(ioc), work(asio::make_work_guard(ioc)) {}

  State& st;
  asio::io_context ioc{1};
  tcp::acceptor acceptor;
  // Keeps run() from returning while no handler is pending; the destructor releases it.
  asio::executor_work_guard<asio::io_context::executor_type> work;
  // Stays 0 until listening has succeeded, which is what ok() tests.
  uint16_t port = 0;
  std::thread thread;
  // Server thread only:
  std::map<ClientId, std::weak_ptr<WsSession>> sessions;
  // Holding the pointer keeps the session's socket open. Without it the last reference would go
  // when the read handler returns, and the client would see a disconnect instead of silence.
  std::vector<std::shared_ptr<void>> held;  // connections kept open without an answer

  void accept_next();
  // Null for an unknown id and for a session that is already destroyed. The table holds weak
  // pointers; a session is kept alive by the callbacks of its pending operations.
  std::shared_ptr<WsSession> find_session(ClientId id) {
    auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : it->second.lock();
  }
};

// One WebSocket client. A read is kept pending while writes go out one at a time from outq_; id_
// stays 0 until the handshake has succeeded, and until then sends are ignored.
class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(TestServer::Impl& srv, tcp::socket socket) : srv_(srv), ws_(std::move(socket)) {}

  void accept(http::request<http::string_body> req) {
    ws_.read_message_max(MAX_WS_MESSAGE);
    ws_.text(true);
    req_ = std::move(req);
    auto self = shared_from_this();
    ws_.async_accept(req_, [self](error_code ec) { self->on_accept(ec); });
  }

  void send(std::string text) {
    if (closing_ || id_ == 0) return;
    outq_.push_back(std::move(text));
    // Beast allows one write at a time on a stream, so a frame queued during a write waits for
    // that write's completion handler.
    if (!writing_) write_next();
  }

  // Frames are made one by one as the queue empties, so a large count never sits in memory whole.
  // With count 3, make is called with 0, 1 and 2. A frame passed to send() meanwhile goes out
  // before the next generated one.
  void send_generated(size_t count, FrameMaker make) {
    if (closing_ || id_ == 0) return;
    make_ = std::move(make);
    made_ = 0;
    to_make_ = count;
    if (!writing_ && refill()) write_next();
  }

  void close(int code, std::string reason) {
    if (closing_) return;
    // From here new sends are refused and no more frames are generated, but frames already queued
    // still go out. With a write running and two more frames waiting, the close frame follows all
    // three.
    closing_ = true;
    close_reason_ = ws::close_reason(static_cast<ws::close_code>(code), reason);
    if (!writing_) send_close();
  }

  // Cuts the TCP connection with no close frame. The pending read then fails, and that failure
  // leads to finish().
  void drop() {
    closing_ = true;
    error_code ec;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(ws_).socket().close(ec);
  }

 private:
  void on_accept(error_code ec) {
    if (ec) return;
    id_ = srv_.st.next_client_id();
    srv_.sessions[id_] = weak_from_this();
    srv_.st.client_opened(id_);
    read_next();
  }

  void read_next() {
    auto self = shared_from_this();
    ws_.async_read(buf_, [self](error_code ec, size_t) { self->on_read(ec); });
  }

  void on_read(error_code ec) {
    if (ec) return finish();
    ClientFrame f = decode_client_frame(id_, beast::buffers_to_string(buf_.data()));
    buf_.consume(buf_.size());
    // Recorded before the silent check, so frames that get no reply are still on record.
    srv_.st.record_frame(f);
    if (!srv_.st.ws_silent) {
      if (OpHandler handler = srv_.st.find_op(f.op)) {
        OpReply reply;
        try {
          reply = handler(id_, f);
        } catch (const std::exception& e) {
          // After a throw the reply stays as default-constructed, and the session goes on reading.
          log_error("testsrv", "op handler for %s threw: %s", f.op.c_str(), e.what());
        }
        for (auto& frame : reply.frames) send(std::move(frame));
        // Comes after the sends because close() makes send() refuse frames; the reply's frames are
        // queued by now and are written first.
        if (reply.close) close(reply.close_code, "");
      }
    }
    read_next();
  }

  void write_next() {
    writing_ = true;
    auto self = shared_from_this();
    // The buffer points into the front string, so that string is popped only on completion.
    // Appending to a deque leaves references to its elements valid, which lets send() queue more
    // during the write.
    ws_.async_write(asio::buffer(outq_.front()), [self](error_code ec, size_t) {
      self->writing_ = false;
      if (ec) return;  // the read side sees the failure and finishes
      self->outq_.pop_front();
      // Queued and generated frames come before the close frame, which is sent only when refill()
      // finds nothing left.
      if (self->refill()) return self->write_next();
      if (self->closing_ && !self->close_sent_) self->send_close();
    });
  }

  // Queues the next generated frame once the queue is empty; false when there is none to make.
  bool refill() {
    if (!outq_.empty()) return true;
    if (made_ >= to_make_ || closing_) return false;
    outq_.push_back(make_(made_++));
    return true;
  }

  void send_close() {
    close_sent_ = true;
    auto self = shared_from_this();
    ws_.async_close(close_reason_, [self](error_code) {});
  }

  void finish() {
    // client_closed is reported at most once, and only for a session that client_opened was called
    // for.
    if (id_ == 0 || finished_) return;
    finished_ = true;
    srv_.sessions.erase(id_);
    srv_.st.client_closed(id_);
  }

  TestServer::Impl& srv_;
  ws::stream<beast::tcp_stream> ws_;
  http::request<http::string_body> req_;  // the upgrade request, alive until accepted
  beast::flat_buffer buf_;
  std::deque<std::string> outq_;
  FrameMaker make_;  // the generated frames still to send: made_ of to_make_ so far
  size_t made_ = 0, to_make_ = 0;
  ClientId id_ = 0;
  bool writing_ = false;
  bool closing_ = false;
  bool close_sent_ = false;
  bool finished_ = false;
  ws::close_reason close_reason_;
};

// One HTTP connection, serving its requests one after another: the next read starts only once the
// answer is written. It ends by shutting down, being held unanswered, or handing its socket to a
// WsSession.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(TestServer::Impl& srv, tcp::socket socket)
      : srv_(srv), stream_(std::move(socket)), timer_(srv.ioc) {}

  void start() { read_next(); }

 private:
  void read_next() {
    // A parser serves a single message, so each request gets a new one. buf_ is kept, since it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(MAX_REQUEST_BODY);
    auto self = shared_from_this();
    http::async_read(stream_, buf_, *parser_, [self](error_code ec, size_t) { self->on_read(ec); });
  }

  void on_read(error_code ec) {
    if (ec) return shutdown();
    http::request<http::string_body> req = parser_->release();
    std::string target(req.target());
    // "/a?x=1" gives "/a"; without a '?', find returns npos and the whole target is kept.
    std::string path = target.substr(0, target.find('?'));
    // Checked before upgrades and recording, so a silent server neither opens WebSockets nor
    // records the request.
    if (srv_.st.silent) {
      srv_.held.push_back(shared_from_this());
      return;
    }
    if (ws::is_upgrade(req)) {
      if (path != "/ws") return answer(req.version(), false, HttpReply::json(404, {{"ok", false}}));
      // The socket moves to the new session, and this object goes away when the handler returns.
      auto session = std::make_shared<WsSession>(srv_, stream_.release_socket());
      session->accept(std::move(req));
      return;
    }
    HttpRequestRecord rec;
    rec.method = std::string(req.method_string());
    rec.target = target;
    rec.path = path;
    for (const auto& field : req) {
      std::string name(field.name_string());
      // Names are stored in lower case, so lookups in rec.headers must use forms like
      // "content-type". If a header repeats, the last value stays.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      rec.headers[name] = std::string(field.value());
    }
    rec.body = req.body();
    srv_.st.record_request(rec);
    HttpReply reply = HttpReply::json(404, {{"ok", false}, {"error", "Not found."}});
    if (HttpHandler handler = srv_.st.find_route(path)) {
      try {
        reply = handler(rec);
      } catch (const std::exception& e) {
        log_error("testsrv", "route %s threw: %s", path.c_str(), e.what());
        reply = HttpReply::json(500, {{"ok", false}, {"error", "Handler failed."}});
      }
    }
    if (reply.never_answer) {
      srv_.held.push_back(shared_from_this());
      return;
    }
    // Copied out because req is gone by the time a delayed answer runs.
    unsigned version = req.version();
    bool keep_alive = req.keep_alive();
    if (reply.delay_ms > 0) {
      timer_.expires_after(Millis(reply.delay_ms));
      auto self = shared_from_this();
      timer_.async_wait([self, version, keep_alive, reply](error_code ec) {
        if (!ec) self->answer(version, keep_alive, reply);
      });
      return;
    }
    answer(version, keep_alive, reply);
  }

  void answer(unsigned version, bool keep_alive, const HttpReply& reply) {
    auto res = std::make_shared<http::response<http::string_body>>();
    res->version(version);
    res->result(static_cast<unsigned>(reply.status));
    res->set(http::field::server, "zorvik-test-server");
    res->set(http::field::content_type, reply.content_type);
    // set() replaces an existing field, so a handler's own headers override the two defaults
    // above.
    for (const auto& [name, value] : reply.headers) res->set(name, value);
    res->body() = reply.body;
    res->keep_alive(keep_alive);
    // Must follow the body, since it derives Content-Length from it.
    res->prepare_payload();
    auto self = shared_from_this();
    // async_write keeps only a reference to the response; capturing res keeps it alive until the
    // write ends.
    http::async_write(stream_, *res, [self, res](error_code ec, size_t) {
      if (ec || !res->keep_alive()) return self->shutdown();
      self->read_next();
    });
  }

  void shutdown() {
    error_code ec;
    // Closes the sending side only; the socket itself closes when the session is destroyed.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
  }

  TestServer::Impl& srv_;
  beast::tcp_stream stream_;
  beast::flat_buffer buf_;
  std::optional<http::request_parser<http::string_body>> parser_;
  asio::steady_timer timer_;
};

void TestServer::Impl::accept_next() {
  acceptor.async_accept([this](error_code ec, tcp::socket socket) {
    // Closing the acceptor ends the loop. After any other error it goes on accepting.
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (!ec) std::make_shared<HttpSession>(*this, std::move(socket))->start();
    accept_next();
  });
}

TestServer::TestServer(TestServerOptions opts)
    : state_(std::make_unique<State>(opts.packs_dir, opts.web_dir)),
      impl_(std::make_unique<Impl>(*state_)) {
  state_->push = [this](ClientId c, const std::string& text) { return send_text(c, text); };
  state_->data_dir = opts.data_dir;
  state_->load_accounts();
  Impl& im = *impl_;
  state_->rooms->set_resume_window(Millis(std::max(0, opts.resume_window_ms)));
  // The timer is created on the server thread, where fn also runs. The callback holds the timer's
  // own pointer; without that the timer would be destroyed at once and its wait cancelled.
  state_->rooms->set_scheduler([&im](Millis delay, std::function<void()> fn) {
    asio::post(im.ioc, [&im, delay, fn = std::move(fn)]() mutable {
      auto timer = std::make_shared<asio::steady_timer>(im.ioc, delay);
      timer->async_wait([timer, fn = std::move(fn)](error_code ec) {
        if (!ec) fn();
      });
    });
  });
  error_code ec;
  tcp::endpoint ep(asio::ip::make_address_v4("127.0.0.1"), opts.port);
  im.acceptor.open(ep.protocol(), ec);
  if (!ec) im.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  // With port 0 the system picks a free port, so the real number is read back from the acceptor
  // after listening.
  if (!ec) im.acceptor.bind(ep, ec);
  if (!ec) im.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    log_error("testsrv", "cannot listen on 127.0.0.1:%u: %s", static_cast<unsigned>(opts.port),
              ec.message().c_str());
    im.acceptor.close(ec);
    return;
  }
  im.port = im.acceptor.local_endpoint(ec).port();
  im.accept_next();
  im.thread = std::thread([&im] {
    // An exception from a handler leaves run(). It is logged and run() is entered again, so one
    // failing handler doesn't end the server; a normal return ends the thread.
    for (;;) {
      try {
        im.ioc.run();
        return;
      } catch (const std::exception& e) {
        log_error("testsrv", "server handler threw: %s", e.what());
      }
    }
  });
}

TestServer::~TestServer() {
  Impl& im = *impl_;
  // Sessions belong to the server thread, so they are dropped there. The stop is posted later and,
  // with one thread running the context, comes after this step.
  asio::post(im.ioc, [&im] {
    error_code ec;
    im.acceptor.close(ec);
    for (auto& [id, weak] : im.sessions)
      if (auto s = weak.lock()) s->drop();
    im.held.clear();
  });
  im.work.reset();
  if (im.thread.joinable()) {
    // Give the drops a moment to run, then stop whatever is still pending.
    asio::post(im.ioc, [&im] { im.ioc.stop(); });
    im.thread.join();
  }
  im.held.clear();
  im.sessions.clear();
  // Destroyed here, while state_ still exists, because Impl and its sessions refer to it.
  impl_.reset();
}

bool TestServer::ok() const { return impl_->port != 0; }
uint16_t TestServer::port() const { return impl_->port; }
std::string TestServer::http_origin() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port);
}
std::string TestServer::ws_url() const {
  return "ws://127.0.0.1:" + std::to_string(impl_->port) + "/ws";
}

// May be called from any thread that can query the state, as the send itself is posted. True means
// the client was known at the call, not that the text arrived: if the session ends before the
// posted step runs, the text is discarded.
bool TestServer::send_text(ClientId client, const std::string& text) {
  if (!state_->has_client(client)) return false;
  Impl& im = *impl_;
  asio::post(im.ioc, [&im, client, text] {
    if (auto s = im.find_session(client)) s->send(text);
  });
  return true;
}

RoomServer& TestServer::rooms() { return *state_->rooms; }

bool TestServer::send_op(ClientId client, const std::string& op, const Json& d) {
  return send_text(client, s2c_frame(op, d));
}

bool TestServer::send_generated(ClientId client, size_t count, FrameMaker make) {
  if (!state_->has_client(client)) return false;
  Impl& im = *impl_;
  asio::post(im.ioc, [&im, client, count, make = std::move(make)]() mutable {
    if (auto s = im.find_session(client)) s->send_generated(count, std::move(make));
  });
  return true;
}

bool TestServer::close_client(ClientId client, int code, const std::string& reason) {
  if (!state_->has_client(client)) return false;
  Impl& im = *impl_;
  asio::post(im.ioc, [&im, client, code, reason] {
    if (auto s = im.find_session(client)) s->close(code, reason);
  });
  return true;
}

bool TestServer::drop_client(ClientId client) {
  if (!state_->has_client(client)) return false;
  Impl& im = *impl_;
  asio::post(im.ioc, [&im, client] {
    if (auto s = im.find_session(client)) s->drop();
  });
  return true;
}

}  // namespace zv::testsrv

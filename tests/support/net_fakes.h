// Scripted stand-ins for the socket and the HTTP client, and a rig that builds Net over them
// with a driven clock, in-memory storage and the key-file vault.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/net.h"

namespace zv::nettest {

// What one fake socket saw and what the test makes it do; it outlives the socket object.
struct FakeSocketState {
  std::string url;
  net::ReadyState state = net::ReadyState::closed;
  bool refuse_connect = false;    // connect() fails, as with a bad URL
  std::deque<std::string> inbox;  // frames the "server" sent, read by pop_message
  std::vector<std::string> sent;  // frames the client sent
  size_t inbound = 0, outbound = 0;
  bool closed_by_client = false;
  bool destroyed = false;
  Json sent_json(size_t i) const { return json_parse(sent.at(i)); }
  std::string sent_op(size_t i) const { return jstr(sent_json(i), "op"); }
};

class FakeSocket final : public net::WebSocket {
 public:
  explicit FakeSocket(std::shared_ptr<FakeSocketState> s) : s_(std::move(s)) {}
  ~FakeSocket() override { s_->destroyed = true; }
  bool connect(const std::string& url) override {
    s_->url = url;
    s_->state = s_->refuse_connect ? net::ReadyState::closed : net::ReadyState::connecting;
    return !s_->refuse_connect;
  }
  bool send_text(const std::string& text) override {
    if (s_->state != net::ReadyState::open) return false;
    s_->sent.push_back(text);
    return true;
  }
  void close(int, const std::string&) override {
    s_->closed_by_client = true;
    s_->state = net::ReadyState::closed;
  }
  void poll() override {}
  net::ReadyState ready_state() const override { return s_->state; }
  bool pop_message(std::string& out) override {
    if (s_->inbox.empty()) return false;
    out = std::move(s_->inbox.front());
    s_->inbox.pop_front();
    return true;
  }
  int close_code() const override { return -1; }
  void set_inbound_buffer_size(size_t b) override { s_->inbound = b; }
  void set_outbound_buffer_size(size_t b) override { s_->outbound = b; }

 private:
  std::shared_ptr<FakeSocketState> s_;
};

// Makes fake sockets and keeps the state of every one made, oldest first.
struct FakeSocketHub {
  std::vector<std::shared_ptr<FakeSocketState>> made;
  bool refuse_next = false;
  net::WebSocketFactory factory() {
    return [this]() -> std::unique_ptr<net::WebSocket> {
      auto s = std::make_shared<FakeSocketState>();
      s->refuse_connect = refuse_next;
      made.push_back(s);
      return std::make_unique<FakeSocket>(s);
    };
  }
  FakeSocketState& last() { return *made.back(); }
};

// Records requests; the test answers them.
class FakeHttp final : public net::HttpClient {
 public:
  struct Pending {
    net::HttpRequestId id;
    net::HttpRequest req;
    net::HttpCallback done;
    bool finished = false;
    Json body() const { return json_parse(req.body); }
    std::string path() const;  // url without the origin
  };
  net::HttpRequestId request(net::HttpRequest req, net::HttpCallback done) override {
    reqs.push_back({++next_, std::move(req), std::move(done)});
    return next_;
  }
  void cancel(net::HttpRequestId id) override {
    for (auto& p : reqs)
      if (p.id == id && !p.finished) finish(p, {net::HttpResult::cancelled, 0, ""});
  }
  void poll() override {}
  size_t active_count() const override {
    size_t n = 0;
    for (auto& p : reqs) n += p.finished ? 0 : 1;
    return n;
  }
  // Answers the oldest unanswered request.
  void reply(int status, const std::string& body) {
    finish(oldest(), {net::HttpResult::ok, status, body});
  }
  void reply_json(int status, const Json& j) { reply(status, json_dump(j)); }
  void fail(net::HttpResult r) { finish(oldest(), {r, 0, ""}); }
  void complete(size_t i, const net::HttpResponse& res) { finish(reqs.at(i), res); }
  Pending& oldest() {
    for (auto& p : reqs)
      if (!p.finished) return p;
    return reqs.back();
  }
  std::vector<Pending> reqs;

 private:
  void finish(Pending& p, const net::HttpResponse& res) {
    p.finished = true;
    auto cb = p.done;
    cb(res);
  }
  net::HttpRequestId next_ = 0;
};

// Net over the fakes. `step` advances the clock and polls once, as a frame would.
struct NetRig {
  platform::ManualClock clock;
  FakeHttp http;
  FakeSocketHub hub;
  platform::MemoryStorage storage;
  std::unique_ptr<platform::PasswordVault> vault;
  platform::FakeHostPage* host = nullptr;
  std::string lang = "vi";
  std::vector<std::string> opened_urls;
  std::vector<std::string> langs_synced;
  std::unique_ptr<Net> net;

  struct Packet {
    std::string op;
    Json d;
    Json profile_then;        // Net's profile as the listener saw it
    std::string resume_then;  // Net's resume token as the listener saw it
  };
  std::vector<Packet> packets;
  std::vector<std::pair<bool, Json>> auths;
  std::vector<std::tuple<std::string, bool, Json>> actions;
  int connected = 0, disconnected = 0;

  explicit NetRig(platform::FakeHostPage* page = nullptr, NetEndpoints ep = {});
  void step(double sec) {
    clock.advance_sec(sec);
    net->poll_connection(sec);
  }
  // Sets the tokens as a sign-in would and opens a socket on the fake.
  FakeSocketState& sign_in_and_open(const std::string& resume = "r1");
  // Frames the server pushes on the current socket.
  void push(const std::string& frame) { hub.last().inbox.push_back(frame); }
  std::vector<std::string> sent_ops(const FakeSocketState& s) const;
};

}  // namespace zv::nettest

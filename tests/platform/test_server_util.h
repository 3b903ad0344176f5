// Helpers for driving the real HTTP and WebSocket clients against the local test server. The
// server runs on its own thread; the clients live on the test thread and are polled here.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/websocket.h"
#include "engine/util/json.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testing {

using std::chrono::milliseconds;

// Calls pump every millisecond until pred holds; false on time-out.
inline bool pump_until(const std::function<bool()>& pred, int timeout_ms,
                       const std::function<void()>& pump) {
  auto deadline = std::chrono::steady_clock::now() + milliseconds(timeout_ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pump();
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

// Runs one request to completion (or time-out of the wait itself, then result `error`).
inline net::HttpResponse http_call(net::HttpClient& http, net::HttpRequest req, int wait_ms = 5000,
                                   int* callbacks = nullptr) {
  net::HttpResponse out;
  int calls = 0;
  http.request(std::move(req), [&](const net::HttpResponse& r) {
    out = r;
    ++calls;
  });
  pump_until([&] { return calls > 0; }, wait_ms, [&] { http.poll(); });
  if (callbacks) *callbacks = calls;
  return out;
}

inline net::HttpResponse post_json(net::HttpClient& http, const std::string& url, const Json& body,
                                   const std::string& bearer = "") {
  net::HttpRequest req;
  req.method = "POST";
  req.url = url;
  req.body = json_dump(body);
  req.headers.push_back({"Content-Type", "application/json"});
  if (!bearer.empty()) req.headers.push_back({"Authorization", "Bearer " + bearer});
  return http_call(http, std::move(req));
}

inline uint16_t closed_port() { return testsrv::unused_port(); }

// A WebSocket client with a small inbox of decoded frames.
struct WsProbe {
  std::unique_ptr<net::WebSocket> ws = net::make_websocket();
  std::deque<Json> inbox;
  int64_t seq = 0;

  void pump() {
    ws->poll();
    std::string text;
    while (ws->pop_message(text)) inbox.push_back(json_parse(text));
  }
  bool open(const std::string& url, int timeout_ms = 3000) {
    if (!ws->connect(url)) return false;
    return pump_until([&] { return ws->ready_state() != net::ReadyState::connecting; }, timeout_ms,
                      [&] { pump(); }) &&
           ws->ready_state() == net::ReadyState::open;
  }
  bool send_op(const std::string& op, const Json& d = Json::object()) {
    return ws->send_text(encode_op_frame(op, ++seq, d));
  }
  // Waits for the next frame with this op, dropping the frames before it; discarded on time-out.
  Json wait_op(const std::string& op, int timeout_ms = 3000) {
    Json found;
    found = Json(Json::value_t::discarded);
    pump_until(
        [&] {
          while (!inbox.empty()) {
            Json f = std::move(inbox.front());
            inbox.pop_front();
            if (jstr(f, "op") == op) {
              found = std::move(f);
              return true;
            }
          }
          return false;
        },
        timeout_ms, [&] { pump(); });
    return found;
  }
  bool wait_state(net::ReadyState s, int timeout_ms = 3000) {
    return pump_until([&] { return ws->ready_state() == s; }, timeout_ms, [&] { pump(); });
  }
  std::function<void()> pumper() {
    return [this] { pump(); };
  }
};

}  // namespace zv::testing

// A name server that takes seconds to answer must never hold up the frame: not when a request
// times out or is cancelled during the lookup, and not when a socket is closed or dropped then.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/websocket.h"

// This test binary's own getaddrinfo: every other name goes to the C library's, but the lookup of
// SLOW_HOST takes two seconds, like a name server that does not answer.
namespace {
constexpr const char* SLOW_HOST = "slow-dns.zorvik.test";
constexpr const char* UNKNOWN_HOST = "unknown.zorvik.test";  // not found, at once
}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
  using Fn = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
  if (node && std::strcmp(node, SLOW_HOST) == 0) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return EAI_NONAME;
  }
  if (node && std::strcmp(node, UNKNOWN_HOST) == 0) return EAI_NONAME;
  return real ? real(node, service, hints, res) : EAI_FAIL;
}

namespace zv::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Polls like the frame does until `done`; returns the longest single poll() call.
template <class Done>
Clock::duration poll_frames(HttpClient& http, Done done, milliseconds limit) {
  Clock::duration longest{};
  auto deadline = Clock::now() + limit;
  while (!done() && Clock::now() < deadline) {
    auto t0 = Clock::now();
    http.poll();
    longest = std::max(longest, Clock::now() - t0);
    std::this_thread::sleep_for(milliseconds(5));
  }
  return longest;
}

TEST(HttpSlowDns, TimeOutDuringTheLookupDoesNotBlockThePoll) {
  auto http = make_http_client();
  HttpRequest req;
  req.url = std::string("http://") + SLOW_HOST + "/api";
  req.timeout_ms = 300;
  bool done = false;
  HttpResult result = HttpResult::ok;
  http->request(req, [&](const HttpResponse& r) { done = true, result = r.result; });
  auto start = Clock::now();
  auto longest = poll_frames(
      *http, [&] { return done; }, milliseconds(5000));
  ASSERT_TRUE(done);
  EXPECT_EQ(result, HttpResult::timeout) << http_result_name(result);
  EXPECT_LT(Clock::now() - start, milliseconds(1500));
  EXPECT_LT(longest, milliseconds(100));
}

TEST(HttpSlowDns, CancelDuringTheLookupReturnsAtOnce) {
  auto http = make_http_client();
  HttpRequest req;
  req.url = std::string("http://") + SLOW_HOST + "/api";
  int calls = 0;
  HttpRequestId id = http->request(req, [&](const HttpResponse&) { ++calls; });
  poll_frames(
      *http, [] { return false; }, milliseconds(100));
  auto t0 = Clock::now();
  http->cancel(id);
  EXPECT_LT(Clock::now() - t0, milliseconds(100));
  EXPECT_EQ(calls, 1);
  // Tearing the client down with a lookup in flight does not wait for it either.
  http->request(req, {});
  http->poll();
  t0 = Clock::now();
  http.reset();
  EXPECT_LT(Clock::now() - t0, milliseconds(100));
}

TEST(WebSocketSlowDns, CloseAndDestroyDuringTheLookupReturnAtOnce) {
  auto ws = make_websocket();
  ASSERT_TRUE(ws->connect(std::string("ws://") + SLOW_HOST + "/ws"));
  for (int i = 0; i < 10; ++i) ws->poll(), std::this_thread::sleep_for(milliseconds(5));
  EXPECT_EQ(ws->ready_state(), ReadyState::connecting);
  auto t0 = Clock::now();
  ws->close();
  for (int i = 0; i < 10 && ws->ready_state() != ReadyState::closed; ++i) ws->poll();
  EXPECT_EQ(ws->ready_state(), ReadyState::closed);
  // A new attempt on the same object, then the socket dropped with that lookup in flight.
  ASSERT_TRUE(ws->connect(std::string("ws://") + SLOW_HOST + "/ws"));
  ws->poll();
  ws.reset();
  EXPECT_LT(Clock::now() - t0, milliseconds(100));
}

TEST(WebSocketSlowDns, UnknownHostEndsClosed) {
  auto ws = make_websocket();
  ASSERT_TRUE(ws->connect(std::string("wss://") + UNKNOWN_HOST + "/ws"));
  auto deadline = Clock::now() + milliseconds(2000);
  while (ws->ready_state() == ReadyState::connecting && Clock::now() < deadline) {
    ws->poll();
    std::this_thread::sleep_for(milliseconds(2));
  }
  EXPECT_EQ(ws->ready_state(), ReadyState::closed);
  EXPECT_EQ(ws->close_code(), -1);
}

}  // namespace
}  // namespace zv::net

// Net against a server that goes away, comes back, and sends replies too large to read, with
// the real HTTP and WebSocket clients on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/live_net.h"
#include "support/log_capture.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::nettest {
namespace {

using std::chrono::milliseconds;
using testsrv::TestServer;

// Net pointed at one loopback port, whether or not a server listens there. Every log line of
// the socket and the session is kept.
struct PortRig : LiveNet {
  uint16_t port;
  testrig::LogCapture log;
  std::vector<std::pair<bool, Json>> auths;

  explicit PortRig(uint16_t p) : port(p) {
    std::string origin = "http://127.0.0.1:" + std::to_string(port);
    start(NetEndpoints{.default_origin = origin, .direct_ws_url = ws_url_from_origin(origin)});
    net->auth_result.connect([this](bool ok, const Json& d) { auths.push_back({ok, d}); });
  }
  ~PortRig() { net.reset(); }
  // Polls until pred holds, for at most five seconds of real time.
  bool poll_until(const std::function<bool()>& pred) {
    auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      poll();
      std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
  }
  // Runs the reconnect timer down, which starts the next attempt.
  void run_reconnect_timer() {
    clock.advance_sec(Net::RECONNECT_DELAY_SEC + 0.01);
    net->poll_connection(Net::RECONNECT_DELAY_SEC + 0.01);
  }
  // Lets the current attempt fail, then starts the next one.
  bool fail_one_attempt() {
    if (!poll_until([&] { return !net->_ws_active; })) return false;
    run_reconnect_timer();
    return net->_ws_active;
  }
  // The socket's and the session's lines, as "tag: text".
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const testrig::LogLine& l : log.lines())
      if (l.tag == "net" || l.tag == "ws") out.push_back(l.str());
    return out;
  }
  size_t lines_with(const std::string& word) const {
    const std::vector<std::string> all = lines();
    return size_t(std::count_if(all.begin(), all.end(), [&](const std::string& l) {
      return l.find(word) != std::string::npos;
    }));
  }
};

// Twenty failed reconnects, with ops waiting, say so once; the return says so once; a second
// outage is said once more.
TEST(NetOutage, IsLoggedOncePerOutageAndOnceWhenTheSessionIsBack) {
  PortRig rig(testsrv::unused_port());
  rig.net->auth_token = "T";
  rig.net->resume_token = "R";
  rig.net->connect_ws(true);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(rig.fail_one_attempt()) << "attempt " << i;
    rig.net->send_op("C2S_CHAT_SEND", Json{{"text", "waiting"}});
  }
  EXPECT_EQ(rig.lines_with("unreachable ("), 1u);
  EXPECT_EQ(rig.lines_with("reconnecting"), 1u);
  EXPECT_LE(rig.lines().size(), 2u);  // and the one-off switch to the fallback endpoint

  // Outlives the server: frames it sent may still be read after it is gone.
  std::vector<std::string> ops;
  {
    TestServer server(testsrv::TestServerOptions{.port = rig.port, .packs_dir = ""});
    ASSERT_TRUE(server.ok());
    auto acct = server.add_account("ann", "pw123456");
    rig.net->auth_token = acct.token;
    rig.net->resume_token = acct.resume_token;
    rig.net->packet_received.connect(
        [&](const std::string& op, const Json&) { ops.push_back(op); });
    ASSERT_TRUE(rig.poll_until([&] {
      if (!rig.net->_ws_active) rig.run_reconnect_timer();
      return std::find(ops.begin(), ops.end(), "S2C_RESUME_OK") != ops.end();
    }));
    EXPECT_EQ(rig.lines_with("session back after"), 1u);
    // The ops that waited went out after the welcome (the queue keeps the first eight).
    EXPECT_TRUE(server.wait_until(
        [&] { return server.frames_with_op("C2S_CHAT_SEND").size() == Net::MAX_PENDING_OPS; },
        milliseconds(5000), [&] { rig.poll(); }));
  }
  // The server is gone again: one more line, however many attempts follow.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(rig.fail_one_attempt()) << "attempt " << i;
  EXPECT_EQ(rig.lines_with("session lost ("), 1u);
  EXPECT_EQ(rig.lines_with("reconnecting"), 2u);
  EXPECT_EQ(rig.lines().size(), 4u) << ::testing::PrintToString(rig.lines());
}

// Account replies are read up to 1 MiB; a larger one, even a valid sign-in, is a network error.
TEST(NetReplyCap, AnAccountReplyOverOneMiBReadsAsTheNetworkError) {
  TestServer server;
  PortRig rig(server.port());
  struct Case {
    size_t pad;
    bool ok;
  };
  for (Case c :
       {Case{(1u << 20) - 200, true}, Case{(1u << 20) + 1, false}, Case{8u << 20, false}}) {
    server.set_http_route("/api/v1/auth/login", [&](const testsrv::HttpRequestRecord&) {
      return testsrv::HttpReply::json(
          200, Json{{"ok", true}, {"token", "T"}, {"pad", std::string(c.pad, 'x')}});
    });
    size_t before = rig.auths.size();
    rig.net->http_login("ann", "pw123456");
    ASSERT_TRUE(rig.poll_until([&] { return rig.auths.size() > before; }));
    EXPECT_EQ(rig.auths.back().first, c.ok) << c.pad;
    if (!c.ok) {
      EXPECT_EQ(jstr(rig.auths.back().second, "error"), "Network error (4/0)");
      EXPECT_TRUE(rig.net->auth_token.empty());
    }
    rig.net->end_session();
  }
}

}  // namespace
}  // namespace zv::nettest

// The Beast WebSocket client end to end against the local test server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/storage_test_util.h"
#include "platform/test_server_util.h"
#include "tools/test_server/lib/tls_probe.h"

namespace zv::testing {
namespace {

using net::ReadyState;
using testsrv::TestServer;

// Runs the WebSocket client against a real local server through handshakes, ordered traffic,
// closes from either end, size limits, refused addresses and TLS. open_session() connects the
// fixture's client, sends the handshake op and returns the server's id for that session; tests use
// this id to read what the server received or to send and close from its side. connect() only
// starts an attempt, so most outcomes are awaited as state changes. The closed-port and TLS tests
// build their own client, and the bad-address tests need no server at all.
class WebSocketTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the client goes away while the server is still
  // running.
  TestServer server;
  WsProbe client;

  // Opens a session and completes the handshake as a fresh account.
  testsrv::ClientId open_session() {
    // EXPECT is used here because ASSERT needs a void function. A failed step therefore runs on,
    // and a caller that depends on the session checks the returned id against 0.
    EXPECT_TRUE(client.open(server.ws_url()));
    auto acct = server.add_account("driver_one", "secret123", "Driver");
    client.send_op("C2S_HANDSHAKE", {{"token", acct.token}, {"resumeToken", ""}, {"lang", "en"}});
    Json ok = client.wait_op("S2C_HANDSHAKE_OK");
    EXPECT_FALSE(ok.is_discarded());
    return server.wait_for_client(milliseconds(2000), client.pumper());
  }
};

TEST_F(WebSocketTest, HandshakeThenHundredFramesEachWayInOrder) {
  testsrv::ClientId id = open_session();
  ASSERT_NE(id, 0u);
  // The session has already sent its handshake op, so the counts and indexes below start from this
  // baseline instead of zero.
  size_t before = server.client_frames(id).size();
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(client.send_op("C2S_TEST", {{"n", i}}));
  ASSERT_TRUE(server.wait_for_frame_count(before + 100, milliseconds(3000), client.pumper()));
  auto frames = server.client_frames(id);
  ASSERT_EQ(frames.size(), before + 100);
  for (int i = 0; i < 100; ++i) {
    const auto& f = frames[before + i];
    EXPECT_EQ(f.op, "C2S_TEST");
    // The fallback -1 lies outside 0 to 99, so a frame without n can't pass for a numbered one.
    EXPECT_EQ(jint(f.d, "n", -1), i);
    EXPECT_EQ(f.seq, frames[before].seq + i);  // numbered in send order
  }

  // All hundred frames are sent before the first is awaited, so their order has to survive while
  // they are pending.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(server.send_op(id, "S2C_TEST", {{"n", i}}));
  for (int i = 0; i < 100; ++i) {
    Json f = client.wait_op("S2C_TEST");
    ASSERT_FALSE(f.is_discarded()) << "frame " << i;
    EXPECT_EQ(jint(jobj(f, "d"), "n", -1), i);
  }
}

TEST_F(WebSocketTest, ServerCloseIsSeenWithItsCode) {
  testsrv::ClientId id = open_session();
  ASSERT_TRUE(server.close_client(id, 4001, "bye"));
  ASSERT_TRUE(client.wait_state(ReadyState::closed));
  EXPECT_EQ(client.ws->close_code(), 4001);
  // Once closed, sending reports failure through its return value.
  EXPECT_FALSE(client.send_op("C2S_TEST"));
  EXPECT_TRUE(server.wait_for_client_count(0, milliseconds(2000), client.pumper()));
}

TEST_F(WebSocketTest, DroppedConnectionEndsClosedWithoutCode) {
  testsrv::ClientId id = open_session();
  ASSERT_TRUE(server.drop_client(id));
  ASSERT_TRUE(client.wait_state(ReadyState::closed));
  // With no close frame there is no code to report, and -1 stands for that. A refused connection
  // further down reads the same.
  EXPECT_EQ(client.ws->close_code(), -1);
}

TEST_F(WebSocketTest, ClientCloseReachesServerAfterQueuedFrames) {
  testsrv::ClientId id = open_session();
  for (int i = 0; i < 20; ++i) client.send_op("C2S_TEST", {{"n", i}});
  client.ws->close(1000, "done");
  // close() changes the state before it returns, without waiting for the server. From here on new
  // frames are refused, which makes n = 19 the last one the server can get.
  EXPECT_EQ(client.ws->ready_state(), ReadyState::closing);
  EXPECT_FALSE(client.send_op("C2S_TEST"));
  ASSERT_TRUE(client.wait_state(ReadyState::closed));
  EXPECT_EQ(client.ws->close_code(), 1000);  // the server echoes the close
  ASSERT_TRUE(server.wait_for_client_count(0, milliseconds(2000), client.pumper()));
  auto frames = server.client_frames(id);
  ASSERT_FALSE(frames.empty());
  // The server's record of frames outlives the connection. Finding 19 at its end shows that the
  // close did not overtake the queued frames.
  EXPECT_EQ(jint(frames.back().d, "n", -1), 19);
}

TEST_F(WebSocketTest, OverlongCloseReasonIsCutNotThrown) {
  open_session();
  // A WebSocket control frame carries at most 125 bytes, two of them the code, so 123 remain for
  // the reason. These 300 have to be shortened, while the code must arrive unchanged.
  client.ws->close(4000, std::string(300, 'r'));
  ASSERT_TRUE(client.wait_state(ReadyState::closed));
  EXPECT_EQ(client.ws->close_code(), 4000);
}

// A server frame of exactly `size` bytes.
std::string frame_of_size(const std::string& op, size_t size) {
  // Measures the frame with an empty pad, which depends on the length of op. Each 'x' then adds
  // exactly one byte, as it needs no JSON escape: with 40 bare bytes, a size of 100 takes 60. A
  // size below the bare length would wrap the unsigned subtraction.
  const size_t bare = testsrv::s2c_frame(op, {{"pad", ""}}).size();
  return testsrv::s2c_frame(op, {{"pad", std::string(size - bare, 'x')}});
}

TEST_F(WebSocketTest, InboundFrameOverLimitClosesWith1009) {
  const size_t limit = 1u << 20;
  // The limit is set before the connection opens, so it covers the session from its start.
  client.ws->set_inbound_buffer_size(limit);
  testsrv::ClientId id = open_session();
  std::string at_limit = frame_of_size("S2C_AT_LIMIT", limit);
  std::string over = frame_of_size("S2C_OVER", limit + 1);
  ASSERT_EQ(over.size(), limit + 1);
  // The limit is inclusive: 1,048,576 bytes are delivered and 1,048,577 close the connection.
  // Sending both in this order also shows that the good frame is still handed over when the next
  // one ends the session.
  server.send_text(id, at_limit);
  server.send_text(id, over);
  EXPECT_FALSE(client.wait_op("S2C_AT_LIMIT", 5000).is_discarded());
  ASSERT_TRUE(client.wait_state(ReadyState::closed, 5000));
  // 1009 is the protocol's code for a message too big to process.
  EXPECT_EQ(client.ws->close_code(), 1009);
  EXPECT_TRUE(client.inbox.empty());  // one byte over never surfaces
}

TEST_F(WebSocketTest, FrameOfTwoMiBPassesTheDefaultLimit) {
  testsrv::ClientId id = open_session();
  // The pad is 2,097,152 - 100 = 2,097,052 bytes, which leaves 100 for the JSON around it. No
  // limit is set in this test, so the default one applies.
  std::string big = testsrv::s2c_frame("S2C_BIG", {{"pad", std::string((2u << 20) - 100, 'x')}});
  server.send_text(id, big);
  Json f = client.wait_op("S2C_BIG", 5000);
  ASSERT_FALSE(f.is_discarded());
  EXPECT_EQ(jstr(jobj(f, "d"), "pad").size(), (2u << 20) - 100);
  EXPECT_EQ(client.ws->ready_state(), ReadyState::open);
}

TEST_F(WebSocketTest, OutboundLimitRefusesLargeFrames) {
  EXPECT_FALSE(client.ws->send_text("before open"));
  client.ws->set_outbound_buffer_size(1000);
  open_session();
  // An oversized outbound frame is only refused: unlike an inbound one it leaves the connection
  // open, and a smaller frame still goes through afterwards.
  EXPECT_FALSE(client.ws->send_text(std::string(1001, 'x')));
  EXPECT_TRUE(client.ws->send_text(std::string(900, 'y')));
  EXPECT_EQ(client.ws->ready_state(), ReadyState::open);
}

TEST_F(WebSocketTest, CloseWhileConnectingEndsClosed) {
  server.set_silent(true);  // the upgrade is never answered
  ASSERT_TRUE(client.ws->connect(server.ws_url()));
  // This wait is meant to time out. It gives the attempt 200 ms to prove that it stays in
  // connecting.
  EXPECT_FALSE(client.wait_state(ReadyState::open, 200));
  EXPECT_EQ(client.ws->ready_state(), ReadyState::connecting);
  client.ws->close();
  EXPECT_TRUE(client.wait_state(ReadyState::closed, 1000));
}

TEST_F(WebSocketTest, DestroyingAnOpenSocketDisconnects) {
  open_session();
  client.ws.reset();
  // The wait runs without client.pumper(), since the socket is already gone. Destroying it has to
  // be enough to end the connection.
  EXPECT_TRUE(server.wait_for_client_count(0, milliseconds(3000)));
}

TEST_F(WebSocketTest, WrongPathIsRefused) {
  // Host and port are the running server's, so only the path can cause the refusal.
  EXPECT_FALSE(client.open("ws://127.0.0.1:" + std::to_string(server.port()) + "/nope"));
  EXPECT_EQ(client.ws->ready_state(), ReadyState::closed);
}

TEST_F(WebSocketTest, TlsToAPlainServerFailsCleanly) {
  // connect() returns true because the address is well formed. The failed TLS handshake shows up
  // later, as a change to closed.
  ASSERT_TRUE(client.ws->connect("wss://127.0.0.1:" + std::to_string(server.port()) + "/ws"));
  EXPECT_TRUE(client.wait_state(ReadyState::closed, 3000));
}

TEST(WebSocketClosedPort, ConnectEndsClosed) {
  WsProbe client;
  ASSERT_TRUE(client.ws->connect("ws://127.0.0.1:" + std::to_string(closed_port()) + "/ws"));
  // Even a port that refuses leaves the state at connecting right after the call.
  EXPECT_EQ(client.ws->ready_state(), ReadyState::connecting);
  EXPECT_TRUE(client.wait_state(ReadyState::closed, 3000));
  EXPECT_EQ(client.ws->close_code(), -1);
  EXPECT_FALSE(client.ws->send_text("x"));
}

TEST(WebSocketClosedPort, ReconnectOnOneObjectReplacesTheAttempt) {
  TestServer server;
  WsProbe client;
  ASSERT_TRUE(client.ws->connect("ws://127.0.0.1:" + std::to_string(closed_port()) + "/ws"));
  // Nothing waits for the first attempt to fail, so the second one has to take over an object that
  // may still be busy, and the old failure must not close it.
  EXPECT_TRUE(client.open(server.ws_url()));
}

TEST(WebSocketTls, UntrustedCertificateIsRefused) {
  testsrv::TlsProbe probe;
  ASSERT_NE(probe.port(), 0);
  WsProbe client;
  ASSERT_TRUE(client.ws->connect("wss://127.0.0.1:" + std::to_string(probe.port()) + "/ws"));
  EXPECT_TRUE(client.wait_state(ReadyState::closed, 3000));
  // Exactly one start means the client did reach the TLS stage and did not try again after
  // refusing.
  EXPECT_EQ(probe.handshakes_started(), 1);
  EXPECT_EQ(probe.handshakes_completed(), 0);
  EXPECT_TRUE(probe.handshake_without_verification());
}

// The probe's certificate made trusted (SSL_CERT_FILE), so only the name check can refuse it.
struct TrustedCert {
  const char* name;
  const char* cert_host;  // what the certificate names; "" is 127.0.0.1 and localhost
  bool accepted;
};

class WebSocketTlsName : public ::testing::TestWithParam<TrustedCert> {};

TEST_P(WebSocketTlsName, TrustedCertificateMustNameTheHost) {
  testsrv::TlsProbe probe(GetParam().cert_host);
  ASSERT_NE(probe.port(), 0);
  ASSERT_FALSE(probe.cert_pem().empty());
  test::TempDir dir;
  std::string ca = dir.path() + "/ca.pem";
  ASSERT_TRUE(platform::write_file(ca, probe.cert_pem()));
  const char* old = std::getenv("SSL_CERT_FILE");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards old only
  // tells whether the variable was set at all.
  std::string saved = old ? old : "";
  // Set before the client is created, so the extra authority is in place when its TLS side loads
  // the trusted certificates.
  setenv("SSL_CERT_FILE", ca.c_str(), 1);
  WsProbe client;
  ASSERT_TRUE(client.ws->connect("wss://127.0.0.1:" + std::to_string(probe.port()) + "/ws"));
  EXPECT_TRUE(client.wait_state(ReadyState::closed, 3000));
  if (old)
    setenv("SSL_CERT_FILE", saved.c_str(), 1);
  else
    unsetenv("SSL_CERT_FILE");
  EXPECT_EQ(probe.handshakes_started(), 1);
  // The probe answers plain HTTP, so even an accepted TLS session ends closed.
  EXPECT_EQ(probe.handshakes_completed(), GetParam().accepted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Names, WebSocketTlsName,
                         ::testing::Values(TrustedCert{"this_address", "", true},
                                           TrustedCert{"another_name", "elsewhere.invalid", false},
                                           TrustedCert{"another_address", "127.0.0.2", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadUrl {
  const char* name;
  const char* url;
};

class WebSocketBadUrl : public ::testing::TestWithParam<BadUrl> {};

TEST_P(WebSocketBadUrl, RefusedAtOnce) {
  auto ws = net::make_websocket();
  // A malformed address fails in the call itself, so no waiting is needed. The poll afterwards
  // checks that no attempt was left behind to change the state.
  EXPECT_FALSE(ws->connect(GetParam().url));
  EXPECT_EQ(ws->ready_state(), ReadyState::closed);
  ws->poll();
  EXPECT_EQ(ws->ready_state(), ReadyState::closed);
}

// 70000 is over the highest port number, 65535.
INSTANTIATE_TEST_SUITE_P(Urls, WebSocketBadUrl,
                         ::testing::Values(BadUrl{"http_scheme", "http://127.0.0.1/ws"},
                                           BadUrl{"empty", ""}, BadUrl{"no_host", "ws:///ws"},
                                           BadUrl{"port_too_big", "ws://127.0.0.1:70000/ws"},
                                           BadUrl{"port_not_number", "ws://127.0.0.1:ab/ws"},
                                           BadUrl{"space_in_path", "ws://127.0.0.1/a b"},
                                           BadUrl{"user_info", "ws://u@127.0.0.1/ws"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::testing

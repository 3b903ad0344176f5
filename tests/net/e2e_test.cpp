// Net end to end: the real HTTP and WebSocket clients against the local test server on
// 127.0.0.1, with the driven clock deciding every timer.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/live_net.h"
#include "support/log_capture.h"
#include "support/net_fakes.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::nettest {
namespace {

using std::chrono::milliseconds;
using testsrv::ClientId;
using testsrv::HttpReply;
using testsrv::TestServer;
constexpr milliseconds WAIT{5000};

// Net over the real clients and the test server. The direct endpoint is the server's own
// socket unless a test points it elsewhere.
struct LiveRig : LiveNet {
  TestServer server;
  std::vector<std::string> ops;
  std::vector<std::pair<bool, Json>> auths;
  std::vector<std::tuple<std::string, bool, Json>> actions;

  explicit LiveRig(const std::string& direct_ws = "") {
    start(NetEndpoints{.default_origin = server.http_origin(),
                       .direct_ws_url = direct_ws.empty() ? server.ws_url() : direct_ws});
    net->packet_received.connect([this](const std::string& op, const Json&) { ops.push_back(op); });
    net->auth_result.connect([this](bool ok, const Json& d) { auths.push_back({ok, d}); });
    net->account_action_result.connect([this](const std::string& a, bool ok, const Json& d) {
      actions.push_back({a, ok, d});
    });
  }
  testsrv::Pump pump() {
    return [this] { poll(); };
  }
  void step(double sec) {
    clock.advance_sec(sec);
    http->poll();
    net->poll_connection(sec);
  }
  bool wait_op(const std::string& op) {
    return server.wait_until([&] { return std::find(ops.begin(), ops.end(), op) != ops.end(); },
                             WAIT, pump());
  }
  bool wait_auths(size_t n) {
    return server.wait_until([&] { return auths.size() >= n; }, WAIT, pump());
  }
  // Signs in as a fresh account and waits for the welcome.
  void sign_in(const std::string& user = "ann") {
    server.add_account(user, "pw123456");
    net->http_login(user, "pw123456");
    ASSERT_TRUE(wait_auths(auths.size() + 1));
    ASSERT_TRUE(auths.back().first);
    ASSERT_TRUE(wait_op("S2C_HANDSHAKE_OK"));
  }
};

TEST(NetLive, SignInHandshakeSeqAndResumeAfterADrop) {
  LiveRig rig;
  ASSERT_TRUE(rig.server.ok());
  rig.sign_in();
  EXPECT_EQ(jstr(rig.net->profile, "username"), "ann");
  auto hs = rig.server.frames_with_op("C2S_HANDSHAKE");
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(hs[0].seq, 1);
  EXPECT_EQ(jstr(hs[0].d, "token"), rig.net->auth_token);
  EXPECT_EQ(jstr(hs[0].d, "lang"), "en");
  // Bearer on the account API once a token is held is checked by the link test below.
  rig.net->send_op("C2S_CHAT_SEND", Json{{"text", "one"}});
  ASSERT_TRUE(rig.server.wait_for_frame("C2S_CHAT_SEND", WAIT, rig.pump()));

  // The connection dies; ops sent meanwhile queue and follow the resume welcome.
  ClientId first = rig.server.last_client();
  rig.server.drop_client(first);
  ASSERT_TRUE(rig.server.wait_until([&] { return !rig.net->_ws_active; }, WAIT, rig.pump()));
  EXPECT_DOUBLE_EQ(rig.net->_reconnect_timer, 1.6);
  rig.net->send_op("C2S_CHAT_SEND", Json{{"text", "two"}});
  rig.net->send_op("C2S_CHAT_SEND", Json{{"text", "three"}});
  ASSERT_TRUE(rig.wait_op("S2C_RESUME_OK"));
  ASSERT_TRUE(rig.server.wait_until(
      [&] { return rig.server.frames_with_op("C2S_CHAT_SEND").size() == 3; }, WAIT, rig.pump()));
  auto frames = rig.server.client_frames(rig.server.last_client());
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].op, "C2S_RESUME_SESSION");
  EXPECT_EQ(frames[0].seq, 3);
  EXPECT_EQ(jstr(frames[1].d, "text"), "two");
  EXPECT_EQ(frames[1].seq, 4);
  EXPECT_EQ(jstr(frames[2].d, "text"), "three");
  EXPECT_EQ(frames[2].seq, 5);
}

TEST(NetLive, ReconnectsAfterTheServerClosesOnlyWhileATokenIsHeld) {
  LiveRig rig;
  rig.sign_in();
  rig.server.close_client(rig.server.last_client());
  ASSERT_TRUE(rig.server.wait_until([&] { return !rig.net->_ws_active; }, WAIT, rig.pump()));
  rig.step(1.5);
  EXPECT_FALSE(rig.net->_ws_active);
  rig.step(0.11);
  EXPECT_TRUE(rig.net->_ws_active);
  ASSERT_TRUE(rig.wait_op("S2C_RESUME_OK"));

  // Without tokens a close is the end.
  rig.net->auth_token.clear();
  rig.net->resume_token.clear();
  size_t clients = rig.server.clients().size();
  rig.server.close_client(rig.server.last_client());
  ASSERT_TRUE(rig.server.wait_until([&] { return !rig.net->_ws_active; }, WAIT, rig.pump()));
  for (int i = 0; i < 5; ++i) rig.step(1.0);
  EXPECT_FALSE(rig.net->_ws_active);
  // The server drops the closed session on its own thread: wait for it rather than race it.
  EXPECT_TRUE(rig.server.wait_until([&] { return rig.server.clients().size() < clients; }, WAIT,
                                    rig.pump()));
}

TEST(NetLive, DeadDirectEndpointFallsBackAtOnce) {
  LiveRig rig("ws://127.0.0.1:1/ws");
  EXPECT_TRUE(rig.net->using_direct_ws);
  rig.sign_in();
  EXPECT_FALSE(rig.net->using_direct_ws);
  EXPECT_EQ(rig.server.frames_with_op("C2S_HANDSHAKE").size(), 1u);
}

TEST(NetLive, SilentServerFallsBackAfter2_6sAndGivesUpAfter10s) {
  LiveRig rig;
  rig.sign_in();
  rig.server.set_silent(true);  // upgrades from now on are never answered
  rig.server.close_client(rig.server.last_client());
  ASSERT_TRUE(rig.server.wait_until([&] { return !rig.net->_ws_active; }, WAIT, rig.pump()));
  rig.step(1.61);
  ASSERT_TRUE(rig.net->_ws_active);
  EXPECT_TRUE(rig.net->using_direct_ws);
  rig.step(2.7);
  EXPECT_FALSE(rig.net->using_direct_ws);
  EXPECT_TRUE(rig.net->_ws_active);
  rig.step(9.0);
  EXPECT_TRUE(rig.net->_ws_active);
  rig.step(1.1);
  EXPECT_FALSE(rig.net->_ws_active);
  EXPECT_DOUBLE_EQ(rig.net->_reconnect_timer, 1.6);
  rig.server.set_silent(false);
  rig.step(1.61);
  ASSERT_TRUE(rig.wait_op("S2C_RESUME_OK"));
}

TEST(NetLive, PingPongBatchesAndHostileFrames) {
  LiveRig rig;
  rig.sign_in();
  rig.step(3.0);
  ASSERT_TRUE(rig.wait_op("S2C_PONG"));
  EXPECT_EQ(rig.net->ping_ms, 1);  // the driven clock stood still: under 1 ms counts as 1

  ClientId c = rig.server.last_client();
  using testsrv::s2c_frame;
  rig.server.send_text(c, "not json");
  rig.server.send_text(c, R"([{"op":"S2C_NO"}])");
  rig.server.send_text(c, R"({"d":{"x":1}})");
  rig.server.send_text(c, testsrv::batch_frame({s2c_frame("S2C_A", {{"profile", {{"n", 1}}}}),
                                                s2c_frame("S2C_B", {{"profile", {{"n", 2}}}})}));
  // At the inbound limit exactly: read.
  std::string head = R"({"op":"S2C_BIG","d":{"b":")", tail = R"("}})";
  rig.server.send_text(
      c, head + std::string(2u * 1024 * 1024 - head.size() - tail.size(), 'x') + tail);
  ASSERT_TRUE(rig.wait_op("S2C_BIG"));
  std::vector<std::string> seen(rig.ops.end() - 4, rig.ops.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"", "S2C_A", "S2C_B", "S2C_BIG"}));
  EXPECT_EQ(jint(rig.net->profile, "n"), 2);

  // One byte over closes the socket; the session comes back by itself.
  rig.server.send_text(c, head + std::string(2u * 1024 * 1024 + 1, 'x') + tail);
  ASSERT_TRUE(rig.server.wait_until([&] { return !rig.net->_ws_active; }, WAIT, rig.pump()));
  rig.step(1.61);
  ASSERT_TRUE(rig.wait_op("S2C_RESUME_OK"));
}

TEST(NetLive, AccountLoginRegisterAndErrors) {
  LiveRig rig;
  rig.server.add_account("ann", "pw123456");
  rig.net->http_login("ann", "wrong-pw");
  ASSERT_TRUE(rig.wait_auths(1));
  EXPECT_FALSE(rig.auths[0].first);
  EXPECT_EQ(jstr(rig.auths[0].second, "error"), "Wrong username or password.");
  EXPECT_FALSE(rig.net->_ws_active);

  rig.net->url_ref_uid = 12345;
  rig.net->http_register("bob_1", "pw123456", "Bob", "F");
  ASSERT_TRUE(rig.wait_auths(2));
  EXPECT_TRUE(rig.auths[1].first);
  EXPECT_EQ(rig.server.find_account("bob_1")->ref_uid, 12345);
  EXPECT_EQ(rig.server.find_account("bob_1")->gender, "F");
  ASSERT_TRUE(rig.wait_op("S2C_HANDSHAKE_OK"));

  // A server that never answers: the driven 20 s time-out gives the buttons back.
  rig.server.set_silent(true);
  rig.net->http_login("ann", "pw123456");
  ASSERT_TRUE(rig.server.wait_for_http_request("/api/v1/auth/login", WAIT, rig.pump()));
  rig.step(19.9);
  EXPECT_EQ(rig.auths.size(), 2u);
  rig.step(0.2);
  ASSERT_EQ(rig.auths.size(), 3u);
  EXPECT_EQ(jstr(rig.auths[2].second, "error"), "Network error (3/0)");
}

// The register route's bounds at their edges: names of 3 to 24 letters, digits or _, passwords
// of 6 characters or more. The client checks no length itself: a refusal reaches the screen
// as the server's reason and no session starts.
struct RegisterCase {
  const char* name;
  std::string username;
  std::string password;
  const char* error;  // "" when the account is made
};
class NetLiveRegister : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(NetLiveRegister, BoundsAtTheirEdges) {
  const RegisterCase& c = GetParam();
  const bool made = std::string(c.error).empty();
  LiveRig rig;
  rig.net->http_register(c.username, c.password, "Racer", "M");
  ASSERT_TRUE(rig.wait_auths(1));
  EXPECT_EQ(rig.auths[0].first, made);
  EXPECT_EQ(jstr(rig.auths[0].second, "error"), c.error);
  std::optional<testsrv::Account> a = rig.server.find_account(c.username);
  ASSERT_EQ(a.has_value(), made);
  if (made) {
    EXPECT_EQ(a->password, c.password);
    EXPECT_TRUE(rig.wait_op("S2C_HANDSHAKE_OK"));
  } else {
    EXPECT_TRUE(rig.net->auth_token.empty());
    EXPECT_FALSE(rig.net->_ws_active);
  }
}

const char* const BAD_NAME = "Username must be 3-24 letters, digits or _.";
const char* const SHORT_PASSWORD = "Password must have at least 6 characters.";
INSTANTIATE_TEST_SUITE_P(
    Edges, NetLiveRegister,
    ::testing::Values(RegisterCase{"name_of_2", "ab", "pw1234", BAD_NAME},
                      RegisterCase{"name_of_3", "abc", "pw1234", ""},
                      RegisterCase{"name_of_24", std::string(24, 'n'), "pw1234", ""},
                      RegisterCase{"name_of_25_is_too_long", std::string(25, 'n'), "pw1234",
                                   BAD_NAME},
                      RegisterCase{"password_of_5", "racer_5", "pw123", SHORT_PASSWORD},
                      RegisterCase{"password_of_6", "racer_6", "pw1234", ""},
                      RegisterCase{"password_of_200", "racer_200", std::string(200, 'p'), ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(NetLive, GuestFirstAndSecondEntryThenRefusedAndOutage) {
  LiveRig rig;
  rig.net->http_guest_login();
  ASSERT_TRUE(rig.wait_auths(1));
  ASSERT_TRUE(rig.auths[0].first);
  std::string guest = jstr(rig.auths[0].second, "username");
  std::string file = rig.storage.read("guest.json").value_or("");
  EXPECT_NE(file.find(guest), std::string::npos);
  EXPECT_EQ(file.find(rig.server.find_account(guest)->password), std::string::npos);

  rig.net->http_guest_login();
  ASSERT_TRUE(rig.wait_auths(2));
  EXPECT_TRUE(rig.auths[1].first);
  EXPECT_EQ(rig.server.http_requests_to("/api/v1/auth/guest").size(), 1u);
  EXPECT_EQ(rig.server.http_requests_to("/api/v1/auth/login").size(), 1u);

  // An outage keeps the guest.
  rig.server.set_http_route("/api/v1/auth/login", [](const testsrv::HttpRequestRecord&) {
    return HttpReply::json(503, Json{{"ok", false}, {"error", "Maintenance"}});
  });
  rig.net->http_guest_login();
  ASSERT_TRUE(rig.wait_auths(3));
  EXPECT_FALSE(rig.auths[2].first);
  EXPECT_EQ(rig.net->load_saved_guest()->first, guest);

  // A refusal replaces it, and only the new guest's reply is reported.
  rig.server.reset_http_routes();
  rig.server.revoke_tokens(guest);
  rig.server.set_http_route("/api/v1/auth/login", [](const testsrv::HttpRequestRecord&) {
    return HttpReply::json(401, Json{{"ok", false}, {"error", "Wrong username or password."}});
  });
  rig.net->http_guest_login();
  ASSERT_TRUE(rig.wait_auths(4));
  EXPECT_TRUE(rig.auths[3].first);
  EXPECT_EQ(rig.server.http_requests_to("/api/v1/auth/guest").size(), 2u);
  std::string second = jstr(rig.auths[3].second, "username");
  EXPECT_NE(second, guest);
  EXPECT_EQ(rig.net->load_saved_guest()->first, second);
  EXPECT_EQ(rig.auths.size(), 4u);
}

TEST(NetLive, LinkThenDeleteEndsTheSession) {
  LiveRig rig;
  rig.net->http_guest_login();
  ASSERT_TRUE(rig.wait_auths(1));
  ASSERT_TRUE(rig.wait_op("S2C_HANDSHAKE_OK"));
  rig.net->http_link_account("ann_linked", "pw123456", "Ann");
  ASSERT_TRUE(rig.server.wait_until([&] { return rig.actions.size() == 1; }, WAIT, rig.pump()));
  EXPECT_TRUE(std::get<1>(rig.actions[0]));
  EXPECT_EQ(jstr(rig.net->profile, "username"), "ann_linked");
  EXPECT_FALSE(rig.storage.exists("guest.json"));
  auto link_req = rig.server.http_requests_to("/api/v1/auth/link-account");
  ASSERT_EQ(link_req.size(), 1u);
  EXPECT_EQ(link_req[0].bearer(), rig.net->auth_token);

  rig.net->send_op("C2S_CHAT_SEND", Json{{"text", "bye"}});
  rig.net->http_delete_account();
  ASSERT_TRUE(rig.server.wait_until([&] { return rig.actions.size() == 2; }, WAIT, rig.pump()));
  EXPECT_EQ(std::get<0>(rig.actions[1]), "delete");
  EXPECT_TRUE(std::get<1>(rig.actions[1]));
  EXPECT_FALSE(rig.server.find_account("ann_linked"));
  EXPECT_TRUE(rig.net->profile.empty());
  ASSERT_TRUE(
      rig.server.wait_until([&] { return rig.server.clients().empty(); }, WAIT, rig.pump()));
  ClientId last = rig.server.last_client();
  for (int i = 0; i < 5; ++i) rig.step(1.0);
  rig.net->send_op("C2S_CHAT_SEND");  // no token: dropped, no connect
  EXPECT_FALSE(rig.net->_ws_active);
  EXPECT_FALSE(rig.server.wait_for_client(milliseconds(300), rig.pump(), last));
}

// Every log line of a run through sign-in, guest entry, a refused login, link, a drop and
// delete, with the real clients: no token or password may appear in any of them.
TEST(NetLive, NoLogLineCarriesATokenOrPassword) {
  testrig::LogCapture log;
  std::vector<std::string> secrets = {"pw123456", "wrong-pw-77", "link-pw-99"};
  {
    LiveRig rig;
    rig.net->http_guest_login();
    ASSERT_TRUE(rig.wait_auths(1));
    ASSERT_TRUE(rig.wait_op("S2C_HANDSHAKE_OK"));
    std::string guest = jstr(rig.auths[0].second, "username");
    secrets.push_back(rig.server.find_account(guest)->password);
    secrets.push_back(rig.net->auth_token);
    secrets.push_back(rig.net->resume_token);
    rig.server.add_account("ann", "pw123456");
    rig.net->http_login("ann", "wrong-pw-77");
    ASSERT_TRUE(rig.wait_auths(2));
    rig.net->http_link_account("ann_l", "link-pw-99", "Ann");
    ASSERT_TRUE(rig.server.wait_until([&] { return rig.actions.size() == 1; }, WAIT, rig.pump()));
    rig.server.drop_client(rig.server.last_client());
    ASSERT_TRUE(rig.server.wait_until([&] { return !rig.net->_ws_active; }, WAIT, rig.pump()));
    rig.step(1.61);
    ASSERT_TRUE(rig.wait_op("S2C_RESUME_OK"));
    secrets.push_back(rig.net->resume_token);
    rig.net->http_delete_account();
    ASSERT_TRUE(rig.server.wait_until([&] { return rig.actions.size() == 2; }, WAIT, rig.pump()));
  }
  for (const testrig::LogLine& line : log.lines())
    for (const std::string& secret : secrets) {
      if (secret.empty()) continue;
      EXPECT_EQ(line.str().find(secret), std::string::npos) << line.str();
    }
}

// Ten thousand ops handed over in one frame: the socket's outbound buffer takes what fits (about
// 500 KiB of frames) and refuses the rest. Every refused op is reported to its caller and counted,
// the burst logs one line, and every op send_op accepted reaches the server.
TEST(NetLive, AFloodPastTheOutboundBufferIsRefusedCountedAndLoggedOnce) {
  LiveRig rig;
  ASSERT_TRUE(rig.server.ok());
  rig.sign_in();
  testrig::LogCapture log;
  constexpr int FLOOD = 10000;
  int accepted = 0;
  for (int i = 0; i < FLOOD; ++i)
    accepted +=
        rig.net->send_op("C2S_FLOOD_PROBE", {{"n", i}, {"text", "flood " + std::to_string(i)}});
  EXPECT_LT(accepted, FLOOD);  // the bound holds
  EXPECT_GT(accepted, 1000);
  EXPECT_EQ(rig.net->_ops_dropped, static_cast<uint64_t>(FLOOD - accepted));
  EXPECT_EQ(log.count(LogLevel::warn, "ops dropped"), 1);
  ASSERT_TRUE(rig.server.wait_until(
      [&] { return rig.server.frames_with_op("C2S_FLOOD_PROBE").size() >= size_t(accepted); },
      milliseconds{20000}, rig.pump()));
  // The accepted ones are the first, in order, none lost on the way.
  const auto got = rig.server.frames_with_op("C2S_FLOOD_PROBE");
  ASSERT_EQ(got.size(), size_t(accepted));
  for (int i = 0; i < accepted; ++i) ASSERT_EQ(jint(got[i].d, "n", -1), i);
  // Once the buffer has drained, the next op goes out and the run of drops ends with its count.
  EXPECT_TRUE(rig.net->send_op("C2S_FLOOD_PROBE", {{"n", FLOOD}}));
  EXPECT_EQ(log.count(LogLevel::warn, std::to_string(FLOOD - accepted) + " ops dropped in all"), 1);
  EXPECT_EQ(rig.net->_ops_dropped, static_cast<uint64_t>(FLOOD - accepted));
}

// The offline queue keeps its eight ops; the ninth is refused and counted (the outage itself is
// the one line logged).
TEST(NetLive, TheOfflineQueuesNinthOpIsRefusedAndCounted) {
  LiveRig rig;
  ASSERT_TRUE(rig.server.ok());
  rig.sign_in();
  rig.server.drop_client(rig.server.last_client());
  ASSERT_TRUE(rig.server.wait_until([&] { return !rig.net->_ws_active; }, WAIT, rig.pump()));
  testrig::LogCapture log;
  for (size_t i = 0; i < Net::MAX_PENDING_OPS; ++i)
    EXPECT_TRUE(rig.net->send_op("C2S_CHAT_SEND", {{"text", "q" + std::to_string(i)}}));
  EXPECT_FALSE(rig.net->send_op("C2S_CHAT_SEND", {{"text", "one too many"}}));
  EXPECT_EQ(rig.net->_pending_ops.size(), Net::MAX_PENDING_OPS);
  EXPECT_EQ(rig.net->_ops_dropped, 1u);
  EXPECT_EQ(log.count(LogLevel::warn, "ops dropped"), 0);
}

}  // namespace
}  // namespace zv::nettest

// The local test server's default behaviour and hooks, through the real clients.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/test_server_util.h"

namespace zv::testing {
namespace {

using net::HttpResult;
using testsrv::ClientFrame;
using testsrv::HttpReply;
using testsrv::HttpRequestRecord;
using testsrv::OpReply;
using testsrv::TestServer;

// Each test gets a server and an HTTP client of its own, so accounts, routes and records from one
// test don't reach the next. The server answers on its own thread, while every call through the
// client blocks the test thread and polls until the reply or a time-out. TestServerSession below
// builds on this with a WebSocket client and a ready account.
class TestServerTest : public ::testing::Test {
 protected:
  TestServer server;
  std::unique_ptr<net::HttpClient> http = net::make_http_client();

  // An empty bearer sends no Authorization header at all. The bearer is separate from any token in
  // the body, which lets a test make the two disagree.
  net::HttpResponse auth(const std::string& route, const Json& body,
                         const std::string& bearer = "") {
    return post_json(*http, server.http_origin() + "/api/v1/auth/" + route, body, bearer);
  }
  net::HttpResponse get(const std::string& path) {
    net::HttpRequest r;
    r.url = server.http_origin() + path;
    return http_call(*http, r);
  }
};

TEST_F(TestServerTest, RegisterThenLoginAndTheirFailures) {
  auto reg = auth("register", {{"username", "kim_racer"},
                               {"password", "hunter22"},
                               {"nickname", "Kim"},
                               {"gender", "F"},
                               {"lang", "en"},
                               {"refUid", 12345}});
  ASSERT_EQ(reg.status, 200);
  Json r = json_parse(reg.body);
  EXPECT_TRUE(jbool(r, "ok"));
  EXPECT_FALSE(jstr(r, "token").empty());
  EXPECT_FALSE(jstr(r, "resumeToken").empty());
  EXPECT_EQ(jstr(jobj(r, "profile"), "nickname"), "Kim");
  EXPECT_EQ(jstr(jobj(r, "profile"), "gender"), "F");
  // Dereferencing the lookup relies on the status assertion above: without a successful register
  // there may be no account to read.
  EXPECT_EQ(server.find_account("kim_racer")->ref_uid, 12345);

  // Both requests carry the same password, so only the name explains the result: a taken name
  // gives 409, a one-letter name 400.
  EXPECT_EQ(auth("register", {{"username", "kim_racer"}, {"password", "another1"}}).status, 409);
  EXPECT_EQ(auth("register", {{"username", "k"}, {"password", "another1"}}).status, 400);

  auto login = auth("login", {{"username", "kim_racer"}, {"password", "hunter22"}, {"lang", "vi"}});
  ASSERT_EQ(login.status, 200);
  Json l = json_parse(login.body);
  EXPECT_TRUE(jbool(l, "ok"));
  EXPECT_NE(jstr(l, "token"), jstr(r, "token"));  // each sign-in gets a fresh session
  EXPECT_EQ(server.find_account_by_token(jstr(l, "token"))->username, "kim_racer");

  auto wrong = auth("login", {{"username", "kim_racer"}, {"password", "nope"}});
  EXPECT_EQ(wrong.status, 401);
  Json w = json_parse(wrong.body);
  // The fallback of true makes a reply that lacks "ok" fail here instead of passing as false.
  EXPECT_FALSE(jbool(w, "ok", true));
  EXPECT_FALSE(jstr(w, "error").empty());

  // The literal converts to a JSON string, so the body is well-formed JSON of the wrong type. It
  // must give 400, not the 401 of bad credentials.
  EXPECT_EQ(post_json(*http, server.http_origin() + "/api/v1/auth/login", "not an object").status,
            400);

  // The first removal finds the account and the second doesn't, which the return value reports. A
  // login for the removed name then fails with 401, just like a wrong password.
  EXPECT_TRUE(server.remove_account("kim_racer"));
  EXPECT_FALSE(server.remove_account("kim_racer"));
  EXPECT_EQ(auth("login", {{"username", "kim_racer"}, {"password", "hunter22"}}).status, 401);
}

// Follows one guest account through its whole life. The steps depend on each other: the token from
// the second sign-in is used for the link, and it must outlive the link to be used for the delete.
TEST_F(TestServerTest, GuestCreationReloginLinkAndDelete) {
  Json g = json_parse(auth("guest", {{"lang", "vi"}, {"refUid", 0}}).body);
  ASSERT_TRUE(jbool(g, "ok"));
  std::string user = jstr(g, "username"), pass = jstr(g, "guestPassword");
  ASSERT_FALSE(user.empty());
  ASSERT_FALSE(pass.empty());
  EXPECT_TRUE(jbool(jobj(g, "profile"), "isGuest"));

  Json again = json_parse(auth("login", {{"username", user}, {"password", pass}}).body);
  ASSERT_TRUE(jbool(again, "ok"));
  std::string token = jstr(again, "token");

  // Link needs a valid session; a bearer naming another session is refused.
  EXPECT_EQ(auth("link-account",
                 {{"token", "tok_bogus"}, {"username", "named_one"}, {"password", "secret99"}})
                .status,
            401);
  // The body token is valid here, so the 401 comes from the bearer alone. Both refused attempts
  // must leave the account a guest, or the real link below would fail.
  EXPECT_EQ(
      auth("link-account", {{"token", token}, {"username", "named_one"}, {"password", "secret99"}},
           "tok_other")
          .status,
      401);
  auto link = auth("link-account",
                   {{"token", token},
                    {"username", "named_one"},
                    {"password", "secret99"},
                    {"nickname", "Named"},
                    {"lang", "vi"}},
                   token);
  ASSERT_EQ(link.status, 200);
  Json lk = json_parse(link.body);
  EXPECT_TRUE(jbool(lk, "ok"));
  EXPECT_FALSE(jstr(lk, "message").empty());
  EXPECT_FALSE(jbool(jobj(lk, "profile"), "isGuest", true));
  EXPECT_EQ(jstr(jobj(lk, "profile"), "username"), "named_one");
  // Linking replaces the guest's credentials instead of adding a second pair, so the generated
  // name and password stop working.
  EXPECT_EQ(auth("login", {{"username", user}, {"password", pass}}).status, 401);
  // A 400 and not a 401 shows that the token still names a live session after the link; what is
  // refused is linking an account that is already named.
  EXPECT_EQ(
      auth("link-account", {{"token", token}, {"username", "again_x"}, {"password", "pw1234"}})
          .status,
      400);  // no longer a guest

  // The confirm word must be right even with a valid token. This goes before the real delete,
  // which needs the account still there.
  EXPECT_EQ(auth("delete-account", {{"token", token}, {"confirm", "yes"}}).status, 400);
  auto del =
      auth("delete-account", {{"token", token}, {"confirm", "DELETE"}, {"lang", "en"}}, token);
  ASSERT_EQ(del.status, 200);
  EXPECT_TRUE(jbool(json_parse(del.body), "ok"));
  EXPECT_FALSE(server.find_account("named_one").has_value());
  EXPECT_EQ(auth("login", {{"username", "named_one"}, {"password", "secret99"}}).status, 401);
}

TEST_F(TestServerTest, RequestsAreRecordedWithHeadersAndBody) {
  // The reply is ignored: the request is recorded whether or not the login succeeds.
  auth("login", {{"username", "x"}, {"password", "y"}}, "tok_abc");
  auto rec = server.wait_for_http_request("/api/v1/auth/login", milliseconds(1000));
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->method, "POST");
  EXPECT_EQ(rec->bearer(), "tok_abc");
  EXPECT_EQ(jstr(rec->json(), "username"), "x");
  server.clear_records();
  EXPECT_TRUE(server.http_requests().empty());
}

// Resetting and passing null are different: a reset brings back the built-in login, which answers
// 401 to these credentials, while a null handler takes the route away, giving 404.
TEST_F(TestServerTest, RouteOverrideAndReset) {
  server.set_http_route("/api/v1/auth/login", [](const HttpRequestRecord&) {
    return HttpReply::json(503, {{"ok", false}, {"error", "maintenance"}});
  });
  EXPECT_EQ(auth("login", {{"username", "a"}}).status, 503);
  server.reset_http_routes();
  EXPECT_EQ(auth("login", {{"username", "a"}}).status, 401);
  server.set_http_route("/api/v1/auth/login", nullptr);
  EXPECT_EQ(auth("login", {{"username", "a"}}).status, 404);
}

TEST_F(TestServerTest, PacksFromMemoryAndFolder) {
  // The fixture server holds its port for the whole test, so putting the number in the name keeps
  // test processes running side by side out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("zv_packs_" + std::to_string(server.port()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the bytes are on disk before any
  // request asks for them.
  std::ofstream(dir / "MAP_DISK.glb", std::ios::binary) << "disk-bytes";
  // This file really exists in the folder, so the 404 for it below means it was refused, not that
  // it was absent.
  std::ofstream(dir / "secret.txt") << "not a pack";
  TestServer with_dir({.port = 0, .packs_dir = dir.string()});
  // The explicit length of 8 keeps the zero byte and the three letters after it; built from the
  // bare literal, the string would stop after 4 bytes.
  with_dir.set_pack("MAP12", std::string("glTF\0bin", 8));
  auto fetch = [&](const std::string& path) {
    net::HttpRequest r;
    r.url = with_dir.http_origin() + path;
    return http_call(*http, r);
  };
  auto mem = fetch("/packs/MAP12.glb");
  EXPECT_EQ(mem.status, 200);
  EXPECT_EQ(mem.body, std::string("glTF\0bin", 8));
  auto disk = fetch("/packs/MAP_DISK.glb");
  EXPECT_EQ(disk.status, 200);
  EXPECT_EQ(disk.body, "disk-bytes");
  // Covers an unknown pack, a wrong extension, a climb out of the folder both plain and
  // percent-encoded, an empty name and a nested path.
  for (const char* bad : {"/packs/NOPE.glb", "/packs/secret.txt", "/packs/../secret.glb",
                          "/packs/%2e%2e%2fsecret.glb", "/packs/.glb", "/packs/a/b.glb"}) {
    EXPECT_EQ(fetch(bad).status, 404) << bad;
  }
  // The checks above are all EXPECT, so a failed one still reaches this clean-up.
  std::filesystem::remove_all(dir);
}

// Starts each test with a registered account and an open socket, but no handshake sent. The first
// send_op of a test therefore carries seq 1, which several checks below rely on.
class TestServerSession : public TestServerTest {
 protected:
  WsProbe client;
  testsrv::Account acct;

  void SetUp() override {
    acct = server.add_account("sess_user", "secret123", "Sess");
    // A fatal failure in SetUp skips the test body, so no test runs on a socket that didn't open.
    ASSERT_TRUE(client.open(server.ws_url()));
  }
};

TEST_F(TestServerSession, HandshakeWelcomesWithProfileAndEmptyRooms) {
  // Both patches go in before the handshake, since the welcome frame has to show them.
  server.patch_profile("sess_user", {{"gold", 77}});
  server.set_welcome_patch({{"channelId", "ch_pro"}});
  client.send_op("C2S_HANDSHAKE", {{"token", acct.token}, {"resumeToken", ""}, {"lang", "vi"}});
  Json ok = client.wait_op("S2C_HANDSHAKE_OK");
  ASSERT_FALSE(ok.is_discarded());
  const Json& d = jobj(ok, "d");
  EXPECT_TRUE(jarr(d, "rooms").empty());
  EXPECT_EQ(jstr(d, "channelId"), "ch_pro");
  EXPECT_EQ(jstr(jobj(d, "profile"), "nickname"), "Sess");
  EXPECT_EQ(jint(jobj(d, "profile"), "gold"), 77);
  // The client sent an empty resume token, so this value comes from the account on the server.
  EXPECT_EQ(jstr(d, "resumeToken"), acct.resume_token);
  auto hs = server.wait_for_frame("C2S_HANDSHAKE", milliseconds(1000));
  ASSERT_TRUE(hs.has_value());
  EXPECT_EQ(hs->seq, 1);
  EXPECT_EQ(jstr(hs->d, "lang"), "vi");
}

// A rejected token leaves the socket usable, as all three ops go over one connection. The resume
// token is enough with an empty session token, until revoke_tokens makes the same resume token
// fail.
TEST_F(TestServerSession, BadTokensAreRejected) {
  client.send_op("C2S_HANDSHAKE", {{"token", "tok_wrong"}, {"resumeToken", ""}});
  EXPECT_FALSE(client.wait_op("S2C_AUTH_ERROR").is_discarded());
  client.send_op("C2S_RESUME_SESSION", {{"resumeToken", acct.resume_token}, {"token", ""}});
  EXPECT_FALSE(client.wait_op("S2C_RESUME_OK").is_discarded());
  server.revoke_tokens("sess_user");
  client.send_op("C2S_RESUME_SESSION", {{"resumeToken", acct.resume_token}, {"token", acct.token}});
  EXPECT_FALSE(client.wait_op("S2C_AUTH_ERROR").is_discarded());
}

TEST_F(TestServerSession, PingIsAnsweredWithItsClientTs) {
  client.send_op("C2S_PING", {{"clientTs", 123456789}});
  Json pong = client.wait_op("S2C_PONG");
  EXPECT_EQ(jint(jobj(pong, "d"), "clientTs"), 123456789);
}

TEST_F(TestServerSession, ScriptedOpRepliesWithABatchThenCloses) {
  // The scripted reply holds two frames, a batch of two states and an echo, then closes. The probe
  // doesn't unpack batches, so the batch arrives as one frame with its own op.
  server.set_op_handler("C2S_ROOM_QUICK_JOIN", [](testsrv::ClientId, const ClientFrame& f) {
    OpReply r;
    r.frames.push_back(testsrv::batch_frame({testsrv::s2c_frame("S2C_ROOM_STATE", {{"n", 1}}),
                                             testsrv::s2c_frame("S2C_ROOM_STATE", {{"n", 2}})}));
    r.frames.push_back(testsrv::s2c_frame("S2C_ECHO", {{"seq", f.seq}}));
    r.close = true;
    r.close_code = 4000;
    return r;
  });
  client.send_op("C2S_ROOM_QUICK_JOIN", {{"channelId", "ch_rookie"}});
  Json batch = client.wait_op("S2C_BATCH");
  ASSERT_EQ(jarr(batch, "frames").size(), 2u);
  EXPECT_EQ(jint(jobj(jarr(batch, "frames")[1], "d"), "n"), 2);
  // The echo is read before the wait for the close, showing that queued frames are delivered
  // first.
  EXPECT_EQ(jint(jobj(client.wait_op("S2C_ECHO"), "d"), "seq"), 1);
  ASSERT_TRUE(client.wait_state(net::ReadyState::closed));
  EXPECT_EQ(client.ws->close_code(), 4000);
}

TEST_F(TestServerSession, DefaultHandlerSilenceAndMalformedFrames) {
  server.set_default_op_handler([](testsrv::ClientId, const ClientFrame& f) {
    return OpReply::one(testsrv::s2c_frame("S2C_GOT", {{"op", f.op}}));
  });
  client.send_op("C2S_ANYTHING");
  EXPECT_EQ(jstr(jobj(client.wait_op("S2C_GOT"), "d"), "op"), "C2S_ANYTHING");

  client.ws->send_text("{not json");
  // A frame that can't be parsed is still recorded, with its raw text, and is awaited here under
  // an empty op. The pumper keeps the client polled while this thread waits on the server.
  auto bad = server.wait_for_frame("", milliseconds(2000), client.pumper());
  ASSERT_TRUE(bad.has_value());
  EXPECT_FALSE(bad->valid);
  EXPECT_EQ(bad->raw, "{not json");

  server.set_ws_silent(true);
  client.send_op("C2S_PING", {{"clientTs", 5}});
  // Silence stops the replies but not the recording. Seeing the ping arrive first gives the
  // missing pong below its meaning: the server had the request and held back the answer.
  ASSERT_TRUE(server.wait_for_frame("C2S_PING", milliseconds(2000), client.pumper()).has_value());
  EXPECT_TRUE(client.wait_op("S2C_PONG", 200).is_discarded());
}

TEST_F(TestServerSession, RawFramesReachTheClientVerbatim) {
  auto id = server.wait_for_client(milliseconds(1000), client.pumper());
  ASSERT_NE(id, 0u);
  EXPECT_EQ(server.last_client(), id);
  // The array is valid JSON without an op and the next text isn't JSON at all. wait_op drops both
  // on its way to S2C_AFTER, so neither may break the connection.
  server.send_text(id, "[1,2,3]");
  server.send_text(id, "garbage");
  server.send_text(id, testsrv::s2c_frame("S2C_AFTER"));
  EXPECT_FALSE(client.wait_op("S2C_AFTER").is_discarded());
  EXPECT_FALSE(server.send_text(9999, "x"));  // no such client
}

TEST_F(TestServerSession, ReconnectGetsANewClientId) {
  auto first = server.wait_for_client(milliseconds(1000), client.pumper());
  WsProbe second;
  ASSERT_TRUE(second.open(server.ws_url()));
  // Passing the first id makes the wait look for a later client. The first socket stays open, so
  // both are counted below.
  auto next = server.wait_for_client(milliseconds(1000), second.pumper(), first);
  EXPECT_GT(next, first);
  EXPECT_EQ(server.clients().size(), 2u);
}

}  // namespace
}  // namespace zv::testing

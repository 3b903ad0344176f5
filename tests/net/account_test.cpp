// The account API's reply rules, time-out and guest credential, over a scripted HTTP client.
#include <gtest/gtest.h>

#include "support/net_fakes.h"

namespace zv::nettest {
namespace {

using net::HttpResult;

// Writes the credential in the form the client itself stores, with the password sealed by this
// rig's own vault so that the client can open it again.
void seed_guest(NetRig& rig, const std::string& u, const std::string& p) {
  rig.storage.write("guest.json", json_dump(Json{{"u", u}, {"p", rig.vault->seal(p)}}));
}

TEST(NetAccount, RequestShapeAndTokensBeforeTheEvent) {
  NetRig rig;
  rig.lang = "en";
  rig.net->http_login("ann", "pw123456");
  ASSERT_EQ(rig.http.reqs.size(), 1u);
  const auto& r = rig.http.reqs[0];
  EXPECT_EQ(r.req.method, "POST");
  EXPECT_EQ(r.req.url, "https://play.zorvik.net/api/v1/auth/login");
  EXPECT_EQ(r.req.timeout_ms, 20000);
  // The whole body is compared, so an extra field fails as surely as a missing one. The language
  // comes from rig.lang.
  EXPECT_EQ(r.body(), (Json{{"username", "ann"}, {"password", "pw123456"}, {"lang", "en"}}));
  using H = std::pair<std::string, std::string>;
  // The full header list is compared, which shows that no Authorization header is sent before a
  // token is held.
  EXPECT_EQ(r.req.headers, (std::vector<H>{{"Content-Type", "application/json"}}));

  Json seen;
  // The handler copies the state at the moment the event fires. Checking after the reply would
  // also pass if the event came before the token, profile and socket were set, and a screen
  // reacting to the event would then read old values.
  rig.net->auth_result.connect([&](bool, const Json&) {
    seen = Json{{"token", rig.net->auth_token},
                {"profile", rig.net->profile},
                {"active", rig.net->_ws_active}};
  });
  rig.http.reply_json(
      200,
      Json{{"ok", true}, {"token", "T"}, {"resumeToken", "R"}, {"profile", {{"username", "ann"}}}});
  ASSERT_EQ(rig.auths.size(), 1u);
  EXPECT_TRUE(rig.auths[0].first);
  EXPECT_EQ(seen, (Json{{"token", "T"}, {"profile", {{"username", "ann"}}}, {"active", true}}));
  EXPECT_EQ(rig.net->resume_token, "R");
  // Signing in stores a resume token but does not mark a resume as pending.
  EXPECT_FALSE(rig.net->pending_resume);

  // With a token held, the next call carries it as a bearer.
  rig.net->http_delete_account();
  EXPECT_EQ(rig.http.reqs[1].req.headers.back(), (H{"Authorization", "Bearer T"}));
  EXPECT_EQ(rig.http.reqs[1].body(), (Json{{"token", "T"}, {"confirm", "DELETE"}, {"lang", "en"}}));
}

struct ReplyCase {
  const char* name;
  HttpResult result;
  int status;
  // An owned string, because one case builds its body at run time.
  std::string body;
  bool ok;
  const char* error;  // expected `error` of the reported reply
};
class NetAuthReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(NetAuthReply, OkNeedsBothFlagAndStatus) {
  const ReplyCase& c = GetParam();
  NetRig rig;
  rig.net->http_register("ann", "pw123456", "Ann", "F");
  // refUid is sent as 0 when no referral id was set.
  EXPECT_EQ(rig.http.reqs[0].body(), (Json{{"username", "ann"},
                                           {"password", "pw123456"},
                                           {"nickname", "Ann"},
                                           {"gender", "F"},
                                           {"lang", "vi"},
                                           {"refUid", 0}}));
  rig.http.complete(0, {c.result, c.status, c.body});
  ASSERT_EQ(rig.auths.size(), 1u);
  EXPECT_EQ(rig.auths[0].first, c.ok);
  EXPECT_EQ(jstr(rig.auths[0].second, "error"), c.error);
  // The socket is started exactly when the sign-in succeeded.
  EXPECT_EQ(rig.net->_ws_active, c.ok);
  if (!c.ok) {
    EXPECT_TRUE(rig.net->auth_token.empty());
  }
}
// A reply that is not a JSON object is reported as "Network error (result/status)": an HTML page
// with status 502 gives 0/502, a failed connection 1/0. A readable refusal keeps the server's own
// text. The deeply nested body must end as an unreadable reply instead of exhausting the stack.
// Case names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetAuthReply,
    ::testing::Values(
        ReplyCase{"ok", HttpResult::ok, 200, R"({"ok":true,"token":"T"})", true, ""},
        ReplyCase{"ok_flag_but_500", HttpResult::ok, 500, R"({"ok":true,"token":"T"})", false, ""},
        ReplyCase{"refused", HttpResult::ok, 200, R"({"ok":false,"error":"Taken"})", false,
                  "Taken"},
        ReplyCase{"html", HttpResult::ok, 502, "<html>", false, "Network error (0/502)"},
        ReplyCase{"json_array", HttpResult::ok, 200, "[1]", false, "Network error (0/200)"},
        ReplyCase{"no_server", HttpResult::cant_connect, 0, "", false, "Network error (1/0)"},
        ReplyCase{"nested_too_deep", HttpResult::ok, 200,
                  R"({"ok":true,"profile":)" + std::string(200000, '[') + "]}", false,
                  "Network error (0/200)"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(NetAccount, SilentServerTimesOutAfter20sWithTheNetworkError) {
  NetRig rig;
  rig.net->http_login("ann", "pw123456");
  // The two steps end at 19.9 s and 20.1 s, on either side of the 20 s limit.
  rig.step(19.9);
  EXPECT_TRUE(rig.auths.empty());
  rig.step(0.2);
  ASSERT_EQ(rig.auths.size(), 1u);
  EXPECT_FALSE(rig.auths[0].first);
  EXPECT_EQ(jstr(rig.auths[0].second, "error"), "Network error (3/0)");
  EXPECT_EQ(rig.http.active_count(), 0u);  // the request was dropped, and reported once
  // More time must not produce a second report for the request that was already dropped.
  rig.step(30.0);
  EXPECT_EQ(rig.auths.size(), 1u);
}

TEST(NetGuest, FirstEntryCreatesAndSealsSecondReLogsIn) {
  NetRig rig;
  rig.net->url_ref_uid = 12345;
  rig.net->http_guest_login();
  ASSERT_EQ(rig.http.reqs.size(), 1u);
  EXPECT_EQ(rig.http.reqs[0].path(), "/api/v1/auth/guest");
  // The referral id travels with the creation of a guest; the later login with the stored
  // credential does not carry it.
  EXPECT_EQ(rig.http.reqs[0].body(), (Json{{"lang", "vi"}, {"refUid", 12345}}));
  rig.http.reply_json(
      200,
      Json{{"ok", true}, {"token", "T"}, {"username", "guest_77"}, {"guestPassword", "s3cr3t-pw"}});
  auto file = rig.storage.read("guest.json");
  ASSERT_TRUE(file);
  // Only the password is sealed; the user name stays readable in the file.
  EXPECT_EQ(file->find("s3cr3t-pw"), std::string::npos);
  Json stored = json_parse(*file);
  EXPECT_EQ(jstr(stored, "u"), "guest_77");
  EXPECT_TRUE(platform::PasswordVault::is_sealed(jstr(stored, "p")));

  // The same call now finds a stored credential and signs in with it, so a returning player keeps
  // the guest account instead of getting another.
  rig.net->http_guest_login();
  ASSERT_EQ(rig.http.reqs.size(), 2u);
  EXPECT_EQ(rig.http.reqs[1].path(), "/api/v1/auth/login");
  EXPECT_EQ(rig.http.reqs[1].body(),
            (Json{{"username", "guest_77"}, {"password", "s3cr3t-pw"}, {"lang", "vi"}}));
  // The reply is still outstanding. The flag marks this login as a retry with the stored guest,
  // which matters if it is refused.
  EXPECT_TRUE(rig.net->_retrying_guest_from_saved);
}

TEST(NetGuest, PlainTextFromAnOlderBuildIsAcceptedAndSealed) {
  NetRig rig;
  rig.storage.write("guest.json", R"({"u":"guest_9","p":"old-plain"})");
  rig.net->http_guest_login();
  EXPECT_EQ(jstr(rig.http.reqs[0].body(), "password"), "old-plain");
  // No reply has been delivered yet, so the file was rewritten on the way to sending the login and
  // not after it succeeded.
  auto file = rig.storage.read("guest.json");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->find("old-plain"), std::string::npos);
  // The sealed form still opens to the same password, so the conversion loses nothing.
  EXPECT_EQ(rig.net->load_saved_guest(),
            std::make_pair(std::string("guest_9"), std::string("old-plain")));
}

struct CredCase {
  const char* name;
  const char* text;  // guest.json; "" for none
};
class NetGuestInvalid : public ::testing::TestWithParam<CredCase> {};

TEST_P(NetGuestInvalid, CountsAsNoCredential) {
  NetRig rig;
  if (*GetParam().text) rig.storage.write("guest.json", GetParam().text);
  // A credential that cannot be used yields no value and no error, and guest entry then goes on to
  // create a new guest.
  EXPECT_FALSE(rig.net->load_saved_guest());
  rig.net->http_guest_login();
  EXPECT_EQ(rig.http.reqs[0].path(), "/api/v1/auth/guest");
}
// Since unsealed text is accepted as a password, the damaged sealed value is the delicate case: it
// must count as no credential and not be sent as if it were the password. The number 5 is likewise
// not converted to text.
INSTANTIATE_TEST_SUITE_P(Cases, NetGuestInvalid,
                         ::testing::Values(CredCase{"none", ""}, CredCase{"not_json", "{u:"},
                                           CredCase{"array", R"(["a","b"])"},
                                           CredCase{"empty_user", R"({"u":"","p":"x"})"},
                                           CredCase{"password_not_text", R"({"u":"a","p":5})"},
                                           CredCase{"corrupt_seal", R"({"u":"a","p":"zvs1:!!"})"}),
                         [](const auto& i) { return std::string(i.param.name); });

// How a failed re-login with the stored guest ends: only a real refusal replaces the guest.
struct RetryCase {
  const char* name;
  HttpResult result;
  int status;
  const char* body;
  // True when the reply means that the server rejected the stored guest, so it is dropped and a
  // new one is requested.
  bool refused;
};
class NetGuestRetry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(NetGuestRetry, RefusalReplacesTheGuestOutageKeepsIt) {
  const RetryCase& c = GetParam();
  NetRig rig;
  seed_guest(rig, "guest_1", "pw-1");
  rig.net->http_guest_login();
  rig.http.complete(0, {c.result, c.status, c.body});
  // The flag is cleared whichever way the login ended, so a later reply is not taken for a retry.
  EXPECT_FALSE(rig.net->_retrying_guest_from_saved);
  if (c.refused) {
    EXPECT_TRUE(rig.auths.empty());  // silent: only the second reply is reported
    EXPECT_FALSE(rig.storage.exists("guest.json"));
    ASSERT_EQ(rig.http.reqs.size(), 2u);
    EXPECT_EQ(rig.http.reqs[1].path(), "/api/v1/auth/guest");
    rig.http.reply_json(
        200,
        Json{{"ok", true}, {"token", "T"}, {"username", "guest_2"}, {"guestPassword", "pw-2"}});
    ASSERT_EQ(rig.auths.size(), 1u);
    EXPECT_TRUE(rig.auths[0].first);
    // The new guest takes the old one's place in storage, so the next entry signs in as guest_2.
    EXPECT_EQ(rig.net->load_saved_guest()->first, "guest_2");
  } else {
    ASSERT_EQ(rig.auths.size(), 1u);
    EXPECT_FALSE(rig.auths[0].first);
    // An outage must not request a new guest: that would overwrite the only copy of a password the
    // player never saw.
    EXPECT_EQ(rig.http.reqs.size(), 1u);
    EXPECT_EQ(rig.net->load_saved_guest(),
              std::make_pair(std::string("guest_1"), std::string("pw-1")));
  }
}
// A refusal needs a completed request, a JSON object as the body and a status other than 408, 429
// or 5xx. A 404 with JSON therefore replaces the guest, while a 403 with an HTML page keeps it,
// because that answer may come from something in front of the server.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetGuestRetry,
    ::testing::Values(
        RetryCase{"ok_false", HttpResult::ok, 200, R"({"ok":false,"error":"bad"})", true},
        RetryCase{"unauthorized", HttpResult::ok, 401, R"({"ok":false})", true},
        RetryCase{"not_found", HttpResult::ok, 404, R"({"error":"no user"})", true},
        RetryCase{"server_error", HttpResult::ok, 500, R"({"ok":false,"error":"db"})", false},
        RetryCase{"unavailable", HttpResult::ok, 503, R"({"ok":false})", false},
        RetryCase{"request_timeout", HttpResult::ok, 408, R"({"ok":false})", false},
        RetryCase{"too_many", HttpResult::ok, 429, R"({"ok":false})", false},
        RetryCase{"proxy_page", HttpResult::ok, 403, "<html>denied</html>", false},
        RetryCase{"no_network", HttpResult::cant_connect, 0, "", false},
        RetryCase{"timed_out", HttpResult::timeout, 0, "", false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(NetGuest, WebStoresThroughThePageSealed) {
  // Handing a host page to the rig selects the web storage path. The page is declared first so
  // that it outlives the rig that uses it.
  platform::FakeHostPage page;
  page.origin = "https://play.zorvik.net";
  NetRig rig(&page);
  rig.net->http_guest_login();
  rig.http.reply_json(200,
                      Json{{"ok", true}, {"username", "guest_5"}, {"guestPassword", "pw-web-5"}});
  auto v = page.storage_get("zorvik_guest_cred");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->find("pw-web-5"), std::string::npos);
  // The credential goes to the page's storage only; the file is not written as well.
  EXPECT_FALSE(rig.storage.exists("guest.json"));
  rig.net->clear_saved_guest();
  EXPECT_FALSE(page.storage_get("zorvik_guest_cred"));
}

TEST(NetAccount, LinkAndDeleteReplies) {
  NetRig rig;
  FakeSocketState& s = rig.sign_in_and_open();
  // A stored guest has to exist here, or the checks that a link keeps or removes it would prove
  // nothing.
  seed_guest(rig, "guest_1", "pw-1");
  rig.net->profile = Json{{"username", "guest_1"}};

  // A failed link changes nothing.
  rig.net->http_link_account("ann", "pw123456", "Ann");
  EXPECT_EQ(rig.http.reqs[0].body(), (Json{{"token", "t1"},
                                           {"username", "ann"},
                                           {"password", "pw123456"},
                                           {"nickname", "Ann"},
                                           {"lang", "vi"}}));
  rig.http.reply_json(409, Json{{"ok", false}, {"message", "Taken"}});
  EXPECT_TRUE(rig.storage.exists("guest.json"));
  rig.net->http_link_account("ann", "pw123456", "Ann");
  rig.http.reply_json(200, Json{{"ok", true}, {"profile", {{"username", "ann"}}}});
  // Once linked, the account is entered with its own name and password, so the stored guest
  // credential is removed.
  EXPECT_FALSE(rig.storage.exists("guest.json"));
  EXPECT_EQ(jstr(rig.net->profile, "username"), "ann");

  rig.net->send_op("C2S_ROOM_LIST");  // sent now: the socket is open
  rig.net->http_delete_account();
  rig.http.reply_json(200, Json{{"ok", true}, {"message", "Deleted"}});
  ASSERT_EQ(rig.actions.size(), 3u);
  // Results arrive in call order: the refused link, the accepted link, then the delete. The
  // refused one passes the server's reply on whole, so its message can be shown.
  EXPECT_EQ(rig.actions[0],
            std::make_tuple(std::string("link"), false, Json{{"ok", false}, {"message", "Taken"}}));
  EXPECT_EQ(std::get<0>(rig.actions[2]), "delete");
  EXPECT_TRUE(std::get<1>(rig.actions[2]));
  EXPECT_TRUE(rig.net->profile.empty());
  // With no token held there is nothing left to reconnect with.
  EXPECT_FALSE(rig.net->token_held());
  EXPECT_TRUE(s.closed_by_client);
  for (int i = 0; i < 5; ++i) rig.step(1.0);
  // Five seconds pass without a second socket being made, and the close is not reported as a lost
  // connection because the client asked for it.
  EXPECT_EQ(rig.hub.made.size(), 1u);
  EXPECT_EQ(rig.disconnected, 0);
}

TEST(NetAccount, DestroyedWithRequestsInFlight) {
  auto rig = std::make_unique<NetRig>();
  rig->net->http_login("ann", "pw123456");
  // Only Net is destroyed; the rig and its HTTP client live on, so the client can still be asked
  // what is in flight.
  rig->net.reset();  // cancels; the cancelled callback must not reach the dead Net
  EXPECT_EQ(rig->http.active_count(), 0u);
}

}  // namespace
}  // namespace zv::nettest

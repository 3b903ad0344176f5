// The libcurl HTTP client end to end against the local test server.
#include <gtest/gtest.h>

#include "platform/test_server_util.h"
#include "tools/test_server/lib/tls_probe.h"

namespace zv::testing {
namespace {

using net::HttpResult;
using testsrv::HttpReply;
using testsrv::HttpRequestRecord;
using testsrv::TestServer;

// Members are destroyed in reverse order, so the client goes first, while the server it may still
// have transfers to is alive. Keep `server` declared above `http`.
class HttpClientTest : public ::testing::Test {
 protected:
  TestServer server;
  std::unique_ptr<net::HttpClient> http = net::make_http_client();

  std::string url(const std::string& path) const { return server.http_origin() + path; }
  // Sets the URL alone. Tests that need a timeout or a body cap change the returned copy, so no
  // setting carries over to another test.
  net::HttpRequest get(const std::string& path) const {
    net::HttpRequest r;
    r.url = url(path);
    return r;
  }
};

TEST_F(HttpClientTest, PostsJsonWithHeadersAndReadsTheReply) {
  // The route sends back what the server parsed, so one reply checks both directions, including
  // that the non-ASCII "ü" survives the round trip.
  server.set_http_route("/echo", [](const HttpRequestRecord& r) {
    return HttpReply::json(200, {{"method", r.method}, {"got", r.json()}, {"auth", r.bearer()}});
  });
  net::HttpResponse resp = post_json(*http, url("/echo"), {{"a", 1}, {"b", "ü"}}, "tok123");
  ASSERT_EQ(resp.result, HttpResult::ok);
  EXPECT_EQ(resp.status, 200);
  Json j = json_parse(resp.body);
  EXPECT_EQ(jstr(j, "method"), "POST");
  EXPECT_EQ(jint(jobj(j, "got"), "a"), 1);
  EXPECT_EQ(jstr(jobj(j, "got"), "b"), "ü");
  EXPECT_EQ(jstr(j, "auth"), "tok123");

  // The server's own record shows headers the echo leaves out, and its size of 1 shows the request
  // was sent just once.
  auto rec = server.http_requests_to("/echo");
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].header("content-type"), "application/json");
  EXPECT_EQ(rec[0].header("expect"), "");  // no 100-continue stall
  EXPECT_EQ(http->active_count(), 0u);
}

struct StatusCase {
  const char* name;
  int status;
};

// HttpClientTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class HttpStatus : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

// An HTTP error status is not a transport failure: a 503 still gives `ok` with a readable body, so
// callers have to check both result and status.
TEST_P(HttpStatus, ArrivesAsAReplyWithItsStatusAndBody) {
  int status = GetParam().status;
  server.set_http_route("/s", [status](const HttpRequestRecord&) {
    return HttpReply::json(status, {{"ok", status == 200}, {"error", "e"}});
  });
  net::HttpResponse resp = http_call(*http, get("/s"));
  EXPECT_EQ(resp.result, HttpResult::ok);
  EXPECT_EQ(resp.status, status);
  EXPECT_EQ(jstr(json_parse(resp.body), "error"), "e");
}

INSTANTIATE_TEST_SUITE_P(Codes, HttpStatus,
                         ::testing::Values(StatusCase{"ok", 200}, StatusCase{"bad_request", 400},
                                           StatusCase{"unauthorized", 401},
                                           StatusCase{"not_found", 404},
                                           StatusCase{"server_error", 500},
                                           StatusCase{"unavailable", 503}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, UnroutedPathIs404) {
  net::HttpResponse resp = http_call(*http, get("/nowhere"));
  EXPECT_EQ(resp.result, HttpResult::ok);
  EXPECT_EQ(resp.status, 404);
}

TEST_F(HttpClientTest, NeverAnsweringRouteTimesOut) {
  server.set_http_route("/hang", [](const HttpRequestRecord&) {
    HttpReply r;
    r.never_answer = true;
    return r;
  });
  net::HttpRequest req = get("/hang");
  // Far below the 3000 ms bound checked at the end, so a client that ignored the request's own
  // limit would fail there.
  req.timeout_ms = 300;
  auto start = std::chrono::steady_clock::now();
  int calls = 0;
  net::HttpResponse resp = http_call(*http, req, 5000, &calls);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(resp.result, HttpResult::timeout);
  EXPECT_EQ(resp.status, 0);
  // The lower bound sits 50 ms under the limit to allow for timer rounding, yet still catches a
  // request that fails at once.
  EXPECT_GE(took, milliseconds(250));
  EXPECT_LT(took, milliseconds(3000));
}

TEST_F(HttpClientTest, SilentServerTimesOutToo) {
  server.set_silent(true);
  net::HttpRequest req = get("/api/v1/auth/login");
  req.timeout_ms = 200;
  EXPECT_EQ(http_call(*http, req).result, HttpResult::timeout);
}

TEST_F(HttpClientTest, DelayedReplyWithinTheTimeOutArrives) {
  server.set_http_route("/slow", [](const HttpRequestRecord&) {
    HttpReply r = HttpReply::json(200, {{"ok", true}});
    r.delay_ms = 150;
    return r;
  });
  net::HttpRequest req = get("/slow");
  req.timeout_ms = 2000;
  net::HttpResponse resp = http_call(*http, req);
  EXPECT_EQ(resp.result, HttpResult::ok);
  EXPECT_EQ(resp.status, 200);
}

TEST_F(HttpClientTest, BodyCapIsEnforcedAtTheLimit) {
  server.set_http_route("/big", [](const HttpRequestRecord&) {
    HttpReply r;
    r.content_type = "application/octet-stream";
    r.body = std::string(100000, 'z');
    return r;
  });
  net::HttpRequest req = get("/big");
  // The 100000-byte body is far over this cap. The result must carry no body at all, so a caller
  // can't mistake a truncated one for the whole.
  req.max_body_bytes = 1000;
  net::HttpResponse over = http_call(*http, req);
  EXPECT_EQ(over.result, HttpResult::body_too_large);
  EXPECT_TRUE(over.body.empty());

  // The cap is inclusive: a body of exactly 100000 bytes passes, and a client that refused on
  // reaching the cap would fail here.
  req.max_body_bytes = 100000;
  net::HttpResponse exact = http_call(*http, req);
  EXPECT_EQ(exact.result, HttpResult::ok);
  EXPECT_EQ(exact.body.size(), 100000u);
}

TEST_F(HttpClientTest, CancelRunsTheCallbackOnceWithCancelled) {
  server.set_http_route("/hang", [](const HttpRequestRecord&) {
    HttpReply r;
    r.never_answer = true;
    return r;
  });
  std::vector<HttpResult> results;
  net::HttpRequestId id =
      http->request(get("/hang"), [&](const net::HttpResponse& r) { results.push_back(r.result); });
  // Polling during the wait drives the transfer, so the cancel hits a request the server has
  // already received, not one still waiting to be sent.
  ASSERT_TRUE(server.wait_for_http_request("/hang", milliseconds(2000), [&] { http->poll(); }));
  http->cancel(id);
  // Nothing polls between cancel() and this check, so the callback must have run inside cancel()
  // itself.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], HttpResult::cancelled);
  EXPECT_EQ(http->active_count(), 0u);
  http->cancel(id);  // a second cancel is a no-op
  // Gives a late completion of the cancelled transfer the chance to show up as a second callback.
  for (int i = 0; i < 20; ++i) http->poll();
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(HttpClientTest, ManyRequestsInFlightAllComplete) {
  server.set_http_route("/n", [](const HttpRequestRecord& r) {
    return HttpReply::json(200, {{"q", r.target}});
  });
  std::map<int, std::string> got;
  for (int i = 0; i < 24; ++i) {
    // `i` is captured by value because the loop has moved on by the time a callback runs.
    http->request(get("/n?i=" + std::to_string(i)), [&got, i](const net::HttpResponse& r) {
      got[i] = jstr(json_parse(r.body), "q");
    });
  }
  // Still 24 before the first poll: starting a request doesn't complete it.
  EXPECT_EQ(http->active_count(), 24u);
  pump_until([&] { return got.size() == 24; }, 5000, [&] { http->poll(); });
  ASSERT_EQ(got.size(), 24u);
  // The echoed target includes the query, so a reply handed to the wrong callback shows: entry 7
  // must hold "/n?i=7".
  for (int i = 0; i < 24; ++i) EXPECT_EQ(got[i], "/n?i=" + std::to_string(i));
}

TEST_F(HttpClientTest, CallbackMayStartAnotherRequest) {
  server.set_http_route("/a", [](const HttpRequestRecord&) { return HttpReply::json(200, {}); });
  int second = 0;
  http->request(get("/a"), [&](const net::HttpResponse&) {
    // Starts a request while the client is delivering a result, so its bookkeeping must cope with
    // growing at that point. The inner lambda refers to the test's own `second`, which outlives
    // the outer callback.
    http->request(get("/a"), [&](const net::HttpResponse& r) { second = r.status; });
  });
  pump_until([&] { return second != 0; }, 3000, [&] { http->poll(); });
  EXPECT_EQ(second, 200);
}

TEST(HttpClientErrors, RefusedConnectionOnAClosedPort) {
  auto http = net::make_http_client();
  net::HttpRequest req;
  req.url = "http://127.0.0.1:" + std::to_string(closed_port()) + "/x";
  net::HttpResponse resp = http_call(*http, req);
  EXPECT_EQ(resp.result, HttpResult::cant_connect);
  EXPECT_EQ(resp.status, 0);
}

// libcurl can read file URLs itself, so the client has to restrict schemes; the empty body shows
// that no file content came through.
TEST(HttpClientErrors, UnsupportedSchemeIsAnErrorNotACrash) {
  auto http = net::make_http_client();
  net::HttpRequest req;
  req.url = "file:///etc/passwd";
  net::HttpResponse resp = http_call(*http, req);
  EXPECT_EQ(resp.result, HttpResult::error);
  EXPECT_TRUE(resp.body.empty());
}

// The TCP connection succeeds and only the handshake fails, which is why this is `tls_error` and
// not `cant_connect`.
TEST(HttpClientErrors, TlsToAPlainServerIsATlsError) {
  TestServer server;
  auto http = net::make_http_client();
  net::HttpRequest req;
  req.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/x";
  req.timeout_ms = 3000;
  EXPECT_EQ(http_call(*http, req).result, HttpResult::tls_error);
}

TEST(HttpClientErrors, UntrustedCertificateIsRefused) {
  testsrv::TlsProbe probe;
  ASSERT_NE(probe.port(), 0);
  auto http = net::make_http_client();
  net::HttpRequest req;
  req.url = "https://127.0.0.1:" + std::to_string(probe.port()) + "/";
  req.timeout_ms = 3000;
  net::HttpResponse resp = http_call(*http, req);
  EXPECT_EQ(resp.result, HttpResult::tls_error);
  // One handshake started and none completed: the client gave up during the handshake, before any
  // HTTP request could be sent, and didn't try again.
  EXPECT_EQ(probe.handshakes_started(), 1);
  EXPECT_EQ(probe.handshakes_completed(), 0);
  // The same endpoint completes a handshake for a client that skips the check.
  EXPECT_TRUE(probe.handshake_without_verification());
}

}  // namespace
}  // namespace zv::testing

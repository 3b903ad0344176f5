// An asynchronous HTTP client polled from the frame. Completions run on the game thread, inside
// poll(); a request never blocks and never throws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zv::net {

enum class HttpResult {
  ok,              // a reply arrived; check `status` (4xx and 5xx are replies too)
  cant_connect,    // refused, unreachable
  cant_resolve,    // host name not found
  timeout,         // no complete reply within the time-out
  body_too_large,  // the reply body passed `max_body_bytes`
  tls_error,       // certificate or handshake failure
  cancelled,
  error,  // anything else
};

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int timeout_ms = 20000;             // whole transfer; 0 for none
  size_t max_body_bytes = 64u << 20;  // a longer reply body ends in body_too_large
};

struct HttpResponse {
  HttpResult result = HttpResult::error;
  int status = 0;  // HTTP status when result is ok, else 0
  std::string body;
};

using HttpRequestId = uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a request; `done` is called exactly once from a later poll() (or cancel()).
  virtual HttpRequestId request(HttpRequest req, HttpCallback done) = 0;
  // Drops a request; its callback runs with `cancelled` unless it already completed.
  virtual void cancel(HttpRequestId id) = 0;
  // Advances transfers and runs the callbacks of finished ones.
  virtual void poll() = 0;
  virtual size_t active_count() const = 0;
};

// The libcurl client (TLS certificate checks on).
std::unique_ptr<HttpClient> make_http_client();

const char* http_result_name(HttpResult r);

}  // namespace zv::net

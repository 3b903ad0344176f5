// The libcurl HTTP client: one multi handle advanced from poll(), so transfers never block the
// frame and every completion runs on the caller's thread.
#include <curl/curl.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/net/http.h"
#include "engine/util/log.h"

namespace zv::net {

namespace {

// State of one running request. It lives on the heap behind a unique_ptr because curl keeps its
// raw address for write_body, and that address must survive rehashing of the table.
struct Transfer {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpCallback done;
  std::string request_body;  // curl reads the POST body from here until the transfer ends
  std::string body;
  size_t max_body = 0;
  bool too_large = false;
};

size_t write_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Checked before appending, so the stored body never passes the limit: with a limit of 10 and 8
  // bytes held, a chunk of 2 is taken and a chunk of 3 is refused.
  if (t->body.size() + n > t->max_body) {
    t->too_large = true;
    return 0;  // a short write makes curl abort the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// A write error is ambiguous by itself, so the flag set in write_body tells an oversized body from
// other write failures.
HttpResult map_result(CURLcode code, bool too_large) {
  switch (code) {
    case CURLE_OK: return HttpResult::ok;
    case CURLE_COULDNT_CONNECT: return HttpResult::cant_connect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpResult::cant_resolve;
    case CURLE_OPERATION_TIMEDOUT: return HttpResult::timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpResult::body_too_large;
    case CURLE_WRITE_ERROR: return too_large ? HttpResult::body_too_large : HttpResult::error;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return HttpResult::tls_error;
    default: return HttpResult::error;
  }
}

// Owns the multi handle and the running transfers. No lock guards its members, so all calls must
// come from one thread.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() {
    static std::once_flag once;
    // Global set-up is shared by the whole process, so it runs once however many clients are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) log_error("http", "curl_multi_init failed; every request will fail");
  }

  ~CurlHttpClient() override {
    // Callbacks are not run here: their owners are usually being torn down too.
    for (auto& [easy, t] : transfers_) release(*t);
    if (multi_) curl_multi_cleanup(multi_);
  }

  HttpRequestId request(HttpRequest req, HttpCallback done) override {
    auto t = std::make_unique<Transfer>();
    // Ids start at 1 and are not reused, so 0 never names a request.
    t->id = ++last_id_;
    t->done = std::move(done);
    t->max_body = req.max_body_bytes;
    t->request_body = std::move(req.body);
    t->easy = multi_ ? curl_easy_init() : nullptr;
    HttpRequestId id = t->id;
    if (!t->easy) {
      // The callback is not run from inside request(): the caller does not have the id yet. The
      // next poll() reports it as an error with status 0.
      failed_.push_back({id, std::move(t->done)});
      return id;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for time-outs, which do not mix well with a multi-threaded
    // program.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A time-out or cancel during a slow name lookup would otherwise join the resolver thread,
    // holding the frame until the name server answers; this leaves the thread to finish alone.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (req.timeout_ms > 0)
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeout_ms));
    // Lets curl give up early when the server announces too long a body; write_body counts the
    // bytes that actually arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.max_body_bytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (req.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // Curl does not copy this data, hence the body kept in the Transfer. The explicit size below
      // lets bodies with zero bytes go out whole.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request_body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(t->request_body.size()));
    } else if (req.method == "GET") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, req.method.c_str());
      if (!t->request_body.empty()) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request_body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t->request_body.size()));
      }
    }
    for (const auto& [name, value] : req.headers) {
      std::string line = name + ": " + value;
      // The list copies the string, so the temporary line may go away.
      t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // Without this curl waits up to a second for "100 Continue" on larger POST bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      // The callback is moved out first, since the Transfer is destroyed when this function
      // returns.
      failed_.push_back({id, std::move(t->done)});
      release(*t);
      return id;
    }
    // Keyed by the easy handle because that is what curl reports on completion; cancel() has to
    // search by id instead.
    transfers_.emplace(e, std::move(t));
    return id;
  }

  // The callback runs before this returns, not in a later poll(). The entry is erased first, so
  // the callback may start or cancel other requests. An unknown or already finished id does
  // nothing.
  void cancel(HttpRequestId id) override {
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->second->id != id) continue;
      HttpCallback done = std::move(it->second->done);
      release(*it->second);
      transfers_.erase(it);
      finish(done, cancelled_response());
      return;
    }
    for (auto it = failed_.begin(); it != failed_.end(); ++it) {
      if (it->id != id) continue;
      HttpCallback done = std::move(it->done);
      failed_.erase(it);
      finish(done, cancelled_response());
      return;
    }
  }

  void poll() override {
    // A callback that polls again would re-enter curl_multi_perform on the same handle.
    if (polling_) return;
    polling_ = true;
    // Outcomes are collected here and delivered only after both containers are settled, because
    // callbacks may call request() or cancel() and change them.
    std::vector<std::pair<HttpCallback, HttpResponse>> ready;
    for (auto& f : failed_) ready.push_back({std::move(f.done), HttpResponse{}});
    failed_.clear();
    if (multi_) {
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        HttpResponse resp;
        resp.result = map_result(msg->data.result, t.too_large);
        // Status and body are filled only for a complete reply: a 404 arrives as ok with status
        // 404, while a transfer cut off midway gives status 0 and an empty body.
        if (resp.result == HttpResult::ok) {
          long status = 0;
          curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
          resp.status = static_cast<int>(status);
          resp.body = std::move(t.body);
        } else if (resp.result == HttpResult::error) {
          log_info("http", "transfer failed: %s", curl_easy_strerror(msg->data.result));
        }
        ready.push_back({std::move(t.done), std::move(resp)});
        // This invalidates msg, so its result has to be read before this point.
        release(t);
        transfers_.erase(it);
      }
    }
    polling_ = false;
    for (auto& [done, resp] : ready) finish(done, resp);
  }

  // Requests that failed to start count until they are reported: two running and one failed give
  // 3.
  size_t active_count() const override { return transfers_.size() + failed_.size(); }

 private:
  struct Failed {
    HttpRequestId id;
    HttpCallback done;
  };

  // Frees the curl side only; the caller erases the table entry. The header list goes last because
  // the easy handle refers to it until cleaned up. Nulling both pointers makes a second call
  // harmless.
  void release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi_, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers) curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }

  static HttpResponse cancelled_response() {
    HttpResponse r;
    r.result = HttpResult::cancelled;
    return r;
  }

  // Exceptions stop here so that one throwing callback does not keep the rest of a poll's results
  // from being delivered.
  static void finish(HttpCallback& done, const HttpResponse& resp) {
    if (!done) return;
    try {
      done(resp);
    } catch (...) {
      log_error("http", "a request callback threw; ignored");
    }
  }

  // Null when initialisation failed; requests then all go to failed_.
  CURLM* multi_ = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
  std::vector<Failed> failed_;  // requests that could not start; reported at the next poll
  HttpRequestId last_id_ = 0;
  bool polling_ = false;
};

}  // namespace

std::unique_ptr<HttpClient> make_http_client() { return std::make_unique<CurlHttpClient>(); }

}  // namespace zv::net

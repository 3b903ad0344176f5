// The browser's HTTP client (emscripten/fetch.h). The browser runs the transfers; their ends
// arrive between frames and are held until poll(), which runs the callbacks on the game thread.
// Time-outs are kept here from the frame clock, so a time-out is told apart from a refusal.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <memory>

#include "engine/net/http.h"
#include "engine/util/log.h"

namespace zv::net {
namespace {

// clang-format off
// The browser's XMLHttpRequest throws on an address it cannot parse; ask first.
EM_JS(int, zv_http_url_ok, (const char* url), {
  try { new URL(UTF8ToString(url), location.href); return 1; } catch (e) { return 0; }
});
// clang-format on

// A header the browser would refuse with an exception (a control byte, a bad name).
bool header_ok(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c <= 0x20 || c >= 0x7F || c == ':') return false;
  for (unsigned char c : value)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  return true;
}

class FetchHttpClient final : public HttpClient {
 public:
  ~FetchHttpClient() override {
    closing_ = true;
    for (auto& [id, t] : transfers_)
      if (t->fetch) emscripten_fetch_close(t->fetch);
  }

  HttpRequestId request(HttpRequest req, HttpCallback done) override {
    HttpRequestId id = ++next_id_;
    auto t = std::make_unique<Transfer>();
    t->owner = this;
    t->id = id;
    t->done = std::move(done);
    t->max_body = req.max_body_bytes;
    if (req.timeout_ms > 0) t->deadline = emscripten_get_now() + req.timeout_ms;
    Transfer& tr = *t;
    transfers_[id] = std::move(t);
    if (req.url.empty() || !zv_http_url_ok(req.url.c_str())) {
      finish_now(tr, HttpResult::cant_connect);
      return id;
    }
    for (auto& [name, value] : req.headers) {
      if (!header_ok(name, value)) {
        log_warn("http", "a request header with forbidden bytes was dropped");
        continue;
      }
      tr.header_text.push_back(name);
      tr.header_text.push_back(value);
    }
    for (auto& s : tr.header_text) tr.headers.push_back(s.c_str());
    tr.headers.push_back(nullptr);
    tr.body = std::move(req.body);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, req.method == "POST" ? "POST" : "GET",
                 sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = tr.headers.data();
    if (!tr.body.empty()) {
      attr.requestData = tr.body.data();
      attr.requestDataSize = tr.body.size();
    }
    attr.userData = &tr;
    attr.onsuccess = &on_end;
    attr.onerror = &on_end;
    emscripten_fetch_t* f = emscripten_fetch(&attr, req.url.c_str());
    // The browser may already have ended (and closed) it.
    if (!tr.ended) {
      tr.fetch = f;
      if (!f) finish_now(tr, HttpResult::error);
    }
    return id;
  }

  void cancel(HttpRequestId id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    if (t->fetch) {
      t->cancelled = true;  // closing a running fetch reports an error at once: not ours to run
      emscripten_fetch_close(t->fetch);
    }
    HttpResponse res;
    res.result = HttpResult::cancelled;
    if (t->done) t->done(res);
  }

  void poll() override {
    const double now = emscripten_get_now();
    std::vector<std::unique_ptr<Transfer>> ready;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      Transfer& t = *it->second;
      if (!t.ended && t.deadline > 0 && now >= t.deadline) {
        t.cancelled = true;
        emscripten_fetch_close(t.fetch);
        t.fetch = nullptr;
        t.res = HttpResponse{};
        t.res.result = HttpResult::timeout;
        t.ended = true;
      }
      if (t.ended) {
        ready.push_back(std::move(it->second));
        it = transfers_.erase(it);
      } else {
        ++it;
      }
    }
    // Callbacks may start or cancel requests: the table is left alone while they run.
    for (auto& t : ready)
      if (t->done) t->done(t->res);
  }

  size_t active_count() const override { return transfers_.size(); }

 private:
  struct Transfer {
    FetchHttpClient* owner = nullptr;
    HttpRequestId id = 0;
    HttpCallback done;
    emscripten_fetch_t* fetch = nullptr;  // null once closed
    double deadline = 0;                  // emscripten_get_now() ms; 0 for none
    size_t max_body = 0;
    bool ended = false, cancelled = false;
    HttpResponse res;
    std::vector<std::string> header_text;  // name, value, name, value ...
    std::vector<const char*> headers;      // the same, null-terminated, for the browser
    std::string body;
  };

  void finish_now(Transfer& t, HttpResult r) {
    t.res.result = r;
    t.ended = true;
  }

  // Both ends of a transfer. A status above 0 is the server's reply, whatever its code; 0 means
  // no reply came (refused, unreachable, blocked by the browser).
  static void on_end(emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    if (t->cancelled || t->owner->closing_) return;
    HttpResponse& res = t->res;
    if (f->status > 0 && f->status < 1000) {
      if (f->numBytes > t->max_body) {
        res.result = HttpResult::body_too_large;
      } else {
        res.result = HttpResult::ok;
        res.status = f->status;
        if (f->data && f->numBytes > 0) res.body.assign(f->data, static_cast<size_t>(f->numBytes));
      }
    } else {
      res.result = HttpResult::cant_connect;
    }
    t->ended = true;
    t->fetch = nullptr;
    emscripten_fetch_close(f);
  }

  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  HttpRequestId next_id_ = 0;
  bool closing_ = false;
};

}  // namespace

std::unique_ptr<HttpClient> make_http_client() { return std::make_unique<FetchHttpClient>(); }

}  // namespace zv::net

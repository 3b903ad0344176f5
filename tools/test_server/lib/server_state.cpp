// Tables, records and waiting of the test server; the default handlers are in default_routes.cpp.
#include "tools/test_server/lib/server_state.h"

#include <algorithm>
#include <random>
#include <thread>

namespace zv::testsrv {

// Keeps what the server saw and lets tests wait for it. The socket side records requests, frames
// and sessions under one mutex and wakes the condition variable, while wait_until polls a caller's
// predicate against those records. Route and op lookups hand back copies of handlers, so the lock
// is free again when they run. The small builders and the frame decoder turn JSON into replies and
// incoming text into checked frames.
std::string HttpRequestRecord::header(const std::string& lower_name) const {
  auto it = headers.find(lower_name);
  return it == headers.end() ? "" : it->second;
}

std::string HttpRequestRecord::bearer() const {
  std::string h = header("authorization");
  const std::string prefix = "Bearer ";
  // rfind with position 0 tests only the start of the text: "Bearer abc" gives "abc", and another
  // scheme gives an empty token.
  return h.rfind(prefix, 0) == 0 ? h.substr(prefix.size()) : "";
}

HttpReply HttpReply::json(int status, const Json& body) {
  HttpReply r;
  r.status = status;
  r.body = json_dump(body);
  return r;
}

OpReply OpReply::one(std::string frame) {
  OpReply r;
  r.frames.push_back(std::move(frame));
  return r;
}

std::string s2c_frame(const std::string& op, const Json& d) {
  OrderedJson f;
  f["op"] = op;
  f["d"] = d;
  return json_dump(f);
}

std::string batch_frame(const std::vector<std::string>& frames) {
  Json arr = Json::array();
  // Frames come in as text and are parsed back, so they nest as objects in the batch and not as
  // quoted strings.
  for (const auto& f : frames) arr.push_back(json_parse(f));
  OrderedJson b;
  b["op"] = "S2C_BATCH";
  b["frames"] = arr;
  return json_dump(b);
}

ClientFrame decode_client_frame(ClientId client, std::string raw) {
  ClientFrame f;
  f.client = client;
  Json j = json_parse(raw);
  // The raw text is moved only after parsing has read it, and is kept even when the frame is not
  // an object and the function returns early.
  f.raw = std::move(raw);
  if (!j.is_object()) return f;
  f.valid = true;
  f.op = jstr(j, "op");
  const Json* seq = jfind(j, "seq");
  // A seq that is not an integer, or a d that is not an object, is left at its default and does
  // not make the frame invalid.
  if (seq && seq->is_number_integer()) f.seq = seq->get<int64_t>();
  const Json* d = jfind(j, "d");
  if (d && d->is_object()) f.d = *d;
  return f;
}

std::string random_hex(size_t chars) {
  static std::mutex mu;
  static std::mt19937_64 rng{std::random_device{}()};
  // The generator is shared between threads, so its state needs this lock; it is separate from the
  // server's mutex.
  std::lock_guard<std::mutex> lock(mu);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < chars; ++i) out += digits[rng() & 15];
  return out;
}

TestServer::State::State(std::string dir, std::string web)
    : packs_dir(std::move(dir)), web_dir(std::move(web)) {
  rooms = std::make_unique<RoomServer>(
      [this](ClientId c, const std::string& text) { return push ? push(c, text) : false; },
      [this](ClientId c) {
        // This takes the server mutex, which is not recursive, so code that can reach this
        // callback must not already hold it.
        std::lock_guard<std::mutex> lock(mu);
        auto who = client_account.find(c);
        // A session that is not signed in, or whose account is gone, gives an empty object, which
        // the room server reads as uid 0.
        auto a = who == client_account.end() ? accounts.end() : accounts.find(who->second);
        return a == accounts.end() ? Json::object() : profile_locked(a->second);
      });
  install_default_routes();
  install_default_ops();
}

HttpHandler TestServer::State::find_route(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mu);
  auto it = routes.find(path);
  if (it != routes.end()) return it->second;
  const HttpHandler* best = nullptr;
  size_t best_len = 0;
  for (const auto& [pattern, handler] : routes) {
    if (pattern.empty() || pattern.back() != '*') continue;
    size_t len = pattern.size() - 1;
    if (path.compare(0, len, pattern, 0, len) == 0 && len >= best_len) {
      best = &handler;
      best_len = len;
    }
  }
  return best ? *best : HttpHandler{};
}

OpHandler TestServer::State::find_op(const std::string& op) const {
  std::lock_guard<std::mutex> lock(mu);
  auto it = ops.find(op);
  return it != ops.end() ? it->second : default_op;
}

void TestServer::State::record_request(const HttpRequestRecord& rec) {
  {
    std::lock_guard<std::mutex> lock(mu);
    requests.push_back(rec);
  }
  cv.notify_all();
}

void TestServer::State::record_frame(const ClientFrame& frame) {
  {
    std::lock_guard<std::mutex> lock(mu);
    frames.push_back(frame);
    // Past its cap a session's oldest frame goes; a flooding session's oldest sits near the front.
    if (++frames_of[frame.client] > MAX_FRAMES_PER_SESSION) {
      // The search cannot come up empty, since the frame just added belongs to this session;
      // erasing end() would be undefined.
      auto oldest = std::find_if(frames.begin(), frames.end(),
                                 [&](const ClientFrame& f) { return f.client == frame.client; });
      frames.erase(oldest);
      --frames_of[frame.client];
    }
  }
  cv.notify_all();
}

void TestServer::State::client_opened(ClientId id) {
  {
    std::lock_guard<std::mutex> lock(mu);
    open_clients.push_back(id);
    last_opened = std::max(last_opened, id);
  }
  cv.notify_all();
}

void TestServer::State::client_closed(ClientId id) {
  {
    std::lock_guard<std::mutex> lock(mu);
    open_clients.erase(std::remove(open_clients.begin(), open_clients.end(), id),
                       open_clients.end());
  }
  cv.notify_all();
  // Unlocked: the rooms ask the account store under their own lock.
  rooms->session_closed(id);
}

bool TestServer::State::has_client(ClientId id) const {
  std::lock_guard<std::mutex> lock(mu);
  return std::find(open_clients.begin(), open_clients.end(), id) != open_clients.end();
}

bool TestServer::State::wait_until(const std::function<bool()>& pred, Millis timeout,
                                   const Pump& pump) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The predicate runs unlocked: it usually calls the public (locking) accessors.
    if (pred()) return true;
    // The deadline is tested after the predicate, so a zero timeout still gets one check.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (pump) pump();
    std::unique_lock<std::mutex> lock(mu);
    // The wait is short because a record can arrive between the unlocked predicate and this line,
    // and its wake would be missed. The next pass then sees it within a few milliseconds.
    cv.wait_for(lock, pump ? Millis(1) : Millis(5));
  }
}

}  // namespace zv::testsrv

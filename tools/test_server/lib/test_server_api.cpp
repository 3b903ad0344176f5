// The test-facing side of the test server that needs no sockets: tables, accounts, records and
// waiting. Everything locks the one state mutex.
#include <algorithm>

#include "tools/test_server/lib/server_state.h"

namespace zv::testsrv {

std::string trimmed(const std::string& s) {
  const char* blank = " \t\r\n\v\f";
  size_t b = s.find_first_not_of(blank);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(blank) - b + 1);
}

using Lock = std::lock_guard<std::mutex>;

namespace {

struct RankTier {
  int64_t from_points;
  const char* name_en;
  const char* name_vi;
  const char* color;
};
const RankTier RANKS[] = {{0, "Bronze", "Đồng", "#cd7f32"},
                          {100, "Silver", "Bạc", "#c0c0c0"},
                          {300, "Gold", "Vàng", "#ffd700"},
                          {700, "Platinum", "Bạch Kim", "#7fdbff"},
                          {1500, "Diamond", "Kim Cương", "#b9f2ff"}};
constexpr int64_t EXP_PER_LEVEL = 1000;
constexpr int64_t MAX_LEVEL = 99;

// The level and rank a profile's totals stand at.
Json progress_of(int64_t exp, int64_t rank_points) {
  const RankTier* tier = &RANKS[0];
  for (const RankTier& t : RANKS)
    if (rank_points >= t.from_points) tier = &t;
  return {{"level", std::min(MAX_LEVEL, 1 + std::max<int64_t>(0, exp) / EXP_PER_LEVEL)},
          {"rankNameEn", tier->name_en},
          {"rankNameVi", tier->name_vi},
          {"rankColor", tier->color}};
}

}  // namespace

void TestServer::set_http_route(const std::string& path, HttpHandler handler) {
  Lock lock(state_->mu);
  if (handler)
    state_->routes[path] = std::move(handler);
  else
    state_->routes.erase(path);
}

void TestServer::reset_http_routes() { state_->install_default_routes(); }

void TestServer::set_pack(const std::string& name, std::string bytes) {
  Lock lock(state_->mu);
  state_->packs[name] = std::move(bytes);
}

void TestServer::set_op_handler(const std::string& op, OpHandler handler) {
  Lock lock(state_->mu);
  if (handler)
    state_->ops[op] = std::move(handler);
  else
    state_->ops.erase(op);
}

void TestServer::set_default_op_handler(OpHandler handler) {
  Lock lock(state_->mu);
  state_->default_op = std::move(handler);
}

OpHandler TestServer::op_handler(const std::string& op) const { return state_->find_op(op); }

void TestServer::reset_op_handlers() { state_->install_default_ops(); }

void TestServer::set_welcome_patch(const Json& patch) {
  Lock lock(state_->mu);
  state_->welcome_patch = patch.is_object() ? patch : Json::object();
}

void TestServer::set_account_welcome(const std::string& username, const Json& patch) {
  Lock lock(state_->mu);
  if (patch.is_object() && !patch.empty())
    state_->account_welcome[username] = patch;
  else
    state_->account_welcome.erase(username);
}

void TestServer::set_silent(bool on) { state_->silent = on; }
void TestServer::set_ws_silent(bool on) { state_->ws_silent = on; }

Account TestServer::add_account(const std::string& username, const std::string& password,
                                const std::string& nickname, bool guest) {
  Lock lock(state_->mu);
  auto it = state_->accounts.find(username);
  if (it != state_->accounts.end()) {
    State::set_password(it->second, password);
    if (!nickname.empty()) it->second.nickname = nickname;
    it->second.guest = guest;
    state_->save_accounts_locked();
    return it->second;
  }
  return state_->create_account_locked(username, password, nickname, guest);
}

std::optional<Account> TestServer::find_account(const std::string& username) const {
  Lock lock(state_->mu);
  auto it = state_->accounts.find(username);
  if (it == state_->accounts.end()) return std::nullopt;
  return it->second;
}

std::vector<Account> TestServer::accounts() const {
  Lock lock(state_->mu);
  std::vector<Account> out;
  for (const auto& [name, a] : state_->accounts) out.push_back(a);
  return out;
}

std::optional<Account> TestServer::find_account_by_uid(int64_t uid) const {
  Lock lock(state_->mu);
  if (Account* a = state_->account_by_uid_locked(uid)) return *a;
  return std::nullopt;
}

std::optional<Account> TestServer::find_account_by_token(const std::string& token) const {
  Lock lock(state_->mu);
  if (Account* a = state_->account_by_token_locked(token)) return *a;
  return std::nullopt;
}

void TestServer::revoke_tokens(const std::string& username) {
  Lock lock(state_->mu);
  auto it = state_->accounts.find(username);
  if (it == state_->accounts.end()) return;
  it->second.token.clear();
  it->second.resume_token.clear();
}

bool TestServer::remove_account(const std::string& username) {
  Lock lock(state_->mu);
  if (state_->accounts.erase(username) == 0) return false;
  state_->save_accounts_locked();
  return true;
}

void TestServer::patch_profile(const std::string& username, const Json& patch) {
  Lock lock(state_->mu);
  auto it = state_->accounts.find(username);
  if (it == state_->accounts.end() || !patch.is_object()) return;
  it->second.profile_patch.update(patch);
  state_->save_accounts_locked();
}

size_t TestServer::push_profile_sync(const std::string& username) {
  const Json profile = profile_of(username);
  if (profile.empty()) return 0;
  size_t n = 0;
  for (ClientId id : clients_of(username))
    n += send_op(id, "S2C_PROFILE_SYNC", {{"profile", profile}}) ? 1 : 0;
  return n;
}

bool TestServer::credit(const std::string& username, const Json& amounts) {
  {
    Lock lock(state_->mu);
    auto it = state_->accounts.find(username);
    if (it == state_->accounts.end()) return false;
    Account& a = it->second;
    const Json now = state_->profile_locked(a);
    Json patch = Json::object();
    for (const char* key : {"gold", "coupons", "exp", "rankPoints"}) {
      const int64_t add = jint(amounts, key);
      if (add != 0) patch[key] = std::max<int64_t>(0, jint(now, key) + add);
    }
    Json merged = now;
    merged.update(patch);
    patch.update(progress_of(jint(merged, "exp"), jint(merged, "rankPoints")));
    a.profile_patch.update(patch);
    state_->save_accounts_locked();
  }
  push_profile_sync(username);
  return true;
}

Json TestServer::profile_of(const std::string& username) const {
  Lock lock(state_->mu);
  auto it = state_->accounts.find(username);
  return it == state_->accounts.end() ? Json::object() : state_->profile_locked(it->second);
}

void TestServer::add_profile_layer(std::function<void(Json& profile)> layer) {
  Lock lock(state_->mu);
  if (layer) state_->profile_layers.push_back(std::move(layer));
}

void TestServer::add_profile_view(std::function<void(Json& profile)> view) {
  Lock lock(state_->mu);
  if (view) state_->profile_views.push_back(std::move(view));
}

std::vector<ClientId> TestServer::clients() const {
  Lock lock(state_->mu);
  return state_->open_clients;
}

ClientId TestServer::last_client() const {
  Lock lock(state_->mu);
  return state_->last_opened;
}

std::string TestServer::account_of(ClientId client) const {
  Lock lock(state_->mu);
  auto it = state_->client_account.find(client);
  return it == state_->client_account.end() ? std::string() : it->second;
}

std::vector<ClientId> TestServer::clients_of(const std::string& username) const {
  Lock lock(state_->mu);
  std::vector<ClientId> out;
  for (ClientId id : state_->open_clients) {
    auto it = state_->client_account.find(id);
    if (it != state_->client_account.end() && it->second == username) out.push_back(id);
  }
  return out;
}

size_t TestServer::broadcast_op(const std::string& op, const Json& d) {
  size_t n = 0;
  for (ClientId id : clients()) n += send_op(id, op, d) ? 1 : 0;
  return n;
}

bool TestServer::push_system_notice(ClientId client, const std::string& text, bool broadcast) {
  return send_op(client, "S2C_SYSTEM_NOTICE", {{"text", text}, {"broadcast", broadcast}});
}

size_t TestServer::expire_session(const std::string& username, const std::string& message) {
  // Revoked first: a resume the client tries after the notice is refused like the session.
  revoke_tokens(username);
  size_t n = 0;
  for (ClientId id : clients_of(username))
    n += send_op(id, "S2C_AUTH_ERROR", {{"message", message}}) ? 1 : 0;
  return n;
}

std::vector<ClientFrame> TestServer::client_frames(ClientId client) const {
  Lock lock(state_->mu);
  std::vector<ClientFrame> out;
  for (const auto& f : state_->frames)
    if (f.client == client) out.push_back(f);
  return out;
}

std::vector<ClientFrame> TestServer::all_frames() const {
  Lock lock(state_->mu);
  return {state_->frames.begin(), state_->frames.end()};
}

std::vector<ClientFrame> TestServer::frames_with_op(const std::string& op) const {
  Lock lock(state_->mu);
  std::vector<ClientFrame> out;
  for (const auto& f : state_->frames)
    if (f.op == op) out.push_back(f);
  return out;
}

std::vector<HttpRequestRecord> TestServer::http_requests() const {
  Lock lock(state_->mu);
  return state_->requests;
}

std::vector<HttpRequestRecord> TestServer::http_requests_to(const std::string& path) const {
  Lock lock(state_->mu);
  std::vector<HttpRequestRecord> out;
  for (const auto& r : state_->requests)
    if (r.path == path) out.push_back(r);
  return out;
}

void TestServer::clear_records() {
  Lock lock(state_->mu);
  state_->frames.clear();
  state_->frames_of.clear();
  state_->requests.clear();
}

ClientId TestServer::wait_for_client(Millis timeout, const Pump& pump, ClientId after) {
  ClientId found = 0;
  state_->wait_until(
      [&] {
        auto open = clients();
        for (ClientId id : open) found = std::max(found, id > after ? id : 0);
        return found != 0;
      },
      timeout, pump);
  return found;
}

bool TestServer::wait_for_client_count(size_t count, Millis timeout, const Pump& pump) {
  return state_->wait_until([&] { return clients().size() == count; }, timeout, pump);
}

std::optional<ClientFrame> TestServer::wait_for_frame(const std::string& op, Millis timeout,
                                                      const Pump& pump, size_t from) {
  std::optional<ClientFrame> found;
  state_->wait_until(
      [&] {
        Lock lock(state_->mu);
        for (size_t i = from; i < state_->frames.size(); ++i) {
          if (state_->frames[i].op == op) {
            found = state_->frames[i];
            return true;
          }
        }
        return false;
      },
      timeout, pump);
  return found;
}

bool TestServer::wait_for_frame_count(size_t count, Millis timeout, const Pump& pump) {
  return state_->wait_until(
      [&] {
        Lock lock(state_->mu);
        return state_->frames.size() >= count;
      },
      timeout, pump);
}

std::optional<HttpRequestRecord> TestServer::wait_for_http_request(const std::string& path,
                                                                   Millis timeout,
                                                                   const Pump& pump) {
  std::optional<HttpRequestRecord> found;
  state_->wait_until(
      [&] {
        auto reqs = http_requests_to(path);
        if (!reqs.empty()) found = reqs.front();
        return found.has_value();
      },
      timeout, pump);
  return found;
}

uint16_t unused_port() {
  TestServer probe;
  return probe.port();
}

bool TestServer::wait_until(const std::function<bool()>& pred, Millis timeout, const Pump& pump) {
  return state_->wait_until(pred, timeout, pump);
}

}  // namespace zv::testsrv

// The test server's default behaviour: the account API over an in-memory store, track packs, and
// the session ops (handshake, resume, ping).
#include <fstream>
#include <sstream>

#include "tools/test_server/lib/server_state.h"

namespace zv::testsrv {

namespace {

// Compared with size(), so it counts bytes, not letters.
constexpr size_t LINK_MIN_PASSWORD = 4;
// auth_link's reply text says "+100 CP" literally, so it has to change along with this number.
constexpr int64_t LINK_BONUS_COUPONS = 100;

// Pack and page requests answer their 404 and 405 through this too, so those bodies are JSON as
// well.
HttpReply fail(int status, const std::string& text) {
  // Sign-in screens show `error`, account actions show `message`: fill both.
  return HttpReply::json(status, Json{{"ok", false}, {"error", text}, {"message", text}});
}

// The cast matters: std::isalnum is undefined for a negative char, which the bytes of an accented
// letter can be. In the default C locale such bytes are refused.
bool valid_username(const std::string& u) {
  if (u.size() < 3 || u.size() > 24) return false;
  for (char c : u)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// With dots and slashes refused, the name can be joined to the packs folder as it is.
bool valid_pack_name(const std::string& n) {
  if (n.empty() || n.size() > 64) return false;
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Checks a new name and password; "" when fine, else the reason.
std::string check_credentials(const std::string& username, const std::string& password) {
  // Reports the first problem found, the username before the password. Lengths are in bytes.
  if (!valid_username(username)) return "Username must be 3-24 letters, digits or _.";
  if (password.size() < 6) return "Password must have at least 6 characters.";
  return "";
}

}  // namespace

// The lock covers just the filling of the table. The account handlers lock mu themselves, so they
// must be called without it held.
void TestServer::State::install_default_routes() {
  std::lock_guard<std::mutex> lock(mu);
  // Starts from an empty table, so routes added earlier are dropped; custom ones have to be set
  // after this call.
  routes.clear();
  routes["/api/v1/auth/login"] = [this](const HttpRequestRecord& r) { return auth_login(r); };
  routes["/api/v1/auth/register"] = [this](const HttpRequestRecord& r) { return auth_register(r); };
  routes["/api/v1/auth/guest"] = [this](const HttpRequestRecord& r) { return auth_guest(r); };
  routes["/api/v1/auth/link-account"] = [this](const HttpRequestRecord& r) { return auth_link(r); };
  routes["/api/v1/auth/delete-account"] = [this](const HttpRequestRecord& r) {
    return auth_delete(r);
  };
  routes["/packs/*"] = [this](const HttpRequestRecord& r) { return get_pack(r); };
  routes["/web/*"] = [this](const HttpRequestRecord& r) { return get_web_file(r); };
}

void TestServer::State::install_default_ops() {
  std::lock_guard<std::mutex> lock(mu);
  // Clears earlier handlers and the fallback as well, so ops installed by other modules must be
  // added afterwards.
  ops.clear();
  default_op = nullptr;
  ops["C2S_HANDSHAKE"] = [this](ClientId, const ClientFrame& f) { return op_handshake(f, false); };
  ops["C2S_RESUME_SESSION"] = [this](ClientId, const ClientFrame& f) {
    return op_handshake(f, true);
  };
  ops["C2S_PING"] = [](ClientId, const ClientFrame& f) {
    Json d = Json::object();
    // The timestamp is echoed back untouched, whatever its type; a ping without one gets an empty
    // pong.
    if (const Json* ts = jfind(f.d, "clientTs")) d["clientTs"] = *ts;
    return OpReply::one(s2c_frame("S2C_PONG", d));
  };
  rooms->add_ops(ops);
  // Both installers write to `ops` without locking and rely on the lock taken at the top.
  install_chat_ops_locked();
  install_account_ops_locked();
}

// Returns a pointer into `accounts`, good only while mu is held and the entry is not erased.
Account* TestServer::State::account_by_token_locked(const std::string& token) {
  // Without this an empty token from a client would match any account whose own token is empty.
  if (token.empty()) return nullptr;
  for (auto& [name, a] : accounts)
    if (a.token == token) return &a;
  return nullptr;
}

// The uid stays the same when auth_link renames a guest, so it still finds an account whose
// username has changed.
Account* TestServer::State::account_by_uid_locked(int64_t uid) {
  for (auto& [name, a] : accounts)
    if (a.uid == uid) return &a;
  return nullptr;
}

Account* TestServer::State::account_by_resume_locked(const std::string& token) {
  if (token.empty()) return nullptr;
  for (auto& [name, a] : accounts)
    if (a.resume_token == token) return &a;
  return nullptr;
}

// The caller must have checked that the username is free, since the assignment into `accounts`
// would overwrite an existing entry. An empty nickname falls back to the username.
Account& TestServer::State::create_account_locked(const std::string& username,
                                                  const std::string& password,
                                                  const std::string& nickname, bool guest) {
  Account a;
  a.uid = next_uid++;
  a.username = username;
  set_password(a, password);
  a.nickname = nickname.empty() ? username : nickname;
  a.guest = guest;
  issue_tokens_locked(a);
  // Returns the stored entry, not the local copy, so that callers can go on to set fields such as
  // gender. They then save again, because this save ran before those changes.
  Account& stored = accounts[username] = a;
  save_accounts_locked();
  return stored;
}

// An account holds one pair of tokens, so issuing a new pair makes the old ones stop matching at
// the next lookup.
void TestServer::State::issue_tokens_locked(Account& a) {
  a.token = "tok_" + random_hex(32);
  a.resume_token = "res_" + random_hex(32);
}

// Builds the profile afresh on each call from fixed starting values plus what the account and the
// hooks add.
Json TestServer::State::profile_locked(const Account& a) const {
  Json p = {{"id", a.uid},
            {"username", a.username},
            {"nickname", a.nickname},
            {"gender", a.gender},
            {"level", 1},
            {"exp", 0},
            {"gold", 1000},
            {"coupons", 0},
            {"luPoints", 0},
            {"isGuest", a.guest},
            {"tutorialDone", false},
            {"equipped", {{"kartId", 10020}, {"petId", 0}}},
            {"inventory", Json::array()},
            {"events", Json::object()}};
  // Later steps win: layers adjust the defaults, the account's patch overrides them, and the views
  // see the patched result. A coupons value in the patch therefore hides one set by a layer.
  for (const auto& layer : profile_layers) layer(p);
  if (a.profile_patch.is_object()) p.update(a.profile_patch);
  for (const auto& view : profile_views) view(p);
  return p;
}

Json TestServer::State::welcome_locked(const Account& a, ClientId client) const {
  Json d = {{"rooms", Json::array()},
            {"channelId", "ch_rookie"},
            {"activeRoom", nullptr},
            {"profile", profile_locked(a)},
            {"resumeToken", a.resume_token}};
  // The channel's rooms, and the room the account sits in; the patches below still win.
  rooms->fill_welcome(client, a.uid, d);
  // Whole top-level keys are replaced, not merged, so a patch holding "profile" takes the place of
  // the entire profile. The account's own patch comes last and beats the general one.
  if (welcome_patch.is_object()) d.update(welcome_patch);
  auto own = account_welcome.find(a.username);
  if (own != account_welcome.end()) d.update(own->second);
  return d;
}

// An unknown name and a wrong password give the same 401, so the reply does not tell which was
// wrong.
HttpReply TestServer::State::auth_login(const HttpRequestRecord& req) {
  Json body = req.json();
  if (!body.is_object()) return fail(400, "Bad request.");
  std::lock_guard<std::mutex> lock(mu);
  auto it = accounts.find(jstr(body, "username"));
  if (it == accounts.end() || !password_matches(it->second, jstr(body, "password")))
    return fail(401, "Wrong username or password.");
  Account& a = it->second;
  // A new login ends the use of earlier tokens, but sessions already open stay signed in, since
  // client_account ties them to the username.
  issue_tokens_locked(a);
  return HttpReply::json(200, {{"ok", true},
                               {"token", a.token},
                               {"resumeToken", a.resume_token},
                               {"profile", profile_locked(a)}});
}

HttpReply TestServer::State::auth_register(const HttpRequestRecord& req) {
  Json body = req.json();
  if (!body.is_object()) return fail(400, "Bad request.");
  std::string username = jstr(body, "username"), password = jstr(body, "password");
  std::string problem = check_credentials(username, password);
  if (!problem.empty()) return fail(400, problem);
  std::lock_guard<std::mutex> lock(mu);
  // Checked under the same lock that covers the insertion, so two requests for one name cannot
  // both succeed.
  if (accounts.count(username)) return fail(409, "Username already taken.");
  Account& a = create_account_locked(username, password, jstr(body, "nickname"), false);
  // Anything other than exactly "F", a missing field included, is stored as "M".
  a.gender = jstr(body, "gender") == "F" ? "F" : "M";
  a.ref_uid = jint(body, "refUid");
  save_accounts_locked();
  return HttpReply::json(200, {{"ok", true},
                               {"token", a.token},
                               {"resumeToken", a.resume_token},
                               {"profile", profile_locked(a)}});
}

HttpReply TestServer::State::auth_guest(const HttpRequestRecord& req) {
  Json body = req.json();
  if (!body.is_object()) return fail(400, "Bad request.");
  std::lock_guard<std::mutex> lock(mu);
  std::string username;
  // Draws again until the name is unused, because create_account_locked would replace the account
  // that has it.
  do {
    username = "guest_" + random_hex(8);
  } while (accounts.count(username));
  std::string password = random_hex(16);
  // substr skips the six characters of "guest_" and takes the next four: a name starting
  // guest_3fa9 gets the nickname Guest3fa9.
  Account& a = create_account_locked(username, password, "Guest" + username.substr(6, 4), true);
  a.ref_uid = jint(body, "refUid");
  save_accounts_locked();
  // Hands back the generated name and password, which the guest did not choose and needs to sign
  // in through auth_login later.
  return HttpReply::json(200, {{"ok", true},
                               {"token", a.token},
                               {"resumeToken", a.resume_token},
                               {"profile", profile_locked(a)},
                               {"username", username},
                               {"guestPassword", password}});
}

// Turns a guest into a named account, keeping its uid, tokens and profile. The checks all come
// before the first change, so a refusal leaves the guest as it was.
HttpReply TestServer::State::auth_link(const HttpRequestRecord& req) {
  Json body = req.json();
  if (!body.is_object()) return fail(400, "Bad request.");
  std::string token = jstr(body, "token"), bearer = req.bearer();
  // A bearer that names another session than the body is refused rather than guessed at.
  if (!bearer.empty() && !token.empty() && bearer != token) return fail(401, "Token mismatch.");
  if (token.empty()) token = bearer;
  std::string username = jstr(body, "username"), password = jstr(body, "password");
  std::lock_guard<std::mutex> lock(mu);
  Account* a = account_by_token_locked(token);
  if (!a) return fail(401, "Session expired.");
  if (!a->guest) return fail(400, "Only a guest account can be linked.");
  // The link form asks for 4 characters of password, not the 6 of a registration.
  if (!valid_username(username)) return fail(400, "Username must be 3-24 letters, digits or _.");
  if (password.size() < LINK_MIN_PASSWORD)
    return fail(400, "Password must have at least 4 characters.");
  if (accounts.count(username)) return fail(409, "Username already taken.");
  // Renaming means changing the map key, so the account is copied, erased and stored again. After
  // the erase `a` points at nothing and must not be used, which is why the old name is copied too.
  Account linked = *a;
  const std::string old_name = a->username;
  accounts.erase(old_name);
  linked.username = username;
  set_password(linked, password);
  std::string nickname = jstr(body, "nickname");
  if (!nickname.empty()) linked.nickname = nickname;
  linked.guest = false;
  // The bonus the link form promises.
  linked.profile_patch["coupons"] = jint(profile_locked(linked), "coupons") + LINK_BONUS_COUPONS;
  // Stored before the loop below renames the sessions; both happen under one lock, so no other
  // holder of mu sees a session with a name that has no account.
  Account& stored = accounts[username] = linked;
  // The guest's open sessions go on as the linked account.
  for (auto& [client, name] : client_account)
    if (name == old_name) name = username;
  save_accounts_locked();
  return HttpReply::json(
      200,
      {{"ok", true}, {"message", "Account linked! +100 CP"}, {"profile", profile_locked(stored)}});
}

// The token is accepted from the body or the bearer header, with the same mismatch rule as
// auth_link.
HttpReply TestServer::State::auth_delete(const HttpRequestRecord& req) {
  Json body = req.json();
  if (!body.is_object()) return fail(400, "Bad request.");
  std::string token = jstr(body, "token"), bearer = req.bearer();
  if (!bearer.empty() && !token.empty() && bearer != token) return fail(401, "Token mismatch.");
  if (token.empty()) token = bearer;
  std::lock_guard<std::mutex> lock(mu);
  Account* a = account_by_token_locked(token);
  if (!a) return fail(401, "Session expired.");
  // Must be exactly "DELETE", capitals included; the session is checked first, so a bad token gets
  // 401 either way.
  if (jstr(body, "confirm") != "DELETE") return fail(400, "Deletion not confirmed.");
  accounts.erase(a->username);
  save_accounts_locked();
  return HttpReply::json(200, {{"ok", true}, {"message", "Account deleted."}});
}

HttpReply TestServer::State::get_pack(const HttpRequestRecord& req) {
  const std::string prefix = "/packs/", ext = ".glb";
  HttpReply not_found = fail(404, "Not found.");
  if (req.method != "GET") return fail(405, "Method not allowed.");
  // The path has to be longer than prefix and extension together (7 + 4), so "/packs/.glb" with
  // its 11 characters is refused. This also keeps the length passed to substr below from wrapping
  // around.
  if (req.path.size() <= prefix.size() + ext.size() ||
      req.path.compare(req.path.size() - ext.size(), ext.size(), ext) != 0)
    return not_found;
  // Only plain names: no dots, slashes or escapes can reach outside the packs folder.
  std::string name = req.path.substr(prefix.size(), req.path.size() - prefix.size() - ext.size());
  if (!valid_pack_name(name)) return not_found;
  HttpReply r;
  r.content_type = "application/octet-stream";
  {
    // A pack held in memory wins over a file of the same name in the folder. The lock ends with
    // this block, so mu is not held during the disk read.
    std::lock_guard<std::mutex> lock(mu);
    auto it = packs.find(name);
    if (it != packs.end()) {
      r.body = it->second;
      return r;
    }
  }
  if (packs_dir.empty()) return not_found;
  std::ifstream in(packs_dir + "/" + name + ext, std::ios::binary);
  if (!in) return not_found;
  std::ostringstream data;
  data << in.rdbuf();
  r.body = data.str();
  return r;
}

// The browser client's page, so that the page, the account API and the socket share one origin.
HttpReply TestServer::State::get_web_file(const HttpRequestRecord& req) {
  static const std::map<std::string, std::string> TYPES = {{".html", "text/html; charset=utf-8"},
                                                           {".js", "text/javascript"},
                                                           {".wasm", "application/wasm"},
                                                           {".data", "application/octet-stream"},
                                                           {".png", "image/png"},
                                                           {".json", "application/json"}};
  HttpReply not_found = fail(404, "Not found.");
  if (req.method != "GET") return fail(405, "Method not allowed.");
  if (web_dir.empty()) return not_found;
  // "/web/" is 5 characters, so "/web/app.js" gives "app.js" and a bare "/web/" gives index.html.
  std::string name = req.path.size() > 5 ? req.path.substr(5) : "index.html";
  // One plain file name: no folders, no hidden files, nothing outside the page's folder.
  if (name.empty() || name.size() > 64 || name[0] == '.') return not_found;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
      return not_found;
  // The last dot decides the type: "client.min.js" counts as .js. A name without a dot, or with an
  // ending not in TYPES, is a 404 even if the file exists; ".PNG" does not match ".png".
  size_t dot = name.rfind('.');
  auto type = dot == std::string::npos ? TYPES.end() : TYPES.find(name.substr(dot));
  if (type == TYPES.end()) return not_found;
  std::ifstream in(web_dir + "/" + name, std::ios::binary);
  if (!in) return not_found;
  std::ostringstream data;
  data << in.rdbuf();
  HttpReply r;
  r.content_type = type->second;
  // Keeps the browser from storing the page, so a rebuilt file is fetched on the next load.
  r.headers.push_back({"Cache-Control", "no-store"});
  r.body = data.str();
  return r;
}

// Signs a socket session in. The tokens are not renewed here, so the welcome carries the resume
// token the account already has.
OpReply TestServer::State::op_handshake(const ClientFrame& f, bool resume) {
  std::lock_guard<std::mutex> lock(mu);
  std::string token = jstr(f.d, "token"), resume_token = jstr(f.d, "resumeToken");
  // A resume is judged by its resume token first; a handshake by its session token first.
  Account* a = resume ? account_by_resume_locked(resume_token) : account_by_token_locked(token);
  // The other token is tried second, so a client with one stale token still gets in on the other.
  // The reply type follows the op that was sent, not the token that matched.
  if (!a) a = resume ? account_by_token_locked(token) : account_by_resume_locked(resume_token);
  if (!a) {
    return OpReply::one(s2c_frame("S2C_AUTH_ERROR", {{"message", "Session expired."}}));
  }
  // This entry is what makes the session count as signed in for later ops such as chat. A failed
  // attempt returns before it and leaves an earlier sign-in on the same client unchanged.
  client_account[f.client] = a->username;
  return OpReply::one(
      s2c_frame(resume ? "S2C_RESUME_OK" : "S2C_HANDSHAKE_OK", welcome_locked(*a, f.client)));
}

}  // namespace zv::testsrv

// The account API over HTTP and the stored guest credential.
#include "core/net.h"
#include "engine/util/log.h"

namespace zv {

namespace {

// A reply the server really sent (a JSON object) that says no. Outages, time-outs and overload
// (5xx, 408, 429) are not refusals: a stored guest credential must survive them.
bool is_refusal(bool got_object, bool ok_flag, int status) {
  if (!got_object) return false;
  if (status >= 200 && status <= 299) return !ok_flag;
  return status >= 400 && status <= 499 && status != 408 && status != 429;
}

}  // namespace

void Net::http_login(const std::string& username, const std::string& password) {
  _retrying_guest_from_saved = false;
  _post_json("/api/v1/auth/login",
             Json{{"username", username}, {"password", password}, {"lang", lang()}},
             PostMode::auth);
}

void Net::http_register(const std::string& username, const std::string& password,
                        const std::string& nickname, const std::string& gender) {
  _retrying_guest_from_saved = false;
  _post_json("/api/v1/auth/register",
             Json{{"username", username},
                  {"password", password},
                  {"nickname", nickname},
                  {"gender", gender},
                  {"lang", lang()},
                  {"refUid", url_ref_uid}},
             PostMode::auth);
}

void Net::http_guest_login() {
  auto cred = load_saved_guest();
  if (cred) {
    _retrying_guest_from_saved = true;
    _post_json("/api/v1/auth/login",
               Json{{"username", cred->first}, {"password", cred->second}, {"lang", lang()}},
               PostMode::auth);
    return;
  }
  _retrying_guest_from_saved = false;
  // A stored guest this run cannot open is kept, never overwritten by the new one.
  if (!_keep_unopened_guest_aside()) {
    auth_result.emit(false, Json{{"ok", false}, {"error", "Saved guest could not be kept"}});
    return;
  }
  _post_guest_create();
}

void Net::_post_guest_create() {
  _post_json("/api/v1/auth/guest", Json{{"lang", lang()}, {"refUid", url_ref_uid}},
             PostMode::guest);
}

void Net::http_link_account(const std::string& username, const std::string& password,
                            const std::string& nickname) {
  _post_json("/api/v1/auth/link-account",
             Json{{"token", auth_token},
                  {"username", username},
                  {"password", password},
                  {"nickname", nickname},
                  {"lang", lang()}},
             PostMode::link);
}

void Net::http_delete_account() {
  _post_json("/api/v1/auth/delete-account",
             Json{{"token", auth_token}, {"confirm", "DELETE"}, {"lang", lang()}}, PostMode::del);
}

void Net::_post_json(const std::string& route, const Json& body, PostMode mode) {
  net::HttpRequest req;
  req.method = "POST";
  req.url = base_url + route;
  req.headers.push_back({"Content-Type", "application/json"});
  if (!auth_token.empty()) req.headers.push_back({"Authorization", "Bearer " + auth_token});
  req.body = json_dump(body);
  // A finite time-out, so a silent server gives the login buttons back.
  req.timeout_ms = HTTP_TIMEOUT_MS;
  // Account replies are small records: a huge one is refused instead of read into memory.
  req.max_body_bytes = HTTP_REPLY_MAX_BYTES;
  uint64_t key = ++next_request_key_;
  InFlight f;
  f.mode = mode;
  f.deadline_ms = deps_.clock.ticks_msec() + static_cast<uint64_t>(HTTP_TIMEOUT_MS);
  requests_.push_back({key, f});
  std::weak_ptr<bool> alive = alive_;
  net::HttpRequestId id =
      deps_.http.request(std::move(req), [this, alive, key, mode](const net::HttpResponse& res) {
        auto a = alive.lock();
        if (!a || !*a) return;
        // A request already given up by the time-out has had its reply.
        for (size_t i = 0; i < requests_.size(); ++i) {
          if (requests_[i].first != key) continue;
          requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
          _on_http_done(mode, res);
          return;
        }
      });
  for (auto& r : requests_)
    if (r.first == key) r.second.id = id;
}

void Net::_expire_http_requests() {
  if (requests_.empty()) return;
  const uint64_t now = deps_.clock.ticks_msec();
  std::vector<InFlight> expired;
  for (size_t i = 0; i < requests_.size();) {
    if (requests_[i].second.deadline_ms <= now) {
      expired.push_back(requests_[i].second);
      requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& f : expired) {
    deps_.http.cancel(f.id);
    net::HttpResponse res;
    res.result = net::HttpResult::timeout;
    _on_http_done(f.mode, res);
  }
}

void Net::_on_http_done(PostMode mode, const net::HttpResponse& res) {
  Json reply;
  bool got_object = false;
  if (res.result == net::HttpResult::ok) {
    reply = json_parse(res.body);
    got_object = reply.is_object();
  }
  if (!got_object) {
    reply = Json{{"ok", false},
                 {"error", "Network error (" + std::to_string(static_cast<int>(res.result)) + "/" +
                               std::to_string(res.status) + ")"}};
  }
  const bool ok_flag = jbool(reply, "ok", false);
  const bool ok = ok_flag && res.status >= 200 && res.status <= 299;
  switch (mode) {
    case PostMode::auth:
    case PostMode::guest:
      _handle_auth_reply(mode, ok, is_refusal(got_object, ok_flag, res.status), reply);
      break;
    case PostMode::link:
      if (ok) {
        clear_saved_guest();
        const Json* p = jfind(reply, "profile");
        if (p && p->is_object()) profile = *p;
      }
      account_action_result.emit("link", ok, reply);
      break;
    case PostMode::del:
      if (ok) {
        clear_saved_guest();
        end_session();
      }
      account_action_result.emit("delete", ok, reply);
      break;
  }
}

void Net::_handle_auth_reply(PostMode mode, bool ok, bool refused, const Json& reply) {
  if (!ok && _retrying_guest_from_saved) {
    _retrying_guest_from_saved = false;
    if (refused) {
      // The server rejected the stored guest: replace it with a new one, silently.
      clear_saved_guest();
      _post_guest_create();
      return;
    }
  } else {
    _retrying_guest_from_saved = false;
  }
  if (ok) {
    if (mode == PostMode::guest) {
      std::string u = jstr(reply, "username"), p = jstr(reply, "guestPassword");
      if (!u.empty() && !p.empty()) _save_guest_credential(u, p);
    }
    auth_token = jstr(reply, "token");
    resume_token = jstr(reply, "resumeToken");
    const Json* prof = jfind(reply, "profile");
    profile = prof && prof->is_object() ? *prof : Json::object();
    // Ops queued under an earlier account must never go out under this one.
    _pending_ops.clear();
    connect_ws(false);
  }
  auth_result.emit(ok, reply);
}

std::optional<std::pair<std::string, std::string>> Net::load_saved_guest() {
  std::optional<std::string> raw =
      deps_.host ? deps_.host->storage_get(GUEST_WEB_KEY) : deps_.storage.read(GUEST_FILE);
  if (!raw) return std::nullopt;
  Json j = json_parse(*raw);
  std::string u = jstr(j, "u"), stored = jstr(j, "p");
  if (u.empty() || stored.empty()) return std::nullopt;
  std::optional<std::string> p = deps_.vault.open(stored);
  if (!p || p->empty()) return std::nullopt;  // _keep_unopened_guest_aside says so
  // A plain-text password from an older build is accepted and sealed in its place now.
  if (!platform::PasswordVault::is_sealed(stored)) _save_guest_credential(u, *p);
  return std::make_pair(u, *p);
}

void Net::_save_guest_credential(const std::string& u, const std::string& p) {
  std::string sealed = deps_.vault.seal(p);
  if (sealed.empty()) {
    // Never fall back to plain text; without protection the password is not kept.
    log_warn("net", "password protection unavailable; guest credential not stored");
    return;
  }
  std::string text = json_dump(Json{{"u", u}, {"p", sealed}});
  if (deps_.host) {
    deps_.host->storage_set(GUEST_WEB_KEY, text);
    return;
  }
  if (!deps_.storage.write(GUEST_FILE, text)) {
    log_warn("net", "guest credential could not be written");
    return;
  }
  deps_.storage.make_private(GUEST_FILE);
}

void Net::clear_saved_guest() {
  if (deps_.host) {
    deps_.host->storage_remove(GUEST_WEB_KEY);
    return;
  }
  if (deps_.storage.exists(GUEST_FILE)) deps_.storage.remove(GUEST_FILE);
}

}  // namespace zv

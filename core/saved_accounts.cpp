#include "core/saved_accounts.h"

#include "core/login_rules.h"
#include "core/text_filter.h"
#include "engine/util/json.h"
#include "engine/util/log.h"
#include "engine/util/utf8.h"

namespace zv {

bool same_login_name(std::string_view a, std::string_view b) {
  return utf8_upper(a) == utf8_upper(b);
}

std::string saved_slot_label(const SavedAccount& a) {
  std::string nick = strip_unsupported_glyphs(a.nick);
  if (nick.empty()) nick = a.u;
  return "♦ " + utf8_truncate(nick, 10);
}

std::optional<std::string> SavedAccountStore::read_text() const {
  if (host_) return host_->storage_get(WEB_KEY);
  return storage_.read(FILE);
}

void SavedAccountStore::load() {
  slots_.clear();
  std::optional<std::string> text = read_text();
  if (!text) return;
  Json arr = json_parse(*text);
  if (!arr.is_array()) return;
  bool reseal = false;
  for (const Json& e : arr) {
    if (slots_.size() >= MAX_SLOTS) break;
    if (!e.is_object()) continue;
    SavedAccount a{jstr(e, "u"), jstr(e, "p"), jstr(e, "nick")};
    if (a.u.empty()) continue;
    if (!a.sealed_p.empty() && !platform::PasswordVault::is_sealed(a.sealed_p)) {
      // An older file kept the password in plain text: seal it and write the file again now,
      // so it is on disk in the clear no longer than this start.
      a.sealed_p = vault_.seal(a.sealed_p);
      reseal = true;
    }
    slots_.push_back(std::move(a));
  }
  if (reseal) persist();
}

void SavedAccountStore::save_slot(std::string_view u_in, std::string_view p,
                                  std::string_view nick) {
  std::string u = trim_ws(u_in);
  if (u.empty() || p.empty()) return;
  std::vector<SavedAccount> next;
  next.push_back({u, vault_.seal(p), nick.empty() ? u : std::string(nick)});
  for (SavedAccount& old : slots_) {
    if (next.size() >= MAX_SLOTS) break;
    if (!same_login_name(old.u, u)) next.push_back(std::move(old));
  }
  slots_ = std::move(next);
  persist();
}

void SavedAccountStore::remove_slot(std::string_view u) {
  std::vector<SavedAccount> next;
  for (SavedAccount& a : slots_)
    if (!same_login_name(a.u, u)) next.push_back(std::move(a));
  slots_ = std::move(next);
  persist();
}

std::optional<std::string> SavedAccountStore::password(size_t i) const {
  if (i >= slots_.size() || slots_[i].sealed_p.empty()) return std::nullopt;
  std::optional<std::string> p = vault_.open(slots_[i].sealed_p);
  if (!p || p->empty()) return std::nullopt;
  return p;
}

void SavedAccountStore::persist() {
  Json arr = Json::array();
  bool unsealed = false;
  for (const SavedAccount& a : slots_) {
    // An empty sealed form means the vault could not protect it: the slot is kept, the
    // password is not, and never in plain text.
    unsealed |= a.sealed_p.empty();
    arr.push_back(Json{{"u", a.u}, {"p", a.sealed_p}, {"nick", a.nick}});
  }
  if (unsealed)
    log_warn_once("login", "slot_unsealed",
                  "password protection unavailable; a saved slot keeps no password");
  const std::string text = json_dump(arr);
  if (host_) {
    host_->storage_set(WEB_KEY, text);  // a failing page storage is ignored
    return;
  }
  if (!storage_.write(FILE, text)) {
    log_warn("login", "saved accounts could not be written");
    return;
  }
  storage_.make_private(FILE);
}

}  // namespace zv

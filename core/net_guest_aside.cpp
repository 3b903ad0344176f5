// A stored guest credential that this run cannot open (a keyring that does not answer, a key
// file gone) still names a real account: it is kept beside the new guest, never overwritten.
#include "core/net.h"
#include "engine/util/log.h"

namespace zv {

namespace {
constexpr int MAX_KEPT_GUESTS = 99;
}

bool Net::_keep_unopened_guest_aside() {
  const std::string key = deps_.host ? GUEST_WEB_KEY : GUEST_FILE;
  auto read = [this](const std::string& k) {
    return deps_.host ? deps_.host->storage_get(k) : deps_.storage.read(k);
  };
  std::optional<std::string> raw = read(key);
  if (!raw) return true;
  Json j = json_parse(*raw);
  const std::string u = jstr(j, "u"), stored = jstr(j, "p");
  // Only a whole record whose sealed password will not open is worth keeping.
  if (u.empty() || stored.empty() || !platform::PasswordVault::is_sealed(stored)) return true;
  std::optional<std::string> p = deps_.vault.open(stored);
  if (p && !p->empty()) return true;
  for (int n = 1; n <= MAX_KEPT_GUESTS; ++n) {
    const std::string aside = key + ".unopened-" + std::to_string(n);
    if (read(aside)) continue;
    bool kept;
    if (deps_.host) {
      kept = deps_.host->storage_set(aside, *raw);
      if (kept) deps_.host->storage_remove(key);
    } else {
      kept = deps_.storage.write(aside, *raw);
      if (kept) {
        deps_.storage.make_private(aside);
        deps_.storage.remove(key);
      }
    }
    if (!kept) break;
    log_warn("net", "stored guest password could not be opened; record kept as %s", aside.c_str());
    return true;
  }
  log_warn("net", "stored guest password could not be opened and the record could not be kept");
  return false;
}

}  // namespace zv

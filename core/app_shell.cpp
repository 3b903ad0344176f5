#include "core/app_shell.h"

#include "core/main.h"

namespace zv {

void AppShell::_on_account_action_result(const std::string&, bool, const Json&) {}

bool AppShell::_has_seen_v13_guide() const {
  if (!m_.host) return _prompted_newbie_once;
  return m_.host->storage_get("zv_guide_v13_ack").value_or("") == "1";
}

void AppShell::_mark_guide_seen() {
  _prompted_newbie_once = true;
  if (m_.host) m_.host->storage_set("zv_guide_v13_ack", "1");
}

}  // namespace zv

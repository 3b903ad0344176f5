#include "core/app_shell.h"

namespace zv {

void AppShell::_on_account_action_result(const std::string&, bool, const Json&) {}

}  // namespace zv

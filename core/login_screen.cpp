#include "core/login_screen.h"

namespace zv {

void LoginScreen::_build_login_ui() {}

void LoginScreen::_load_saved_accounts() {}

void LoginScreen::_on_auth_result(bool, const Json&) {}

}  // namespace zv

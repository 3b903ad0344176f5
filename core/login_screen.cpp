#include "core/login_screen.h"

#include "core/main.h"

namespace zv {

void LoginScreen::_build_login_ui() {}

void LoginScreen::_load_saved_accounts() {}

void LoginScreen::_on_auth_result(bool, const Json&) {}

void LoginScreen::_update_profile_hud() { m_.showroom._update_showroom_title(); }

}  // namespace zv

#include "presentation/showroom.h"

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"

namespace zv {

void Showroom::_setup_showroom() {}

void Showroom::_update_showroom_title() {
  const std::string& st = m_.screens.ui_state;
  const bool shown = (st == UiState::lobby || st == UiState::room) && !m_.net.profile.empty();
  if (gfx::Label3D* title = _showroom_title_lbl.get()) {
    title->visible = shown;
    if (shown) {
      TitleInfo info = m_.text_helpers._racer_title_info(m_.net.profile);
      _showroom_title_base_col = info.color;
      title->text = "♦ " + info.text + " ♦";
      title->modulate = info.color;
      title->outline_modulate = info.outline;
    }
  }
  if (gfx::Label3D* name = _showroom_name_lbl.get()) {
    name->visible = shown;
    if (shown) name->text = m_.text_helpers._racer_display_name(m_.net.profile);
  }
}

void Showroom::update_turntable(double) {}

void Showroom::update_cameras(double dt) {
  // The login screen has its own camera; the showroom's take over in the other states.
  if (m_.screens.ui_state == UiState::login) {
    m_.login.update_login_camera(dt);
    return;
  }
}

void Showroom::update_idle_animation(double) {}

}  // namespace zv

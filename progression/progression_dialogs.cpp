// Sharing a link and the tutorial entry.
#include "core/app_shell.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "progression/progression.h"

namespace zv {

// Passes a link to the host page when there is one, otherwise to the clipboard, and starts the
// tutorial by a server request.
void Progression::_share_url_native(const std::string& link, const std::string& title) {
  if (m_.host) {
    if (m_.host->has_function("__ZV_SHARE_LINK__"))
      m_.host->call("__ZV_SHARE_LINK__", Json::array({link, title}));
  } else {
    m_.window.clipboard_set(link);
  }
  m_.kit._show_toast(
      en_vi(m_.text_helpers._is_en(), "♦ Link copied/shared: ", "♦ Đã sao chép/chia sẻ link: ") +
      link);
}

// During a race this returns before any step, so the guide is not marked seen and an open dialog
// stays. Otherwise the dialog closes before the request is sent.
void Progression::_open_tutorial_welcome_modal() {
  if (m_.screens.ui_state == UiState::racing) return;
  m_.shell._mark_guide_seen();
  m_.modal.close();
  m_.net.send_op("C2S_TUTORIAL_START", Json::object());
}

}  // namespace zv

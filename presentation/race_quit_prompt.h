// presentation/race_quit_prompt.h: the dialog kind of the leave-race prompt behind the HUD's quit
// button (RaceHud::_open_quit_race_confirm_modal).
#pragma once

#include "core/modal_window.h"

namespace zv {

inline constexpr ModalKind QUIT_CONFIRM_MODAL{"quit_confirm", ModalSize::small_box};

}  // namespace zv

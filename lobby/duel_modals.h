// lobby/duel_modals.h: the duels' dialog kinds, all three small boxes.
#pragma once

#include "core/modal_window.h"

namespace zv {

inline constexpr ModalKind DUEL_SEND_MODAL{"duel_send", ModalSize::small_box};  // the stake choice
// The wait for an answer; the waiting room's seat menu for the host opens as this kind too.
inline constexpr ModalKind DUEL_WAIT_MODAL{"duel_wait", ModalSize::small_box};
inline constexpr ModalKind DUEL_INVITE_MODAL{"duel_invite", ModalSize::small_box};  // an invite

}  // namespace zv

// events/events_modals.h: the event dialogs' kinds, both large windows.
#pragma once

#include "core/modal_window.h"

namespace zv {

inline constexpr ModalKind ROOKIE_MODAL{"rookie", ModalSize::large_window};
inline constexpr ModalKind TOPUP_EVENTS_MODAL{"topup_events", ModalSize::large_window};

}  // namespace zv

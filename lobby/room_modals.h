// lobby/room_modals.h: the dialog kinds of the rooms: the room browser and the track picker.
#pragma once

#include "core/modal_window.h"

namespace zv {

inline constexpr ModalKind ROOMS_MODAL{"rooms", ModalSize::large_window};
inline constexpr ModalKind MAP_PICKER_MODAL{"map_picker", ModalSize::large_window};

}  // namespace zv

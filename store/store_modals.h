// store/store_modals.h: the store's dialog kinds, all large windows.
#pragma once

#include "core/modal_window.h"

namespace zv {

inline constexpr ModalKind GARAGE_MODAL{"garage", ModalSize::large_window};
inline constexpr ModalKind SHOP_MODAL{"shop", ModalSize::large_window};
inline constexpr ModalKind REFIT_MODAL{"refit", ModalSize::large_window};  // the showroom turns
inline constexpr ModalKind VIP_MODAL{"vip", ModalSize::large_window};
inline constexpr ModalKind QUICK_TOPUP_MODAL{"quick_topup", ModalSize::large_window};

}  // namespace zv

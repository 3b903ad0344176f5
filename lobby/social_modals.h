// lobby/social_modals.h: the dialog kinds of invites, friends, the player card, private messages
// and mail.
#pragma once

#include "core/modal_window.h"

namespace zv {

inline constexpr ModalKind ROOM_INVITE_MODAL{"invite", ModalSize::large_window};
inline constexpr ModalKind FRIEND_REQ_MODAL{"friend_req", ModalSize::small_box};
inline constexpr ModalKind FRIENDS_MODAL{"friends", ModalSize::large_window};
inline constexpr ModalKind PROFILE_MODAL{"profile", ModalSize::large_window};  // another's card
inline constexpr ModalKind DM_MODAL{"dm", ModalSize::large_window};            // the composer
inline constexpr ModalKind MAIL_MODAL{"mail", ModalSize::large_window};

}  // namespace zv

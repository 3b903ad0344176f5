// core/palette.h: the colours the dialogs and screens share, by role. A dialog names the role it
// means; a colour only one place uses stays where it is used.
#pragma once

#include "engine/util/color.h"

namespace zv::palette {

// Buttons (the fill a kit button is made with)
inline constexpr Color BUTTON{0.14f, 0.20f, 0.34f, 0.86f};  // a plain button, a tab not chosen
inline constexpr Color ACTION{0.10f, 0.56f, 0.95f, 0.96f};  // the call to action: join, buy, chosen
inline constexpr Color ACCEPT{0.18f, 0.72f, 0.36f, 1.0f};   // accepting a duel or a friend
inline constexpr Color OFFER{0.95f, 0.56f, 0.04f, 1.0f};    // taking an offer: a room, a pack
inline constexpr Color SEND{0.95f, 0.52f, 0.08f, 1.0f};     // sending: a chat line, a stake
inline constexpr Color DOCK_BUTTON{0.10f, 0.30f, 0.60f, 0.9f};  // the small buttons of the docks
// Panels
inline constexpr Color FRAME{0.28f, 0.72f, 1.0f, 1.0f};   // the modal window's and a card's edge
inline constexpr Color CARD{0.04f, 0.09f, 0.20f, 0.86f};  // a list card's fill
inline constexpr Color PANEL_EDGE{0.40f, 0.62f, 1.0f, 1.0f};  // a panel's edge, at its own alpha
// Gold and alerts
inline constexpr Color GOLD_EDGE{1.0f, 0.80f, 0.22f, 1.0f};    // a gold chip's or the host's edge
inline constexpr Color GOLD_FIGURE{1.0f, 0.90f, 0.34f, 1.0f};  // a gold figure, the brand title
inline constexpr Color GOLD_RIM{1.0f, 0.88f, 0.34f, 1.0f};     // a lit badge's rim, a held seat
inline constexpr Color TITLE_GOLD{1.0f, 0.86f, 0.30f, 1.0f};   // a bar's or a card's heading
inline constexpr Color HOST_GOLD{1.0f, 0.84f, 0.30f, 1.0f};    // the room host's name and mark
inline constexpr Color ALERT{1.0f, 0.32f, 0.34f, 1.0f};        // a locked seat, the red team

}  // namespace zv::palette

// progression/progression_modals.h: progression's dialog kinds, all large windows. The clan
// view and the trade session open with NO_MODAL_KIND (as do the own racer card and the settings);
// the bug report's kind is in bug_report_modal.h.
#pragma once

#include "core/modal_window.h"

namespace zv {

inline constexpr ModalKind EVOLUTION_MODAL{"evolution", ModalSize::large_window};
inline constexpr ModalKind FUBEN_MODAL{"fuben", ModalSize::large_window};  // licence and trials
inline constexpr ModalKind QUESTS_MODAL{"quests", ModalSize::large_window};
inline constexpr ModalKind LEADERBOARD_MODAL{"leaderboard", ModalSize::large_window};
// The auction list; toasts shown while it is open are mirrored into its status line.
inline constexpr ModalKind TRADE_AUCTION_MODAL{"trade_auction", ModalSize::large_window};

}  // namespace zv

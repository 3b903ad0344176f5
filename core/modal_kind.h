// The kinds a dialog passes to ModalWindow::_clear_modal; `_active_modal_kind` is compared through
// these names, never through literals. The small kinds open the small centred box.
#pragma once

#include <string_view>

namespace zv {

struct ModalKind {
  static constexpr std::string_view none = "";  // clan view, trade session, own card, settings
  // Small boxes
  static constexpr std::string_view quit_confirm = "quit_confirm";
  static constexpr std::string_view duel_send = "duel_send";
  static constexpr std::string_view duel_wait = "duel_wait";  // also the host's seat menu
  static constexpr std::string_view duel_invite = "duel_invite";
  static constexpr std::string_view friend_req = "friend_req";
  // Large windows
  static constexpr std::string_view invite = "invite";
  static constexpr std::string_view map_picker = "map_picker";
  static constexpr std::string_view dm = "dm";
  static constexpr std::string_view profile = "profile";
  static constexpr std::string_view friends = "friends";
  static constexpr std::string_view mail = "mail";
  static constexpr std::string_view rooms = "rooms";
  static constexpr std::string_view garage = "garage";
  static constexpr std::string_view shop = "shop";
  static constexpr std::string_view refit = "refit";
  static constexpr std::string_view vip = "vip";
  static constexpr std::string_view rookie = "rookie";
  static constexpr std::string_view quick_topup = "quick_topup";
  static constexpr std::string_view topup_events = "topup_events";
  static constexpr std::string_view evolution = "evolution";
  static constexpr std::string_view quests = "quests";
  static constexpr std::string_view leaderboard = "leaderboard";
  static constexpr std::string_view trade_auction = "trade_auction";
  static constexpr std::string_view fuben = "fuben";
  static constexpr std::string_view bug_report = "bug_report";
};

}  // namespace zv

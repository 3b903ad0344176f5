// progression/progression.h: evolution, quests, leaderboards, clans, trade, trials, the racer
// profile, the tutorial entry, settings and the bug report.
// One object per dialog family, each in its own header in this folder and one member line in
// Main, owning its fields and registering its own ops, texts and resets in its constructor:
// Clan, Trade and Trials, each created by the change that builds its dialog (Evolution,
// Quests, Leaderboard, RacerProfile, Settings and BugReport have theirs). Until then their
// operations and records live here.
#pragma once

#include <string>
#include <string_view>

#include "engine/util/json.h"
#include "engine/util/signal.h"

namespace zv {

class Main;

class Progression {
 public:
  explicit Progression(Main& m);
  // Views the dispatcher fills, each only into what is open or built
  void _render_clan_view(const Json& d);            // while any dialog shows
  void _render_auction_rows(const Json& auctions);  // while the auction list exists
  void _handle_trade_state(const Json& d);          // error, end, or the trade dialog
  // Dialogs
  void _open_boss_modal(const std::string& tab = "");  // "license" or "fuben"; "" keeps the last
  void _open_clan_modal();                             // no kind: the clan view
  void _open_trade_auction_modal();                    // "trade_auction"
  // Sharing: the page's share on the web, the clipboard natively; then a toast with the link.
  void _share_url_native(const std::string& link, const std::string& title = "Zorvik");
  // The tutorial entry: outside races, marks the guide seen and asks for the tutorial race.
  void _open_tutorial_welcome_modal();
  // Server records: progression's rows of the op table
  void _handle_trial_result(const Json& d, const char* log_color);  // licence or campaign

  std::string _boss_modal_tab = "license";  // "license" or "fuben"
  Json _trade_state = Json::object();       // the trade session the trade dialog shows

 private:
  void _register_ops();
  Main& m_;
  ScopedConnection toast_mirror_;  // copies each toast into the auction status line while open
};

}  // namespace zv

// progression/progression.h: evolution, quests, leaderboards, clans, trade, trials, the racer
// profile, the tutorial entry, settings and the bug report.
// One object per dialog family, each in its own header in this folder and one member line in
// Main, owning its fields and registering its own ops, texts and resets in its constructor:
// Evolution, Quests, Leaderboard, Clan, Trade, Trials, RacerProfile, Settings and BugReport, each
// created by the change that builds its dialog. Until then their operations and records live here.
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
  void _render_quest_rows(const Json& quests);      // while the "quests" dialog shows
  void _render_leaderboard_rows(const Json& d);     // while the "leaderboard" dialog shows
  void _render_clan_view(const Json& d);            // while any dialog shows
  void _render_auction_rows(const Json& auctions);  // while the auction list exists
  void _handle_trade_state(const Json& d);          // error, end, or the trade dialog
  void _refresh_living_lobby_evo_bar();             // the lobby's Today card, when built
  // Dialogs
  void _open_evolution_modal(const std::string& tab_name = "daily");  // asks a sync when empty
  void _open_boss_modal(const std::string& tab = "");  // "license" or "fuben"; "" keeps the last
  void _open_quest_modal();                            // "quests"
  // "leaderboard": a board ("ranked", ...) and the track of its records.
  void _open_leaderboard_modal(const std::string& tab = "ranked",
                               const std::string& track_id = "MAP12");
  void _open_clan_modal();           // no kind: the clan view
  void _open_trade_auction_modal();  // "trade_auction"
  void _open_char_modal();           // no kind: the player's own racer profile
  void _open_settings_modal();       // no kind
  void _open_bug_report_modal();     // "bug_report"
  // Sharing: the page's share on the web, the clipboard natively; then a toast with the link.
  void _share_url_native(const std::string& link, const std::string& title = "Zorvik");
  // The tutorial entry: outside races, marks the guide seen and asks for the tutorial race.
  void _open_tutorial_welcome_modal();
  // Server records: progression's rows of the op table
  void _handle_quest_claimed(const Json& d);
  void _handle_bug_report_ack(const Json& d);
  void _handle_evolution_state(const Json& d);  // record, Today card, share, redraw, code
  void _handle_trial_result(const Json& d, const char* log_color);  // licence or campaign
  // Start-up: keeps the page's challenge code (trimmed, upper-cased), started at the next
  // evolution record in the lobby.
  void read_page_challenge_code(const Json& code);

  std::string _active_evo_tab = "daily";         // the evolution dialog's tab on re-opening
  std::string _boss_modal_tab = "license";       // "license" or "fuben"
  Json _trade_state = Json::object();            // the trade session the trade dialog shows
  Json _evolution_data = Json::object();         // the last EvolutionState; this account's
  Json _last_challenge_result = Json::object();  // the last ChallengeResult, for the finish
  std::string _pending_challenge_code;           // trimmed, upper-cased; "" when none
  // Settings
  bool _show_fps_hud = true;  // the FPS and ping line is shown

 private:
  void _register_ops();
  Main& m_;
  ScopedConnection toast_mirror_;  // copies each toast into the auction status line while open
};

}  // namespace zv

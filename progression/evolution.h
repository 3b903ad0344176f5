// progression/evolution.h: evolution challenges: the record the server keeps of the player's
// daily challenge, weekly milestones, welcome-back gift, rival, ghost challenges, clan week and
// referrals; its four-tab dialog and the lobby's Today card drawn from it.
#pragma once

#include <string>

#include "core/row_keys.h"
#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

class Main;
namespace ui {
class VBoxContainer;
}

class Evolution {
 public:
  explicit Evolution(Main& m);
  // Dialog
  // Opens (or rebuilds) the dialog on "daily", "rival", "clan" or "ref" and keeps the tab; asks
  // the server for the record with "sync" while none is held.
  void _open_evolution_modal(const std::string& tab_name = "daily");
  // The lobby's Today card: rows, count, title and race-now text from _evolution_data; nothing
  // when the lobby was not built. Run on every record that arrives.
  void _refresh_living_lobby_evo_bar();
  // Server records
  // Record, last ghost result, Today card, sound and toast, share, redraw, then the page's code
  // once in the lobby, in this order.
  void _handle_evolution_state(const Json& d);
  // Requests
  void send_action(const std::string& action, Json extra = Json::object());  // C2S_EVOLUTION_ACTION
  // Start-up: keeps the page's challenge code (trimmed, upper-cased; longer than 64 characters or
  // not printable ASCII: dropped with one log line), started at the next record in the lobby.
  void read_page_challenge_code(const Json& code);

  Json _evolution_data = Json::object();         // the last EvolutionState; empty until the first
  Json _last_challenge_result = Json::object();  // the last ChallengeResult, for the finish
  std::string _pending_challenge_code;           // at most 64 printable ASCII; "" when none
  std::string _active_evo_tab = "daily";         // the dialog's tab on re-opening

 private:
  void draw_daily_tab(ui::VBoxContainer& body, bool en);
  void draw_rival_tab(ui::VBoxContainer& body, bool en);
  void draw_clan_tab(ui::VBoxContainer& body, bool en);
  void draw_ref_tab(ui::VBoxContainer& body, bool en);
  // A framed card in the body with its column for lines and buttons.
  ui::VBoxContainer* add_card(ui::VBoxContainer& body, Color edge);
  // One milestone line and its claim button; `claim_action` names what the button sends.
  void add_milestone_row(ui::VBoxContainer& body, const Json& m, bool en, bool wide_gaps,
                         const std::string& claim_action, const std::string& key);
  Main& m_;
  RowKeys row_keys_{m_};    // the milestone, ghost and clan board rows' keys of the last drawing
  RowKeys today_keys_{m_};  // the lobby Today card's rows' keys of its last drawing
};

}  // namespace zv

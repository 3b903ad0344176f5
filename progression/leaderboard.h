// progression/leaderboard.h: the six server boards (ranked points, duel streaks, levels, track
// records, wealth, clans): tabs, the podium of the best three, the rows from rank 4 with the
// player-card button, and the player's own bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/row_keys.h"
#include "engine/util/json.h"

namespace zv {

class Main;
namespace ui {
class VBoxContainer;
}

// Board rules, pure
// The entry's value text on a board ("ranked", "duel", "level", "track", "wealth", "clan"; any
// other reads as "level").
std::string board_value_text(const std::string& tab, const Json& row, bool en);
std::string board_entry_name(const Json& row);  // `name`, else `nickname`, else "Racer"
int64_t board_entry_uid(const Json& row);       // `uid`, else `id`, else 0
// Indices of the podium's cards left to right (rank 2, 1, 3), those of the first three that are
// records.
std::vector<size_t> podium_order(const Json& rows);

class Leaderboard {
 public:
  explicit Leaderboard(Main& m);
  // Dialog
  // Opens "leaderboard" empty and asks for the board; the track id goes with every board.
  void _open_leaderboard_modal(const std::string& tab = "ranked",
                               const std::string& track_id = "MAP12");
  // Draws a board (at most 200 entries) into the open leaderboard dialog; dropped when it is not
  // open. The data, not the request, says which tab is lit and which track is kept.
  void _render_leaderboard_rows(const Json& d);

 private:
  void add_podium(ui::VBoxContainer& body, const Json& rows, const std::string& tab, bool en);
  void add_rows(ui::VBoxContainer& body, const Json& rows, const std::string& tab, bool en);
  void add_own_bar(ui::VBoxContainer& body, bool en);
  Main& m_;
  RowKeys row_keys_{m_};  // the track picker's, podium's and rows' keys of the last drawing
};

}  // namespace zv

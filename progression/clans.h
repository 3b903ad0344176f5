// progression/clans.h: the clans dialog: the server's clans as cards in two columns, founding a
// clan by name, joining one, leaving one's own. The server keeps the clans; every change is a
// request answered by fresh clan data.
#pragma once

#include <cstdint>

#include "core/row_keys.h"
#include "engine/util/json.h"

namespace zv {

class Main;

// Membership as the clan data tells it: `myClanId` null or absent is none, any other value (0
// included) is membership.
bool clan_member(const Json& d);
// The card is the player's own clan: a member whose myClanId, read as an integer, is its id.
bool clan_is_own(const Json& d, const Json& card);

class Clans {
 public:
  explicit Clans(Main& m);
  // Dialog
  void _open_clan_modal();  // opens the window empty (no kind) and asks for the clan data
  // Draws the clan data (at most 200 cards) into the clans dialog while it is the one shown;
  // dropped when the window is hidden or shows another dialog.
  void _render_clan_view(const Json& d);

 private:
  Main& m_;
  RowKeys row_keys_{m_};  // the clan cards' keys of the last drawing
  uint64_t opening_ = 0;  // the modal's opening count at the clans dialog's opening; 0: never
};

}  // namespace zv

// progression/trade.h: the auction house and the two-step player trade. One dialog holds the
// trade request and the auction list; the trade window is drawn from each trade state the server
// sends. The server keeps the auctions and the trades and decides every amount.
#pragma once

#include <cstdint>

#include "core/row_keys.h"
#include "engine/util/json.h"
#include "engine/util/signal.h"

namespace zv {

class Main;
namespace ui {
class GridContainer;
class VBoxContainer;
}  // namespace ui

class Trade {
 public:
  explicit Trade(Main& m);
  // Dialogs
  // Opens "trade_auction": the trade row, the auction strip and an empty list; asks for the list.
  void _open_trade_auction_modal();
  // Draws the auctions (at most 200) into the list while it exists; else nothing.
  void _render_auction_rows(const Json& auctions);
  // Server records
  // "error" toasts; "completed" and "cancelled" toast and close the trade window (only it);
  // "invited" during a race toasts and waits for the race's end; any other opens the window.
  void _handle_trade_state(const Json& d);

  Json active_trade = Json::object();  // the TradeSession the trade window last opened with

 private:
  void open_trade_window(const Json& d);  // the window for "invited", "open" or another status
  void add_offer_controls(ui::VBoxContainer& body, bool en);
  void send_trade_op(const char* op, Json extra = Json::object());  // with active_trade's id
  void add_auction_card(ui::GridContainer& grid, const Json& a, size_t position, int64_t now_ms,
                        bool en);
  Main& m_;
  RowKeys row_keys_{m_};                   // the auction cards' keys of the last drawing
  uint64_t window_opening_ = 0;            // the modal's opening count of the trade window; 0: none
  Json deferred_invite_ = Json::object();  // the latest "invited" state that came during a race
  ScopedConnection toast_mirror_;          // copies each toast into the auction strip while open
};

}  // namespace zv

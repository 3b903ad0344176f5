// Two-step trades between two signed-in players on the local server, in memory. A trade goes
// invited -> open (both lock an offer of gold and coupons, each lock sends both the new state) ->
// both confirm -> completed, the amounts moved between the accounts; a decline or a cancel ends
// it "cancelled". A refused step answers "error" with the reason to the sender only.
//
// The ops it answers (d as the client sends it), each with S2C_TRADE_STATE {status, trade,
// fromName?, message?}; `trade` is {id (text), aGold, aCoupons, aLocked, bGold, bCoupons, bLocked,
// aConfirmed, bConfirmed}, side A the requester:
//   C2S_TRADE_REQUEST {targetUid, targetQuery}  the target by uid, else by nickname or account
//                                               name, online; gets "invited" with `fromName`
//   C2S_TRADE_RESPOND {tradeId, accept}         the target's answer: "open" or "cancelled" to both
//   C2S_TRADE_LOCK {tradeId, gold, coupons}     the sender's offer, at most its balance
//   C2S_TRADE_CONFIRM {tradeId}                 with both locked; the second confirm completes
//   C2S_TRADE_CANCEL {tradeId}                  either side, at any step
//
//   auto trades = install_trades(server);
#pragma once

#include <memory>
#include <string>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

class TradeServer {
 public:
  explicit TradeServer(TestServer& server);
  size_t open_trades() const;  // trades not yet ended

  struct Model;

 private:
  friend std::shared_ptr<TradeServer> install_trades(TestServer&);
  std::shared_ptr<Model> model_;
};

std::shared_ptr<TradeServer> install_trades(TestServer& server);

}  // namespace zv::testsrv

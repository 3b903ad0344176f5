// The auction house on the local server, in memory: seeded lots that close at their end times,
// bid in coupons. A bid holds the bidder's coupons and gives the one outbid theirs back (with a
// notice); a bid of the buyout price wins the lot at once; a lot past its end goes to its leader
// when the list is next asked for, and a fresh lot takes its place.
//
// The ops it answers (d as the client sends it):
//   C2S_AUCTION_LIST {}                    -> S2C_AUCTION_DATA {auctions}
//   C2S_AUCTION_BID {auctionId, bidCoupons} at least the current bid + 100, or the buyout price
//                                          (the larger of start + 400 and twice the start);
//                                          S2C_PROFILE_SYNC and S2C_AUCTION_DATA to the bidder,
//                                          S2C_SYSTEM_NOTICE "outbid" (and a sync) to the one
//                                          outbid, "won" to the winner; refusals are notices
//
//   auto auctions = install_auctions(server);
#pragma once

#include <cstdint>
#include <memory>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct AuctionOptions {
  int lots = 6;                // lots on sale at any time
  int64_t first_minutes = 61;  // the first lot closes this long after the start, the next
  int64_t minutes_step = 45;   // ones each this much later
};

class AuctionServer {
 public:
  AuctionServer(TestServer& server, AuctionOptions opts);
  // Tests
  Json auctions() const;              // the lots as S2C_AUCTION_DATA lists them
  void set_lot(const Json& auction);  // replaces (or adds) the lot with its id
  size_t settle(int64_t now_ms);      // closes the lots past their end; the count

  struct Model;

 private:
  friend std::shared_ptr<AuctionServer> install_auctions(TestServer&, AuctionOptions);
  std::shared_ptr<Model> model_;
};

std::shared_ptr<AuctionServer> install_auctions(TestServer& server, AuctionOptions opts = {});

}  // namespace zv::testsrv

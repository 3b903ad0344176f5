// VIP plans, per account, on a day clock (UTC days): passes of 7, 30 or 365 days bought with
// coupons, each granting coupons at once and a daily coupon stipend claimed once a day; the VIP
// tier (raised by the plans and by the shop's tier step), the gold and EXP bonus of the running
// plan and the tuning discount of the tier. The pass's end and the last claim are kept in the
// profile (vipEndsDay, vipLastClaimDay); vipDaysLeft, vipCanClaimToday, the badge and the
// percentages are derived from them on each profile sent.
//   C2S_VIP_BUY_PLAN {planId}  -> S2C_VIP_RESULT {ok, message, profile}
//   C2S_VIP_CLAIM_DAILY {}     -> S2C_VIP_RESULT {ok, message, profile}
//   C2S_SHOP_BUY {itemType: "vip", itemId: 99999, payWith: "coupons"}
//                              -> S2C_SHOP_RESULT {profile, message, openTopupEvents}
//   (other C2S_SHOP_BUY requests go on to the handler installed before, the economy's)
//
//   install_economy(server);
//   auto vip = install_vip(server, {.now_ms = [&] { return now; }});
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct VipOptions {
  std::function<int64_t()> now_ms = {};  // Unix ms of the day clock; the system clock when unset
  bool send_catalog = true;              // the plans in the profile's vipPlansCatalog
  int64_t tier_step_coupons = 300;
  int64_t max_tier = 10;
};

class VipModel {
 public:
  VipModel(TestServer& server, VipOptions opts);
  // On the server thread
  OpReply buy_plan(ClientId client, const Json& d);
  OpReply claim_daily(ClientId client);
  OpReply buy_tier(ClientId client, const Json& d);  // the shop's "vip" item
  // Profile layers
  void add_defaults(Json& profile) const;  // tier 0, no pass, the catalog
  void show_pass(Json& profile) const;     // days left, claimable, badge, percentages

 private:
  int64_t today() const;  // UTC days since 1970
  Json reply_body(const std::string& user, bool ok, const std::string& message) const;

  TestServer& server_;
  VipOptions opts_;
  std::mutex mu_;  // one change at a time; taken before the server's lock, never inside it
};

// Answers the VIP ops and wraps C2S_SHOP_BUY for the tier step; install after the economy.
std::shared_ptr<VipModel> install_vip(TestServer& server, VipOptions opts = {});

}  // namespace zv::testsrv

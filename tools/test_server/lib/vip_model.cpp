/*
 * Sells VIP passes and tier steps for coupons and pays the daily stipend. The profile stores the
 * plan, its end day, the last claim day and the tier; show_pass turns these into the days left,
 * the claim flag, the badge and the percentages. The purchase and claim ops read those derived
 * fields back from profile_of, so they depend on the view being installed. Each op checks, patches
 * and then replies with a freshly read profile, all under the model's mutex.
 */
#include "tools/test_server/lib/vip_model.h"

#include <algorithm>
#include <chrono>

namespace zv::testsrv {
namespace {

struct Plan {
  const char* id;
  const char* name_en;
  const char* name_vi;
  int64_t days, vnd, coupon_cost, instant, daily, bonus_pct;
  int64_t tier;  // the tier the plan lifts the player to at least
};
// The columns follow the field order of Plan, English name before Vietnamese. The weekly row
// reads: 7 days, 49000 VND or 490 coupons, 120 coupons back at once, 40 a day, 15 percent race
// bonus, tier 1.
constexpr Plan PLANS[] = {
    {"vip_week", "WEEKLY VIP", "VIP TUẦN", 7, 49000, 490, 120, 40, 15, 1},
    {"vip_month", "MONTHLY VIP", "VIP THÁNG", 30, 149000, 1490, 500, 80, 30, 2},
    {"vip_year", "ANNUAL VIP", "VIP NĂM", 365, 999000, 9990, 5000, 120, 50, 3},
};
constexpr int64_t DAY_MS = 86400000;
constexpr int64_t TIER_DISCOUNT_PCT = 5;  // tuning gold discount per tier
constexpr int64_t MAX_DISCOUNT_PCT = 50;
constexpr int64_t TIER_ITEM_ID = 99999;

// Returns a pointer into the constant table, which stays valid, or null when no id matches.
const Plan* find_plan(const std::string& id) {
  for (const Plan& p : PLANS)
    if (id == p.id) return &p;
  return nullptr;
}

}  // namespace

VipModel::VipModel(TestServer& server, VipOptions opts) : server_(server), opts_(std::move(opts)) {}

// Whole days by integer division, so the number changes at 00:00 UTC and not 24 hours after a
// purchase or claim.
int64_t VipModel::today() const {
  const int64_t ms = opts_.now_ms ? opts_.now_ms()
                                  : std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
  return ms / DAY_MS;
}

void VipModel::add_defaults(Json& p) const {
  p["vipTier"] = 0;
  p["vipPlan"] = "";
  p["vipEndsDay"] = 0;
  // 0 is a real day number, so -1 stands for no claim yet.
  p["vipLastClaimDay"] = -1;
  if (!opts_.send_catalog) return;
  Json plans = Json::array();
  for (const Plan& plan : PLANS)
    plans.push_back({{"id", plan.id},
                     {"nameVi", plan.name_vi},
                     {"nameEn", plan.name_en},
                     {"days", plan.days},
                     {"vnd", plan.vnd},
                     {"couponCost", plan.coupon_cost},
                     {"instantCoupons", plan.instant},
                     {"dailyCoupons", plan.daily},
                     {"raceBonusPct", plan.bonus_pct}});
  p["vipPlansCatalog"] = plans;
}

// The end day itself is no longer covered: a weekly pass bought on day 100 ends on 107, has 1 day
// left on 106 and 0 on 107. An unknown plan also gives 0 days, so the tests of left > 0 below keep
// a null plan from being read.
void VipModel::show_pass(Json& p) const {
  const int64_t now = today();
  const Plan* plan = find_plan(jstr(p, "vipPlan"));
  const int64_t left = plan ? std::max<int64_t>(0, jint(p, "vipEndsDay", 0) - now) : 0;
  const int64_t tier = jint(p, "vipTier", 0);
  p["vipDaysLeft"] = left;
  p["vipCanClaimToday"] = left > 0 && jint(p, "vipLastClaimDay", -1) != now;
  p["vipBadgeEn"] = left > 0 ? plan->name_en : "VIP";
  p["vipBadgeVi"] = left > 0 ? plan->name_vi : "VIP";
  p["vipBonusPct"] = left > 0 ? plan->bonus_pct : 0;
  // Follows the tier alone, so it outlasts the pass: tier 3 gives 15 percent, and tier 10 reaches
  // the cap of 50.
  p["vipRefitDiscountPct"] = std::min(MAX_DISCOUNT_PCT, TIER_DISCOUNT_PCT * tier);
}

Json VipModel::reply_body(const std::string& user, bool ok, const std::string& message) const {
  Json d = {{"ok", ok}, {"message", message}};
  if (!user.empty()) d["profile"] = server_.profile_of(user);
  return d;
}

OpReply VipModel::buy_plan(ClientId client, const Json& d) {
  std::lock_guard lock(mu_);
  const std::string user = server_.account_of(client);
  auto reply = [&](bool ok, const std::string& msg) {
    return OpReply::one(s2c_frame("S2C_VIP_RESULT", reply_body(user, ok, msg)));
  };
  if (user.empty()) return reply(false, "Please sign in first.");
  const Plan* plan = find_plan(jstr(d, "planId"));
  if (!plan) return reply(false, "Unknown VIP plan.");
  const Json p = server_.profile_of(user);
  const int64_t coupons = jint(p, "coupons", 0);
  if (coupons < plan->coupon_cost) return reply(false, "Not enough Coupons for this VIP plan.");
  // The same plan again adds its days; another plan starts from today.
  const int64_t now = today();
  // With 5 days left on day 100, another weekly pass ends on 105 + 7 = 112. A switch to the
  // monthly plan ends on 130 and drops the 5 days; a lapsed pass also restarts from today.
  const bool same = jstr(p, "vipPlan") == plan->id && jint(p, "vipDaysLeft", 0) > 0;
  const int64_t ends = (same ? jint(p, "vipEndsDay", now) : now) + plan->days;
  // The balance must cover the full cost before the instant coupons are added: 500 coupons become
  // 130 after a weekly pass, but 400 are refused. The last claim day is left alone, so buying
  // again does not reopen today's stipend. A higher tier already held is kept.
  server_.patch_profile(user, {{"coupons", coupons - plan->coupon_cost + plan->instant},
                               {"vipPlan", plan->id},
                               {"vipEndsDay", ends},
                               {"vipTier", std::max(jint(p, "vipTier", 0), plan->tier)}});
  return reply(true, std::string(plan->name_en) + " active! +" + std::to_string(plan->instant) +
                         " CP now and +" + std::to_string(plan->daily) + " CP a day.");
}

OpReply VipModel::claim_daily(ClientId client) {
  std::lock_guard lock(mu_);
  const std::string user = server_.account_of(client);
  auto reply = [&](bool ok, const std::string& msg) {
    return OpReply::one(s2c_frame("S2C_VIP_RESULT", reply_body(user, ok, msg)));
  };
  if (user.empty()) return reply(false, "Please sign in first.");
  const Json p = server_.profile_of(user);
  const Plan* plan = find_plan(jstr(p, "vipPlan"));
  if (!plan || jint(p, "vipDaysLeft", 0) <= 0) return reply(false, "No active VIP pass.");
  if (!jbool(p, "vipCanClaimToday", false)) return reply(false, "Today's stipend is claimed.");
  // Pays one day's stipend however many days went unclaimed. Storing the day in the same patch
  // makes show_pass report it as claimed until the day number changes.
  server_.patch_profile(
      user, {{"coupons", jint(p, "coupons", 0) + plan->daily}, {"vipLastClaimDay", today()}});
  return reply(true, "+" + std::to_string(plan->daily) + " CP VIP stipend!");
}

OpReply VipModel::buy_tier(ClientId client, const Json& d) {
  std::lock_guard lock(mu_);
  const std::string user = server_.account_of(client);
  auto reply = [&](const std::string& msg, bool topup = false) {
    Json body = {{"message", msg}, {"openTopupEvents", topup}};
    if (!user.empty()) body["profile"] = server_.profile_of(user);
    return OpReply::one(s2c_frame("S2C_SHOP_RESULT", body));
  };
  if (user.empty()) return reply("Please sign in first.");
  if (jint(d, "itemId", 0) != TIER_ITEM_ID || jstr(d, "payWith") != "coupons")
    return reply("Item not found.");
  const Json p = server_.profile_of(user);
  const int64_t tier = jint(p, "vipTier", 0);
  // Tested with >= because a plan can lift the tier past a max_tier set below the plan's own.
  if (tier >= opts_.max_tier) return reply("You hold the top VIP tier.");
  const int64_t coupons = jint(p, "coupons", 0);
  if (coupons < opts_.tier_step_coupons) return reply("Not enough Coupons. Top up?", true);
  server_.patch_profile(user,
                        {{"coupons", coupons - opts_.tier_step_coupons}, {"vipTier", tier + 1}});
  return reply("VIP tier " + std::to_string(tier + 1) + "!");
}

std::shared_ptr<VipModel> install_vip(TestServer& server, VipOptions opts) {
  auto model = std::make_shared<VipModel>(server, std::move(opts));
  std::weak_ptr<VipModel> weak = model;
  server.add_profile_layer([weak](Json& p) {
    if (auto m = weak.lock()) m->add_defaults(p);
  });
  server.add_profile_view([weak](Json& p) {
    if (auto m = weak.lock()) m->show_pass(p);
  });
  server.set_op_handler("C2S_VIP_BUY_PLAN", [model](ClientId c, const ClientFrame& f) {
    return model->buy_plan(c, f.d);
  });
  server.set_op_handler("C2S_VIP_CLAIM_DAILY",
                        [model](ClientId c, const ClientFrame&) { return model->claim_daily(c); });
  // The shop's other items stay with the handler that was there.
  OpHandler shop = server.op_handler("C2S_SHOP_BUY");
  // Holds the earlier handler by value, so replacing the op here does not lose it.
  server.set_op_handler("C2S_SHOP_BUY", [model, shop](ClientId c, const ClientFrame& f) {
    if (jstr(f.d, "itemType") == "vip") return model->buy_tier(c, f.d);
    return shop ? shop(c, f) : OpReply::none();
  });
  return model;
}

}  // namespace zv::testsrv

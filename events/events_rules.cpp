/*
 * Works out what the event screens show from the player's JSON: which rewards are claimed, ready
 * or locked, which buttons fit, and a few text lines. The functions only read their arguments and
 * constant tables, so nothing is remembered between calls. The state functions share one order: a
 * claimed entry wins, then the unlock conditions choose between ready and locked. Some take the
 * events object and others the whole profile, from which they pick events themselves.
 */
#include "events/events_rules.h"

#include <algorithm>
#include <cstdio>

#include "core/format.h"

namespace zv {

bool has_int_in_arr(const Json& arr, int64_t target) {
  if (!arr.is_array()) return false;
  // Entries that are not numbers are passed over, so a stray string in the list neither matches
  // nor ends the search.
  for (const Json& v : arr)
    if (v.is_number() && jint_v(v, 0) == target) return true;
  return false;
}

// Rookie event

int64_t rookie_login_days(const Json& events) {
  // Counts at least one day, so day 1 is open even when the field is missing, zero or negative.
  return std::max<int64_t>(1, jint(events, "rookieLoginDays", 1));
}

ClaimState rookie_day_state(const Json& events, int day) {
  // Claimed is tested before the day count. With 3 login days and [1] claimed, day 1 is claimed,
  // days 2 and 3 are ready and day 4 is locked.
  if (has_int_in_arr(jarr(events, "rookieClaimed"), day)) return ClaimState::claimed;
  return day <= rookie_login_days(events) ? ClaimState::ready : ClaimState::locked;
}

bool rookie_shows_topup_link(const Json& profile, bool store_build) {
  return !store_build && !jbool(jobj(profile, "events"), "rookie19kBought", false) &&
         jint(profile, "coupons", 0) < ROOKIE_PACK_COUPONS;
}

// First top-up

ClaimState first_topup_day_state(const Json& events, int day) {
  if (has_int_in_arr(jarr(events, "firstTopupClaimed"), day)) return ClaimState::claimed;
  // Both conditions must hold: a day listed as ready stays locked until the top-up event is
  // unlocked.
  if (jbool(events, "firstTopupUnlocked", false) &&
      has_int_in_arr(jarr(events, "firstTopupDaysReady"), day))
    return ClaimState::ready;
  return ClaimState::locked;
}

int first_topup_next_day(const Json& events) {
  // Goes upwards, so the lowest ready day is offered first; 0 means that no day is ready.
  for (int day = 1; day <= FIRST_TOPUP_DAYS; ++day)
    if (first_topup_day_state(events, day) == ClaimState::ready) return day;
  return 0;
}

int64_t first_topup_day_item(const Json& profile, int day) {
  if (day == 1) return 11371;
  if (day == 2) return 14336;
  // The last item depends on gender; anything but "F", a missing value included, gets the second
  // one.
  return jstr(profile, "gender", "M") == "F" ? 10047 : 10418;
}

// The order of the tests matters. Once unlocked, with day 1 claimed and days 1 and 2 listed as
// ready, the answer is claim_next for day 2; with only day 1 listed it falls through to
// top_up_more, since one claim is fewer than three.
FirstTopupAction first_topup_action(const Json& events) {
  if (!jbool(events, "firstTopupUnlocked", false)) return FirstTopupAction::unlock;
  if (first_topup_next_day(events) > 0) return FirstTopupAction::claim_next;
  if (jarr(events, "firstTopupClaimed").size() >= 3) return FirstTopupAction::all_claimed;
  return FirstTopupAction::top_up_more;
}

bool first_topup_action_built(FirstTopupAction a, bool store_build) {
  // These two actions lead to a payment, so a store build leaves their button out; claim_next and
  // all_claimed are built everywhere.
  const bool tops_up = a == FirstTopupAction::unlock || a == FirstTopupAction::top_up_more;
  return !(tops_up && store_build);
}

// Cumulative chests

const std::array<CumulChest, 5> CUMUL_CHESTS{{
    {50000, "50K", "$2.50", "assets/ui/pro_icons/chest_1_bronze.png", 11352, "Hổ Bão A +300",
     "Storm Tiger A +300"},
    {200000, "200K", "$10", "assets/ui/pro_icons/chest_2_silver.png", 11147, "Bão Cát +15 +800",
     "Sandstorm +15 +800"},
    {500000, "500K", "$25", "assets/ui/pro_icons/chest_3_gold.png", 11376, "Băng Tinh S +18",
     "Ice Crystal S +18"},
    {1000000, "1TR", "$50", "assets/ui/pro_icons/chest_4_ruby.png", 13703, "Hoàng Kim S +22",
     "Golden Emperor S +22"},
    {2000000, "2TR", "$100", "assets/ui/pro_icons/chest_5_supreme.png", 15456,
     "THẦN LONG TÍM S +29", "VIOLET DRAGON +29"},
}};

ClaimState chest_state(const Json& events, int64_t milestone_vnd) {
  if (has_int_in_arr(jarr(events, "cumulClaimed"), milestone_vnd)) return ClaimState::claimed;
  // Reaching the milestone exactly is enough. A total of 250000 makes the 50K and 200K chests
  // ready and leaves the 500K one locked.
  return cumul_total_vnd(events) >= milestone_vnd ? ClaimState::ready : ClaimState::locked;
}

int64_t cumul_total_vnd(const Json& events) {
  return std::max<int64_t>(0, jint(events, "totalRechargedVnd", 0));
}

std::string cumul_total_line(const Json& events, bool en) {
  if (!en) return "TÍCH NẠP: " + fmt_num(cumul_total_vnd(events)) + " / 2,000,000đ";
  // Without a dollar figure from the server the total is converted at 20000 to the dollar, so
  // 2000000 gives 100.00, the goal printed in the line.
  double usd =
      jfloat(events, "totalUsdEquivalent", static_cast<double>(cumul_total_vnd(events)) / 20000.0);
  // A server's huge figure still prints as one short line.
  usd = std::clamp(usd, -1e12, 1e12);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", usd);
  return std::string("REBATE: $") + buf + " / $100.00";
}

// Growth fund

ClaimState growth_state(const Json& profile, int64_t level) {
  const Json& events = jobj(profile, "events");
  if (has_int_in_arr(jarr(events, "growthClaimed"), level)) return ClaimState::claimed;
  // Needs both the purchase and the level; a missing level counts as 1.
  return jbool(events, "growthFundBought", false) && jint(profile, "level", 1) >= level
             ? ClaimState::ready
             : ClaimState::locked;
}

// Season pass

const std::array<PassTier, 6> PASS_TIERS{{
    {1, 100, "+20 CP", "+100 CP"},
    {5, 500, "+30 CP", "+120+Orb"},
    {10, 1000, "+40 CP", "+150+Orb"},
    {15, 1500, "+50 CP", "+180+Orb"},
    {20, 2000, "+60 CP", "+250+2Orb"},
    {30, 3000, "+100 CP", "Storm Tiger A"},
}};

ClaimState pass_state(const Json& events, const PassTier& t, bool premium) {
  // Free and premium claims share one list and differ by prefix: tier 10 is "free_10" or
  // "prem_10".
  const std::string id = (premium ? "prem_" : "free_") + std::to_string(t.tier);
  for (const Json& v : jarr(events, "battlePassClaimed"))
    if (v.is_string() && v.get_ref<const std::string&>() == id) return ClaimState::claimed;
  // Only the premium row depends on the purchase; both rows then need the same XP.
  if (premium && !jbool(events, "battlePassBought", false)) return ClaimState::locked;
  return jint(events, "battlePassXp", 0) >= t.xp ? ClaimState::ready : ClaimState::locked;
}

// Daily free reward

bool active_vip(const Json& profile) {
  // A plan name alone is not enough: a plan with no days left does not count as active.
  return !jstr(profile, "vipPlan").empty() && jint(profile, "vipDaysLeft", 0) > 0;
}

DailyReward daily_reward(const Json& profile, bool en) {
  const Json& events = jobj(profile, "events");
  const int64_t today = jint(events, "adRewardsToday", 0);
  const int64_t max = jint(events, "adRewardsMax", 5);
  const bool vip = active_vip(profile);
  const char* head = vip ? (en ? "[VIP SKIP ADS +25 CP] " : "[VIP BỎ QC +25 XU] ")
                         : (en ? "[► FREE +25 CP] " : "[► QUÀ FREE +25 XU] ");
  // The last value is whether a claim is left today: 4 of 5 gives true, 5 of 5 gives false.
  return {std::string(head) + "(" + std::to_string(today) + "/" + std::to_string(max) + ")", vip,
          today < max};
}

EventTopupButtons event_topup_buttons(const Json& profile, bool store_build) {
  const Json& events = jobj(profile, "events");
  // Filled by position, so the order here must follow the fields of EventTopupButtons. A store
  // build turns every one off except the first top-up button, which stays for claiming.
  return {rookie_shows_topup_link(profile, store_build),
          first_topup_action_built(first_topup_action(events), store_build), !store_build,
          !store_build && !jbool(events, "growthFundBought", false),
          !store_build && !jbool(events, "battlePassBought", false)};
}

}  // namespace zv

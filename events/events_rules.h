// events/events_rules.h: the event dialogs' arithmetic over the profile, free of widgets: the
// rookie days and starter pack, the first top-up days and its action row, the cumulative chests
// and totals, the growth fund, the season pass and the daily free reward, and which top-up
// buttons a build offers. Every day, level and milestone array compares as integers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/util/json.h"

namespace zv {

// True when an element of the array, read as an integer, equals the target (the server's days
// and milestones arrive as floats: 3.0 is day 3). Elements that are not numbers never match.
bool has_int_in_arr(const Json& arr, int64_t target);

// A reward's state on its card or button.
enum class ClaimState { claimed, ready, locked };

// Rookie event
inline constexpr int ROOKIE_DAYS = 7;
inline constexpr int64_t ROOKIE_PACK_COUPONS = 190;  // the starter pack's price
int64_t rookie_login_days(const Json& events);       // rookieLoginDays, at least 1
// Claimed wins over the day count; ready up to the login days; otherwise locked.
ClaimState rookie_day_state(const Json& events, int day);
// The top-up link beside the pack: not in a store build, not once bought, only below 190 coupons.
bool rookie_shows_topup_link(const Json& profile, bool store_build);

// First top-up
inline constexpr int FIRST_TOPUP_DAYS = 3;
// Claimed; ready once unlocked and made claimable by the server; otherwise waiting (locked).
ClaimState first_topup_day_state(const Json& events, int day);
int first_topup_next_day(const Json& events);  // the lowest ready day, 0 for none
// The day's icon item: the featured kart, the featured pet, and on day 3 the outfit of the
// profile's gender ("F" the female one).
int64_t first_topup_day_item(const Json& profile, int day);
// The action row's one button: the first rule that applies.
enum class FirstTopupAction { unlock, claim_next, all_claimed, top_up_more };
FirstTopupAction first_topup_action(const Json& events);
// Whether the action row's button is built: the two top-up ones are left out of a store build.
bool first_topup_action_built(FirstTopupAction a, bool store_build);

// Cumulative chests
struct CumulChest {
  int64_t vnd;           // the milestone, VND
  const char* tag_vi;    // "50K"
  const char* tag_en;    // "$2.50"
  const char* art;       // the chest picture
  int64_t prize_item;    // the prize kart's item id (its icon)
  const char* prize_vi;  // the prize label in Vietnamese
  const char* prize_en;  // in English
};
inline constexpr int64_t CUMUL_TOP_VND = 2000000;  // the last milestone, the bar's full mark
extern const std::array<CumulChest, 5> CUMUL_CHESTS;
ClaimState chest_state(const Json& events, int64_t milestone_vnd);
int64_t cumul_total_vnd(const Json& events);  // totalRechargedVnd, never below 0
// "REBATE: $12.50 / $100.00" (totalUsdEquivalent, else the VND total / 20000) or
// "TÍCH NẠP: 250,000 / 2,000,000đ".
std::string cumul_total_line(const Json& events, bool en);

// Growth fund
struct GrowthMilestone {
  int64_t level;
  int64_t coupons;
};
inline constexpr std::array<GrowthMilestone, 6> GROWTH_MILESTONES{
    {{10, 500}, {20, 600}, {35, 800}, {50, 900}, {70, 1000}, {100, 1200}}};
ClaimState growth_state(const Json& profile, int64_t level);

// Season pass
struct PassTier {
  int64_t tier;
  int64_t xp;              // pass XP the tier needs
  const char* free_label;  // the same in both languages
  const char* prem_label;
};
extern const std::array<PassTier, 6> PASS_TIERS;
ClaimState pass_state(const Json& events, const PassTier& t, bool premium);

// Daily free reward
bool active_vip(const Json& profile);  // a VIP plan with days left
struct DailyReward {
  std::string text;  // the button's text with its counts "(today/max)"
  bool vip;          // the VIP look (orange), else the free look (blue)
  bool enabled;      // today's claims below the allowance
};
DailyReward daily_reward(const Json& profile, bool en);

// The buttons of these dialogs that lead to a payment, and whether the build offers each: a store
// build offers none of them; the buy buttons also go once the fund or pass is bought.
struct EventTopupButtons {
  bool rookie_link;   // "► Top Up" beside the starter pack
  bool first_action;  // the first top-up row's button (its top-up forms are the gated ones)
  bool cumul_topup;   // the cumulative card's "+ TOP UP"
  bool growth_buy;    // "► BUY $4.99" of the growth fund
  bool pass_buy;      // "► PASS $4.99" of the season pass
};
EventTopupButtons event_topup_buttons(const Json& profile, bool store_build);

}  // namespace zv

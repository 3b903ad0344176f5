// store/vip_rules.h: the VIP view's rules over plain records, free of widgets: the plans on sale
// (the profile's or the built-in three), each plan's caption, icon and colours, the active pass,
// the status lines and the daily button's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/color.h"
#include "engine/util/json.h"

namespace zv {

// One plan as its card reads it.
struct VipPlanView {
  std::string id = "vip_week";  // sent back as planId
  int64_t days = 7;
  int64_t coupon_cost = 490;
  int64_t instant_coupons = 120;
  int64_t daily_coupons = 40;
  int64_t race_bonus_pct = 15;
};
inline constexpr size_t MAX_VIP_PLANS = 12;  // cards drawn at most
// The profile's vipPlansCatalog in its order (entries that are not records skipped, at most
// MAX_VIP_PLANS); the built-in week, month and year plans when the key is absent or not an array.
std::vector<VipPlanView> vip_plans(const Json& profile);

// How a plan's card looks, chosen by its id alone.
struct VipPlanLook {
  std::string caption;  // with " (7d)" / " (7N)"
  std::string icon;     // packaged item icon
  Color border, fill;
  Color caption_color;  // the border's, white for an id outside the three
  bool gold_cta;        // the month plan's gold image button; the others are blue
};
VipPlanLook vip_plan_look(const VipPlanView& plan, bool en);
// The card's lines: "+120 CP • +40/d" and "+15% Gold/EXP".
std::string vip_coupon_line(const VipPlanView& plan, bool en);
std::string vip_bonus_line(const VipPlanView& plan, bool en);

// The player's pass and the status strip
bool vip_active(const Json& profile);  // vipPlan set and vipDaysLeft above 0
std::string vip_status_title(const Json& profile, bool en);
std::string vip_status_perks(const Json& profile, bool en);  // "+…% Gold/EXP • -…% Tuning"
enum class VipDaily { claim, claimed, activate };  // the daily button, as the view is drawn
VipDaily vip_daily_state(const Json& profile);

inline constexpr int64_t VIP_TIER_STEP_COUPONS = 300;  // the footer's one more tier

}  // namespace zv

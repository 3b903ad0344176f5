/*
 * Turns the profile record into what the VIP view shows: a list of plans, the look and lines of
 * each card, the status texts and the state of the daily button. Plans are read first, from the
 * profile's catalog or the built-in list, and then passed one by one to the look and line
 * functions. The status side reads the profile directly, and its title and daily state share one
 * test for an active pass. Nothing is kept between calls.
 */
#include "store/vip_rules.h"

#include "core/format.h"
#include "core/text_filter.h"

namespace zv {
namespace {

// Values follow the order of VipPlanView's fields: id, days, price, coupons at once, coupons per
// day, race bonus percent.
const VipPlanView BUILT_IN[] = {{"vip_week", 7, 490, 120, 40, 15},
                                {"vip_month", 30, 1490, 500, 80, 30},
                                {"vip_year", 365, 9990, 5000, 120, 50}};

constexpr Color LIGHT_BLUE{0.45f, 0.78f, 1.0f, 1.0f};
constexpr Color DARK_BLUE{0.05f, 0.12f, 0.28f, 0.94f};
constexpr Color GOLD{1.0f, 0.80f, 0.22f, 1.0f};
constexpr Color DARK_VIOLET{0.22f, 0.08f, 0.36f, 0.96f};
constexpr Color ROSE{1.0f, 0.46f, 0.62f, 1.0f};
constexpr Color DARK_WINE{0.28f, 0.05f, 0.12f, 0.96f};

// Each absent field falls back to the week plan's value by itself, so a record with just the id
// "vip_month" keeps that id but gets 7 days at 490.
VipPlanView read_plan(const Json& e) {
  return {jstr(e, "id", "vip_week"),      jint(e, "days", 7),          jint(e, "couponCost", 490),
          jint(e, "instantCoupons", 120), jint(e, "dailyCoupons", 40), jint(e, "raceBonusPct", 15)};
}

}  // namespace

std::vector<VipPlanView> vip_plans(const Json& profile) {
  const Json* list = jfind(profile, "vipPlansCatalog");
  // Anything but an array reads as no catalog sent: the built-in plans.
  if (!list || !list->is_array()) return {std::begin(BUILT_IN), std::end(BUILT_IN)};
  // An array that is empty or holds no records gives no cards at all; the built-in plans do not
  // step in for it.
  std::vector<VipPlanView> out;
  for (const Json& e : *list) {
    // Skipped entries do not use up the limit: two strings followed by twelve records still give
    // twelve plans.
    if (out.size() >= MAX_VIP_PLANS) break;
    if (e.is_object()) out.push_back(read_plan(e));
  }
  return out;
}

VipPlanLook vip_plan_look(const VipPlanView& plan, bool en) {
  const std::string days = " (" + std::to_string(plan.days) + (en ? "d)" : "N)");
  if (plan.id == "vip_week")
    return {(en ? "WEEKLY" : "VIP TUẦN") + days,
            "assets/icons/items/11147.png",
            LIGHT_BLUE,
            DARK_BLUE,
            LIGHT_BLUE,
            false};
  if (plan.id == "vip_month")
    return {(en ? "MONTHLY • HOT" : "VIP THÁNG • HOT") + days,
            "assets/icons/items/13703.png",
            GOLD,
            DARK_VIOLET,
            GOLD,
            true};
  // The year plan and any unknown id share this caption and icon; the day count still comes from
  // the plan itself.
  const std::string caption = (en ? "ANNUAL" : "VIP NĂM") + days;
  if (plan.id == "vip_year")
    return {caption, "assets/icons/items/15456.png", ROSE, DARK_WINE, ROSE, false};
  return {caption, "assets/icons/items/15456.png", LIGHT_BLUE, DARK_BLUE, WHITE, false};
}

std::string vip_coupon_line(const VipPlanView& plan, bool en) {
  return "+" + fmt_compact(plan.instant_coupons) + (en ? " CP • +" : " Xu • +") +
         std::to_string(plan.daily_coupons) + (en ? "/d" : "/ng");
}

std::string vip_bonus_line(const VipPlanView& plan, bool en) {
  return "+" + std::to_string(plan.race_bonus_pct) + (en ? "% Gold/EXP" : "% Vàng/EXP");
}

bool vip_active(const Json& profile) {
  // Both parts are needed: a plan name with 0 days left counts as inactive, and so do days without
  // a plan name.
  return !jstr(profile, "vipPlan").empty() && jint(profile, "vipDaysLeft", 0) > 0;
}

std::string vip_status_title(const Json& profile, bool en) {
  // The tier is shown with or without a pass; a profile with neither reads "VIP0 • No Active
  // Pass".
  const std::string tier = std::to_string(jint(profile, "vipTier", 0));
  if (!vip_active(profile))
    return "VIP" + tier + (en ? " • No Active Pass" : " • Chưa kích hoạt thẻ");
  const std::string badge =
      strip_unsupported_glyphs(jstr(profile, en ? "vipBadgeEn" : "vipBadgeVi", "VIP"));
  return badge + " • VIP" + tier + " • " + std::to_string(jint(profile, "vipDaysLeft", 0)) +
         (en ? "d left" : " ngày");
}

std::string vip_status_perks(const Json& profile, bool en) {
  const std::string bonus = std::to_string(jint(profile, "vipBonusPct", 0));
  const std::string off = std::to_string(jint(profile, "vipRefitDiscountPct", 0));
  return en ? "+" + bonus + "% Gold/EXP • -" + off + "% Tuning"
            : "+" + bonus + "% Vàng/EXP • -" + off + "% Độ Xe";
}

VipDaily vip_daily_state(const Json& profile) {
  // The claim flag is tested first and wins even without an active pass; "claimed" therefore means
  // an active pass with the flag off or missing.
  if (jbool(profile, "vipCanClaimToday", false)) return VipDaily::claim;
  return vip_active(profile) ? VipDaily::claimed : VipDaily::activate;
}

}  // namespace zv

/*
 * Turns the evolution record into what the lobby's Today card and the dialog's buttons show,
 * without touching widgets or the network. today_card builds its rows through make_row and gives
 * each a press action for its caller to carry out. The button rules choose text and state from the
 * claimed and canClaim flags, so a look never depends on what was pressed before. list_records and
 * page_challenge_code filter input from outside before it is drawn or sent.
 */
#include "progression/evolution_rules.h"

#include <algorithm>
#include <cctype>

#include "core/format.h"
#include "core/text_filter.h"
#include "core/text_pair.h"
#include "engine/util/utf8.h"

namespace zv {
namespace {

std::string num(int64_t n) { return std::to_string(n); }

TodayRow make_row(const char* icon, const std::string& title, int64_t progress, int64_t target,
                  std::string reward, bool ready, TodayPress press) {
  TodayRow r;
  r.icon = icon;
  r.progress = progress;
  // A target of 0 or less becomes 1, so a row never shows or hands on a zero target: progress 0 of
  // 0 reads 0/1.
  r.target = std::max<int64_t>(1, target);
  // Stripping comes before the cut, so dropped glyphs do not use up the 22 places. The numbers are
  // added after it and are never cut off.
  r.label = utf8_truncate(strip_unsupported_glyphs(title), 22) + " " + num(progress) + "/" +
            num(r.target);
  r.reward = std::move(reward);
  r.ready = ready;
  r.press = press;
  return r;
}

const char* CLAIM_VI = "NHẬN";
const char* CLAIM_EN = "CLAIM";

}  // namespace

// The result points into the list, which must stay alive and unchanged while it is used. Entries
// that are not objects are skipped and do not count towards the cap.
std::vector<const Json*> list_records(const Json& list) {
  std::vector<const Json*> out;
  if (!list.is_array()) return out;
  for (const Json& e : list) {
    if (out.size() >= MAX_LIST_ROWS) break;
    if (e.is_object()) out.push_back(&e);
  }
  return out;
}

TodayCard today_card(const Json& evo, bool en) {
  TodayCard card;
  const Json& daily = jobj(evo, "dailyChallenge");
  if (!daily.empty()) {
    const bool can = jbool(daily, "canClaim", false);
    if (jbool(daily, "claimed", false)) ++card.done;
    const int64_t coupons = jint(daily, "rewardCoupons", 0);
    // A claimable reward shows the claim word in place of its amount. Otherwise coupons go before
    // gold: 5 coupons read "+5 Xu", and gold is shown only when there are none.
    std::string reward = can           ? en_vi(en, CLAIM_EN, CLAIM_VI)
                         : coupons > 0 ? "+" + num(coupons) + " Xu"
                                       : "+" + fmt_compact(jint(daily, "rewardGold", 500));
    card.rows.push_back(make_row(
        "assets/ui/pro_icons/ic_dock_quest.png",
        en ? jstr(daily, "titleEn", "Daily Race") : jstr(daily, "titleVi", "Thử thách ngày"),
        jint(daily, "progress", 0), jint(daily, "target", 2), std::move(reward), can,
        can ? TodayPress::claim_daily : TodayPress::open_daily));
  }
  // Claimed milestones count as done and are passed over; the first unclaimed one is shown.
  // The walk is not capped: it stops at the first unclaimed entry.
  const Json& weekly = jarr(evo, "weeklyMilestones");
  for (const Json& m : weekly) {
    if (!m.is_object()) continue;
    if (jbool(m, "claimed", false)) {
      ++card.done;
      continue;
    }
    const bool can = jbool(m, "canClaim", false);
    const std::string id = jstr(m, "id");
    TodayRow row = make_row(
        "assets/ui/pro_icons/ic_gold.png",
        en ? jstr(m, "titleEn", "Weekly") : jstr(m, "titleVi", "Mốc tuần"), jint(m, "progress", 0),
        jint(m, "target", 5),
        can ? en_vi(en, CLAIM_EN, CLAIM_VI) : "+" + num(jint(m, "rewardCoupons", 50)) + " Xu", can,
        can && !id.empty() ? TodayPress::claim_weekly : TodayPress::open_daily);
    // A claim needs an id to name the milestone. A claimable one without it keeps its claim text,
    // but its press opens the daily tab.
    if (row.press == TodayPress::claim_weekly) row.milestone_id = id;
    card.rows.push_back(std::move(row));
    break;
  }
  const Json& rival = jobj(evo, "rival");
  const std::string rival_name = jstr(rival, "nickname");
  // One row of three kinds closes the card: the gift goes before the rival, and the login streak
  // fills in when there is neither.
  if (jbool(evo, "comebackAvailable", false)) {
    card.rows.push_back(make_row("assets/ui/pro_icons/ic_gift_rookie.png",
                                 en_vi(en, "Welcome Back Gift!", "Quà Quay Lại (+12K)"), 1, 1,
                                 en_vi(en, CLAIM_EN, CLAIM_VI), true, TodayPress::claim_comeback));
  } else if (!rival_name.empty()) {
    // A rival 120 points ahead gives 0/1 and "+120 RP"; at 0 or below the row is full, 1/1, with
    // "TOP!".
    const int64_t diff = jint(rival, "rpDiff", 0);
    const std::string name = utf8_truncate(strip_unsupported_glyphs(rival_name), 11);
    card.rows.push_back(make_row("assets/ui/pro_icons/ic_dock_rank.png",
                                 en_vi(en, "Rival: ", "Đối thủ: ") + name, diff > 0 ? 0 : 1, 1,
                                 diff > 0 ? "+" + num(diff) + " RP" : "TOP!", false,
                                 TodayPress::open_rival));
  } else {
    // The text keeps the true day while the progress stops at 7: day 12 reads "Day 12" with 7/7.
    const int64_t days = jint(evo, "streakDays", 1);
    card.rows.push_back(
        make_row("assets/ui/pro_icons/ic_vip_crown.png",
                 en_vi(en, "Login Streak: Day ", "Chuỗi đăng nhập: Ngày ") + num(days),
                 std::min<int64_t>(days, 7), 7, "+500", false, TodayPress::open_daily));
  }
  card.count_text = num(card.done) + "/" +
                    num(std::max<int64_t>(3, static_cast<int64_t>(card.rows.size()))) + " ►";
  return card;
}

MilestoneButton milestone_button(const Json& m, bool en) {
  MilestoneButton b;
  b.enabled = b.orange = jbool(m, "canClaim", false);
  b.text =
      jbool(m, "claimed", false) ? en_vi(en, "CLAIMED", "ĐÃ NHẬN") : en_vi(en, "► CLAIM", "► NHẬN");
  return b;
}

DailyButton daily_button(const Json& daily, bool en) {
  // Tested before canClaim, so a record with both flags set shows as claimed and offers no second
  // claim.
  if (jbool(daily, "claimed", false))
    return {en_vi(en, "CLAIMED", "♦ ĐÃ NHẬN"), false, false, DailyAction::none};
  if (jbool(daily, "canClaim", false))
    return {en_vi(en, "► CLAIM", "► NHẬN QUÀ"), true, true, DailyAction::claim};
  return {en_vi(en, "► RACE", "► ĐUA NGAY"), false, true, DailyAction::race};
}

std::optional<std::string> page_challenge_code(const Json& raw) {
  if (!raw.is_string()) return std::nullopt;
  std::string_view s = raw.get_ref<const std::string&>();
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // The length is measured after trimming, so 64 characters plus a line break still pass. Bytes
  // equal characters here because the loop below refuses everything outside printable ASCII. "
  // ab12 " becomes "AB12".
  if (s.empty() || s.size() > MAX_CHALLENGE_CODE_CHARS) return std::nullopt;
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
      return std::nullopt;
  return utf8_upper(s);
}

}  // namespace zv

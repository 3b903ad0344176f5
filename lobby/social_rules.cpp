// The social screens' pure choices; every record read through the j* readers with its default.
#include "lobby/social_rules.h"

#include <algorithm>
#include <cmath>

#include "core/text_filter.h"
#include "engine/util/utf8.h"

namespace zv {

RowCap cap_rows(size_t count, size_t cap) {
  const size_t shown = std::min(count, cap);
  return {shown, count - shown};
}

const Json& social_list_array(const Json& cache, const char* key, const Json& profile,
                              const char* profile_key) {
  if (jhas(cache, key)) return jarr(cache, key);
  if (profile_key) return jarr(profile, profile_key);
  return empty_json_array();
}

const Json& social_couple(const Json& cache, const Json& profile) {
  static const Json null_value;
  const Json* c = jfind(cache, "couple");
  if (!c) c = jfind(profile, "couple");
  return c ? *c : null_value;
}

const char* online_tab_list_key(std::string_view query, bool online_empty) {
  return !query.empty() || online_empty ? "searchResults" : "onlinePlayers";
}

CoupleState couple_state(const Json& couple) {
  if (!couple.is_object() || !jhas(couple, "partnerName")) return CoupleState::none;
  if (jstr(couple, "status", "pending") == "married") return CoupleState::married;
  return jbool(couple, "isProposer", false) ? CoupleState::waiting_for_partner
                                            : CoupleState::proposed_to_me;
}

IntimacyBar intimacy_bar(int64_t ring_level, int64_t intimacy) {
  // A ring level past any real one would overflow the product; the bar only needs its ratio.
  const int64_t level = std::clamp<int64_t>(ring_level, 0, int64_t{1} << 40);
  IntimacyBar bar;
  bar.max = std::max<int64_t>(100, level * 200);
  bar.value = std::clamp<int64_t>(intimacy, 0, bar.max);
  return bar;
}

MailControl MailRow::control() const {
  if (claimed) return MailControl::claimed;
  return has_reward() ? MailControl::claim : MailControl::read;
}

MailRow read_mail_row(const Json& mail, bool en) {
  MailRow r;
  r.id = jint(mail, "id", 0);
  r.title = strip_unsupported_glyphs(jstr(mail, "title", en ? "System Gift" : "Quà hệ thống"));
  r.gold = jint(mail, "reward_gold", 0);
  r.coupons = jint(mail, "reward_coupons", 0);
  r.claimed = jint(mail, "claimed", 0) == 1;
  if (!r.has_reward()) r.preview = utf8_truncate(strip_unsupported_glyphs(jstr(mail, "body")), 56);
  return r;
}

const std::vector<DuelStake>& duel_stakes() {
  static const std::vector<DuelStake> stakes = {
      {"gold", 500, "500"},       {"gold", 2000, "2,000"},    {"gold", 10000, "10K"},
      {"gold", 50000, "50K"},     {"coupons", 20, "20 Xu"},   {"coupons", 50, "50 Xu"},
      {"coupons", 200, "200 Xu"}, {"coupons", 500, "500 Xu"},
  };
  return stakes;
}

int64_t duel_pot(int64_t stake) {
  // llround of a value past the int64 range is undefined: such a stake's pot is held at the edge.
  const double pot = static_cast<double>(stake) * 1.9;
  if (pot >= 9.2e18) return INT64_MAX;
  if (pot <= -9.2e18) return INT64_MIN;
  return std::llround(pot);
}

int64_t duel_stake_of(const Json& d) { return jint(d, "stakeAmount", jint(d, "stakeGold", 500)); }

std::string duel_id_of(const Json& d) {
  const Json* id = jfind(d, "duelId");
  if (id && id->is_string()) return jstr_v(*id);
  // A server that sends a number still gets back the very digits it sent.
  if (id && id->is_number()) return json_dump(*id);
  return "";
}

std::string duel_currency_icon(std::string_view currency) {
  return currency == "coupons" ? "assets/ui/pro_icons/ic_gem.png"
                               : "assets/ui/pro_icons/ic_gold.png";
}

double duel_wait_start(const Json& d) {
  const double t = jfloat(d, "timeoutSec", 30.0);
  // A negative wait showed "-3s"; one of years is only a countdown nobody sees end.
  return std::isfinite(t) ? std::clamp(t, 0.0, 3600.0) : 30.0;
}

int duel_wait_seconds_shown(double left) {
  return static_cast<int>(std::ceil(std::clamp(left, 0.0, 3600.0)));
}

bool is_own_uid(const Json& profile, int64_t uid) {
  const Json* id = jfind(profile, "id");
  return id && id->is_number() && jint_v(*id, 0) == uid;
}

}  // namespace zv

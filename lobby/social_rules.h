// lobby/social_rules.h: the social screens' choices as pure functions over the server's records:
// which list a tab draws, the per-key fallbacks to the profile, the couple's state and bar, the
// mail row, the duel stakes and pot, the row cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.h"

namespace zv {

// Rows a server list draws at most; the rest is counted in one line.
inline constexpr size_t SOCIAL_LIST_CAP = 200;
struct RowCap {
  size_t shown = 0;  // rows drawn, at most the cap
  size_t rest = 0;   // entries left out
};
RowCap cap_rows(size_t count, size_t cap = SOCIAL_LIST_CAP);

// The social list's key, else the profile's key (when given), else an empty array; only a
// missing key falls back: an empty array or a wrong type in the list wins.
const Json& social_list_array(const Json& cache, const char* key, const Json& profile,
                              const char* profile_key);
// The couple value: the list's `couple` when the key is there (null included), else the
// profile's, else null. Never null as a pointer.
const Json& social_couple(const Json& cache, const Json& profile);
// The online tab's list key: "searchResults" with a query or no one online, else "onlinePlayers".
const char* online_tab_list_key(std::string_view query, bool online_empty);

// The couple card's four states.
enum class CoupleState { none, married, waiting_for_partner, proposed_to_me };
CoupleState couple_state(const Json& couple);  // none: not a record, or no partnerName
struct IntimacyBar {
  int64_t max = 100;  // the larger of 100 and ringLevel × 200
  int64_t value = 0;  // intimacy held within 0..max
};
IntimacyBar intimacy_bar(int64_t ring_level, int64_t intimacy);

// One mail row as drawn.
enum class MailControl { claim, read, claimed };
struct MailRow {
  int64_t id = 0;
  std::string title;    // filtered; the default title in the language
  std::string preview;  // a mail without reward: the first 56 code points of the body
  int64_t gold = 0, coupons = 0;
  bool claimed = false;  // `claimed` is exactly 1
  bool has_reward() const { return gold > 0 || coupons > 0; }
  MailControl control() const;
};
MailRow read_mail_row(const Json& mail, bool en);

// Duels
struct DuelStake {
  const char* currency;  // "gold" or "coupons"
  int64_t amount;
  const char* label;  // the chip's text
};
const std::vector<DuelStake>& duel_stakes();  // the eight chips in order
int64_t duel_pot(int64_t stake);              // stake × 1.9 to the nearest, halves away from 0
// The stake of a DuelStatus or DuelInvite: stakeAmount, else stakeGold, else 500.
int64_t duel_stake_of(const Json& d);
// The duel id as received: a text as it is; any other value as "".
std::string duel_id_of(const Json& d);
std::string duel_currency_icon(std::string_view currency);  // gem for "coupons", else gold
// The wait's start from timeoutSec: 30 when missing, never below 0 nor above an hour.
double duel_wait_start(const Json& d);
int duel_wait_seconds_shown(double left);  // up to the next whole second

// True when the uid is the signed-in player's own (`id` of the profile).
bool is_own_uid(const Json& profile, int64_t uid);

}  // namespace zv

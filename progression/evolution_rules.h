// progression/evolution_rules.h: what the evolution record shows, as pure functions: the Today
// card's rows and count, the evolution dialog's button states, the host page's challenge code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.h"

namespace zv {

// Server lists (milestones, quests, board rows) are drawn up to this many entries.
inline constexpr size_t MAX_LIST_ROWS = 200;
// A challenge code handed over by the host page longer than this is dropped.
inline constexpr size_t MAX_CHALLENGE_CODE_CHARS = 64;

// What pressing a Today card row does.
enum class TodayPress { claim_daily, claim_weekly, claim_comeback, open_daily, open_rival };

// One row of the Today card, ready to draw.
struct TodayRow {
  std::string icon;   // packaged image path
  std::string label;  // glyph-filtered title cut to 22 characters, a blank, "progress/target"
  int64_t progress = 0;
  int64_t target = 1;  // at least 1: the bar's maximum
  std::string reward;  // the right-hand text
  bool ready = false;  // its reward can be claimed now
  TodayPress press = TodayPress::open_daily;
  std::string milestone_id;  // claim_weekly only: the id exactly as received
};
struct TodayCard {
  std::vector<TodayRow> rows;  // at most three: daily, weekly, then comeback > rival > streak
  int64_t done = 0;            // claimed daily plus claimed weekly milestones
  std::string count_text;      // "done/3 ►"
};
// The Today card from an EvolutionState; any record (an empty one draws the streak row).
TodayCard today_card(const Json& evo, bool en);

// A milestone's claim button in the weekly, clan and referral lists.
struct MilestoneButton {
  std::string text;
  bool orange = false;   // claimable; else dim blue
  bool enabled = false;  // only when claimable
};
MilestoneButton milestone_button(const Json& milestone, bool en);

// The daily challenge card's one button.
enum class DailyAction { none, claim, race };
struct DailyButton {
  std::string text;
  bool orange = false;
  bool enabled = false;
  DailyAction action = DailyAction::none;
};
DailyButton daily_button(const Json& daily, bool en);

// The host page's challenge code, trimmed and upper-cased; nullopt when it is not a text, is
// empty, longer than 64 characters or holds anything but printable ASCII.
std::optional<std::string> page_challenge_code(const Json& raw);

// The entries of a server list that are records, at most MAX_LIST_ROWS of them, in order.
std::vector<const Json*> list_records(const Json& list);

}  // namespace zv

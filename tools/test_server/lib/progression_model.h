// Progression on the local server: per account an evolution record (today's challenge of two
// finished races, weekly milestones of races and wins, ghost challenges under codes, a rival, the
// referral link), three racing quests, and six leaderboards computed from the accounts and races
// it has seen. Finished races on the race server advance the records; claims credit the profile
// (patch_profile) and answer with the record and S2C_PROFILE_SYNC.
//
//   install_progression(server, &races);  // races may be null: then only claims and boards
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct ProgressionOptions {
  int64_t daily_target = 2;         // finished races of today's challenge
  int64_t daily_gold = 500;         // its reward
  int64_t quest_instant_cost = 10;  // coupons to finish a quest at once
  // Links to a clans model (clans_model.h), each optional; called with the model's lock held,
  // so they must not call back into it.
  // Fills the evolution record's `clanWeekly` and `clanLeaderboard` for the account.
  std::function<void(const std::string& username, Json& evolution)> clan_week;
  // Claims a clan milestone: the reply's ok and message.
  std::function<std::pair<bool, std::string>(const std::string& username, const std::string& id)>
      claim_clan;
  // The rows of the "clan" board, best first.
  std::function<Json()> clan_board;
};

// Handles C2S_EVOLUTION_ACTION, C2S_QUEST_LIST, C2S_QUEST_CLAIM, C2S_QUEST_INSTANT_COMPLETE and
// C2S_LEADERBOARD_GET; with `races`, watches its results (and starts ghost challenge races there).
void install_progression(TestServer& server, RaceServer* races = nullptr,
                         ProgressionOptions opts = {});

}  // namespace zv::testsrv

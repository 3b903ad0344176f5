// Progression on the local server: per account an evolution record (today's challenge of two
// finished races, weekly milestones of races and wins, ghost challenges under codes, a rival, the
// referral link), three racing quests, and six leaderboards computed from the accounts and races
// it has seen. Finished races on the race server advance the records; claims credit the profile
// (patch_profile) and answer with the record and S2C_PROFILE_SYNC.
//
//   install_progression(server, &races);  // races may be null: then only claims and boards
#pragma once

#include <cstdint>

#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct ProgressionOptions {
  int64_t daily_target = 2;         // finished races of today's challenge
  int64_t daily_gold = 500;         // its reward
  int64_t quest_instant_cost = 10;  // coupons to finish a quest at once
};

// Handles C2S_EVOLUTION_ACTION, C2S_QUEST_LIST, C2S_QUEST_CLAIM, C2S_QUEST_INSTANT_COMPLETE and
// C2S_LEADERBOARD_GET; with `races`, watches its results (and starts ghost challenge races there).
void install_progression(TestServer& server, RaceServer* races = nullptr,
                         ProgressionOptions opts = {});

}  // namespace zv::testsrv

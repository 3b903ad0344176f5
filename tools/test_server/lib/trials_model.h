// Licence exams, campaign stages and boss duels on the local server. Each start races the player
// on the race server (bots may fill the grid); the race's load and finish carry the exam's tier
// and limit or the stage. The profile carries `licenseTier`, `fubenStagesCatalog` (nine stages)
// and `fubenProgress`.
//
// The ops it answers (d as the client sends it):
//   C2S_LICENSE_START {tier}          tier 1..3, at most one above the class held: a race with
//                                     `licenseExamTier` and `licenseTimeLimitMs`; at its end
//                                     S2C_LICENSE_RESULT {passed, message, profile}: passed when
//                                     the player finished within the limit, which raises
//                                     `licenseTier` and pays the class's reward the first time
//   C2S_FUBEN_START {stageId}         a race against the stage's rival with `fubenStageId`; at
//                                     its end S2C_FUBEN_RESULT {passed, message, profile}: a
//                                     finish clears the stage with 1 to 3 stars by time (3 at or
//                                     under threeStarMs), keeps the best time, pays the first clear
//   C2S_FUBEN_AUTO_CLEAR {stageId}    20 coupons: three stars (and the first clear's pay), then
//                                     S2C_PROFILE_SYNC; refusals are notices
//   C2S_ARENA_CHALLENGE_BOSS {bossId} a race against the boss on its track
//
//   install_trials(server, races);
#pragma once

#include <cstdint>

#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct TrialsOptions {
  int64_t limit_ms[3] = {180000, 150000, 120000};  // the exams' limits, class B, A, S
  int64_t auto_clear_cost = 20;                    // coupons
};

// `races` outlives the server's handlers.
void install_trials(TestServer& server, RaceServer& races, TrialsOptions opts = {});

}  // namespace zv::testsrv

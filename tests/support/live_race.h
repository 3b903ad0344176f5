// Races on the rig's race server at real time: a loop the karts lap in a few seconds, and the
// input of a player who lets the server drive.
#pragma once

#include <vector>

#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "race/race_load.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/race_sim.h"

namespace zv::testrig {

// Six checkpoints round a loop of about 60 m.
inline const std::vector<testsrv::SimVec> SHORT_LOOP = {{0, 0, 0},    {0, 0, -15}, {10, 0, -22},
                                                        {20, 0, -15}, {20, 0, 0},  {10, 0, 7}};

// Full throttle on the server's driver, sent only while the rig races and its kart may move.
inline void send_auto_drive(GameRig& rig) {
  if (rig.main->screens.ui_state == UiState::racing && rig.main->race_load.race_can_move())
    rig.net->send_op("C2S_RACE_INPUT", {{"throttle", 1.0}, {"autoDrive", true}});
}

}  // namespace zv::testrig

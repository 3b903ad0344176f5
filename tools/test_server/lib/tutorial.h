// The tutorial on the local server:
//   C2S_TUTORIAL_START {}     races the sender alone on the tutorial track: S2C_RACE_LOAD with
//                             `isTutorial` true, then the race as any other (race_server.h), with
//                             the simulation's tutorial skills so that a steered drift reports
//                             `wjetReady`, a W-Jet tap "MINI" and a nitro press "NITRO"
//   C2S_TUTORIAL_COMPLETE {}  from the player of a started tutorial: its race ends and
//                             S2C_TUTORIAL_REWARD {message, rooms, profile} answers; the first
//                             completion of an account credits the reward and sets
//                             `tutorialDone`, a later one credits nothing. From a session that
//                             started no tutorial it is ignored.
//   C2S_ROOM_LEAVE {}         also ends the sender's tutorial race, then goes on to the rooms.
//
//   RaceServer races(server);  races.attach_to_rooms();
//   install_tutorial(server, races);
#pragma once

#include <cstdint>
#include <string>

#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct TutorialOptions {
  int64_t reward_gold = 15000;
  int64_t reward_coupons = 100;
  std::string track_id = "MAP12";
  int laps = 99;  // more than a tutorial takes: the race ends by the completion, not a finish
};

// Call after the rooms' ops are in place (the leave is wrapped); `races` outlives the server's
// handlers or is replaced with them.
void install_tutorial(TestServer& server, RaceServer& races, TutorialOptions opts = {});

}  // namespace zv::testsrv

// The reward cards after a race: answers C2S_FINISH_CARD_FLIP with S2C_FINISH_CARD_RESULT, three
// cards (gold or coupons, amounts drawn from the seed) and the chosen one as the reward. An index
// outside 0..2 is refused with the server's "Already flipped!" message.
//
//   install_finish_cards(server, 7);
#pragma once

#include <cstdint>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

void install_finish_cards(TestServer& server, uint64_t seed = 1);

}  // namespace zv::testsrv

// store/lottery_rules.h: the lottery's arithmetic over plain records, free of widgets: the orb's
// pity counter and the texts built on it, the roulette's timeline and the pool entry of each
// step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/util/json.h"

namespace zv {

// The royal orb's counter toward its guaranteed rare prize.
struct RoyalPity {
  int64_t progress = 0;  // orbs opened toward the guarantee, as the server sent it
  int64_t max = 15;      // orbs the guarantee takes, at least 1
  int64_t left = 15;     // max less progress, at least 1
};
// From the profile's royalPityProgress and royalPityMax (default 15, below 1 counts as 1).
RoyalPity royal_pity(const Json& profile);
// The orb card's first line: "♦ ROYAL ENERGY ORB (120 CP) • Pity: p/m (l left ...)".
std::string orb_title(const RoyalPity& pity, bool en);
// The stage's odds line; its guarantee names the pity maximum the orb card counts toward.
std::string lottery_odds_line(const RoyalPity& pity, bool en);

// Roulette timeline
inline constexpr int ROULETTE_STEPS = 10;
inline constexpr double ROULETTE_END_SEC = 1.11;  // 0.12 s after the last step
inline constexpr size_t MAX_ROULETTE_POOL = 64;   // pool entries the roulette reads at most
// Seconds from the roulette's start to step i (0..9): each step 0.045 + 0.012 × i after the
// one before it, so step 0 falls at 0.045 s and step 9 at 0.99 s.
double roulette_step_time(int i);
// The pool entry step i shows: i modulo the pool's size (pool_size above 0).
size_t roulette_pick(int i, size_t pool_size);

}  // namespace zv

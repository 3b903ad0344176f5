// The lottery's draws, per account and seeded: the gold chest for gold, the royal orb for a free
// spin or coupons with its pity counter toward a guaranteed rare prize, the prize put in the
// profile, and a roulette pool drawn from the same box.
//   C2S_OPEN_TREASURE_BOX {boxType: "gold" | "royal"}
//     -> S2C_TREASURE_RESULT {ok, message, iconPath, itemNameEn, itemNameVi, isRare,
//                             roulettePool [{iconPath, nameEn, nameVi}], profile}
//
//   auto lottery = install_treasure(server, {.seed = 7});  // after install_economy
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct TreasureOptions {
  uint64_t seed = 1;            // the draws of a run, in order
  int64_t chest_gold = 10000;   // the gold chest's price
  int64_t orb_coupons = 120;    // the royal orb's price without a free spin
  int64_t start_free_orbs = 1;  // free spins a new account holds
  int64_t pity_max = 15;        // royal orbs the guaranteed rare takes
  size_t pool_size = 8;         // picks the roulette passes through
};

// One prize of a box's table.
struct TreasurePrize {
  const char* kind;  // "kart", "pet", "refit", "gold" or "coupons"
  int64_t id;        // the catalog id, or the amount of gold or coupons
  const char* name_en;
  const char* name_vi;
  bool rare;
  int weight;  // relative odds within its box
};

class TreasureModel {
 public:
  TreasureModel(TestServer& server, TreasureOptions opts);
  OpReply open(ClientId client, const Json& d);  // on the server thread
  void add_defaults(Json& profile) const;        // free orbs and the pity counter
  // The next draw from the box ("gold" or "royal") comes out as this prize (tests); by id.
  void force_next(const std::string& box, int64_t prize_id);

 private:
  Json result(const std::string& user, bool ok, const std::string& message,
              const TreasurePrize* prize, const std::string& box);
  const TreasurePrize& draw(const std::string& box, bool rare_only);
  // Puts the prize in the patch; a kart or pet held for good pays gold instead.
  std::string grant(const Json& profile, const TreasurePrize& prize, Json& patch) const;

  TestServer& server_;
  TreasureOptions opts_;
  std::mutex mu_;  // one draw at a time; taken before the server's lock, never inside it
  std::mt19937_64 rng_;
  std::string forced_box_;
  int64_t forced_id_ = 0;
};

// Answers C2S_OPEN_TREASURE_BOX; lives as long as the server holds the handler.
std::shared_ptr<TreasureModel> install_treasure(TestServer& server, TreasureOptions opts = {});

}  // namespace zv::testsrv

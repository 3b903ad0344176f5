// Kart tuning, per account and per kart, with a seeded success roll: five branches of 29 levels,
// a try for gold at the level's chance (the VIP discount off the gold) or a sure level for
// coupons. The levels of every kart are kept in the profile's kartRefitByKart; the profile's
// kartRefit always shows the equipped kart's.
//   C2S_REFIT_UPGRADE {kartId, statKey, payWith: "gold" | "coupons"}
//     -> S2C_REFIT_RESULT {ok, newVal, message, openTopup, profile}
//
//   auto tuning = install_tuning(server, {.seed = 3});
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct TuningOptions {
  uint64_t seed = 1;  // the success rolls of a run, in order
};

// The price and chance of the step from level L to L + 1 (L 0..28), as the client shows them.
int64_t refit_step_gold(int level, int64_t discount_pct);
int refit_step_chance(int level);
int64_t refit_step_coupons(int level);

class TuningModel {
 public:
  TuningModel(TestServer& server, TuningOptions opts);
  OpReply upgrade(ClientId client, const Json& d);  // on the server thread
  void show_equipped(Json& profile) const;          // kartRefit from kartRefitByKart
  // Sets a kart's level in a branch (tests).
  void set_level(const std::string& username, int64_t kart_id, const std::string& branch,
                 int level);

 private:
  TestServer& server_;
  std::mutex mu_;  // one change at a time; taken before the server's lock, never inside it
  std::mt19937_64 rng_;
};

// Answers C2S_REFIT_UPGRADE; lives as long as the server holds the handler.
std::shared_ptr<TuningModel> install_tuning(TestServer& server, TuningOptions opts = {});

}  // namespace zv::testsrv

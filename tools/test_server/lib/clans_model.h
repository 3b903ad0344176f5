// Clans on the local server, in memory: a few seeded clans, founding one for gold, joining,
// leaving (a leader's leaving hands the clan to the next member, the last one's closes it), the
// member list, points from the members' finished races, and the clan's week for the evolution
// record and the clan board.
//
// The ops it answers (d as the client sends it), each with S2C_CLAN_DATA {myClanId, clans}:
//   C2S_CLAN_INFO {}                    the list; `myClanId` null without a clan, and the
//                                       player's own card carries `members` (names)
//   C2S_CLAN_CREATE {name, badge}       founds a clan for `found_price` gold (the name trimmed,
//                                       1 to 24 characters, not taken); refusals are notices
//   C2S_CLAN_JOIN {clanId}              joins a clan when the player has none
//   C2S_CLAN_LEAVE {}                   leaves the player's clan
//
//   auto clans = install_clans(server, &races);  // races may be null: no points from races
//   install_progression(server, &races, clans->progression_links());
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/test_server/lib/progression_model.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct ClansOptions {
  int64_t found_price = 10000;  // gold to found a clan
  bool seed_clans = true;       // three clans led by nobody signed in
  size_t max_clans = 200;       // founding is refused beyond this many
};

class ClansServer {
 public:
  ClansServer(TestServer& server, ClansOptions opts);
  // The evolution record's clan week and the clan board, for install_progression.
  ProgressionOptions progression_links(ProgressionOptions base = {}) const;
  // Tests
  Json clan_data(const std::string& username) const;  // what C2S_CLAN_INFO answers
  void add_points(int64_t clan_id, int64_t points);

  struct Model;

 private:
  friend std::shared_ptr<ClansServer> install_clans(TestServer&, RaceServer*, ClansOptions);
  std::shared_ptr<Model> model_;  // shared with the op rows
};

// Puts the clan op rows into the server's table; with `races`, finished races add points.
std::shared_ptr<ClansServer> install_clans(TestServer& server, RaceServer* races = nullptr,
                                           ClansOptions opts = {});

}  // namespace zv::testsrv

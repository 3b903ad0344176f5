// Per-row widget keys of the server lists (leaderboard, quests, the evolution dialog's rows, the
// clan cards): a redrawn list drops the keys of the rows it no longer draws, so the key map holds
// one drawing's keys however often and however differently the server's lists come.
#include <gtest/gtest.h>

#include <functional>

#include "core/modal_window.h"
#include "lobby/lobby_fixture.h"
#include "progression/clans.h"
#include "progression/evolution.h"
#include "progression/leaderboard.h"
#include "progression/quests.h"

namespace zv::lobbytest {
namespace {

// Keys with this prefix, and those of them whose widget is gone.
struct KeyCount {
  size_t all = 0, dead = 0;
};
KeyCount keys_with(LobbyRig& r, const std::string& prefix) {
  KeyCount c;
  for (const auto& [k, w] : r.m.widgets) {
    if (k.rfind(prefix, 0) != 0) continue;
    ++c.all;
    c.dead += w.get() == nullptr;
  }
  return c;
}

// n records, their texts changing with `round`.
Json records(int n, int round) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i) {
    const std::string tag = std::to_string(round) + "_" + std::to_string(i);
    out.push_back({{"id", i + 1 + round * 1000},
                   {"name", "Racer " + tag},
                   {"nickname", "Nick " + tag},
                   {"uid", i + 1},
                   {"code", "C" + tag},
                   {"nameEn", "Quest " + tag},
                   {"target", 5},
                   {"progress", (i + round) % 6},
                   {"claimed", (i + round) % 3 == 0},
                   {"rewardGold", (i + round) % 2 ? 100 : 0},
                   {"rewardCoupons", (i + round) % 3 ? 5 : 0},
                   {"points", i * 10}});
  }
  return out;
}

struct Family {
  const char* name;
  std::vector<std::string> prefixes;
  // Draws the list with n records in the given round (the round also picks tabs and variants).
  std::function<void(LobbyRig&, int n, int round)> draw;
};

TEST(ServerListKeys, ARedrawnListKeepsOnlyTheKeysOfWhatItDraws) {
  const std::vector<Family> families = {
      {"leaderboard",
       {"lb_podium", "lb_row_", "lb_track_"},
       [](LobbyRig& r, int n, int round) {
         const std::string tab = round % 2 ? "ranked" : "track";
         r.m.leaderboard._open_leaderboard_modal(tab, "MAP12");
         r.feed("S2C_LEADERBOARD_DATA",
                {{"tab", tab}, {"trackId", "MAP12"}, {"rows", records(n, round)}});
       }},
      {"quests",
       {"quest_"},
       [](LobbyRig& r, int n, int round) {
         r.m.quests._open_quest_modal();
         r.feed("S2C_QUEST_LIST", {{"quests", records(n, round)}});
       }},
      {"evolution",
       {"evo_weekly_", "evo_ghost_", "evo_clan_", "evo_comeback_"},
       [](LobbyRig& r, int n, int round) {
         const Json rows = records(n, round);
         r.feed("S2C_EVOLUTION_STATE",
                {{"evolution",
                  {{"comebackAvailable", round % 2 == 0},
                   {"weekly", {{"key", "W" + std::to_string(round)}, {"milestones", rows}}},
                   {"myChallenges", rows},
                   {"clanWeekly",
                    {{"clanId", round % 2},
                     {"weeklyKey", "W" + std::to_string(round)},
                     {"milestones", rows}}},
                   {"clanLeaderboard", rows}}}});
         static const char* const TABS[] = {"daily", "rival", "clan"};
         r.m.evolution._open_evolution_modal(TABS[round % 3]);
       }},
      {"clans",
       {"clan_card_", "btn_clan_"},
       [](LobbyRig& r, int n, int round) {
         r.m.clans._open_clan_modal();
         Json d = {{"clans", records(n, round)}};
         if (round % 2) d["myClanId"] = 1 + round * 1000;
         r.feed("S2C_CLAN_DATA", d);
       }},
  };
  // Long and short lists by turns, each round's records different.
  const int sizes[] = {40, 5, 300, 7, 40, 5};
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    LobbyRig r("en");
    r.enter_lobby();
    size_t after_first_short = 0;
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(round);
      f.draw(r, sizes[round], round);
      ui::flush_queued_frees();
      size_t live = 0;
      for (const std::string& p : f.prefixes) {
        SCOPED_TRACE(p);
        const KeyCount c = keys_with(r, p);
        EXPECT_EQ(c.dead, 0u);  // every key left names a widget of this drawing
        live += c.all - c.dead;
      }
      EXPECT_GT(live, 0u);
      // The same drawing twice leaves the map as it was: nothing piles up across rounds.
      if (round == 1) after_first_short = r.m.widgets.size();
      if (round == 5) {
        f.draw(r, sizes[1], 1);
        ui::flush_queued_frees();
        EXPECT_EQ(r.m.widgets.size(), after_first_short);
      }
    }
  }
}

}  // namespace
}  // namespace zv::lobbytest

// Per-row widget keys of the drawn lists (leaderboard, quests, the evolution dialog's rows, the
// clan cards, the auction cards, the garage cells, the campaign stages, the lobby's room list and
// the room browser, the shop tiles, the Today rows, the VIP plans, the lottery and tuning cards):
// a redrawn list drops the keys of the rows it no longer draws, so the key map holds one drawing's
// keys however often and however differently the lists come.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/modal_window.h"
#include "lobby/lobby_fixture.h"
#include "lobby/room_modals.h"
#include "lobby/rooms.h"
#include "progression/clans.h"
#include "progression/evolution.h"
#include "progression/leaderboard.h"
#include "progression/quests.h"
#include "progression/trade.h"
#include "progression/trials.h"
#include "store/garage.h"
#include "store/lottery.h"
#include "store/shop.h"
#include "store/tuning.h"
#include "store/tuning_rules.h"
#include "store/vip.h"
#include "store/vip_rules.h"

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

// The profile the lobby greeted with, with `extra`'s keys, as the server's sync sends it.
void sync_profile(LobbyRig& r, const Json& extra) {
  Json p = sample_profile();
  for (const auto& [k, v] : extra.items()) p[k] = v;
  r.feed("S2C_PROFILE_SYNC", {{"profile", p}});
}

struct Family {
  const char* name;
  std::vector<std::string> prefixes;
  // Draws the list with n records in the given round (the round also picks tabs and variants).
  std::function<void(LobbyRig&, int n, int round)> draw;
  // When set: the key of the i-th row ("" past a fixed set) and how many rows n records draw;
  // the map then holds a live key for each drawn row and none for the rows past them.
  std::function<std::string(size_t i)> row = nullptr;
  std::function<size_t(int n)> shown = nullptr;
};

// For the short lists (the lobby's five rooms, the three Today rows): a few records instead of n,
// still longer and shorter by turns.
int few(int n) {
  switch (n) {
    case 40: return 4;
    case 5: return 2;
    case 300: return 5;
    case 7: return 1;
  }
  return 3;
}

std::function<std::string(size_t)> numbered(const std::string& prefix,
                                            const std::string& suffix = "") {
  return [prefix, suffix](size_t i) { return prefix + std::to_string(i) + suffix; };
}
std::function<size_t(int)> at_most(size_t cap) {
  return [cap](int n) { return std::min(static_cast<size_t>(n), cap); };
}
std::function<std::string(size_t)> fixed(std::vector<std::string> keys) {
  return [keys](size_t i) { return i < keys.size() ? keys[i] : std::string(); };
}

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
      {"auction cards",
       {"auction_"},
       [](LobbyRig& r, int n, int round) {
         r.m.trade._open_trade_auction_modal();
         r.feed("S2C_AUCTION_DATA", {{"auctions", records(n, round)}});
       },
       numbered("auction_"),
       at_most(200)},
      {"garage cells",
       {"garage_cell_"},
       [](LobbyRig& r, int n, int round) {
         Json inv = Json::array();
         for (int i = 0; i < n; ++i)
           inv.push_back({{"itemId", 20000 + i + round * 1000}, {"category", "kart"}});
         sync_profile(r, {{"inventory", inv}});
         r.m.garage._open_garage_modal("all");
       },
       numbered("garage_cell_"),
       at_most(Garage::MAX_CELLS)},
      {"campaign stages",
       {"fuben_row_"},
       [](LobbyRig& r, int n, int round) {
         Json stages = Json::array();
         for (int i = 0; i < n; ++i)
           stages.push_back(
               {{"stageId", i + 1}, {"chapterEn", "Chapter " + std::to_string(round)}});
         sync_profile(r, {{"fubenStagesCatalog", stages}});
         r.m.trials._open_boss_modal("fuben");
       },
       numbered("fuben_row_"),
       at_most(200)},
      {"lobby room list",
       {"lobby_room_"},
       [](LobbyRig& r, int n, int round) {
         r.feed("S2C_ROOM_LIST", {{"rooms", records(few(n), round)}});
       },
       numbered("lobby_room_join_"),
       [](int n) { return static_cast<size_t>(few(n)); }},
      {"room browser",
       {"rb_row_lbl_", "btn_rb_join_", "rb_rest_lbl"},
       [](LobbyRig& r, int n, int round) {
         if (!r.m.modal.shows(ROOMS_MODAL)) r.m.rooms._open_room_browser_modal();
         r.feed("S2C_ROOM_LIST", {{"rooms", records(n, round)}});
       },
       numbered("btn_rb_join_"),
       at_most(200)},
      {"shop tiles",
       {"shop_tile_"},
       [](LobbyRig& r, int n, int round) {
         Json pets = Json::array();
         for (int i = 0; i < n; ++i)
           pets.push_back({{"id", 30000 + i + round * 1000},
                           {"nameEn", "Pet " + std::to_string(i)},
                           {"priceGold", 100}});
         r.m.assets.catalog["pets"] = pets;
         r.m.shop._open_shop_modal("pets");
       },
       numbered("shop_tile_"),
       at_most(400)},
      {"today rows",
       {"today_row_"},
       [](LobbyRig& r, int n, int round) {
         // The streak row always, the daily row and a weekly milestone's before it as n asks.
         n = few(n);
         Json evo = {{"streakDays", round + 1}};
         if (n >= 2) evo["dailyChallenge"] = {{"titleEn", "Daily " + std::to_string(round)}};
         if (n >= 3) evo["weeklyMilestones"] = Json::array({{{"id", "w1"}, {"target", 5}}});
         r.feed("S2C_EVOLUTION_STATE", {{"evolution", evo}});
       },
       numbered("today_row_"),
       [](int n) { return std::min<size_t>(few(n), 3); }},
      {"vip plans",
       {"vip_plan_"},
       [](LobbyRig& r, int n, int round) {
         Json plans = Json::array();
         for (int i = 0; i < n; ++i)
           plans.push_back({{"id", "plan_" + std::to_string(i + round * 1000)},
                            {"days", 7},
                            {"couponCost", 100}});
         sync_profile(r, {{"vipPlansCatalog", plans}});
         r.m.vip._open_vip_modal();
       },
       numbered("vip_plan_"),
       at_most(MAX_VIP_PLANS)},
      // A fixed pair of offers and a fixed set of branches: the same keys each drawing.
      {"lottery cards",
       {"lottery_", "btn_lottery_"},
       [](LobbyRig& r, int, int) { r.m.shop._open_shop_modal("lottery"); },
       fixed({"lottery_gold_card", "lottery_royal_card"}),
       [](int) { return size_t{2}; }},
      {"tuning cards",
       {"refit_card_", "btn_refit_card_"},
       [](LobbyRig& r, int, int) { r.m.tuning._open_refit_modal(); },
       [](size_t i) {
         const auto& b = refit_branches();
         return i < b.size() ? "refit_card_" + std::string(b[i].key) : std::string();
       },
       [](int) { return refit_branches().size(); }},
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
      if (f.row) {
        // Exactly the drawn rows: a live key for each, none for a row past them.
        const size_t drawn = f.shown(sizes[round]);
        std::vector<std::string> missing, extra;
        for (size_t i = 0; i <= 300; ++i) {
          const std::string key = f.row(i);
          if (key.empty()) break;
          auto it = r.m.widgets.find(key);
          if (i < drawn && (it == r.m.widgets.end() || !it->second.get())) missing.push_back(key);
          if (i >= drawn && it != r.m.widgets.end()) extra.push_back(key);
        }
        EXPECT_EQ(missing.size(), 0u) << (missing.empty() ? "" : missing.front());
        EXPECT_EQ(extra.size(), 0u) << (extra.empty() ? "" : extra.front());
      }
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

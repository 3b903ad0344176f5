// The leaderboard dialog: the request on opening, the podium placed 2-1-3, the value texts by
// board, name fallbacks and cuts, the info button's rule, the track picker and `trackId` carried
// across boards, and the own bar.
#include "progression/leaderboard.h"

#include <gtest/gtest.h>

#include "core/asset_mgr.h"
#include "core/modal_window.h"
#include "lobby/lobby_fixture.h"
#include "progression/progression_modals.h"

namespace zv::lobbytest {
namespace {

TEST(BoardRules, ValueTextsByBoard) {
  const Json row = {{"rankPoints", 1250}, {"rankNameEn", "Gold"}, {"rankNameVi", "Vàng\u202E"},
                    {"duelStreak", 7},    {"wins", 31},           {"bestMs", 83456},
                    {"coupons", 15400},   {"gold", 9500},         {"points", 1234567},
                    {"level", 12}};
  struct C {
    const char* tab;
    bool en;
    Json row;
    std::string want;
  };
  for (const C& c : std::vector<C>{
           {"ranked", true, row, "1250 RP • Gold"},
           {"ranked", false, row, "1250 RP • Vàng"},
           {"ranked", true, Json::object(), "0 RP • Bronze"},
           {"ranked", false, Json::object(), "0 RP • Đồng"},
           {"duel", true, row, "7 Streak • 31W"},
           {"track", true, row, "01:23.45"},
           {"track", true, Json::object(), "00:00.00"},
           {"wealth", false, row, "15K Xu • 9,500G"},
           {"clan", true, row, "1.23M pts"},
           {"level", true, row, "Lv.12 • 31W"},
           {"other", true, Json::object(), "Lv.1 • 0W"},
       }) {
    SCOPED_TRACE(std::string(c.tab) + (c.en ? " en" : " vi"));
    EXPECT_EQ(board_value_text(c.tab, c.row, c.en), c.want);
  }
}

TEST(BoardRules, NamesUidsAndPodiumOrder) {
  EXPECT_EQ(board_entry_name({{"name", "Blue"}, {"nickname", "Kim"}}), "Blue");
  EXPECT_EQ(board_entry_name({{"nickname", "Kim"}}), "Kim");
  EXPECT_EQ(board_entry_name(Json::object()), "Racer");
  EXPECT_EQ(board_entry_uid({{"uid", 7}, {"id", 9}}), 7);
  EXPECT_EQ(board_entry_uid({{"id", 9}}), 9);
  EXPECT_EQ(board_entry_uid({{"uid", "7"}}), 0);
  EXPECT_EQ(board_entry_uid(Json::object()), 0);
  using V = std::vector<size_t>;
  EXPECT_EQ(podium_order(Json::array({1})), V{});
  EXPECT_EQ(podium_order(Json::array({Json::object()})), (V{0}));
  EXPECT_EQ(podium_order(Json::array({Json::object(), Json::object()})), (V{1, 0}));
  EXPECT_EQ(podium_order(Json::array({Json::object(), Json::object(), Json::object(), 4})),
            (V{1, 0, 2}));
  EXPECT_EQ(podium_order(Json::array({Json::object(), "x", Json::object()})), (V{0, 2}));
}

Json racer(int64_t uid, const std::string& name) {
  return {{"uid", uid}, {"nickname", name}, {"rankPoints", 100 * uid}};
}

TEST(LeaderboardDialog, PodiumRowsInfoAndOwnBar) {
  LobbyRig r("en");
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_dock_rank"));
  EXPECT_TRUE(r.m.modal.shows(LEADERBOARD_MODAL));
  ASSERT_FALSE(r.sent().empty());
  EXPECT_EQ(r.sent().back().op, "C2S_LEADERBOARD_GET");
  EXPECT_EQ(r.sent().back().d, (Json{{"tab", "ranked"}, {"trackId", "MAP12"}}));
  Json rows = Json::array({racer(1, "First Racer Name Long"),
                           racer(2, "Second"),
                           racer(3, "Third"),
                           {{"nickname", "No Uid"}, {"vipTier", 3}},
                           "not a record",
                           {{"name", "Twenty Characters!!!"}, {"id", 66}}});
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "ranked"}, {"rows", rows}});
  // The podium, left to right: rank 2, rank 1, rank 3; names cut at 14, no VIP tag.
  auto* podium = r.w("lb_podium");
  ASSERT_TRUE(podium);
  ASSERT_EQ(podium->child_count(), 3);
  EXPECT_EQ(podium->children()[0].get(), r.w("lb_podium_2"));
  EXPECT_EQ(podium->children()[1].get(), r.w("lb_podium_1"));
  EXPECT_EQ(podium->children()[2].get(), r.w("lb_podium_3"));
  EXPECT_EQ(r.label("lb_podium_1_name"), "#1 First Racer Na");
  EXPECT_EQ(r.label("lb_podium_1_value"), "100 RP • Bronze");
  EXPECT_FALSE(r.w("lb_podium_1_info"));
  // Rows from rank 4: the VIP tag, names whole, info only with a uid; rank 5 is no record.
  EXPECT_EQ(r.label("lb_row_4_name"), "No Uid [V3]");
  EXPECT_FALSE(r.w("lb_row_4_info"));
  EXPECT_FALSE(r.w("lb_row_5"));
  EXPECT_EQ(r.label("lb_row_6_name"), "Twenty Characters!!!");
  EXPECT_EQ(r.button("lb_row_6_info"), "INFO");
  EXPECT_EQ(r.label("lb_own_lbl"), "Kim  •  Silver (120 RP)  •  1v1: 0  •  Lv.7");
  r.mark();
  ASSERT_TRUE(r.click("lb_row_6_info"));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_PLAYER_PROFILE");
  EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", 66}}));
  // On the clan board no row has an info button, and each has the clan picture.
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "clan"}, {"rows", rows}});
  EXPECT_TRUE(r.w("lb_row_6"));
  EXPECT_FALSE(r.w("lb_row_6_info"));
  EXPECT_EQ(r.label("lb_podium_1_value"), "0 pts");
}

TEST(LeaderboardDialog, OneOrTwoEntriesAndAnEmptyBoard) {
  LobbyRig r("vi");
  r.enter_lobby();
  r.m.leaderboard._open_leaderboard_modal("duel");
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "duel"}, {"rows", Json::array({racer(1, "A")})}});
  ASSERT_TRUE(r.w("lb_podium"));
  EXPECT_EQ(r.w("lb_podium")->child_count(), 1);
  EXPECT_TRUE(r.w("lb_podium_1"));
  EXPECT_FALSE(r.w("lb_row_4"));
  r.feed("S2C_LEADERBOARD_DATA",
         {{"tab", "duel"}, {"rows", Json::array({racer(1, "A"), racer(2, "B")})}});
  EXPECT_EQ(r.w("lb_podium")->children()[0].get(), r.w("lb_podium_2"));
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "duel"}});
  EXPECT_FALSE(r.w("lb_podium"));
  EXPECT_TRUE(r.w("lb_tab_duel"));
  EXPECT_EQ(r.label("lb_own_lbl"), "Kim  •  Bạc (120 RP)  •  1v1: 0  •  Lv.7");
  // The tabs' words; the lit one is the data's.
  EXPECT_EQ(r.button("lb_tab_ranked"), "♦ Đấu Hạng RP");
  EXPECT_EQ(r.button("lb_tab_wealth"), "Đại Gia");
  // Dropped once the dialog is closed.
  r.m.modal.close();
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "ranked"}, {"rows", Json::array({racer(1, "A")})}});
  EXPECT_FALSE(r.w("lb_podium"));
  // At most 200 entries are drawn.
  r.m.leaderboard._open_leaderboard_modal();
  Json many = Json::array();
  for (int i = 1; i <= 500; ++i) many.push_back(racer(i, "R"));
  r.feed("S2C_LEADERBOARD_DATA", {{"rows", many}});
  EXPECT_TRUE(r.w("lb_row_200"));
  EXPECT_FALSE(r.w("lb_row_201"));
}

TEST(LeaderboardDialog, TheTrackIdIsCarriedAcrossBoards) {
  LobbyRig r("en");
  r.enter_lobby();
  r.rig.assets->catalog["tracks"] = Json::array({{{"id", "MAP12"}}, {{"id", "MAP47"}}, 5});
  r.m.leaderboard._open_leaderboard_modal("track", "MAP47");
  r.feed("S2C_LEADERBOARD_DATA",
         {{"tab", "track"},
          {"trackId", "MAP47"},
          {"rows", Json::array({{{"nickname", "Kim"}, {"bestMs", 61000}}})}});
  EXPECT_EQ(r.button("lb_track_MAP47"), "MAP47");
  EXPECT_TRUE(r.w("lb_track_MAP12"));
  EXPECT_EQ(r.label("lb_podium_1_value"), "01:01.00");
  r.mark();
  ASSERT_TRUE(r.click("lb_tab_ranked"));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].d, (Json{{"tab", "ranked"}, {"trackId", "MAP47"}}));
  EXPECT_FALSE(r.w("lb_track_MAP12"));  // the picker is the track board's only
  // The ranked data carries the track back: the track tab asks for it again.
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "ranked"}, {"trackId", "MAP47"}});
  r.mark();
  ASSERT_TRUE(r.click("lb_tab_track"));
  EXPECT_EQ(r.sent()[0].d, (Json{{"tab", "track"}, {"trackId", "MAP47"}}));
  // Data without it falls back to the starter track.
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "ranked"}});
  r.mark();
  ASSERT_TRUE(r.click("lb_tab_track"));
  EXPECT_EQ(r.sent()[0].d, (Json{{"tab", "track"}, {"trackId", "MAP12"}}));
  // A track button asks for that track's records.
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "track"}});
  r.mark();
  ASSERT_TRUE(r.click("lb_track_MAP47"));
  EXPECT_EQ(r.sent()[0].d, (Json{{"tab", "track"}, {"trackId", "MAP47"}}));
  // An empty catalog shows no track buttons.
  r.rig.assets->catalog["tracks"] = Json::array();
  r.feed("S2C_LEADERBOARD_DATA", {{"tab", "track"}});
  EXPECT_FALSE(r.w("lb_track_MAP47"));
}

}  // namespace
}  // namespace zv::lobbytest

// The quests dialog: the request on opening, the three row states, chips and buttons, the list
// dropped unless the dialog is open, and the branching of the claimed answer.
#include "progression/quests.h"

#include <gtest/gtest.h>

#include "core/modal_window.h"
#include "lobby/lobby_fixture.h"
#include "progression/evolution.h"
#include "progression/progression_modals.h"
#include "store/store_modals.h"

namespace zv::lobbytest {
namespace {

// The claimed flag decides first, whatever the numbers say. After that, progress is compared with
// a target of at least 1: 1/0 is ready, while 0/0 is still in progress.
TEST(QuestState, ClaimedReadyOrInProgress) {
  struct C {
    Json q;
    QuestState want;
  };
  for (const C& c : std::vector<C>{
           {{{"progress", 5}, {"target", 3}}, QuestState::ready},
           {{{"progress", 1}}, QuestState::ready},  // no target counts as 1
           {{{"progress", 1}, {"target", 0}}, QuestState::ready},
           {{{"progress", 0}, {"target", 0}}, QuestState::in_progress},
           {{{"progress", 2}, {"target", 3}}, QuestState::in_progress},
           {{{"progress", 0}, {"target", 3}, {"claimed", true}}, QuestState::claimed},
           {{{"progress", 9}, {"target", 3}, {"claimed", true}}, QuestState::claimed},
       }) {
    SCOPED_TRACE(c.q.dump());
    EXPECT_EQ(quest_state(c.q), c.want);
  }
}

// Each entry tries one edge: progress over target, a missing Vietnamese name with a target of 0,
// the plain name key on a claimed quest, an entry that is no record, and a quest without id or
// name.
const Json QUESTS = Json::array({{{"id", 1},
                                  {"nameEn", "Finish 1 race"},
                                  {"nameVi", "Về đích 1 ván"},
                                  {"progress", 5},
                                  {"target", 3},
                                  {"rewardGold", 12000},
                                  {"rewardCoupons", 5}},
                                 {{"id", 2}, {"nameEn", "Win"}, {"progress", 0}, {"target", 0}},
                                 {{"id", 3},
                                  {"name", "Old"},
                                  {"progress", 1},
                                  {"target", 4},
                                  {"claimed", true},
                                  {"rewardGold", 300}},
                                 "not a record",
                                 {{"progress", 0}, {"target", 2}, {"rewardCoupons", 10}}});

TEST(QuestsDialog, RowsChipsAndButtons) {
  for (const char* lang : {"en", "vi"}) {
    SCOPED_TRACE(lang);
    const bool en = std::string(lang) == "en";
    LobbyRig r(lang);
    r.enter_lobby();
    // The list is dropped while the dialog is not open.
    r.feed("S2C_QUEST_LIST", {{"quests", QUESTS}});
    EXPECT_FALSE(r.w("quest_0"));
    ASSERT_TRUE(r.click("btn_dock_quest"));
    EXPECT_TRUE(r.m.modal.shows(QUESTS_MODAL));
    // Opening the dialog is what requests the list; the request carries an empty object.
    ASSERT_FALSE(r.sent().empty());
    EXPECT_EQ(r.sent().back().op, "C2S_QUEST_LIST");
    EXPECT_EQ(r.sent().back().d, Json::object());
    r.feed("S2C_QUEST_LIST", {{"quests", QUESTS}});
    // Progress is cut to the target for display, so 5 of 3 reads 3/3.
    EXPECT_EQ(r.label("quest_0_lbl"), en ? "Finish 1 race   3/3" : "Về đích 1 ván   3/3");
    EXPECT_EQ(r.button("quest_0_btn"), en ? "► Claim" : "► Nhận thưởng");
    EXPECT_EQ(r.label("quest_0_gold"), "12K");
    EXPECT_EQ(r.label("quest_0_coupons"), "5");
    // A name missing in the current language is left blank and not borrowed from the other one.
    // The target of 0 is shown as 1.
    EXPECT_EQ(r.label("quest_1_lbl"), en ? "Win   0/1" : "   0/1");
    // An unfinished quest offers to be finished for coupons, with the price on the button.
    EXPECT_EQ(r.button("quest_1_btn"), en ? "♦ 10 CP" : "♦ 10 Xu");
    EXPECT_FALSE(r.w("quest_1_gold"));  // both rewards 0: no chips
    EXPECT_FALSE(r.w("quest_1_coupons"));
    // With neither language key present, the plain name is used in both languages.
    EXPECT_EQ(r.label("quest_2_lbl"), "Old   1/4");
    EXPECT_EQ(r.button("quest_2_btn"), en ? "Claimed" : "Đã nhận");
    EXPECT_TRUE(r.w<ui::Button>("quest_2_btn")->disabled());
    // Widget keys count the rows drawn, not the positions in the list: the text entry is skipped,
    // so the fifth entry becomes quest_3.
    EXPECT_EQ(r.label("quest_3_lbl"), en ? "   0/2" : "   0/2");  // the fourth record drawn
    EXPECT_FALSE(r.w("quest_4"));
    EXPECT_TRUE(r.w("quest_evo_btn"));
    EXPECT_EQ(static_cast<bool>(r.w("quest_topup_btn")), Main::PAYMENTS_ENABLED);

    // Sets aside the requests sent so far, so the list below holds those of the four clicks.
    r.mark();
    ASSERT_TRUE(r.click("quest_0_btn"));
    ASSERT_TRUE(r.click("quest_1_btn"));
    ASSERT_TRUE(r.click("quest_2_btn"));  // disabled
    ASSERT_TRUE(r.click("quest_3_btn"));  // no id: 0
    const auto sent = r.sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].op, "C2S_QUEST_CLAIM");
    // The extra parentheses keep the macro from splitting the braced value at its comma.
    EXPECT_EQ(sent[0].d, (Json{{"questId", 1}}));
    EXPECT_EQ(sent[1].op, "C2S_QUEST_INSTANT_COMPLETE");
    EXPECT_EQ(sent[1].d, (Json{{"questId", 2}}));
    EXPECT_EQ(sent[2].d, (Json{{"questId", 0}}));
    // The header leads to the challenges.
    ASSERT_TRUE(r.click("quest_evo_btn"));
    EXPECT_TRUE(r.m.modal.shows(EVOLUTION_MODAL));
    EXPECT_EQ(r.m.evolution._active_evo_tab, "daily");
    // A list arriving for a replaced dialog is dropped.
    r.feed("S2C_QUEST_LIST", {{"quests", QUESTS}});
    EXPECT_TRUE(r.m.modal.shows(EVOLUTION_MODAL));
  }
}

// The header is one child of the body, so an empty list leaves 1, and 500 records leave 201: the
// header and 200 rows.
TEST(QuestsDialog, AnEmptyListLeavesTheHeaderAloneAndTheListIsCapped) {
  LobbyRig r("en");
  r.enter_lobby();
  r.m.quests._open_quest_modal();
  r.feed("S2C_QUEST_LIST", {{"quests", Json::array()}});
  EXPECT_EQ(r.m.modal.modal_body->child_count(), 1);
  Json many = Json::array();
  for (int i = 0; i < 500; ++i) many.push_back({{"id", i}, {"nameEn", "Q"}});
  r.feed("S2C_QUEST_LIST", {{"quests", many}});
  EXPECT_EQ(r.m.modal.modal_body->child_count(), 201);
}

// Covers both branches of the answer: without openTopup the list is requested again, with it no
// request is sent.
TEST(QuestsDialog, TheClaimedAnswerToastsRefreshesThenAsksOrOpensTheTopUp) {
  LobbyRig r("en");
  r.enter_lobby();
  r.m.quests._open_quest_modal();
  r.mark();
  Json p = sample_profile();
  // An amount unlike the sample's proves that the profile in the answer reaches the lobby: 98765
  // is shown rounded as 99K.
  p["gold"] = 98765;
  r.feed("S2C_QUEST_CLAIMED", {{"message", " Reward claimed\u202E "}, {"profile", p}});
  // The toast has lost the outer spaces and the bidirectional control that the message was sent
  // with.
  EXPECT_EQ(r.toasts(), (std::vector<std::string>{"Reward claimed"}));
  EXPECT_EQ(r.label("lbl_gold_val"), "99K");
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_QUEST_LIST");
  r.mark();
  r.feed("S2C_QUEST_CLAIMED", {{"message", "Not enough coupons."}, {"openTopup", true}});
  EXPECT_TRUE(r.sent().empty());
  // Which dialog is open is checked only in builds with payments on; the lack of a request holds
  // in both.
  if (Main::PAYMENTS_ENABLED) {
    EXPECT_TRUE(r.m.modal.shows(QUICK_TOPUP_MODAL));
  }
}

}  // namespace
}  // namespace zv::lobbytest

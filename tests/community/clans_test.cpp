// The clans dialog: what opening sends, the three membership variants, the cards and their
// points, the buttons' payloads, and the draw guard: clan data reaches only the clans dialog.
#include "progression/clans.h"

#include <gtest/gtest.h>

#include "core/modal_window.h"
#include "engine/ui/line_edit.h"
#include "lobby/lobby_fixture.h"
#include "progression/bug_report.h"
#include "progression/bug_report_modal.h"
#include "progression/progression_modals.h"

namespace zv::lobbytest {
namespace {

// Each record carries an edge case. The first name hides a right-to-left override character that
// must not reach the label, and 10000 and 9999 points lie on either side of the switch to the
// short "10K" form. The last record has no id, leader or points, so it is drawn with defaults, its
// id counting as 0.
Json clans_list() {
  return Json::array(
      {{{"id", 1}, {"name", "Night\u202E Riders"}, {"leaderName", "Kael"}, {"points", 10000}},
       {{"id", 2}, {"name", "Drift Kings"}, {"leaderName", "Mira"}, {"points", 9999}},
       "not a record",
       {{"name", "No Id"}}});
}

TEST(ClansDialog, OpeningAsksAndStaysBlankUntilTheData) {
  LobbyRig r("en");
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_dock_clan"));
  EXPECT_TRUE(r.m.modal.is_open());
  // The clans dialog has no kind of its own, so the kind alone can't tell it from other kindless
  // dialogs.
  EXPECT_EQ(r.m.modal._active_modal_kind, "");
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_CLAN_INFO");
  EXPECT_EQ(r.sent()[0].d, Json::object());
  // Until the reply arrives the player's membership is unknown, so neither button is offered.
  EXPECT_EQ(r.w("btn_clan_create"), nullptr);
  EXPECT_EQ(r.w("btn_clan_leave"), nullptr);
}

TEST(ClansDialog, MembershipVariants) {
  struct C {
    const char* name;
    Json my;  // null: the key is left out
    bool create, leave;
    std::vector<bool> join;  // per card
    int own;                 // the own card's index, or -1
  };
  // A missing or null id means no clan: create and join are offered. Any number means membership,
  // even 0 or an id that isn't listed. Id 2 is the second record, so card 1 gets the tag; 0
  // matches the record without an id, card 2; 55 matches none, yet leaving is still possible.
  for (const C& c : std::vector<C>{
           {"absent", Json(), true, false, {true, true, true}, -1},
           {"null", nullptr, true, false, {true, true, true}, -1},
           {"member", 2, false, true, {false, false, false}, 1},
           {"unknown_id", 55, false, true, {false, false, false}, -1},
           {"zero", 0, false, true, {false, false, false}, 2},
       }) {
    SCOPED_TRACE(c.name);
    LobbyRig r("en");
    r.enter_lobby();
    r.m.clans._open_clan_modal();
    Json d = {{"clans", clans_list()}};
    // The name decides, because Json() and nullptr are the same null value and could not separate
    // a missing key from a null one.
    if (std::string(c.name) != "absent") d["myClanId"] = c.my;
    r.feed("S2C_CLAN_DATA", d);
    EXPECT_EQ(r.w("btn_clan_create") != nullptr, c.create);
    EXPECT_EQ(r.w("clan_name_inp") != nullptr, c.create);
    EXPECT_EQ(r.w("btn_clan_leave") != nullptr, c.leave);
    // Three records: the string is skipped.
    ASSERT_TRUE(r.w("clan_card_2"));
    EXPECT_EQ(r.w("clan_card_3"), nullptr);
    for (size_t i = 0; i < 3; ++i) {
      const std::string k = "clan_card_" + std::to_string(i);
      EXPECT_EQ(r.w(k + "_join") != nullptr, c.join[i]) << k;
      EXPECT_EQ(r.w(k + "_tag") != nullptr, c.own == static_cast<int>(i)) << k;
    }
    EXPECT_EQ(r.label("clan_card_0_name"), "Night Riders");
    EXPECT_EQ(r.label("clan_card_0_info"), "Kael  •  10K pts");
    EXPECT_EQ(r.label("clan_card_1_info"), "Mira  •  9,999 pts");
    EXPECT_EQ(r.label("clan_card_2_info"), "  •  0 pts");
  }
}

TEST(ClansDialog, EmptyListAndTheButtonsPayloads) {
  LobbyRig r("vi");
  r.enter_lobby();
  r.m.clans._open_clan_modal();
  r.feed("S2C_CLAN_DATA", {{"clans", Json::array()}});
  EXPECT_EQ(r.button("btn_clan_create"), "+ LẬP BANG");
  EXPECT_EQ(r.w<ui::LineEdit>("clan_name_inp")->placeholder(), "Tên Đội Đua mới (10K Vàng)...");
  EXPECT_EQ(r.w("clan_card_0"), nullptr);
  // The name goes as typed, not trimmed; an empty one too.
  ASSERT_TRUE(r.rig.type("clan_name_inp", "  Bão Tố "));
  // Earlier traffic, such as the request sent on opening, must not count, so the click alone
  // accounts for the one message expected below.
  r.mark();
  ASSERT_TRUE(r.click("btn_clan_create"));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_CLAN_CREATE");
  EXPECT_EQ(r.sent()[0].d, (Json{{"name", "  Bão Tố "}, {"badge", "♦"}}));

  r.feed("S2C_CLAN_DATA", {{"clans", clans_list()}});
  r.mark();
  // The payload carries the record's id, not the card's index: card 1 sends clanId 2.
  ASSERT_TRUE(r.click("clan_card_1_join"));
  EXPECT_EQ(r.sent().back().op, "C2S_CLAN_JOIN");
  EXPECT_EQ(r.sent().back().d, (Json{{"clanId", 2}}));
  EXPECT_EQ(r.button("clan_card_1_join"), "► VÀO");

  r.feed("S2C_CLAN_DATA", {{"myClanId", 1}, {"clans", clans_list()}});
  EXPECT_EQ(r.button("btn_clan_leave"), "◄ RỜI BANG");
  EXPECT_EQ(r.label("clan_card_0_tag"), "BANG TÔI");
  r.mark();
  ASSERT_TRUE(r.click("btn_clan_leave"));
  EXPECT_EQ(r.sent().back().op, "C2S_CLAN_LEAVE");
  EXPECT_EQ(r.sent().back().d, Json::object());
}

TEST(ClansDialog, DataReachesOnlyTheClansDialog) {
  LobbyRig r("en");
  r.enter_lobby();
  const Json d = {{"clans", clans_list()}};
  // Never opened, or hidden: dropped.
  r.feed("S2C_CLAN_DATA", d);
  EXPECT_EQ(r.w("clan_card_0"), nullptr);
  r.m.clans._open_clan_modal();
  // Closing must also end the wait for data, or a late reply would draw into a hidden dialog.
  r.m.modal.close();
  r.feed("S2C_CLAN_DATA", d);
  EXPECT_EQ(r.w("clan_card_0"), nullptr);
  // Another kindless dialog opened since keeps its body; so does one with a kind.
  r.m.clans._open_clan_modal();
  // This dialog has no kind either, so comparing kinds would let the clan data through; the guard
  // has to know that the body was replaced.
  r.m.modal._clear_modal("Something else");
  r.feed("S2C_CLAN_DATA", d);
  EXPECT_EQ(r.w("clan_card_0"), nullptr);
  r.m.clans._open_clan_modal();
  r.m.bug_report._open_bug_report_modal();
  r.feed("S2C_CLAN_DATA", d);
  EXPECT_EQ(r.w("clan_card_0"), nullptr);
  EXPECT_TRUE(r.m.modal.shows(BUG_REPORT_MODAL));
  // The clans dialog again: drawn (at most 200 cards), redrawn whole by the next data.
  r.m.clans._open_clan_modal();
  // 260 records against a limit of 200: cards 0 to 199 exist, so 199 is the last and 200 must be
  // missing.
  Json many = Json::array();
  for (int i = 0; i < 260; ++i) many.push_back({{"id", i}, {"name", "C" + std::to_string(i)}});
  r.feed("S2C_CLAN_DATA", {{"clans", many}});
  EXPECT_TRUE(r.w("clan_card_199"));
  EXPECT_EQ(r.w("clan_card_200"), nullptr);
  r.m.clans._open_clan_modal();
  r.feed("S2C_CLAN_DATA", d);
  ASSERT_TRUE(r.w("clan_card_0"));
  // The only record sent is the list's second one. It now appears as card 0 and card 1 is gone,
  // which shows the old cards are removed and not added to.
  r.feed("S2C_CLAN_DATA", {{"clans", Json::array({clans_list()[1]})}});
  EXPECT_EQ(r.label("clan_card_0_name"), "Drift Kings");
  EXPECT_EQ(r.w("clan_card_1"), nullptr);
}

}  // namespace
}  // namespace zv::lobbytest

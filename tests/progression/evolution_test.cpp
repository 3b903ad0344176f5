// The evolution dialog and the Today card in the whole client: the arrival steps in order, the
// sync on an empty record, each tab's texts and button states and what they send, the Today
// card's rows and presses, the page's challenge code and the list cap.
#include "progression/evolution.h"

#include <gtest/gtest.h>

#include "core/modal_window.h"
#include "core/screen_states.h"
#include "lobby/lobby_fixture.h"
#include "lobby/rooms.h"
#include "progression/evolution_rules.h"
#include "progression/progression_modals.h"

namespace zv::lobbytest {
namespace {

// Fills each section the dialog and the Today card read, with gaps left on purpose: the second
// weekly milestone has no id and no canClaim, the clan milestone no target, and most labels no
// Vietnamese text, so the tests can pin the defaults. progress 7 over target 5 checks overshoot.
// weeklyMilestones and weekly.milestones are separate lists: the first entry has no progress in
// the former and 3 in the latter, so changing one does not change what the other shows.
Json full_record() {
  return {
      {"dailyChallenge",
       {{"titleEn", "Drift King"},
        {"titleVi", "Vua Drift"},
        {"descEn", "Drift 3 times"},
        {"descVi", "Drift 3 lần"},
        {"progress", 7},
        {"target", 5},
        {"rewardGold", 12000},
        {"rewardCoupons", 20},
        {"canClaim", true}}},
      {"weeklyMilestones", Json::array({{{"id", "w1"}, {"canClaim", true}, {"target", 3}}})},
      {"weekly",
       {{"key", "2026-W53"},
        {"milestones", Json::array({{{"id", "w1"},
                                     {"labelEn", "3 races"},
                                     {"progress", 3},
                                     {"target", 3},
                                     {"rewardGold", 2000},
                                     {"rewardCoupons", 20},
                                     {"canClaim", true}},
                                    {{"labelEn", "2 wins"}, {"progress", 1}, {"target", 2}},
                                    {{"id", "w3"}, {"labelEn", "done"}, {"claimed", true}}})}}},
      {"rival",
       {{"nickname", "Bao"},
        {"level", 9},
        {"rankNameEn", "Gold"},
        {"rankPoints", 400},
        {"rpDiff", -40}}},
      {"streakDays", 4},
      {"comebackAvailable", true},
      {"comebackDaysAway", 6},
      {"myChallenges", Json::array({{{"code", "ZV0001"},
                                     {"shareUrl", "https://z/c/1"},
                                     {"trackNameEn", "Harbour"},
                                     {"targetMs", 83450},
                                     {"beats", 2},
                                     {"attempts", 5}}})},
      {"clanWeekly",
       {{"clanId", 3},
        {"weeklyKey", "W53"},
        {"points", 900},
        {"races", 12},
        {"wins", 4},
        {"milestones", Json::array({{{"id", "c1"}, {"labelEn", "1000 pts"}, {"progress", 900}}})}}},
      {"clanLeaderboard",
       Json::array({{{"badge", "►"}, {"name", "Blue"}, {"points", 1200}, {"races", 30}},
                    {{"badge", ""}, {"name", "Red"}}})},
      {"referral",
       {{"inviteUrl", "https://z/?ref=4242"},
        {"qualifiedCount", 2},
        {"milestones", Json::array({{{"id", "r1"},
                                     {"labelEn", "1 friend"},
                                     {"canClaim", true},
                                     {"rewardGold", 5000}}})}}}};
}

// Keeps the evolution ops in sending order and drops the rest, so a test can compare whole
// sequences without other traffic in between. The result holds copies, so callers can loop
// straight over the call without depending on the lifetime of the list passed in.
std::vector<SentOp> evolution_actions(const std::vector<SentOp>& ops) {
  std::vector<SentOp> out;
  for (const SentOp& o : ops)
    if (o.op == "C2S_EVOLUTION_ACTION") out.push_back(o);
  return out;
}

// The record stays empty until the feed halfway down, so each opening before it asks for a sync
// and none after it does.
TEST(EvolutionDialog, SyncsOncePerOpeningWhileEmptyAndShowsTheSyncLine) {
  LobbyRig r("en");
  r.enter_lobby();
  // Before any record the Today card shows its header only.
  EXPECT_EQ(r.button("today_card_cnt_btn"), "►");
  EXPECT_TRUE(keyed(r.m, "today_row_").empty());
  ASSERT_TRUE(r.click("today_card_cnt_btn"));
  EXPECT_TRUE(r.m.modal.shows(EVOLUTION_MODAL));
  EXPECT_EQ(r.label("evo_sync_lbl"), "Syncing Evolution data from server...");
  ASSERT_TRUE(r.click("evo_tab_rival"));
  // The card's button opened the dialog once and the rival tab opened it again, both with no
  // record yet, hence two syncs. Nothing was marked before this, so the entry into the lobby is
  // covered too and must send no evolution action itself.
  const auto acts = evolution_actions(r.sent());
  ASSERT_EQ(acts.size(), 2u);  // one per opening, the tab switch being one
  for (const SentOp& o : acts) EXPECT_EQ(o.d, (Json{{"action", "sync"}}));
  // The answer redraws the open dialog on its tab, and no more syncs go.
  r.mark();
  r.feed("S2C_EVOLUTION_STATE", {{"evolution", full_record()}, {"ok", true}});
  EXPECT_TRUE(evolution_actions(r.sent()).empty());
  // The answer names no tab, so the tab chosen before it arrived has to survive the redraw.
  EXPECT_EQ(r.m.evolution._active_evo_tab, "rival");
  // rpDiff is seen from the rival's side: -40 means the rival is 40 points behind, which the text
  // turns into a lead of 40 for the player.
  EXPECT_EQ(r.label("evo_rival_lbl"),
            "♦ REAL RIVAL: Bao • Lv.9 • Gold (400 RP)\nYou lead by 40 RP");
  ASSERT_TRUE(r.click("evo_tab_daily"));
  EXPECT_TRUE(evolution_actions(r.sent()).empty());
}

// One message carries a record, a challenge result, a refusal and a created challenge at once,
// with the dialog open and a page code waiting, so that every arrival step has something to do and
// their order shows.
TEST(EvolutionDialog, ArrivalStepsInOrder) {
  LobbyRig r("en");
  r.enter_lobby();
  // Opening on an empty record sends a sync; the mark two lines down keeps it out of the single
  // action expected later.
  r.m.evolution._open_evolution_modal("clan");
  r.m.evolution._pending_challenge_code = "GH0ST";
  r.mark();
  r.feed("S2C_EVOLUTION_STATE",
         {{"evolution", full_record()},
          {"challengeResult", {{"code", "ZV0001"}, {"beat", true}}},
          {"ok", false},
          {"message", " Refused \u202E"},
          {"createdChallenge", {{"shareUrl", "https://z/vi"}, {"code", "ZV9"}}}});
  // ok is false here, yet the record and the challenge result are stored: a refusal rejects the
  // action, not the data that comes with it.
  EXPECT_EQ(r.m.evolution._evolution_data, full_record());
  EXPECT_EQ(jstr(r.m.evolution._last_challenge_result, "code"), "ZV0001");
  // The Today card, then the refusal's sound and toast, then the share (its own toast).
  EXPECT_EQ(r.button("today_card_cnt_btn"), "0/3 ►");
  EXPECT_EQ(r.sounds().front(), "sfx_hit.ogg");
  ASSERT_GE(r.toasts().size(), 2u);
  // The message was sent with spaces around it and a right-to-left override character at its end;
  // both are gone before it reaches the toast.
  EXPECT_EQ(r.toasts()[0], "Refused");
  EXPECT_NE(r.toasts()[1].find("https://z/vi"), std::string::npos);  // no English link: the one
  EXPECT_EQ(r.rig.window->clipboard_get(), "https://z/vi");
  // The open dialog redrawn on its tab; then the page's code, once, in the lobby.
  EXPECT_EQ(r.label("evo_clan_lbl"), "♦ Clan Weekly Progress (W53): 900 pts • 12 races • 4 wins");
  // The size check matters as much as the content: the redraw of the open dialog must not add a
  // sync, since the record is filled by the time it runs.
  const auto acts = evolution_actions(r.sent());
  ASSERT_EQ(acts.size(), 1u);
  EXPECT_EQ(acts[0].d, (Json{{"action", "start_challenge"}, {"code", "GH0ST"}}));
  // The second answer shows two things: the code was used up by the first one, and a message
  // without a record leaves the stored one alone.
  r.mark();
  r.feed("S2C_EVOLUTION_STATE", {{"ok", true}, {"message", "fine"}});
  EXPECT_TRUE(evolution_actions(r.sent()).empty());
  EXPECT_EQ(r.m.evolution._evolution_data, full_record());  // no record: the old one stays
  EXPECT_EQ(r.sounds().front(), "sfx_win.ogg");
}

// No dialog is opened in this test, so no sync can mix with the actions counted.
TEST(EvolutionDialog, APendingCodeWaitsForTheLobby) {
  LobbyRig r("vi");
  r.enter_lobby();
  r.m.evolution._pending_challenge_code = "ABC";
  r.m.screens._set_ui_state(UiState::room);
  // An arrival outside the lobby must neither send the code nor lose it; the later count of one
  // depends on it still being there.
  r.feed("S2C_EVOLUTION_STATE", {{"evolution", Json::object()}});
  EXPECT_TRUE(evolution_actions(r.sent()).empty());
  r.m.screens._set_ui_state(UiState::lobby);
  // Two arrivals follow in the lobby. The first sends the code and clears it, so the second finds
  // nothing; without the clearing the count would be 2. Neither carries a record, so the code does
  // not wait for one.
  r.feed("S2C_EVOLUTION_STATE", Json::object());
  r.feed("S2C_EVOLUTION_STATE", Json::object());
  ASSERT_EQ(evolution_actions(r.sent()).size(), 1u);
}

// One widget with its expected text in each language; the key is the same in both.
struct TabText {
  const char* key;
  std::string en, vi;
};

TEST(EvolutionDialog, EveryTabsTextsAndButtonStatesInBothLanguages) {
  // The odd-looking texts come from gaps in the record. A missing Vietnamese label shows as empty,
  // not as the English one, which leaves "  (3/3)". The clan milestone without a target counts
  // against 100, giving 900/100 beside a label of 1000 pts, and the referral one against 1. The
  // ghost's 83450 ms is 1 minute and 23.45 seconds, so 01:23.45. The Vietnamese comeback line
  // groups thousands with a dot, while the other rewards keep the comma.
  const std::vector<std::pair<const char*, std::vector<TabText>>> tabs = {
      {"daily",
       {{"evo_comeback_lbl", "♦ WELCOME BACK PACK! Returned after 6 days -> +12,000 Gold & +50 CP",
         "♦ QUÀ CHÀO MỪNG QUAY LẠI! Nghỉ 6 ngày -> +12.000 Vàng & +50 Xu"},
        {"evo_comeback_btn", "► CLAIM", "► NHẬN NGAY"},
        {"evo_daily_head_lbl", "♦ DAILY SKILL CHALLENGE (Streak: 4 days) — Drift King",
         "♦ THỬ THÁCH KỸ NĂNG NGÀY (Chuỗi 4 ngày) — Vua Drift"},
        {"evo_daily_lbl", "Drift 3 times  (7/5)  •  +12,000 Gold & +20 Coupons",
         "Drift 3 lần  (7/5)  •  +12,000 Vàng & +20 Xu"},
        {"evo_daily_btn", "► CLAIM", "► NHẬN QUÀ"},
        {"evo_weekly_head_lbl", "♦ WEEKLY MILESTONES (2026-W53)", "♦ THỬ THÁCH TUẦN (2026-W53)"},
        {"evo_weekly_0_lbl", "3 races  (3/3)  •  +2,000 Gold, +20 Coupons",
         "  (3/3)  •  +2,000 Vàng, +20 Xu"},
        {"evo_weekly_0_btn", "► CLAIM", "► NHẬN"},
        {"evo_weekly_1_btn", "► CLAIM", "► NHẬN"},
        {"evo_weekly_2_btn", "CLAIMED", "ĐÃ NHẬN"}}},
      {"rival",
       {{"evo_rival_lbl", "♦ REAL RIVAL: Bao • Lv.9 • Gold (400 RP)\nYou lead by 40 RP",
         "♦ REAL RIVAL: Bao • Lv.9 •  (400 RP)\nBạn đang dẫn 40 RP"},
        {"evo_create_ghost_btn", "♦ CREATE GHOST", "♦ TẠO KÈO GHOST"},
        {"evo_ghost_0_lbl", "#ZV0001 • Harbour • 01:23.45 (2/5)", "#ZV0001 •  • 01:23.45 (2/5)"},
        {"evo_ghost_0_share", "♦ SHARE", "♦ CHIA SẺ"},
        {"evo_ghost_0_race", "► RACE", "► ĐUA"}}},
      {"clan",
       {{"evo_clan_lbl", "♦ Clan Weekly Progress (W53): 900 pts • 12 races • 4 wins",
         "♦ Thành Tích Đội Đua Tuần (W53): 900 điểm • 12 ván • 4 thắng"},
        {"evo_clan_0_lbl", "1000 pts (900/100) • +0 Gold, +0 Coupons",
         " (900/100) • +0 Vàng, +0 Xu"},
        {"evo_clan_0_btn", "► CLAIM", "► NHẬN"},
        {"evo_clan_board_0", "#1 ► Blue — 1200 pts (30 races)", "#1 ► Blue — 1200 điểm (30 ván)"},
        {"evo_clan_board_1", "#2 Red — 0 pts (0 races)", "#2 Red — 0 điểm (0 ván)"}}},
      {"ref",
       {{"evo_ref_lbl",
         "♦ Invite Friends & Earn Milestones (Qualified = Tutorial + 2 real races)\nQualified "
         "Friends: 2 • Link: https://z/?ref=4242",
         "♦ Mời Bạn Bè Đua Chung (Hợp lệ = Bạn hoàn thành Tân Thủ + 2 ván thật)\nBạn đủ điều kiện: "
         "2 • Link: https://z/?ref=4242"},
        {"evo_ref_share_btn", "♦ SHARE LINK", "♦ CHIA SẺ LINK"},
        {"evo_ref_0_lbl", "1 friend (0/1) • +5,000 Gold, +0 Coupons",
         " (0/1) • +5,000 Vàng, +0 Xu"},
        {"evo_ref_0_btn", "► CLAIM", "► NHẬN"}}}};
  // Each language gets a rig of its own, so no text drawn in the first can be left over in the
  // second.
  for (const char* lang : {"en", "vi"}) {
    LobbyRig r(lang);
    r.enter_lobby();
    r.feed("S2C_EVOLUTION_STATE", {{"evolution", full_record()}});
    const bool en = std::string(lang) == "en";
    for (const auto& [tab, texts] : tabs) {
      SCOPED_TRACE(std::string(lang) + "/" + tab);
      r.m.evolution._open_evolution_modal(tab);
      // Opening another tab replaces the dialog's content. Running the queued frees at once keeps
      // the lookups below from meeting widgets of the tab before.
      ui::flush_queued_frees();
      for (const TabText& t : texts) {
        const std::string key = t.key;
        // The table mixes labels and buttons, so the widget's type decides how its text is read. A
        // key that matches no button is read as a label.
        const std::string got = r.w<ui::Button>(key) ? r.button(key) : r.label(key);
        EXPECT_EQ(got, en ? t.en : t.vi) << key;
      }
    }
    // Enabled only when claimable; the daily claim and the claimed milestone.
    r.m.evolution._open_evolution_modal("daily");
    ui::flush_queued_frees();
    // Milestones 0 and 1 carry the same CLAIM text, so the disabled state is what tells them
    // apart: 0 has canClaim, 1 lacks the flag, and 2 is already claimed.
    EXPECT_FALSE(r.w<ui::Button>("evo_weekly_0_btn")->disabled());
    EXPECT_TRUE(r.w<ui::Button>("evo_weekly_1_btn")->disabled());
    EXPECT_TRUE(r.w<ui::Button>("evo_weekly_2_btn")->disabled());
  }
}

// The presses run in a fixed order and are compared as one list, so an extra, missing or swapped
// action fails the test. The record is fed first, as an empty one would add syncs.
TEST(EvolutionDialog, ButtonsSendTheirActions) {
  LobbyRig r("en");
  r.enter_lobby();
  r.feed("S2C_EVOLUTION_STATE", {{"evolution", full_record()}});
  r.m.evolution._open_evolution_modal("daily");
  ui::flush_queued_frees();
  r.mark();
  ASSERT_TRUE(r.click("evo_daily_btn"));
  ASSERT_TRUE(r.click("evo_comeback_btn"));
  ASSERT_TRUE(r.click("evo_weekly_0_btn"));
  r.m.evolution._open_evolution_modal("clan");
  ui::flush_queued_frees();
  // click returns true for a disabled button as well, so the proof is the list below, which has no
  // clan claim between the weekly and the referral one.
  ASSERT_TRUE(r.click("evo_clan_0_btn"));  // disabled: nothing goes
  r.m.evolution._open_evolution_modal("ref");
  ui::flush_queued_frees();
  ASSERT_TRUE(r.click("evo_ref_0_btn"));
  // The new ghost takes its track from the current room, so the room is set before the create
  // button is pressed.
  r.m.rooms.current_room = {{"id", 3}, {"trackId", "MAP47"}};
  r.m.evolution._open_evolution_modal("rival");
  ui::flush_queued_frees();
  ASSERT_TRUE(r.click("evo_create_ghost_btn"));
  ASSERT_TRUE(r.click("evo_ghost_0_race"));
  // The race button closes the dialog. Creating a ghost does not, or the race button could not
  // have been pressed after it.
  EXPECT_FALSE(r.m.modal.is_open());
  std::vector<Json> got;
  for (const SentOp& o : evolution_actions(r.sent())) got.push_back(o.d);
  EXPECT_EQ(got, (std::vector<Json>{
                     {{"action", "claim_daily"}},
                     {{"action", "claim_comeback"}},
                     {{"action", "claim_weekly"}, {"milestoneId", "w1"}},
                     {{"action", "claim_referral"}, {"milestoneId", "r1"}},
                     {{"action", "create_challenge"}, {"trackId", "MAP47"}, {"targetMs", 0}},
                     {{"action", "start_challenge"}, {"code", "ZV0001"}}}));
  // Without a room the ghost goes on the starter track; a race button joins a quick race.
  r.m.rooms.current_room = Json::object();
  // Emptying the daily challenge alone leaves the rest of the record in place, so the dialog still
  // sends no sync, but there is nothing to claim and the daily button turns into a race button.
  Json plain = full_record();
  plain["dailyChallenge"] = Json::object();
  r.feed("S2C_EVOLUTION_STATE", {{"evolution", plain}});
  r.m.evolution._open_evolution_modal("rival");
  ui::flush_queued_frees();
  r.mark();
  ASSERT_TRUE(r.click("evo_create_ghost_btn"));
  r.m.evolution._open_evolution_modal("daily");
  ui::flush_queued_frees();
  EXPECT_EQ(r.button("evo_daily_btn"), "► RACE");
  ASSERT_TRUE(r.click("evo_daily_btn"));
  // All ops are taken here, not just the evolution ones, because the quick join is a different op
  // and would be filtered out.
  const auto sent = r.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(jstr(sent[0].d, "trackId"), "MAP12");
  EXPECT_EQ(sent[1].op, "C2S_ROOM_QUICK_JOIN");
  EXPECT_EQ(sent[1].d, (Json{{"mode", "speed"}}));
  EXPECT_FALSE(r.m.modal.is_open());
}

// An empty nickname counts as no rival and clan id 0 as no clan, even though both sections are
// present in the record.
TEST(EvolutionDialog, NoRivalNoClanAndAMilestoneWithoutAnId) {
  LobbyRig r("en");
  r.enter_lobby();
  r.feed("S2C_EVOLUTION_STATE",
         {{"evolution",
           {{"rival", {{"nickname", ""}}},
            {"clanWeekly", {{"clanId", 0}}},
            {"clanLeaderboard", Json::array({{{"name", "Blue"}}})},
            {"weekly", {{"milestones", Json::array({{{"canClaim", true}}})}}}}}});
  r.m.evolution._open_evolution_modal("rival");
  ui::flush_queued_frees();
  EXPECT_EQ(r.label("evo_rival_lbl"), "No Rival matched yet — complete more ranked races!");
  // Having no rival does not take the ghost part away: the create button stays, and a hint stands
  // where the missing list of challenges would be.
  EXPECT_TRUE(r.w("evo_create_ghost_btn"));
  EXPECT_TRUE(r.w("evo_ghost_hint_lbl"));
  r.m.evolution._open_evolution_modal("clan");
  ui::flush_queued_frees();
  // rfind with position 0 tests for a prefix, so the rest of the sentence can change freely.
  EXPECT_EQ(r.label("evo_clan_lbl").rfind("Join or create a Clan", 0), 0u);
  // The badge key is absent here and gives ♦, whereas the empty badge in the full record gives no
  // sign at all: absent and empty are different cases. The board is drawn without a clan, too.
  EXPECT_EQ(r.label("evo_clan_board_0"), "#1 ♦ Blue — 0 pts (0 races)");
  r.m.evolution._open_evolution_modal("daily");
  ui::flush_queued_frees();
  r.mark();
  ASSERT_TRUE(r.click("evo_weekly_0_btn"));
  ASSERT_EQ(r.sent().size(), 1u);
  // A milestone without an id can still be claimed: the action goes out with an empty milestoneId
  // instead of being held back.
  EXPECT_EQ(r.sent()[0].d, (Json{{"action", "claim_weekly"}, {"milestoneId", ""}}));
  // A tab of another name draws the tab row only.
  r.m.evolution._open_evolution_modal("other");
  ui::flush_queued_frees();
  // The tab row is the single child left, so an unknown name draws no content and does not fall
  // back to another tab.
  EXPECT_EQ(r.m.modal.modal_body->child_count(), 1);
}

// Each of the three lists gets 1000 entries. Rows are numbered from 0, so with a cap of 200 the
// last one drawn is 199 and 200 must be missing.
TEST(EvolutionDialog, ListsAreDrawnUpToTwoHundredRows) {
  LobbyRig r("en");
  r.enter_lobby();
  Json ms = Json::array();
  for (int i = 0; i < 1000; ++i) ms.push_back({{"id", std::to_string(i)}});
  r.feed("S2C_EVOLUTION_STATE",
         {{"evolution",
           {{"weekly", {{"milestones", ms}}}, {"myChallenges", ms}, {"clanLeaderboard", ms}}}});
  const std::vector<std::pair<const char*, std::string>> last = {
      {"daily", "evo_weekly_"}, {"rival", "evo_ghost_"}, {"clan", "evo_clan_board_"}};
  for (const auto& [tab, prefix] : last) {
    SCOPED_TRACE(tab);
    r.m.evolution._open_evolution_modal(tab);
    ui::flush_queued_frees();
    // The lists name their row widgets differently: weekly rows are found by their claim button,
    // ghosts by their race button, and clan board rows are plain labels whose key has no suffix.
    const std::string suffix = std::string(tab) == "daily"   ? "_btn"
                               : std::string(tab) == "rival" ? "_race"
                                                             : "";
    EXPECT_TRUE(r.w(prefix + "199" + suffix));
    EXPECT_FALSE(r.w(prefix + "200" + suffix));
  }
}

TEST(TodayCard, RowsCountAndPresses) {
  LobbyRig r("en");
  r.enter_lobby();
  r.feed("S2C_EVOLUTION_STATE", {{"evolution", full_record()}});
  EXPECT_EQ(r.label("today_card_title_lbl"), "TODAY'S ACTIVITY");
  EXPECT_EQ(r.button("_lobby_evo_cta"), "► RACE NOW >>");
  // The count is of claimed rows, not finished ones: the daily challenge stands at 7/5 and the
  // gift at 1/1, yet it says 0.
  EXPECT_EQ(r.button("today_card_cnt_btn"), "0/3 ►");
  EXPECT_EQ(r.label("today_row_0_lbl"), "Drift King 7/5");
  EXPECT_EQ(r.label("today_row_0_reward"), "CLAIM");
  // This follows the weeklyMilestones entry, with target 3 and no progress, while the dialog's
  // weekly tab shows 3/3 from weekly.milestones.
  EXPECT_EQ(r.label("today_row_1_lbl"), "Weekly 0/3");
  EXPECT_EQ(r.label("today_row_2_lbl"), "Welcome Back Gift! 1/1");
  // The full record has a rival as well, but the daily, weekly and comeback rows already fill the
  // card, so the rival gets no row.
  EXPECT_FALSE(r.w("today_row_3"));
  // The bar stops at the target of 5 although the label beside it shows the raw 7/5.
  EXPECT_DOUBLE_EQ(r.w<ui::ProgressBar>("today_row_0_bar")->value(), 5.0);
  r.mark();
  // No answer is fed between the presses, so the record does not change and each row still has its
  // claim to send.
  ASSERT_TRUE(r.click("today_row_0"));
  ASSERT_TRUE(r.click("today_row_1"));
  ASSERT_TRUE(r.click("today_row_2"));
  std::vector<Json> got;
  for (const SentOp& o : evolution_actions(r.sent())) got.push_back(o.d);
  EXPECT_EQ(got, (std::vector<Json>{{{"action", "claim_daily"}},
                                    {{"action", "claim_weekly"}, {"milestoneId", "w1"}},
                                    {{"action", "claim_comeback"}}}));
  // Rows that claim nothing open the dialog on their tab.
  r.feed("S2C_EVOLUTION_STATE",
         {{"evolution", {{"rival", {{"nickname", "Bao"}, {"rpDiff", 35}}}}}});
  // This record holds a rival and nothing else, so the rival moves up to row 0. A positive rpDiff
  // is shown with its sign.
  EXPECT_EQ(r.label("today_row_0_reward"), "+35 RP");
  ASSERT_TRUE(r.click("today_row_0"));
  EXPECT_TRUE(r.m.modal.shows(EVOLUTION_MODAL));
  EXPECT_EQ(r.m.evolution._active_evo_tab, "rival");
  // A language switch re-texts the title at the next record.
  r.rig.i18n->set_lang("vi", true);
  // An arrival without a record still redraws the card from the stored one, and that redraw is
  // what brings in the new language.
  r.feed("S2C_EVOLUTION_STATE", Json::object());
  EXPECT_EQ(r.label("today_card_title_lbl"), "NHIỆM VỤ HÔM NAY");
  EXPECT_EQ(r.button("_lobby_evo_cta"), "► ĐUA NGAY >>");
}

// Codes are read without entering the lobby, so the bare game rig is enough and the pending code
// can be inspected directly.
TEST(PageChallengeCode, AnOversizedOrOddCodeIsDroppedWithOneLogLine) {
  GameRig rig(testrig::RigOptions{});
  Main& m = *rig.main;
  // The mark is set once, so the log counts below add up: 1 after the long code, 2 after the one
  // with a line break, and still 2 after the good one.
  const testrig::RigMark from = rig.mark();
  m.evolution.read_page_challenge_code(std::string(65, 'A'));
  EXPECT_TRUE(m.evolution._pending_challenge_code.empty());
  EXPECT_EQ(rig.log_since(from).size(), 1u);
  // A line break inside the code rejects the whole of it; it is not cut out to leave GHOST.
  m.evolution.read_page_challenge_code(std::string("GH\nOST"));
  EXPECT_TRUE(m.evolution._pending_challenge_code.empty());
  EXPECT_EQ(rig.log_since(from).size(), 2u);
  // Spaces around the code are trimmed and letters raised to capitals, so " gh-1 " is kept as
  // GH-1, hyphen included, without a log line.
  m.evolution.read_page_challenge_code(std::string(" gh-1 "));
  EXPECT_EQ(m.evolution._pending_challenge_code, "GH-1");
  EXPECT_EQ(rig.log_since(from).size(), 2u);
}

}  // namespace
}  // namespace zv::lobbytest

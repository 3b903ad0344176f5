// The finish screen on the driven clock: the countdown without cards, a flip with its fade and
// return, a refused flip, the skip, the popup waiting forever, the card buttons and their
// payloads, the texts, the stale-room guard, the ghost button and the time-trial wait.
#include <gtest/gtest.h>

#include <cmath>

#include "core/asset_mgr.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "finish/finish_fixture.h"
#include "lobby/rooms.h"
#include "presentation/finish_screen.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "race/race_load.h"

namespace zv::finishtest {
namespace {

// A finish with canFlipCard false shows the panel at once and starts the ten second countdown in
// the same step.
TEST(FinishFlow, WithoutCardsThePanelCountsDownThenTheRoom) {
  FinishRig r;
  r.feed("S2C_RACE_FINISH", finish_payload(false));
  Main& m = r.m();
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_TRUE(m.podium.podium_active);
  EXPECT_FALSE(m.race_load.race_can_move());
  EXPECT_TRUE(m.finish.finish_panel->is_visible_in_tree());
  EXPECT_FALSE(r.w("finish_card_popup") && r.shown("finish_card_popup"));
  // last_sent gives back an empty SentOp when nothing matches, so comparing the op with its own
  // name checks that it was sent at all.
  EXPECT_EQ(r.last_sent("C2S_QUEST_LIST").op, "C2S_QUEST_LIST");
  // Each pass is exactly one second, 99 frames and then 1. The button rounds the rest up: 0.99 s
  // in, 9.01 s remain and it reads 10s. In the last pass 0.01 s remains, it reads 1s and the state
  // is still racing; the closing frame completes the ten seconds.
  for (int s = 10; s >= 1; --s) {
    r.tick(0.99);
    EXPECT_EQ(r.text("finish_btn_back"), "◄ ROOM (" + std::to_string(s) + "s)");
    EXPECT_EQ(m.screens.ui_state, UiState::racing);
    r.tick(0.01);
  }
  EXPECT_EQ(m.screens.ui_state, UiState::room);
  EXPECT_FALSE(m.podium.podium_active);
  EXPECT_EQ(r.rig->sounds().back(), "bgm_lobby_1.ogg");
}

TEST(FinishFlow, TheFinishStopsTheRaceWithThreeSoundsAndHidesTheHudParts) {
  FinishRig r;
  Main& m = r.m();
  RaceHud& h = m.hud;
  r.step(0.5);
  // Without a running engine here, the stop looked for below would prove nothing.
  ASSERT_TRUE(r.rig->audio.is_playing(m.assets.engine_player())) << "the engine hums";
  const testrig::RigMark from = r.rig->mark();
  // Mark and call count are both taken before the feed, so the checks below see just what the
  // finish causes.
  const size_t calls = r.rig->audio.calls.size();
  r.feed("S2C_RACE_FINISH", finish_payload());
  EXPECT_FALSE(m.race_load.race_can_move());
  // The engine stops; three sounds at their pitch and volume, the cheer by the profile's gender
  // ("M" when missing).
  bool engine_stopped = false;
  for (size_t i = calls; i < r.rig->audio.calls.size(); ++i)
    engine_stopped |= r.rig->audio.calls[i].what == "stop" &&
                      r.rig->audio.calls[i].player == m.assets.engine_player().index;
  EXPECT_TRUE(engine_stopped);
  const std::vector<std::string> sounds = r.rig->sounds_since(from);
  const std::vector<std::string> want = {"sfx_finish.ogg", "sfx_win.ogg", "sfx_cheer_m.ogg"};
  // An ASSERT, because begin() + 3 on a shorter list would run past its end. Sounds after the
  // third are not compared.
  ASSERT_GE(sounds.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(sounds.begin(), sounds.begin() + 3), want);
  const float volumes[] = {0.95f, 0.85f, 0.80f};
  const auto& ac = r.rig->audio.calls;
  size_t played = 0;
  // Visits the first three plays outside the engine's player, in the order of want and volumes.
  // The scan starts at calls, so plays from before the finish don't count.
  for (size_t i = calls; i < ac.size() && played < 3; ++i) {
    if (ac[i].what != "play" || ac[i].player == m.assets.engine_player().index) continue;
    // Start values that no expected setting can equal: -1 is no pitch in use, and the expected
    // levels lie below 0 dB. If a play had no pitch or volume call before it, they would stay and
    // fail the checks.
    double pitch = -1, db = 1;
    // Walks back from the play on the same player, so the first pitch and the first volume met are
    // the latest ones set before it.
    for (size_t j = i; j-- > calls;) {
      if (ac[j].player != ac[i].player) continue;
      if (ac[j].what == "pitch" && pitch < 0) pitch = ac[j].value;
      if (ac[j].what == "volume" && db > 0) db = ac[j].value;
    }
    EXPECT_NEAR(pitch, 1.0, 1e-4) << want[played];
    // Decibels from the product of linear factors. With sfx_volume_linear at 1, the first sound
    // has 0.78 * 0.95 = 0.741, which is about -2.6 dB.
    EXPECT_NEAR(db, 20 * std::log10(m.assets.sfx_volume_linear * 0.78 * volumes[played]), 1e-3)
        << want[played];
    ++played;
  }
  // Fewer than three plays would end the loop without a failed check, so the number is checked
  // too.
  EXPECT_EQ(played, 3u);
  // The hide list; the quit button stays.
  const std::pair<const char*, ui::Control*> hidden[] = {
      {"left pads", h.left_touch_pad.get()},
      {"right pads", h.right_touch_pad.get()},
      {"auto pill", h.auto_status_pill.get()},
      {"quick chat", h.quick_chat_bar.get()},
      {"slot frame", h.race_slot_frame.get()},
      {"minimap", h.minimap_widget.get()},
      {"dial", h.tacho_widget.get()},
      {"n2o", h.tex_n2o_bar.get()},
      {"n2o glow", h.tex_n2o_full_glow.get()},
      {"co-op", h.cooper_bar_wrap.get()},
      {"rank list", h.rank_list_vbox.get()},
      {"rank box", h.lbl_rank ? h.lbl_rank->parent() : nullptr},
      {"wrong way", h.lbl_wrong_way.get()},
      {"turn", h.lbl_turn_warn.get()},
      {"hazard", h.lbl_hazard_warn.get()},
      {"finish count", h.lbl_finish_countdown.get()},
      {"countdown", h.lbl_countdown.get()}};
  for (const auto& [what, c] : hidden) {
    // A missing widget must fail here instead of passing as hidden.
    ASSERT_TRUE(c) << what;
    EXPECT_FALSE(c->visible()) << what;
  }
  EXPECT_TRUE(h.btn_quit_race->is_visible_in_tree());
}

TEST(FinishFlow, FlipShowsTheRewardFadesAt185AndReturnsTenSecondsLater) {
  FinishRig r("vi");
  r.feed("S2C_RACE_FINISH", finish_payload());
  Main& m = r.m();
  ASSERT_TRUE(r.shown("finish_card_popup"));
  EXPECT_FALSE(m.finish.finish_panel->is_visible_in_tree());
  EXPECT_EQ(r.text("finish_card_status"), "♦ CHỌN 1 THẺ NHẬN QUÀ ♦");
  ASSERT_TRUE(r.rig->click("finish_card_2"));
  EXPECT_EQ(r.last_sent("C2S_FINISH_CARD_FLIP").d, Json({{"cardIdx", 2}}));
  // The buttons lock on the click, before the server answers, so a second click can't send another
  // flip.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(r.w<ui::Button>("finish_card_" + std::to_string(i))->disabled());
  EXPECT_DOUBLE_EQ(m.finish.finish_auto_room_t(), 0.0);  // no return while the cards wait
  r.feed("S2C_FINISH_CARD_RESULT", card_result(true));
  // The text is the reward's labelVi, since the rig runs in "vi"; the chosen index in the answer
  // is 1 although card 2 was clicked, and the status follows the reward.
  EXPECT_EQ(r.text("finish_card_status"), "♦ +20 Phiếu ♦");
  EXPECT_FALSE(r.shown("finish_card_skip"));
  // The result's toast stands under the popup, clear of the status line and the cards.
  r.tick(0.02);
  const ui::Rect2 toast = m.kit.toast_lbl->global_rect();
  for (const char* key : {"finish_card_status", "finish_card_0", "finish_card_popup"}) {
    const ui::Rect2 o = r.w(key)->global_rect().intersection(toast);
    // The overlap's area is zero as soon as one side is zero, so rectangles that merely touch
    // pass.
    EXPECT_EQ(o.size.x * o.size.y, 0.0f) << key;
  }
  r.tick(1.80);
  EXPECT_FALSE(m.finish.finish_panel->is_visible_in_tree());
  r.tick(0.06);
  EXPECT_TRUE(m.finish.finish_panel->is_visible_in_tree());
  EXPECT_TRUE(r.shown("finish_card_popup"));  // fading
  r.tick(0.4);
  EXPECT_FALSE(r.shown("finish_card_popup"));
  // After the fade the popup is hidden by its visibility and its alpha is back at 1, so showing it
  // again would not show it transparent.
  EXPECT_FLOAT_EQ(r.w("finish_card_popup")->modulate().a, 1.0f);
  // 7.69 s on top of the 2.28 s already run makes 9.97 s: 0.03 s remains, which rounds up to 1s.
  r.tick(10.0 - 2.26 - 0.05);
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_EQ(r.text("finish_btn_back"), "◄ PHÒNG (1s)");
  r.tick(0.1);
  EXPECT_EQ(m.screens.ui_state, UiState::room);
}

TEST(FinishFlow, RefusedFlipToastsAndSkipIsTheWayOut) {
  FinishRig r;
  r.feed("S2C_RACE_FINISH", finish_payload());
  Main& m = r.m();
  ASSERT_TRUE(r.rig->click("finish_card_0"));
  r.feed("S2C_FINISH_CARD_RESULT", card_result(false));
  EXPECT_EQ(r.last_toast(), "Already flipped!");
  // A refusal does not unlock the cards, so there is no second try and the skip button has to
  // stay.
  EXPECT_TRUE(r.w<ui::Button>("finish_card_1")->disabled());
  EXPECT_TRUE(r.shown("finish_card_skip"));
  // Three times the countdown's length, to show that a refusal does not start it.
  r.tick(30.0);  // nothing happens without a skip
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_FALSE(m.finish.finish_panel->is_visible_in_tree());
  ASSERT_TRUE(r.rig->click("finish_card_skip"));
  EXPECT_FALSE(r.shown("finish_card_popup"));
  EXPECT_TRUE(m.finish.finish_panel->is_visible_in_tree());
  // The ten seconds start at the skip, whatever time the popup stood before: racing at 9.9 s, in
  // the room at 10.1 s.
  r.tick(9.9);
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  r.tick(0.2);
  EXPECT_EQ(m.screens.ui_state, UiState::room);
}

TEST(FinishFlow, AFadeOfAnOlderPopupLeavesTheNewFinishAlone) {
  FinishRig r;
  Main& m = r.m();
  r.feed("S2C_RACE_FINISH", finish_payload());
  ASSERT_TRUE(r.rig->click("finish_card_1"));
  r.feed("S2C_FINISH_CARD_RESULT", card_result(true));
  // Past the fade's start at 1.85 s and before its end, so the second finish arrives while the
  // popup is half gone.
  r.tick(1.9);  // the fade runs
  r.feed("S2C_RACE_FINISH", finish_payload());
  // Long enough for the old fade to have ended. If it still acted on the new popup, that would now
  // be hidden or see-through.
  r.tick(1.0);
  EXPECT_TRUE(r.shown("finish_card_popup"));
  EXPECT_FLOAT_EQ(r.w("finish_card_popup")->modulate().a, 1.0f);
  EXPECT_FALSE(r.w<ui::Button>("finish_card_0")->disabled());
  EXPECT_FALSE(m.finish.finish_panel->is_visible_in_tree());
}

TEST(FinishCards, LikeAndFriendButtonsByKindOfRacer) {
  FinishRig r("vi");
  r.feed("S2C_RACE_FINISH", finish_payload(false));
  // Standings cards are keyed by uid, the reward cards by index.
  const std::string me = "finish_card_" + std::to_string(ME);
  EXPECT_TRUE(r.w(me));
  EXPECT_FALSE(r.w(me + "_like"));
  EXPECT_FALSE(r.w(me + "_add"));
  EXPECT_TRUE(r.w("finish_card_-3_like"));  // a bot can be liked, not befriended
  EXPECT_FALSE(r.w("finish_card_-3_add"));
  ASSERT_TRUE(r.rig->click("finish_card_202_like"));
  EXPECT_EQ(r.last_sent("C2S_PLAYER_LIKE").d, Json({{"targetUid", 202}}));
  // The button changes on the click itself; no answer from the server has been fed.
  EXPECT_EQ(r.text("finish_card_202_like"), "OK");
  EXPECT_TRUE(r.w<ui::Button>("finish_card_202_like")->disabled());
  EXPECT_EQ(r.text("finish_card_202_add"), "+BẠN");
  ASSERT_TRUE(r.rig->click("finish_card_202_add"));
  EXPECT_EQ(r.last_sent("C2S_FRIEND_ADD").d,
            Json({{"targetUid", 202}, {"targetName", "Racer202"}}));
  EXPECT_EQ(r.text("finish_card_202_add"), "OK");
}

TEST(FinishTexts, TeamTagRewardsNamesAndMissingMe) {
  FinishRig r;
  Json d = finish_payload(false);
  d["mode"] = "cooper";
  d["winningTeam"] = "red";
  // My uid is left out on purpose, for the checks on a missing own standing below.
  d["standings"] = Json::array({standing(202, 1,
                                         {{"rewardGold", 12345},
                                          {"rewardCoupons", 12345},
                                          {"teamWinBonus", true},
                                          {"nickname", "Abcdefghijklmnopqrst"}}),
                                standing(303, 2, {{"finished", false}, {"newRecord", true}})});
  r.feed("S2C_RACE_FINISH", d);
  EXPECT_EQ(r.text("finish_title"),
            "RACE RESULTS • " + r.m().rooms._track_display_name(r.m().rooms.current_room));
  // The tag in its team's colour, not the title's gold.
  EXPECT_EQ(r.text("finish_team_tag"), " • [RED +25%]");
  EXPECT_EQ(r.w<ui::Label>("finish_team_tag")->font_color(), FINISH_TAG_RED);
  EXPECT_NE(r.w<ui::Label>("finish_title")->font_color(), FINISH_TAG_RED);
  // Gold gets a thousands separator and coupons do not, hence the same amount for both.
  EXPECT_EQ(r.text("finish_card_202_rewardGold"), "+12,345");
  EXPECT_EQ(r.text("finish_card_202_rewardCoupons"), "+12345");
  // The name is cut to 15 characters, and the bonus tag is added after the cut so that it stays
  // whole.
  EXPECT_EQ(r.text("finish_card_202_name"), "Abcdefghijklmno [+25%]");
  // standing() still gives this racer a time of 63000 ms; finished being false outweighs it.
  EXPECT_EQ(r.text("finish_card_303_time"), "DNF");
  EXPECT_FALSE(r.w("finish_card_303_rewardGold"));
  // Not in the standings: rank 1 without a time, and the rank-1 headline.
  EXPECT_EQ(r.text("finish_rank_pill"), "TOP #1");
  // A challenge needs a time of my own to beat, and there is none here.
  EXPECT_TRUE(r.w<ui::Button>("finish_btn_ghost")->disabled());
  ASSERT_TRUE(r.rig->click("finish_btn_share"));
  EXPECT_EQ(r.m().finish._finish_share_card["headline"], "TOP #1 VICTORY!");
  EXPECT_EQ(r.m().finish._finish_share_card["timeStr"], "--:--.--");
  EXPECT_EQ(r.m().finish._finish_share_card["shareUrl"],
            NetEndpoints{}.default_origin + "/?ref=" + std::to_string(ME));
}

TEST(FinishTexts, OneStandingOneColumnSixStandingsTwo) {
  FinishRig r;
  Json d = finish_payload(false);
  // Rank 2 gives 60000 + 2 * 1500 = 63000 ms, the time expected in the pill and as the challenge's
  // targetMs.
  d["standings"] = Json::array({standing(ME, 2)});
  r.feed("S2C_RACE_FINISH", d);
  EXPECT_EQ(r.w<ui::GridContainer>("finish_grid")->columns(), 1);
  EXPECT_EQ(r.text("finish_rank_pill"), "TOP #2 • " + r.m().hud._fmt_ms(63000));
  ASSERT_TRUE(r.rig->click("finish_btn_ghost"));
  EXPECT_EQ(r.last_sent("C2S_EVOLUTION_ACTION").d, Json({{"action", "create_challenge"},
                                                         {"trackId", "MAP12"},
                                                         {"targetMs", 63000},
                                                         {"kartId", 10020}}));
  d["standings"] = Json::array();
  for (int i = 1; i <= 6; ++i) d["standings"].push_back(standing(300 + i, i));
  // A second finish on the same rig, so the grid must follow the new standings and not keep its
  // single column.
  r.feed("S2C_RACE_FINISH", d);
  EXPECT_EQ(r.w<ui::GridContainer>("finish_grid")->columns(), 2);
}

TEST(FinishRoom, ARoomOpAfterTheFinishIsNotReplacedByThePayloadsRoom) {
  for (bool newer : {false, true}) {
    SCOPED_TRACE(newer ? "room op after the finish" : "no room op");
    FinishRig r;
    r.feed("S2C_RACE_FINISH", finish_payload(false));
    // The same id and status as the payload's room, so the name alone tells which of the two was
    // kept.
    const Json later = {{"id", 7}, {"status", "waiting"}, {"name", "later"}};
    if (newer) r.feed("S2C_ROOM_STATE", {{"room", later}});
    // A room state during the podium updates the room but does not leave the screen; the click
    // below does that.
    EXPECT_EQ(r.m().screens.ui_state, UiState::racing);
    ASSERT_TRUE(r.rig->click("finish_btn_again"));
    EXPECT_EQ(r.m().screens.ui_state, UiState::room);
    EXPECT_EQ(jstr(r.m().rooms.current_room, "name"), newer ? "later" : "payload");
  }
}

TEST(FinishTimeTrial, WaitsWithANoticeThenARoomStateLeadsToTheRoom) {
  FinishRig r;
  Main& m = r.m();
  r.feed("S2C_RACE_FINISH", finish_payload(false));
  ASSERT_TRUE(r.rig->click("finish_btn_time_trial"));
  EXPECT_EQ(r.last_sent("C2S_ROOM_CREATE").d, Json({{"mode", "ghost"}, {"trackId", "MAP12"}}));
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_FALSE(m.podium.podium_active);
  EXPECT_FALSE(m.finish.finish_panel->is_visible_in_tree());
  EXPECT_TRUE(r.shown("finish_time_trial_notice"));
  // Two seconds beyond the countdown that the finish had started, so a timer still running would
  // have led to the room.
  r.tick(12.0);  // no automatic return any more
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  // While the trial is awaited, a room state does change the screen, unlike one that comes during
  // the podium.
  r.feed("S2C_ROOM_STATE", {{"room", {{"id", 9}, {"mode", "ghost"}, {"status", "waiting"}}}});
  EXPECT_EQ(m.screens.ui_state, UiState::room);
  EXPECT_FALSE(r.shown("finish_time_trial_notice"));
  EXPECT_EQ(jint(m.rooms.current_room, "id"), 9);
}

TEST(FinishTimeTrial, ARaceLoadStartsTheTrialAndEndsTheWait) {
  FinishRig r;
  r.feed("S2C_RACE_FINISH", finish_payload(false));
  ASSERT_TRUE(r.rig->click("finish_btn_time_trial"));
  r.load(racetest::race_load("ghost"));
  EXPECT_EQ(r.m().screens.ui_state, UiState::racing);
  // The wait must end with the load. Left pending, it would let the next room state pull the
  // player out of the new race.
  EXPECT_FALSE(r.m().finish.time_trial_pending());
  EXPECT_FALSE(r.shown("finish_time_trial_notice"));
  // A room state during the new race stays a room update.
  r.feed("S2C_ROOM_STATE", {{"room", {{"id", 9}, {"status", "racing"}}}});
  EXPECT_EQ(r.m().screens.ui_state, UiState::racing);
}

}  // namespace
}  // namespace zv::finishtest

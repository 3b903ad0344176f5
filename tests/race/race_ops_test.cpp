// The race rows of the op table and the race sections of the frame: the countdown and its
// sounds, GO, laps with the final-lap pitch, finisher callouts in both languages, the reward
// cards turning, quick-chat bubbles and their fade, and what the podium and the lobby stop.
#include "race/race_ops.h"

#include <gtest/gtest.h>

#include "core/modal_window.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/host_page.h"
#include "engine/ui/widgets.h"
#include "presentation/finish_screen.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "race/frame_update.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

// The pitch the last play of `sound` was given (its player's pitch call just before it).
float pitch_of_last(const RaceRig& r, const std::string& sound) {
  // The recorded calls are scanned backwards: the outer loop finds a play of the sound, the inner
  // one the nearest earlier pitch call on the same player. A play with no pitch call before it
  // does not end the search, which moves on to an earlier play. Both loops use `i-- > 0` because
  // size_t cannot go below zero.
  const auto& calls = r.rig->audio.calls;
  for (size_t i = calls.size(); i-- > 0;)
    if (calls[i].what == "play" && calls[i].sound == sound)
      for (size_t j = i; j-- > 0;)
        if (calls[j].what == "pitch" && calls[j].player == calls[i].player)
          return static_cast<float>(calls[j].value);
  // No such pair was recorded. The pitches expected in these tests are all positive, so -1 fails
  // the comparison instead of passing for a real value.
  return -1;
}

TEST(Countdown, ShowsEachSecondWithItsSoundThenGo) {
  RaceRig r;
  // Marked before the load, so that the sound played while loading is counted below: one from the
  // load plus one each for 3, 2 and 1 makes the 4 ticks expected.
  const testrig::RigMark from = r.rig->mark();
  r.load(race_load());  // 3.5 s: 4 shows first, silently
  Main& m = r.m();
  EXPECT_EQ(m.hud.lbl_countdown->text(), "4");
  struct Step {
    double sec;
    const char* shown;
    const char* sound;
    float pitch;
  } steps[] = {{0.5, "3", "sfx_countdown.ogg", 0.92f},
               {1.0, "2", "sfx_countdown.ogg", 1.02f},
               {1.0, "1", "sfx_countdown.ogg", 1.15f},
               {1.05, "GO!!", "sfx_nitro.ogg", 1.36f}};
  // The steps run in sequence on one rig, each starting where the last one ended: 3.5 - 0.5 = 3.0
  // shows 3, then 2.0 shows 2, 1.0 shows 1, and the 1.05 step passes zero by 0.05 s and shows GO.
  // Reordering the rows would break the expected texts.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shown);
    r.step(s.sec);
    EXPECT_EQ(m.hud.lbl_countdown->text(), s.shown);
    EXPECT_EQ(r.rig->sounds().back(), s.sound);
    EXPECT_FLOAT_EQ(pitch_of_last(r, s.sound), s.pitch);
  }
  // One sound per second shown, after the load's own tick.
  int ticks = 0, nitros = 0;
  for (const std::string& s : r.rig->sounds_since(from)) {
    ticks += s == "sfx_countdown.ogg";
    nitros += s == "sfx_nitro.ogg";
  }
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(nitros, 1);
}

TEST(Countdown, DefaultShowsFourSilentlyAndGoStopsIt) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  EXPECT_EQ(m.hud.lbl_countdown->text(), "4");
  EXPECT_EQ(m.race_load._last_countdown_sec, 4);
  r.step(0.5);
  EXPECT_EQ(m.hud.lbl_countdown->text(), "3");
  // The op arrives with about 3 s still to run, so the zero countdown, the text and the sound
  // checked next come from the op and not from time passing. No frame is stepped in between.
  r.feed("S2C_RACE_GO");
  EXPECT_TRUE(m.race_load.race_can_move());
  EXPECT_DOUBLE_EQ(m.race_load.race_countdown_left(), 0.0);
  EXPECT_EQ(m.hud.lbl_countdown->text(), "GO!!");
  EXPECT_EQ(r.rig->sounds().back(), "sfx_nitro.ogg");
  // Brackets how long GO stays up: still shown 0.7 s after the op, gone by 0.9 s.
  r.step(0.7);
  EXPECT_EQ(m.hud.lbl_countdown->text(), "GO!!");
  r.step(0.2);
  EXPECT_EQ(m.hud.lbl_countdown->text(), "");
}

TEST(Sections, PodiumAndLobbyStopTheRaceSections) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  r.feed("S2C_RACE_QUICK_CHAT", {{"uid", 202}, {"textEn", "Hi"}});
  const double left = m.race_load.race_countdown_left();
  // Only the flag is set, with no finish op, so the UI state stays racing and the flag alone has
  // to hold the countdown and the bubble still.
  m.podium.podium_active = true;
  r.step(1.0);
  EXPECT_DOUBLE_EQ(m.race_load.race_countdown_left(), left);  // the podium: nothing races
  EXPECT_DOUBLE_EQ(m.frame_state._kart_chat_bubbles.at(202).t, 3.2);
  m.podium.podium_active = false;
  r.step(1.0);
  // The bubble's 3.2 s did not run under the podium, so this is its first second: 3.2 - 1.0 = 2.2.
  EXPECT_NEAR(m.frame_state._kart_chat_bubbles.at(202).t, 2.2, 0.05);
  const double running = m.race_load.race_countdown_left();
  EXPECT_NEAR(running, left - 1.0, 0.05);
  // Leaving the race view stops its sections and takes its karts and their bubbles along.
  m.screens._set_ui_state(UiState::lobby);
  r.step(1.0);
  // The countdown keeps the value it had on leaving; it is neither run down nor reset.
  EXPECT_DOUBLE_EQ(m.race_load.race_countdown_left(), running);
  EXPECT_TRUE(m.frame_state._kart_chat_bubbles.empty());
  EXPECT_TRUE(m.racers.racer_nodes.empty());
}

TEST(Laps, OwnLapsOnlyWithTheFinalLapPitch) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  // Lap 2 of 2 is a final lap, but another racer's. The music would speed up here if the uid were
  // not compared with the player's own.
  r.feed("S2C_LAP_EVENT", {{"uid", 202}, {"lap", 2}, {"totalLaps", 2}});
  EXPECT_FLOAT_EQ(r.rig->audio.pitch(m.assets.music_player()), 1.0f);
  r.feed("S2C_LAP_EVENT", {{"uid", ME}, {"lap", 2}, {"totalLaps", 3}});
  EXPECT_EQ(r.last_toast(), "♦ Lap 2 / 3");
  EXPECT_EQ(r.rig->sounds().back(), "sfx_item_get.ogg");
  r.step(1.0);
  // A lap equal to totalLaps is the final one. The same lap 2 was an ordinary lap above, where
  // totalLaps was 3.
  r.feed("S2C_LAP_EVENT", {{"uid", ME}, {"lap", 2}, {"totalLaps", 2}});
  EXPECT_FLOAT_EQ(r.rig->audio.pitch(m.assets.music_player()), 1.06f);
  EXPECT_FLOAT_EQ(pitch_of_last(r, "sfx_cww.ogg"), 1.08f);
  EXPECT_EQ(m.hud.lbl_callout->text(), "FINAL LAP!");
  EXPECT_EQ(r.last_toast(), "♦ FINAL LAP! SPRINT TO FINISH!");
  // The finish sets the music back.
  r.feed("S2C_RACE_FINISH", {{"standings", Json::array()}});
  EXPECT_FLOAT_EQ(r.rig->audio.pitch(m.assets.music_player()), 1.0f);
}

TEST(Laps, TheLeaveDialogStaysAboveTheLapLine) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  ASSERT_TRUE(r.rig->click("btn_quit_race"));
  ui::Control* holder = m.modal.modal_holder.get();
  ASSERT_TRUE(holder && holder->visible());
  r.feed("S2C_LAP_EVENT", {{"uid", ME}, {"lap", 2}, {"totalLaps", 3}});
  ASSERT_EQ(r.last_toast(), "♦ Lap 2 / 3");
  ui::Control* toast = m.kit.toast_lbl.get();
  // The z indexes compared below belong to children of one parent; under different parents the
  // numbers alone would not tell which is drawn on top.
  ASSERT_EQ(toast->parent(), holder->parent());
  EXPECT_LT(toast->z_index(), holder->z_index()) << "the dialog is drawn over the lap line";
  EXPECT_GT(toast->z_index(), m.hud.race_hud->z_index()) << "the lap line over the HUD";
  // Outside a race a toast stays above every dialog (a shop's refusal over the shop).
  holder->hide();
  m.screens._set_ui_state(UiState::lobby);
  m.kit._show_toast("x");
  // The order is the reverse of the one in the race, where the toast had to be below the holder.
  // The z index therefore has to depend on the UI state when the toast is shown.
  EXPECT_GT(toast->z_index(), holder->z_index());
}

TEST(RaceOpDefaults, EachMissingKeyReadsAsItsDefault) {
  // Records with keys left out, so each default shows (fixtures that send every key hide a
  // wrong one): lap 1, totalLaps 2, rank 1, finishTimeMs 0, nickname "Racer", texts "GG!",
  // message "Already flipped!".
  const std::string zero = [] {
    // The text for 0 ms comes from the HUD's own formatter, so these rows test the default time
    // and not the time format. The rig made for it is gone before the rows build theirs.
    RaceRig r;
    return r.m().hud._fmt_ms(0);
  }();
  const struct {
    const char* what;
    const char* op;
    Json d;
    // The finisher rows leave this empty although they do show a toast: its text contains the
    // formatted zero time, so the loop fills it in.
    const char* toast;    // "" for none
    const char* callout;  // nullptr: not checked
  } rows[] = {
      {"lap and laps", "S2C_LAP_EVENT", {{"uid", ME}}, "♦ Lap 1 / 2", nullptr},
      {"laps",
       "S2C_LAP_EVENT",
       {{"uid", ME}, {"lap", 2}},
       "♦ FINAL LAP! SPRINT TO FINISH!",
       "FINAL LAP!"},
      {"lap", "S2C_LAP_EVENT", {{"uid", ME}, {"totalLaps", 3}}, "♦ Lap 1 / 3", nullptr},
      {"uid", "S2C_LAP_EVENT", {{"lap", 2}, {"totalLaps", 3}}, "", nullptr},
      {"rank and time",
       "S2C_RACER_FINISHED",
       {{"uid", ME}, {"nickname", "Me"}},
       "",
       "FINISH! • #1 CHAMPION!"},
      {"time",
       "S2C_RACER_FINISHED",
       {{"uid", ME}, {"nickname", "Me"}, {"rank", 2}},
       "",
       "FINISH! • RANK #2"},
      {"names and texts", "S2C_RACE_QUICK_CHAT", {{"uid", 202}}, "[Racer]: GG!", nullptr},
      {"message", "S2C_FINISH_CARD_RESULT", Json::object(), "Already flipped!", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.op) + " without " + row.what);
    // A new rig for each row, so that no toast, callout or lap state of one row can satisfy the
    // next.
    RaceRig r;
    r.load(race_load());
    r.feed("S2C_RACE_GO");
    r.step(1.0);
    Main& m = r.m();
    // Emptied after the countdown is over, so a callout found below was written by the op under
    // test and is not a leftover GO.
    m.hud.lbl_callout->set_text("");
    const testrig::RigMark from = r.rig->mark();
    r.feed(row.op, row.d);
    const std::vector<std::string> toasts = r.rig->toasts_since(from);
    std::string want = row.toast;
    if (std::string(row.op) == "S2C_RACER_FINISHED") want = "♦ Me finished in " + zero;
    if (want.empty())
      EXPECT_TRUE(toasts.empty()) << (toasts.empty() ? "" : toasts.back());
    else
      EXPECT_EQ(toasts.empty() ? "" : toasts.back(), want);
    if (row.callout) {
      EXPECT_EQ(m.hud.lbl_callout->text(), row.callout);
    }
  }
}

TEST(Laps, AnotherRacersLapChangesNothing) {
  RaceRig r;
  r.load(race_load());
  const testrig::RigMark from = r.rig->mark();
  // The record is a final lap, which for the player's own uid would bring a toast, a sound and a
  // callout.
  r.feed("S2C_LAP_EVENT", {{"uid", 202}, {"lap", 2}, {"totalLaps", 2}});
  EXPECT_TRUE(r.rig->toasts_since(from).empty());
  EXPECT_TRUE(r.rig->sounds_since(from).empty());
}

TEST(Finishers, CalloutsAndToastsInBothLanguages) {
  struct Case {
    const char* lang;
    int64_t uid, rank;
    const char* toast;
    const char* callout;  // "" when none
    float callout_blue;
  } cases[] = {
      {"en", 202, 2, "♦ Racer202 finished in 01:05.43", "", 0},
      {"en", ME, 1, "♦ Racer101 finished in 01:05.43", "FINISH! • #1 CHAMPION!", 0.22f},
      {"en", ME, 4, "♦ Racer101 finished in 01:05.43", "FINISH! • RANK #4", 1.0f},
      {"vi", 202, 3, "♦ Racer202 đã cán đích (01:05.43)!", "", 0},
      {"vi", ME, 1, "♦ Racer101 đã cán đích (01:05.43)!", "CÁN ĐÍCH! • #1 QUÁN QUÂN!", 0.22f},
      {"vi", ME, 4, "♦ Racer101 đã cán đích (01:05.43)!", "CÁN ĐÍCH! • HẠNG #4", 1.0f},
  };
  // The finish time sent is 65432 ms, that is 1 min 5.432 s, shown as 01:05.43 in both languages.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.callout);
    RaceRig r(c.lang);
    r.load(race_load());
    Main& m = r.m();
    m.hud.lbl_callout->set_text("");
    r.feed("S2C_RACER_FINISHED", {{"uid", c.uid},
                                  {"rank", c.rank},
                                  {"finishTimeMs", 65432},
                                  {"nickname", "Racer" + std::to_string(c.uid)}});
    EXPECT_EQ(r.last_toast(), c.toast);
    EXPECT_EQ(m.hud.lbl_callout->text(), c.callout);
    // An empty callout marks the rows of another racer: they get the toast, but celebrate_t must
    // stay 0.
    if (*c.callout) {
      EXPECT_DOUBLE_EQ(m.placement.chase.celebrate_t, 2.6);
      EXPECT_EQ(r.rig->sounds().back(), "sfx_finish.ogg");
    } else {
      EXPECT_DOUBLE_EQ(m.placement.chase.celebrate_t, 0.0);
    }
    // No frame runs between the two ops, so celebrate_t drops from 2.6 to 0 through the finish
    // itself and not by counting down.
    r.feed("S2C_RACE_FINISH", {});
    EXPECT_DOUBLE_EQ(m.placement.chase.celebrate_t, 0.0);
  }
}

// Plain pointers to widgets created under root_ctrl. The struct does not free them, and a pointer
// is no longer usable once its widget has been freed.
struct CardScreen {
  std::vector<ui::Button*> btns;
  ui::Label* status = nullptr;
  ui::Button* close = nullptr;
};

// Builds by hand just the widgets the card result works on and registers them with the finish
// screen, so the op can be tested without a full finish screen. The count is free, to allow fewer
// buttons than cards.
CardScreen make_cards(Main& m, int count) {
  CardScreen s;
  ui::Control& root = *m.kit.root_ctrl;
  for (int i = 0; i < count; ++i) {
    auto* b = root.add<ui::Button>("?");
    b->set_size({120, 160});
    m.finish._finish_card_btns.emplace_back(b);
    s.btns.push_back(b);
  }
  s.status = root.add<ui::Label>("");
  s.close = root.add<ui::Button>("X");
  m.finish._finish_card_status_lbl = s.status;
  m.finish._finish_card_close_btn = s.close;
  return s;
}

// The fifth card has no button, so the reveal has to stop at the shorter of the two lists.
TEST(FinishCards, FiveCardsOnFourButtonsRevealFourAndTheChosenGrows) {
  RaceRig r;
  r.load(race_load());  // the cards turn on the podium of a race
  Main& m = r.m();
  CardScreen s = make_cards(m, 4);
  Json cards = Json::array();
  for (int i = 0; i < 5; ++i)
    cards.push_back({{"type", i == 2 ? "coupons" : "gold"}, {"amount", 1000 + i}});
  r.feed("S2C_FINISH_CARD_RESULT",
         {{"ok", true}, {"chosenIdx", 1}, {"cards", cards}, {"reward", {{"amount", 2500}}}});
  for (ui::Button* b : s.btns) {
    EXPECT_TRUE(b->disabled());
    EXPECT_EQ(b->text(), "");
  }
  // The amount is the reward's 2500, not the 1001 of the chosen card, and without a label it is
  // shown as a signed number with a thousands separator.
  EXPECT_EQ(s.status->text(), "♦ +2,500 ♦");
  EXPECT_FALSE(s.close->visible());
  EXPECT_EQ(r.last_toast(), "♦ Lucky Card:");  // nothing after it (the toast trims)
  EXPECT_DOUBLE_EQ(m.finish.finish_card_hide_t(), 1.85);
  EXPECT_DOUBLE_EQ(m.finish.finish_auto_room_t(), 10.0);
  EXPECT_EQ(r.rig->sounds().back(), "sfx_win.ogg");
  r.step(0.5);
  // Index 1 is the chosenIdx sent. By 0.5 s the chosen card has grown to 1.06 and the others have
  // shrunk to 0.96.
  EXPECT_NEAR(s.btns[1]->scale().x, 1.06f, 1e-3f);
  for (int i : {0, 2, 3}) EXPECT_NEAR(s.btns[i]->scale().x, 0.96f, 1e-3f);
}

TEST(FinishCards, ALabelledRewardAndARefusal) {
  RaceRig r("vi");
  r.load(race_load());
  Main& m = r.m();
  CardScreen s = make_cards(m, 3);
  r.feed("S2C_FINISH_CARD_RESULT", {{"ok", false}});
  EXPECT_EQ(r.last_toast(), "Already flipped!");
  EXPECT_EQ(s.btns[0]->text(), "?");  // the cards stay as they are
  s.btns[2]->queue_free();            // a card gone by the time the answer comes
  // The free runs now, so the result meets a card that no longer exists, with three cards sent for
  // two remaining buttons. s.btns[2] must not be used from here on.
  ui::flush_queued_frees();
  r.feed("S2C_FINISH_CARD_RESULT",
         {{"ok", true},
          {"cards", Json::array({{{"amount", 5}}, {{"amount", 6}}, {{"amount", 7}}})},
          {"reward", {{"amount", 5}, {"labelVi", "5 Vàng"}, {"labelEn", "5 Gold"}}}});
  // A label replaces the "+5" form, and the rig's language picks labelVi over labelEn.
  EXPECT_EQ(s.status->text(), "♦ 5 Vàng ♦");
  EXPECT_EQ(r.last_toast(), "♦ Nhận Thẻ Quà: 5 Vàng");
}

TEST(QuickChat, BubblesOverKartsThatExist) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  auto& bubbles = m.frame_state._kart_chat_bubbles;
  // No kart has uid 999: the toast and the sound still come, but no bubble is made.
  r.feed("S2C_RACE_QUICK_CHAT", {{"uid", 999}, {"nickname", "Ghost"}, {"textEn", "Hello"}});
  EXPECT_EQ(r.last_toast(), "[Ghost]: Hello");
  EXPECT_EQ(r.rig->sounds().back(), "sfx_item_get.ogg");
  EXPECT_TRUE(bubbles.empty());
  r.feed("S2C_RACE_QUICK_CHAT", {{"uid", 202}, {"textEn", "First"}});
  r.step(1.0);
  // A second message within the life of the first replaces it: one bubble, one node, and the time
  // back at the full 3.2 instead of 2.2. The name ends in U+202E, the right-to-left override,
  // which must not reach the toast.
  r.feed("S2C_RACE_QUICK_CHAT", {{"uid", 202}, {"nickname", "Kim\u202E"}, {"textEn", "GG!"}});
  EXPECT_EQ(r.last_toast(), "[Kim]: GG!");
  ASSERT_EQ(bubbles.size(), 1u);
  gfx::Label3D* lbl = bubbles.at(202).lbl.get();
  ASSERT_TRUE(lbl);
  EXPECT_EQ(lbl->text, "[ GG! ]");
  EXPECT_DOUBLE_EQ(bubbles.at(202).t, 3.2);
  EXPECT_EQ(count_named(m.racers.racer_nodes.at(202).root.get(), "ChatBubble"), 1);
  // Without the depth test the text stays readable when a kart or scenery is in front of it.
  EXPECT_TRUE(lbl->no_depth_test);
  EXPECT_EQ(lbl->position, (gfx::Vec3{0, 2.08f, 0}));
  // It fades over its last half second, then goes.
  r.step(2.9);
  // 3.2 - 2.9 leaves 0.3 s of the last 0.5, about 0.6 opaque for an even fade; the wide bounds
  // leave room for frame steps.
  EXPECT_GT(lbl->modulate.a, 0.2f);
  EXPECT_LT(lbl->modulate.a, 0.8f);
  // The time runs out here and the label goes with its bubble, so lbl must not be read after this
  // step.
  r.step(0.4);
  EXPECT_TRUE(bubbles.empty());
  EXPECT_EQ(count_named(m.racers.racer_nodes.at(202).root.get(), "ChatBubble"), 0);
}

TEST(QuickChat, VietnameseTextAndDefaults) {
  RaceRig r("vi");
  r.load(race_load());
  r.feed("S2C_RACE_QUICK_CHAT", {{"uid", 202}, {"textEn", "Nice"}, {"textVi", "Hay lắm"}});
  EXPECT_EQ(r.last_toast(), "[Racer]: Hay lắm");
  r.feed("S2C_RACE_QUICK_CHAT", {{"uid", 202}});
  EXPECT_EQ(r.last_toast(), "[Racer]: GG!");
}

TEST(RaceLoadArm, RecalibratesTiltOnThePageWhileTiltSteers) {
  // Declared before the rig, which is given its address: locals are destroyed in reverse order, so
  // the page outlives the rig.
  platform::FakeHostPage page;
  page.functions = {"__recalibrateTilt"};
  RaceRig r("en", false, &page);
  r.load(race_load());
  // With tilt steering off the load must not call the page function. The empty check comes first
  // because back() on an empty list is undefined.
  EXPECT_TRUE(page.calls.empty() || page.calls.back().name != "__recalibrateTilt");
  r.m().controls.tilt_steer_enabled = true;
  r.load(race_load());
  ASSERT_FALSE(page.calls.empty());
  EXPECT_EQ(page.calls.back().name, "__recalibrateTilt");
  EXPECT_EQ(r.m().screens.ui_state, UiState::racing);
}

TEST(SnapshotArm, MeasuresTheArrivalThenHandsTheRacersOver) {
  RaceRig r;
  r.load(race_load());
  PlaybackClock& clock = r.m().playback;
  r.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 5000}, {"racers", {racer(202, {{"x", 1.0}})}}});
  const double first = clock.net_snap_last_t();
  EXPECT_GT(first, 0.0);
  // The gap is 0.02 s longer than 1/30 s, and 0.18 of that excess gives the expected jitter of
  // 0.0036 s.
  r.rig->clock.advance_sec(0.0533);
  r.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 5053}, {"racers", {racer(202, {{"x", 2.0}})}}});
  EXPECT_NEAR(clock.net_jitter_sec(), 0.18 * 0.02, 1e-3);
  EXPECT_FLOAT_EQ(r.m().racers.racer_nodes.at(202).target_pos.x, 2.0f);
  // A pause of a second between races restarts the measurement without counting.
  const double jitter = clock.net_jitter_sec();
  r.rig->clock.advance_sec(1.0);
  // The record has no racers key: the arrival is still taken, and the 1 s gap leaves the jitter
  // exactly as it was.
  r.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 6100}});
  EXPECT_DOUBLE_EQ(clock.net_jitter_sec(), jitter);
}

TEST(EngineFeed, FollowsTheOwnRecord) {
  RaceRig r;
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  // Only the player's own record is sent, so the rise in engine pitch after a second can come from
  // nothing but its 200 km/h.
  r.feed("S2C_RACE_SNAPSHOT", {{"racers", {racer(ME, {{"speedKmh", 200}})}}});
  r.step(1.0);
  EXPECT_GT(r.m().assets.engine_pitch(), 1.1f);
}

}  // namespace
}  // namespace zv::racetest

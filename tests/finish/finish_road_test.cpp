// The finish screen against what a faulty server sends and what a player reaches: standings
// beyond a race's grid, finish after finish, and stale states after the podium.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/screen_states.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "finish/finish_fixture.h"
#include "lobby/rooms.h"
#include "presentation/finish_screen.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_widgets.h"

namespace zv::finishtest {
namespace {

Json many_standings(int64_t first_uid, int n) {
  Json s = Json::array({standing(ME, 1)});
  for (int i = 1; i < n; ++i) s.push_back(standing(first_uid + i, i + 1));
  return s;
}

// Standings beyond 16 are a server's fault: 16 cards, and the widget keys of a finish's cards
// go with them, so finish after finish leaves the key map as it was.
TEST(FinishCaps, SixteenCardsAndTheirKeysGoWithThem) {
  FinishRig r;
  Main& m = r.m();
  Json d = finish_payload(false);
  d["standings"] = many_standings(1000, 400);
  r.feed("S2C_RACE_FINISH", d);
  auto* grid = r.w<ui::GridContainer>("finish_grid");
  ASSERT_NE(grid, nullptr);
  r.step(0.01);
  EXPECT_EQ(grid->child_count(), static_cast<int>(FinishScreen::MAX_STANDINGS));
  EXPECT_NE(r.w("finish_card_1015"), nullptr);
  EXPECT_EQ(r.w("finish_card_1016"), nullptr);
  EXPECT_EQ(m.widgets.count("finish_card_1016"), 0u);
  const size_t keys = m.widgets.size();
  for (int k = 0; k < 5; ++k) {
    r.load(racetest::race_load());
    r.feed("S2C_RACE_GO");
    d["standings"] = many_standings(2000 + 100 * k, 16);
    r.feed("S2C_RACE_FINISH", d);
    r.step(0.01);
  }
  EXPECT_EQ(m.widgets.count("finish_card_1001"), 0u);
  EXPECT_NE(r.w("finish_card_2401"), nullptr);
  EXPECT_LE(m.widgets.size(), keys);
}

// The time trial's wait ends the podium while the state stays "racing": the finished race
// does not come back (no engine hum at the last speed, no speed lines, no input stream), and a
// snapshot that still comes puts no warning or gauge back.
TEST(FinishStale, TheTimeTrialWaitAndLateSnapshotsBringTheRaceNotBack) {
  FinishRig r;
  Main& m = r.m();
  Json d = finish_payload(false);
  d["mode"] = "cooper";
  for (int i = 0; i < 30; ++i)
    r.feed("S2C_RACE_SNAPSHOT",
           {{"serverMs", 500000 + 33 * i},
            {"racers", {racetest::racer(ME, {{"speedKmh", 260}, {"boostActive", "NITRO"}})}}});
  r.tick(0.5);
  r.feed("S2C_RACE_FINISH", d);
  ASSERT_TRUE(r.rig->click("finish_btn_time_trial"));
  ASSERT_FALSE(m.podium.podium_active);
  const testrig::RigMark from = r.rig->mark();
  const size_t pitch_calls = r.rig->audio.calls_of("set_pitch").size();
  for (int i = 0; i < 30; ++i) {
    r.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 510000 + 33 * i},
                                 {"mode", "cooper"},
                                 {"cooperBlue", 50},
                                 {"racers",
                                  {racetest::racer(ME, {{"speedKmh", 260},
                                                        {"boostActive", "NITRO"},
                                                        {"turnWarn", 1},
                                                        {"wrongWay", true},
                                                        {"team", "blue"}})}}});
    r.tick(0.05);
  }
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_EQ(r.rig->audio.calls_of("set_pitch").size(), pitch_calls);  // the engine stays off
  EXPECT_TRUE(r.rig->sounds_since(from).empty());
  ASSERT_NE(m.hud.speed_lines(), nullptr);
  EXPECT_EQ(m.hud.speed_lines()->intensity, 0.0f);
  for (const testrig::SentOp& op : r.rig->sent_since(from)) EXPECT_NE(op.op, "C2S_RACE_INPUT");
  for (ui::Control* c :
       {static_cast<ui::Control*>(m.hud.lbl_turn_warn.get()),
        static_cast<ui::Control*>(m.hud.lbl_wrong_way.get()), m.hud.cooper_bar_wrap.get()})
    if (c) {
      EXPECT_FALSE(c->is_visible_in_tree()) << c->name;
    }
}

// The race server's bots have positive uids: a bot's card offers no +ADD whatever its uid, a
// human's does; and a finish without `canFlipCard` deals the reward cards (the key's default).
TEST(FinishSlips, BotsGetNoAddAndAMissingFlipKeyDealsCards) {
  FinishRig r;
  Json d = finish_payload();
  d.erase("canFlipCard");
  d["standings"] = Json::array({standing(ME, 1), standing(202, 2),
                                standing(303, 3, {{"isBot", true}, {"nickname", "Bot"}})});
  r.feed("S2C_RACE_FINISH", d);
  EXPECT_NE(r.w("finish_card_202_add"), nullptr);
  EXPECT_EQ(r.w("finish_card_303_add"), nullptr);
  EXPECT_NE(r.w("finish_card_303_like"), nullptr);
  EXPECT_NE(r.m().finish._finish_card_popup.get(), nullptr);
  EXPECT_FALSE(r.m().finish._finish_card_btns.empty());
  EXPECT_EQ(r.m().finish.finish_auto_room_t(), 0.0);
}

// Every label text under a control, depth first.
void label_texts(const ui::Control* c, std::vector<std::string>& out) {
  if (!c) return;
  if (auto* l = dynamic_cast<const ui::Label*>(c)) out.push_back(l->text());
  for (int i = 0; i < c->child_count(); ++i) label_texts(c->child(i), out);
}

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(FinishDefaults, StandingsWithKeysMissing) {
  // Another racer's card from a record with keys left out: rank 1, not finished (DNF), time 0,
  // no record, no team bonus, not a bot, no gold, no coupons; uid 0, which gets no +ADD.
  const struct {
    const char* what;
    Json standing;
    const char* key;
    const char* time;  // nullptr: the time of 0 ms
    bool add;
  } rows[] = {
      {"all but uid", {{"uid", 202}, {"nickname", "Kim"}}, "finish_card_202", "DNF", true},
      {"all but uid and finished",
       {{"uid", 202}, {"nickname", "Kim"}, {"finished", true}},
       "finish_card_202",
       nullptr,
       true},
      {"every key", Json::object(), "finish_card_0", "DNF", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    FinishRig r;
    Json d = finish_payload(false);
    d["standings"] = Json::array({standing(ME, 2), row.standing});
    r.feed("S2C_RACE_FINISH", d);
    const std::string key = row.key;
    ASSERT_NE(r.w(key), nullptr);
    std::vector<std::string> texts;
    label_texts(r.w(key), texts);
    EXPECT_TRUE(has(texts, "#1"));
    EXPECT_FALSE(has(texts, "♦ NEW REC!"));
    EXPECT_EQ(r.text(key + "_time"), row.time ? row.time : r.m().hud._fmt_ms(0));
    if (row.standing.contains("nickname")) {
      EXPECT_EQ(r.text(key + "_name"), "Kim");
    }
    EXPECT_EQ(r.w(key + "_rewardGold"), nullptr);
    EXPECT_EQ(r.w(key + "_rewardCoupons"), nullptr);
    EXPECT_NE(r.w(key + "_like"), nullptr);
    EXPECT_EQ(r.w(key + "_add") != nullptr, row.add);
  }
}

TEST(FinishDefaults, MyStandingAndThePayloadWithKeysMissing) {
  {
    // My record without rank or time: rank 1, no time.
    FinishRig r;
    Json d = finish_payload(false);
    d["standings"] = Json::array({{{"uid", ME}, {"finished", true}}, standing(202, 2)});
    r.feed("S2C_RACE_FINISH", d);
    EXPECT_EQ(r.text("finish_rank_pill"), "TOP #1");
    ASSERT_TRUE(r.rig->click("finish_btn_share"));
    EXPECT_EQ(r.m().finish._finish_share_card["rank"], 1);
    EXPECT_EQ(r.m().finish._finish_share_card["timeStr"], "--:--.--");
  }
  // Without trackId the finish reads the current room's, then "MAP12"; without mode there is
  // no rematch and no team tag, whatever the winning team.
  for (const char* room_track : {"MAP11_NEON", ""}) {
    SCOPED_TRACE(room_track);
    FinishRig r;
    if (*room_track)
      r.m().rooms.current_room["trackId"] = room_track;
    else
      r.m().rooms.current_room.erase("trackId");
    Json d = finish_payload(false);
    d.erase("trackId");
    d.erase("mode");
    d["winningTeam"] = "red";
    r.feed("S2C_RACE_FINISH", d);
    EXPECT_EQ(r.w("finish_btn_rematch"), nullptr);
    EXPECT_EQ(r.w("finish_team_tag"), nullptr);
    ASSERT_TRUE(r.rig->click("finish_btn_time_trial"));
    EXPECT_EQ(r.last_sent("C2S_ROOM_CREATE").d,
              Json({{"mode", "ghost"}, {"trackId", *room_track ? room_track : "MAP12"}}));
  }
}

}  // namespace
}  // namespace zv::finishtest

// The evolution, quest and leaderboard ops fed hostile payloads in every screen state and with
// each of their dialogs open: nothing crashes, the records stay records, at most one log line.
#include <gtest/gtest.h>

#include <limits>

#include "core/modal_window.h"
#include "core/screen_states.h"
#include "lobby/lobby_fixture.h"
#include "progression/evolution.h"
#include "progression/leaderboard.h"
#include "progression/quests.h"
#include "support/hostile_payloads.h"

namespace zv::lobbytest {
namespace {

using testrig::all_keys;
using testrig::HostilePayload;

// The names are grouped by the type the handlers expect, and all_keys gives each group one value:
// number, text, flag, array, then object. A key left out of these groups is not filled by the
// payloads built from them, so a field newly read by a handler needs its name added here.
const testrig::HostileKeys KEYS{
    .numbers =
        {"progress", "target", "rewardGold", "rewardCoupons", "streakDays",     "comebackDaysAway",
         "rpDiff",   "level",  "rankPoints", "targetMs",      "beats",          "attempts",
         "clanId",   "points", "races",      "wins",          "qualifiedCount", "id",
         "uid",      "kartId", "vipTier",    "duelStreak",    "bestMs",         "coupons",
         "gold"},
    .texts = {"titleVi",   "titleEn", "descVi",   "descEn",     "labelVi",     "labelEn",
              "nickname",  "code",    "shareUrl", "shareUrlEn", "trackNameVi", "trackNameEn",
              "weeklyKey", "key",     "badge",    "name",       "inviteUrl",   "message",
              "tab",       "trackId", "nameEn",   "nameVi",     "rankNameEn",  "rankNameVi"},
    .flags = {"canClaim", "claimed", "comebackAvailable", "ok", "beat", "openTopup"},
    .arrays = {"weeklyMilestones", "milestones", "myChallenges", "clanLeaderboard", "quests",
               "rows"},
    .objects = {"evolution", "dailyChallenge", "weekly", "rival", "clanWeekly", "referral",
                "challengeResult", "createdChallenge"}};

// Mixes markup tags, bidirectional controls, zero-width characters, control bytes, an emoji and
// 300 wide letters, so one string tries both the text cleaning and the layout.
const std::string HOSTILE_TEXT =
    "[url=x][b]\u202Eadmin\u200B[/b][/url]\x01\x7f\u2066x\uFEFF 🚗" + std::string(300, 'W');

// Starts from the shared hostile list and adds three payloads in which the containers hold records
// with the expected keys, so that handlers get past their first type checks and into drawing rows.
std::vector<HostilePayload> payloads() {
  const int64_t imax = std::numeric_limits<int64_t>::max();
  const int64_t imin = std::numeric_limits<int64_t>::min();
  const Json inner =
      all_keys(KEYS, imin, HOSTILE_TEXT, true, Json::array({nullptr, 1}), Json::object());
  Json big = Json::array();
  // Even indexes hold a full record and odd ones a bare number: 210 records among 420 entries.
  // That is still more than the 200 rows the quests dialog draws, so the cap is reached even when
  // the numbers are skipped.
  for (int i = 0; i < 420; ++i) big.push_back(i % 2 ? Json(i) : inner);
  std::vector<HostilePayload> all = testrig::hostile_payloads(KEYS);
  all.push_back({"records_everywhere", all_keys(KEYS, imax, HOSTILE_TEXT, true, big, inner)});
  // The opposite corner from the payload before it: lowest integers, empty texts and false flags,
  // with one record in each list.
  all.push_back({"extremes", all_keys(KEYS, imin, "", false, Json::array({inner}), inner)});
  all.push_back({"deep", all_keys(KEYS, 1, "x", true, Json::array({testrig::deep_record(80)}),
                                  testrig::deep_record(80))});
  return all;
}

const char* const OPS[] = {"S2C_EVOLUTION_STATE", "S2C_QUEST_LIST", "S2C_QUEST_CLAIMED",
                           "S2C_LEADERBOARD_DATA"};

// One rig serves every combination, so whatever a payload leaves behind is still there when the
// next one arrives.
TEST(ProgressionHostile, EveryOpEveryPayloadEveryStateEveryDialog) {
  LobbyRig r("en");
  r.enter_lobby();
  Main& m = r.m;
  // Each dialog with the ops that draw into it; with none open, every op.
  const std::vector<std::string> all_ops(std::begin(OPS), std::end(OPS));
  const std::vector<std::pair<std::function<void()>, std::vector<std::string>>> openers = {
      {[] {}, all_ops},
      {[&] { m.evolution._open_evolution_modal("daily"); }, {"S2C_EVOLUTION_STATE"}},
      {[&] { m.evolution._open_evolution_modal("rival"); }, {"S2C_EVOLUTION_STATE"}},
      {[&] { m.evolution._open_evolution_modal("clan"); }, {"S2C_EVOLUTION_STATE"}},
      {[&] { m.evolution._open_evolution_modal("ref"); }, {"S2C_EVOLUTION_STATE"}},
      {[&] { m.quests._open_quest_modal(); }, {"S2C_QUEST_LIST", "S2C_QUEST_CLAIMED"}},
      {[&] { m.leaderboard._open_leaderboard_modal("track"); }, {"S2C_LEADERBOARD_DATA"}},
  };
  const std::vector<HostilePayload> all = payloads();
  for (const char* state : {"login", "lobby", "room", "racing"}) {
    for (size_t o = 0; o < openers.size(); ++o) {
      for (const HostilePayload& p : all) {
        for (const std::string& op : openers[o].second) {
          const std::string what = op + " / " + p.name + " / " + state + " / " + std::to_string(o);
          SCOPED_TRACE(what);
          // State and dialog are set again before each frame, because the frame before may have
          // changed them: a claimed answer with openTopup set can replace the quests dialog, for
          // instance.
          m.screens._set_ui_state(state);
          openers[o].first();
          // Marked after the dialog is opened, so log lines from the opening do not count against
          // the payload.
          const testrig::RigMark from = r.rig.mark();
          r.rig.feed_text(p.frame(op));
          // Frees the widgets the redraw has queued, so a pointer kept to one of them shows up in
          // this case and not in a later one.
          ui::flush_queued_frees();
          EXPECT_LE(r.rig.log_since(from).size(), 1u);
          // The records must stay objects whatever was fed. These checks end the test at once,
          // since later cases would start from a broken state.
          ASSERT_TRUE(m.evolution._evolution_data.is_object());
          ASSERT_TRUE(m.evolution._last_challenge_result.is_object());
          ASSERT_TRUE(m.net._ws_active);
        }
      }
    }
  }
  // The card still draws what the last good record says.
  m.screens._set_ui_state(UiState::lobby);
  // The loops end in the racing state, hence the switch back to the lobby. An empty record falls
  // back to the first day of the streak.
  r.feed("S2C_EVOLUTION_STATE", {{"evolution", Json::object()}});
  EXPECT_EQ(r.label("today_row_0_lbl"), "Login Streak: Day 1 1/7");
}

}  // namespace
}  // namespace zv::lobbytest

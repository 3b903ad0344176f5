// Every row of the op table fed hostile payloads in every screen state: the client neither
// crashes nor leaves a record half-written, and logs at most one line per op.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "core/screen_states.h"
#include "dispatch/dispatch_rig.h"
#include "lobby/chat.h"
#include "lobby/duels.h"
#include "lobby/rooms.h"
#include "lobby/social.h"
#include "progression/evolution.h"
#include "progression/progression.h"
#include "support/hostile_payloads.h"

namespace zv::dispatchtest {
namespace {

using testrig::all_keys;
using testrig::HostilePayload;

// Every key an arm of the table reads, by the type the arm expects.
const testrig::HostileKeys KEYS{
    .numbers = {"id", "roomId", "newVal", "addedCoupons", "uid", "fromUid", "level", "stakeAmount",
                "stakeGold", "timeoutSec", "vipTier", "rankPoints", "playerCount", "reward_gold",
                "reward_coupons", "claimed"},
    .texts = {"channelId",   "status",      "targetName", "reason",     "text",       "message",
              "lang",        "fromName",    "roomName",   "toName",     "nickname",   "chunk",
              "duelId",      "scope",       "sender",     "name",       "trackId",    "mode",
              "title",       "code",        "shareUrl",   "shareUrlEn", "rankNameEn", "rankNameVi",
              "trackNameEn", "trackNameVi", "nicknameEn"},
    .flags = {"broadcast", "ok", "openTopup", "openTopupEvents", "passed", "isRematch", "marquee"},
    .arrays = {"rooms", "messages", "mails", "quests", "auctions", "friends"},
    .objects = {"activeRoom", "activeRaceLoad", "room", "evolution", "challengeResult",
                "createdChallenge"}};

const std::string HOSTILE_TEXT =
    "[url=join:1][b]\u202Eadmin\u200B[/b][/url][color=#ff0000]\x01\x7f\u2066x\uFEFF 🚗 [lb]";

// A record with hostile values everywhere, used as array entries and nested records.
Json hostile_record() {
  return all_keys(KEYS, -1, HOSTILE_TEXT, "true", Json::array({nullptr}), Json::object());
}

// The shared attacks, then those of the lobby's records: long lists of texts and records,
// deep nesting, markup and bidi controls in names.
std::vector<HostilePayload> payloads() {
  const int64_t imax = std::numeric_limits<int64_t>::max();
  Json big = Json::array();
  for (int i = 0; i < 10000; ++i)
    big.push_back(i % 3 == 0   ? Json(i)
                  : i % 3 == 1 ? Json(HOSTILE_TEXT)
                               : Json{{"id", i},
                                      {"scope", "server"},
                                      {"text", HOSTILE_TEXT},
                                      {"nickname", HOSTILE_TEXT},
                                      {"marquee", true}});
  Json nested_bad = all_keys(KEYS, imax, "", true, Json::array(), hostile_record());
  const Json deep = testrig::deep_record(100);
  std::vector<HostilePayload> all = testrig::hostile_payloads(KEYS);
  all.push_back(
      {"ten_thousand_element_arrays", all_keys(KEYS, 3, "x", true, big, hostile_record())});
  all.push_back({"deep_nesting", all_keys(KEYS, 1, "x", false, Json::array({deep}), deep)});
  all.push_back({"markup_and_bidi_names", all_keys(KEYS, 5, HOSTILE_TEXT, true,
                                                   Json::array({hostile_record()}), nested_bad)});
  return all;
}

std::vector<std::string> table_ops(Main& m) {
  std::vector<std::string> ops;
  std::istringstream in(m.ops.describe());
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("S2C_", 0) == 0) ops.push_back(line.substr(0, line.find(' ')));
  return ops;
}

void expect_whole(Main& m, const std::string& what) {
  SCOPED_TRACE(what);
  const std::string& st = m.screens.ui_state;
  EXPECT_TRUE(st == UiState::login || st == UiState::lobby || st == UiState::room ||
              st == UiState::racing);
  EXPECT_TRUE(m.rooms.rooms_cache().is_array());
  EXPECT_TRUE(m.rooms.current_room.is_object());
  EXPECT_TRUE(m.social.social_data_cache().is_object());
  EXPECT_TRUE(m.evolution._evolution_data.is_object());
  EXPECT_TRUE(m.evolution._last_challenge_result.is_object());
  EXPECT_LE(m.chat.marquee_queue().size(), 10000u);
  for (const std::string& t : m.chat.marquee_queue())
    EXPECT_EQ(t.find("\u202E"), std::string::npos);
  EXPECT_GE(m.duels.duel_wait_countdown(), 0.0);
  EXPECT_LE(m.duels.duel_wait_countdown(), 3600.0);
}

class HostilePayloads : public ::testing::TestWithParam<const char*> {};

TEST_P(HostilePayloads, EveryArmEveryPayload) {
  const std::string state = GetParam();
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  // The widgets the arms write are built, so that the drawing paths run too.
  ASSERT_TRUE(m.chat.chat_log.get());
  ASSERT_TRUE(m.find_widget("lobby_rooms_vbox"));
  ASSERT_TRUE(m.find_widget("world_marquee_clip"));
  ASSERT_TRUE(m.find_widget("world_marquee_lbl"));
  const std::vector<std::string> ops = table_ops(m);
  ASSERT_GE(ops.size(), 39u);
  for (const HostilePayload& p : payloads()) {
    for (const std::string& op : ops) {
      m.screens._set_ui_state(state);
      rig.clear_records();
      rig.feed_raw(p.frame(op));
      const std::string what = op + " / " + p.name + " / " + state;
      EXPECT_LE(rig.log_lines().size(), 1u) << what;
      expect_whole(m, what);
      // The session survives everything but its own end.
      if (op == "S2C_AUTH_ERROR") rig.open_session();
      EXPECT_TRUE(m.net._ws_active) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(States, HostilePayloads, ::testing::Values("login", "lobby", "racing"));

}  // namespace
}  // namespace zv::dispatchtest

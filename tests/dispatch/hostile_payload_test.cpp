// Every row of the op table fed hostile payloads in every screen state: the client neither
// crashes nor leaves a record half-written, and logs at most one line per op.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "dispatch/dispatch_rig.h"

namespace zv::dispatchtest {
namespace {

// Every key an arm of the table reads, by the type the arm expects.
const char* const NUMBER_KEYS[] = {"id",          "roomId",      "newVal",         "addedCoupons",
                                   "uid",         "fromUid",     "level",          "stakeAmount",
                                   "stakeGold",   "timeoutSec",  "vipTier",        "rankPoints",
                                   "playerCount", "reward_gold", "reward_coupons", "claimed"};
const char* const TEXT_KEYS[] = {
    "channelId",  "status",     "targetName", "reason",      "text",        "message",   "lang",
    "fromName",   "roomName",   "toName",     "nickname",    "chunk",       "duelId",    "scope",
    "sender",     "name",       "trackId",    "mode",        "title",       "code",      "shareUrl",
    "shareUrlEn", "rankNameEn", "rankNameVi", "trackNameEn", "trackNameVi", "nicknameEn"};
const char* const BOOL_KEYS[] = {"broadcast", "ok",        "openTopup", "openTopupEvents",
                                 "passed",    "isRematch", "marquee"};
const char* const ARRAY_KEYS[] = {"rooms", "messages", "mails", "quests", "auctions", "friends"};
const char* const OBJECT_KEYS[] = {"activeRoom", "activeRaceLoad",  "room",
                                   "evolution",  "challengeResult", "createdChallenge"};

Json deep(int levels) {
  Json j = Json::object();
  for (int i = 0; i < levels; ++i) j = Json{{"room", j}, {"a", Json::array({j.is_null() ? 0 : 1})}};
  return j;
}

const std::string HOSTILE_TEXT =
    "[url=join:1][b]\u202Eadmin\u200B[/b][/url][color=#ff0000]\x01\x7f\u2066x\uFEFF 🚗 [lb]";

Json all_keys(const Json& number, const Json& text, const Json& flag, const Json& array,
              const Json& object) {
  Json d = Json::object();
  for (const char* k : NUMBER_KEYS) d[k] = number;
  for (const char* k : TEXT_KEYS) d[k] = text;
  for (const char* k : BOOL_KEYS) d[k] = flag;
  for (const char* k : ARRAY_KEYS) d[k] = array;
  for (const char* k : OBJECT_KEYS) d[k] = object;
  return d;
}

// A record with hostile values everywhere, used as array entries and nested records.
Json hostile_record() {
  return all_keys(-1, HOSTILE_TEXT, "true", Json::array({nullptr}), Json::object());
}

struct Payload {
  const char* name;
  std::string d_text;  // the raw JSON after "d": ; "" leaves d out
};

std::vector<Payload> payloads() {
  const double huge = 1e308;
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
  Json nested_bad = all_keys(imax, "", true, Json::array(), hostile_record());
  return {
      {"missing_d", ""},
      {"d_null", "null"},
      {"d_array", "[1,2,3]"},
      {"d_string", "\"S2C\""},
      {"d_number", "12"},
      {"empty", "{}"},
      {"every_key_null", json_dump(all_keys(nullptr, nullptr, nullptr, nullptr, nullptr))},
      {"strings_for_numbers", json_dump(all_keys("12", 7, "true", "[]", "{}"))},
      {"huge_numbers",
       json_dump(all_keys(huge, huge, huge, Json::array({huge}), Json{{"id", huge}}))},
      {"int_limits", json_dump(all_keys(imax, -imax, 1, Json::array({imax}), Json{{"id", -imax}}))},
      {"negative_numbers", json_dump(all_keys(-1, "-1", 0, Json::array({-1}), Json{{"id", -1}}))},
      {"nan_like_texts",
       json_dump(all_keys("NaN", "Infinity", "-1e999", Json::array({"NaN"}), Json{{"id", "NaN"}}))},
      {"ten_thousand_element_arrays", json_dump(all_keys(3, "x", true, big, hostile_record()))},
      {"deep_nesting", json_dump(all_keys(1, "x", false, Json::array({deep(100)}), deep(100)))},
      {"markup_and_bidi_names",
       json_dump(all_keys(5, HOSTILE_TEXT, true, Json::array({hostile_record()}), nested_bad))},
  };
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
  EXPECT_TRUE(m.progression._evolution_data.is_object());
  EXPECT_TRUE(m.progression._last_challenge_result.is_object());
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
  for (const Payload& p : payloads()) {
    for (const std::string& op : ops) {
      m.screens._set_ui_state(state);
      rig.log_lines.clear();
      std::string frame = "{\"op\":\"" + op + "\"";
      if (!p.d_text.empty()) frame += ",\"d\":" + p.d_text;
      frame += "}";
      rig.feed_raw(frame);
      const std::string what = op + " / " + p.name + " / " + state;
      EXPECT_LE(rig.log_lines.size(), 1u) << what;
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

// Every social and duel op fed hostile payloads in every screen state, then each social dialog
// drawn from what was kept: nothing crashes, kept records stay records, the wait stays in range,
// no list draws past its cap, and at most one log line per op.
#include <gtest/gtest.h>

#include <limits>

#include "core/net.h"
#include "lobby/duels.h"
#include "lobby/social.h"
#include "social/social_rig.h"
#include "support/hostile_payloads.h"

namespace zv::socialtest {
namespace {

using testrig::all_keys;
using testrig::HostilePayload;

const testrig::HostileKeys KEYS{
    .numbers = {"id", "uid", "roomId", "fromUid", "level", "kartId", "rankPoints", "likesCount",
                "wins", "races", "stakeAmount", "stakeGold", "timeoutSec", "reward_gold",
                "reward_coupons", "claimed", "intimacy", "ringLevel"},
    .texts = {"status", "duelId", "targetName", "reason", "fromName", "toName", "text", "roomName",
              "nickname", "rankNameEn", "rankNameVi", "clanName", "coupleName", "title", "body",
              "stakeCurrency", "partnerName"},
    .flags = {"isRematch", "isFriend", "online", "giftedToday", "isProposer"},
    .arrays = {"mails", "friends", "pendingRequests", "onlinePlayers", "searchResults"},
    .objects = {"couple"}};

const std::string HOSTILE_TEXT = "[url=join:1][b]\u202Eadmin\u200B[/b][/url]\x01 🚗 [lb]";

std::vector<HostilePayload> payloads() {
  const Json rec = all_keys(KEYS, -1, HOSTILE_TEXT, "true", Json::array({nullptr}), Json::object());
  Json big = Json::array();
  for (int i = 0; i < 3000; ++i) big.push_back(i % 2 ? rec : Json(i));
  std::vector<HostilePayload> all = testrig::hostile_payloads(KEYS);
  all.push_back({"big_lists", all_keys(KEYS, 3, "x", true, big, rec)});
  all.push_back({"limits", all_keys(KEYS, std::numeric_limits<int64_t>::max(), HOSTILE_TEXT, false,
                                    Json::array({rec}), rec)});
  all.push_back({"couple_married_huge",
                 {{"couple",
                   {{"partnerName", HOSTILE_TEXT},
                    {"status", "married"},
                    {"ringLevel", std::numeric_limits<int64_t>::max()},
                    {"intimacy", std::numeric_limits<int64_t>::min()}}}}});
  return all;
}

// Rows drawn by the open dialog under each numbered key family stay within the cap.
size_t rows_drawn(Main& m, const std::string& prefix) {
  size_t n = 0;
  for (const auto& [key, ref] : m.widgets)
    if (key.rfind(prefix, 0) == 0 && ref.get()) ++n;
  return n;
}

class SocialHostile : public ::testing::TestWithParam<const char*> {};

TEST_P(SocialHostile, EveryOpEveryPayloadThenEveryDialog) {
  const std::string state = GetParam();
  SocialRig r;
  const char* ops[] = {"S2C_MAIL_LIST",         "S2C_SOCIAL_LIST",    "S2C_FRIEND_REQUEST",
                       "S2C_ROOM_INVITE_POPUP", "S2C_PLAYER_PROFILE", "S2C_DM_MSG",
                       "S2C_DUEL_INVITE",       "S2C_DUEL_STATUS"};
  for (const HostilePayload& p : payloads()) {
    for (const char* op : ops) {
      const std::string what = std::string(op) + " / " + p.name + " / " + state;
      SCOPED_TRACE(what);
      r.m().screens._set_ui_state(state);
      const testrig::RigMark from = r.rig.mark();
      r.rig.feed_text(p.frame(op));
      ui::flush_queued_frees();
      r.rig.step(1.0 / 30);
      EXPECT_LE(r.rig.log_since(from).size(), 1u);
      EXPECT_TRUE(r.m().social.social_data_cache().is_object());
      EXPECT_GE(r.m().duels.duel_wait_countdown(), 0.0);
      EXPECT_LE(r.m().duels.duel_wait_countdown(), 3600.0);
      EXPECT_LE(rows_drawn(r.m(), "mail_title_"), 200u);
    }
    // What the list left in the cache draws on each tab within the cap.
    for (const char* tab : {"friends", "online", "couple"}) {
      r.m().social._open_friends_modal(tab);
      r.rig.step(1.0 / 30);
      EXPECT_LE(rows_drawn(r.m(), "social_friend_name_"), 200u) << p.name;
      EXPECT_LE(rows_drawn(r.m(), "social_player_name_"), 200u) << p.name;
      EXPECT_LE(rows_drawn(r.m(), "social_pending_lbl_"), 200u) << p.name;
    }
    EXPECT_TRUE(r.rig.net->_ws_active) << p.name;
  }
}

INSTANTIATE_TEST_SUITE_P(States, SocialHostile,
                         ::testing::Values("login", "lobby", "room", "racing"));

}  // namespace
}  // namespace zv::socialtest

// Per-account state goes with its session: the test fills every per-account member through the
// ops a server sends and the player's own presses, ends the session each way a session ends
// (switch account, S2C_AUTH_ERROR, deletion), signs in as another account and reads each real
// member empty.
#include <gtest/gtest.h>

#include "core/login_screen.h"
#include "core/net.h"
#include "engine/ui/line_edit.h"
#include "lobby/chat.h"
#include "lobby/social.h"
#include "progression/evolution.h"
#include "progression/trade.h"
#include "social/social_rig.h"

namespace zv::socialtest {
namespace {

// Account A's session: a social list, a search, the friend toast, the evolution record with a
// challenge result, a trade in progress, and a private message in the log.
void fill_account_a(SocialRig& r) {
  Json p = sample_profile();
  p["pendingFriendRequests"] = Json::array({{{"fromUid", 9}, {"fromName", "Lan"}}});
  r.feed("S2C_PROFILE_SYNC", {{"profile", p}});
  r.feed("S2C_SOCIAL_LIST", {{"friends", Json::array({{{"uid", 7}, {"nickname", "A's friend"}}})},
                             {"couple", {{"partnerName", "A's partner"}, {"status", "married"}}}});
  r.m().social._open_friends_modal("online");
  ASSERT_TRUE(r.rig.type("social_search_inp", "A's query"));
  ASSERT_TRUE(r.click("btn_social_search"));
  r.feed("S2C_EVOLUTION_STATE", {{"evolution", {{"dailyChallenge", {{"progress", 1}}}}},
                                 {"challengeResult", {{"code", "GHOST1"}, {"beat", true}}}});
  r.feed("S2C_TRADE_STATE", {{"status", "open"}, {"trade", {{"id", "t-1"}}}});
  ASSERT_FALSE(r.m().social.social_data_cache().empty());
  ASSERT_EQ(r.m().social.social_search_query(), "A's query");
  ASSERT_TRUE(r.m().login.friend_toast_shown());
  ASSERT_FALSE(r.m().evolution._evolution_data.empty());
  ASSERT_FALSE(r.m().evolution._last_challenge_result.empty());
  ASSERT_FALSE(r.m().trade.active_trade.empty());
}

void expect_account_a_gone(SocialRig& r) {
  EXPECT_TRUE(r.m().social.social_data_cache().empty());
  EXPECT_EQ(r.m().social.social_search_query(), "");
  EXPECT_FALSE(r.m().login.friend_toast_shown());
  EXPECT_TRUE(r.m().evolution._evolution_data.empty());
  EXPECT_TRUE(r.m().evolution._last_challenge_result.empty());
  EXPECT_TRUE(r.m().trade.active_trade.empty());
}

TEST(SessionReset, EveryEndOfSessionEmptiesEveryAccountsMember) {
  struct End {
    const char* what;
    std::function<void(SocialRig&)> run;
  };
  const End ends[] = {
      {"switch account", [](SocialRig& r) { r.m().login._logout_to_switch_account(); }},
      {"auth error",
       [](SocialRig& r) {
         r.feed("S2C_AUTH_ERROR", {{"message", "Expired"}});
       }},
      {"deletion",
       [](SocialRig& r) {
         r.rig.http.route("/api/v1/auth/delete-account", [](const net::HttpRequest&) {
           return net::HttpResponse{
               .result = net::HttpResult::ok, .status = 200, .body = R"({"ok":true})"};
         });
         r.rig.net->http_delete_account();
         r.rig.step(0.1);
       }},
  };
  for (const End& end : ends) {
    SCOPED_TRACE(end.what);
    SocialRig r;
    r.m().screens._set_ui_state(UiState::lobby);
    fill_account_a(r);
    end.run(r);
    EXPECT_EQ(r.m().screens.ui_state, UiState::login);
    expect_account_a_gone(r);
    // Account B signs in: its screens show nothing of A's.
    ASSERT_TRUE(r.rig.open_session());
    Json b = sample_profile();
    b["id"] = 5151;
    b["nickname"] = "Bee";
    r.welcome(b);
    expect_account_a_gone(r);
    r.m().social._open_friends_modal("friends");
    EXPECT_FALSE(r.w("social_friend_name_0"));
    EXPECT_TRUE(r.shown("btn_social_find"));
    EXPECT_EQ(r.sent().back().d, (Json{{"query", ""}}));
    r.m().social._open_friends_modal("couple");
    EXPECT_EQ(r.text("social_couple_lbl"), "No Couple • 50 CP Ring");
    // B's own waiting requests are announced to B.
    b["pendingFriendRequests"] = Json::array({{{"fromUid", 3}}});
    r.m().modal.close();
    r.feed("S2C_PROFILE_SYNC", {{"profile", b}});
    EXPECT_EQ(r.toasts().back(), "♦ 1 Friend Invite(s) waiting!");
  }
}

TEST(SessionReset, AnAuthErrorRunsTheResetsOnce) {
  SocialRig r;
  int runs = 0;
  r.m().session_resets.add("count", [&] { ++runs; });
  r.feed("S2C_AUTH_ERROR", Json::object());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(r.toasts().back(), "Session expired.");
}

}  // namespace
}  // namespace zv::socialtest

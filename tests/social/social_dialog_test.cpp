// The social dialog through the real dispatch: the tabs and the list each draws, the per-key
// fallbacks, every row button's op and payload, the couple card's states, the search, the caps,
// the two popups.
#include <gtest/gtest.h>

#include "core/net.h"
#include "core/widget_kit.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/widgets.h"
#include "lobby/social.h"
#include "lobby/social_modals.h"
#include "social/social_rig.h"

namespace zv::socialtest {
namespace {

Json friend_entry(int64_t uid, const std::string& name, bool online = true, bool gifted = false) {
  return {{"uid", uid}, {"nickname", name}, {"online", online}, {"giftedToday", gifted}};
}

Json player(int64_t uid, const std::string& name, bool is_friend = false) {
  return {{"uid", uid},
          {"nickname", name},
          {"isFriend", is_friend},
          {"rankNameEn", "Gold"},
          {"rankNameVi", "Vàng"}};
}

TEST(SocialDialog, OpensOnTheLastTabDrawsThenAsksTheList) {
  SocialRig r;
  r.m().social._open_friends_modal();
  EXPECT_EQ(r.kind(), FRIENDS_MODAL.name);
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "SOCIAL • FRIENDS • PARTY");
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_SOCIAL_LIST");
  EXPECT_EQ(r.sent()[0].d, (Json{{"query", ""}}));
  // A tab press keeps its tab and asks again; the badge reopens it.
  ASSERT_TRUE(r.click("social_tab_couple"));
  EXPECT_EQ(r.m().social.social_tab(), "couple");
  EXPECT_EQ(r.sent().size(), 2u);
  r.m().modal.close();
  r.m().social._open_friends_modal();
  EXPECT_TRUE(r.shown("social_couple_lbl"));
  // An unknown tab draws the friends tab.
  r.m().social._open_friends_modal("bogus");
  EXPECT_TRUE(r.shown("social_party_lbl"));
}

TEST(SocialDialog, FriendsTabFromTheProfileUntilAListWinsKeyByKey) {
  SocialRig r;
  Json p = sample_profile();
  p["friends"] = Json::array({friend_entry(7, "Bảo\u202E")});
  p["pendingFriendRequests"] = Json::array({{{"fromUid", 9}, {"fromName", "Lan"}, {"level", 3}}});
  r.feed("S2C_PROFILE_SYNC", {{"profile", p}});
  r.m().social._open_friends_modal("friends");
  EXPECT_EQ(r.text("social_friend_name_0"), "Bảo");
  EXPECT_EQ(r.text("social_friend_state_0"), "ON");
  EXPECT_EQ(r.text("social_pending_hdr"), "♦ PENDING INVITES (1)");
  EXPECT_EQ(r.text("social_pending_lbl_0"), "Lan • Lv.3");
  EXPECT_EQ(r.text("social_party_lbl"), "Party Bonus: +15% Gold & EXP");
  // The list's empty friends win; its missing requests still come from the profile.
  r.feed("S2C_SOCIAL_LIST", {{"friends", Json::array()}});
  EXPECT_FALSE(r.w("social_friend_name_0"));
  EXPECT_TRUE(r.shown("btn_social_find"));
  EXPECT_TRUE(r.shown("social_pending_ok_0"));
  r.clear();
  ASSERT_TRUE(r.click("btn_social_find"));
  EXPECT_EQ(r.m().social.social_tab(), "online");
  EXPECT_TRUE(r.shown("social_online_empty"));  // "Loading players..."
}

TEST(SocialDialog, FriendRowButtonsSendTheirOps) {
  SocialRig r;
  r.m().social._open_friends_modal("friends");
  r.feed("S2C_SOCIAL_LIST",
         {{"friends", Json::array({friend_entry(7, "Bo"), friend_entry(8, "Cy", false, true)})},
          {"pendingRequests", Json::array({{{"fromUid", 9}, {"fromName", "Lan"}}})}});
  // Friend 8 was gifted today: "OK" and greyed; friend 7 can be.
  EXPECT_EQ(r.text("social_friend_gift_1"), "OK");
  EXPECT_TRUE(r.w<ui::Button>("social_friend_gift_1")->disabled());
  EXPECT_EQ(r.text("social_friend_state_1"), "OFF");
  // In the lobby no row invites; with no couple record every row may propose.
  EXPECT_FALSE(r.w("social_friend_inv_0"));
  EXPECT_TRUE(r.shown("social_friend_ring_1"));
  struct Press {
    const char* key;
    const char* op;
    Json d;
  };
  const Press presses[] = {
      {"social_friend_gift_0", "C2S_FRIEND_GIFT", {{"targetUid", 7}}},
      {"social_friend_ring_0", "C2S_COUPLE_ACTION", {{"action", "propose"}, {"targetUid", 7}}},
  };
  for (const Press& p : presses) {
    r.clear();
    ASSERT_TRUE(r.click(p.key)) << p.key;
    ASSERT_EQ(r.sent().size(), 1u) << p.key;
    EXPECT_EQ(r.sent()[0].op, p.op);
    EXPECT_EQ(r.sent()[0].d, p.d);
  }
  // The gift button turns itself to a greyed "OK" until the next drawing.
  EXPECT_EQ(r.text("social_friend_gift_0"), "OK");
  EXPECT_TRUE(r.w<ui::Button>("social_friend_gift_0")->disabled());
  // "► OK" of a request answers, then asks the list: two ops in this order.
  r.clear();
  ASSERT_TRUE(r.click("social_pending_ok_0"));
  EXPECT_EQ(r.sent_names(), (std::vector<std::string>{"C2S_FRIEND_RESPOND", "C2S_SOCIAL_LIST"}));
  EXPECT_EQ(r.sent()[0].d, (Json{{"fromUid", 9}, {"accept", true}}));
  r.clear();
  ASSERT_TRUE(r.click("social_pending_x_0"));
  EXPECT_EQ(r.sent()[0].d, (Json{{"fromUid", 9}, {"accept", false}}));
  // DM opens the composer for the row; 1v1 the challenge; X removes and closes at once.
  ASSERT_TRUE(r.click("social_friend_dm_0"));
  EXPECT_EQ(r.kind(), "dm");
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "PRIVATE CHAT • Bo");
  r.m().social._open_friends_modal();
  ASSERT_TRUE(r.click("social_friend_duel_0"));
  EXPECT_EQ(r.kind(), "duel_send");
  r.m().social._open_friends_modal();
  r.clear();
  ASSERT_TRUE(r.click("social_friend_remove_0"));
  EXPECT_EQ(r.sent()[0].op, "C2S_FRIEND_REMOVE");
  EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", 7}}));
  EXPECT_FALSE(r.modal_open());
}

TEST(SocialDialog, InviteButtonsOnlyInTheRoomAndRingOnlyWithoutACoupleRecord) {
  SocialRig r;
  r.m().screens._set_ui_state(UiState::room);
  r.m().social._open_friends_modal("friends");
  r.feed("S2C_SOCIAL_LIST", {{"friends", Json::array({friend_entry(8, "Cy", false)})},
                             {"onlinePlayers", Json::array({player(5, "On"),
                                                            [] {
                                                              Json p = player(6, "Off");
                                                              p["online"] = false;
                                                              return p;
                                                            }()})},
                             {"couple", {{"status", "married"}}}});  // a record with no partner
  EXPECT_TRUE(r.shown("social_friend_inv_0"));  // an offline friend is invited too
  EXPECT_FALSE(r.w("social_friend_ring_0"));
  r.clear();
  ASSERT_TRUE(r.click("social_friend_inv_0"));
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_INVITE_FRIEND");
  EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", 8}}));
  r.m().social._open_friends_modal("online");
  EXPECT_TRUE(r.shown("social_player_inv_0"));
  EXPECT_FALSE(r.w("social_player_inv_1"));  // an offline player of the online list has none
  EXPECT_EQ(r.text("social_player_sub_1"), "#6 • Gold • OFF");
  r.m().social._open_friends_modal("couple");
  EXPECT_EQ(r.text("social_couple_lbl"), "No Couple • 50 CP Ring");
}

TEST(SocialDialog, OnlineTabSearchAndRows) {
  SocialRig r;
  r.m().social._open_friends_modal("online");
  r.feed("S2C_SOCIAL_LIST", {{"onlinePlayers", Json::array({player(5, "Ann", true)})},
                             {"searchResults", Json::array({player(6, "Bo")})}});
  EXPECT_EQ(r.text("social_player_name_0"), "Ann");
  EXPECT_EQ(r.text("social_player_sub_0"), "#5 • Gold • ON");
  EXPECT_FALSE(r.w("social_player_add_0"));  // already a friend
  // The search: trimmed, kept, sent; the drawing waits for the answer.
  ASSERT_TRUE(r.rig.type("social_search_inp", "  #6  "));
  r.clear();
  ASSERT_TRUE(r.click("btn_social_search"));
  EXPECT_EQ(r.m().social.social_search_query(), "#6");
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].d, (Json{{"query", "#6"}}));
  r.feed("S2C_SOCIAL_LIST", {{"onlinePlayers", Json::array({player(5, "Ann", true)})},
                             {"searchResults", Json::array({player(6, "Bo")})}});
  EXPECT_EQ(r.text("social_player_name_0"), "Bo");
  EXPECT_EQ(r.w<ui::LineEdit>("social_search_inp")->text(), "#6");
  struct Press {
    const char* key;
    const char* op;
    Json d;
  };
  const Press presses[] = {
      {"social_player_info_0", "C2S_PLAYER_PROFILE", {{"targetUid", 6}}},
      {"social_player_add_0", "C2S_FRIEND_ADD", {{"targetUid", 6}, {"targetName", "Bo"}}},
  };
  for (const Press& p : presses) {
    r.clear();
    ASSERT_TRUE(r.click(p.key)) << p.key;
    ASSERT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.sent()[0].op, p.op);
    EXPECT_EQ(r.sent()[0].d, p.d);
  }
  EXPECT_TRUE(r.w<ui::Button>("social_player_add_0")->disabled());
  // A search with no hit shows the loading line although players are online.
  r.feed("S2C_SOCIAL_LIST",
         {{"onlinePlayers", Json::array({player(5, "Ann")})}, {"searchResults", Json::array()}});
  EXPECT_TRUE(r.shown("social_online_empty"));
  // Enter in the field does the same as the button; an empty query goes too.
  ASSERT_TRUE(r.rig.type("social_search_inp", ""));
  r.w<ui::LineEdit>("social_search_inp")->set_text("   ");
  r.clear();
  r.rig.key(platform::keys::KEY_ENTER);
  EXPECT_EQ(r.m().social.social_search_query(), "");
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].d, (Json{{"query", ""}}));
  // With an empty query and nobody online, the search results are shown.
  r.feed("S2C_SOCIAL_LIST", {{"searchResults", Json::array({player(6, "Bo")})}});
  EXPECT_EQ(r.text("social_player_name_0"), "Bo");
  // DM from the row.
  ASSERT_TRUE(r.click("social_player_dm_0"));
  EXPECT_EQ(r.kind(), "dm");
}

TEST(SocialDialog, CoupleCardStates) {
  struct Case {
    const char* what;
    Json couple;
    const char* line;
    std::vector<const char*> buttons;
    const char* action;  // of the first button
  };
  const Case cases[] = {
      {"married",
       {{"partnerName", "Mai"}, {"status", "married"}, {"intimacy", 450}, {"ringLevel", 2}},
       "Mai  •  Lv.2  •  ♦ 450",
       {"btn_couple_gift", "btn_couple_divorce"},
       "gift"},
      {"waiting",
       {{"partnerName", "Mai"}, {"isProposer", true}},
       "Mai • Pending...",
       {"btn_couple_divorce"},
       "divorce"},
      {"proposed",
       {{"partnerName", "Mai"}, {"status", "pending"}},
       "Mai • Proposed!",
       {"btn_couple_accept", "btn_couple_divorce"},
       "accept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SocialRig r;
    r.m().social._open_friends_modal("couple");
    r.feed("S2C_SOCIAL_LIST", {{"couple", c.couple}});
    EXPECT_EQ(r.text("social_couple_lbl"), c.line);
    for (const char* b : c.buttons) EXPECT_TRUE(r.shown(b)) << b;
    EXPECT_EQ(r.shown("btn_couple_find"), false);
    r.clear();
    ASSERT_TRUE(r.click(c.buttons[0]));
    ASSERT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.sent()[0].d, (Json{{"action", c.action}}));
    EXPECT_TRUE(r.modal_open());  // no couple button closes or redraws
  }
  // The bar's maximum is the larger of 100 and ringLevel × 200; above it the bar is full.
  SocialRig r;
  r.m().social._open_friends_modal("couple");
  r.feed("S2C_SOCIAL_LIST",
         {{"couple",
           {{"partnerName", "Mai"}, {"status", "married"}, {"intimacy", 5000}, {"ringLevel", 0}}}});
  auto* bar = r.w<ui::ProgressBar>("social_couple_bar");
  ASSERT_TRUE(bar);
  EXPECT_DOUBLE_EQ(bar->max_value(), 100);
  EXPECT_DOUBLE_EQ(bar->value(), 100);
  EXPECT_FALSE(bar->show_percentage);
  // No couple: the find button opens the online tab.
  r.feed("S2C_SOCIAL_LIST", {{"couple", nullptr}});
  EXPECT_EQ(r.text("social_couple_lbl"), "No Couple • 50 CP Ring");
  ASSERT_TRUE(r.click("btn_couple_find"));
  EXPECT_EQ(r.m().social.social_tab(), "online");
}

TEST(SocialDialog, ListsAreCappedWithTheCountOfTheRest) {
  SocialRig r;
  Json friends = Json::array();
  for (int i = 0; i < 5000; ++i) friends.push_back(friend_entry(1000 + i, "F" + std::to_string(i)));
  r.m().social._open_friends_modal("friends");
  r.feed("S2C_SOCIAL_LIST", {{"friends", friends}});
  EXPECT_TRUE(r.w("social_friend_name_199"));
  EXPECT_FALSE(r.w("social_friend_name_200"));
  auto* rest =
      dynamic_cast<ui::Label*>(find_named(*r.m().modal.modal_body, "social_rows_left_out"));
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->text(), "+ 4800 more");
  // A smaller list frees the last drawing's keys.
  r.feed("S2C_SOCIAL_LIST", {{"friends", Json::array({friend_entry(1, "A")})}});
  EXPECT_EQ(r.m().widgets.count("social_friend_name_150"), 0u);
}

TEST(SocialDialog, AListWhileAnotherDialogShowsOnlyReplacesTheCache) {
  SocialRig r;
  r.m().social._open_dm_modal(7, "Bo");
  r.feed("S2C_SOCIAL_LIST", {{"friends", Json::array({friend_entry(7, "Bo")})}});
  EXPECT_EQ(r.kind(), "dm");
  EXPECT_EQ(jarr(r.m().social.social_data_cache(), "friends").size(), 1u);
}

TEST(SocialPopups, FriendRequestAndRoomInvite) {
  SocialRig r;
  r.feed("S2C_FRIEND_REQUEST", {{"fromUid", 42},
                                {"fromName", "[b]Bo\u202E"},
                                {"level", 9},
                                {"rankNameEn", "Gold"},
                                {"rankNameVi", "Vàng"}});
  EXPECT_EQ(r.kind(), "friend_req");
  EXPECT_EQ(r.text("friend_req_name_lbl"), "[b]Bo");  // filtered, shown as plain text
  EXPECT_EQ(r.sent_names(), std::vector<std::string>{"C2S_SOCIAL_LIST"});
  r.clear();
  ASSERT_TRUE(r.click("btn_friend_req_accept"));
  EXPECT_EQ(r.sent_names(), std::vector<std::string>{"C2S_FRIEND_RESPOND"});  // no list asked
  EXPECT_EQ(r.sent()[0].d, (Json{{"fromUid", 42}, {"accept", true}}));
  EXPECT_FALSE(r.modal_open());

  r.feed("S2C_ROOM_INVITE_POPUP", {{"roomId", 31}, {"fromName", "Lan"}});
  EXPECT_EQ(r.kind(), "invite");
  r.clear();
  ASSERT_TRUE(r.click("btn_invite_join"));
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_JOIN");
  EXPECT_EQ(r.sent()[0].d, (Json{{"roomId", 31}}));
  // While racing an invitation leaves no trace.
  r.m().screens._set_ui_state(UiState::racing);
  r.clear();
  r.feed("S2C_ROOM_INVITE_POPUP", {{"roomId", 31}});
  EXPECT_FALSE(r.modal_open());
  EXPECT_TRUE(r.toasts().empty());
}

}  // namespace
}  // namespace zv::socialtest

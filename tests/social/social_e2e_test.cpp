// Two clients in one process against the local test server with its social model, through the
// real HTTP, socket and screens: A finds B by name and sends a request, B accepts; A writes B a
// private message; A claims a mail and the header's gold grows; A challenges B, B accepts, both
// land in the duel room. A room invite reaches the friend's session; an account signed in after
// a switch sees nothing of the last one's.
#include <gtest/gtest.h>

#include "core/login_screen.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text.h"
#include "lobby/chat.h"
#include "lobby/chat_rules.h"
#include "lobby/rooms.h"
#include "lobby/social.h"
#include "social/social_rig.h"
#include "tools/test_server/lib/rooms.h"
#include "tools/test_server/lib/social_model.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::socialtest {
namespace {

class SocialEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    anna = server.add_account("anna", "secret1", "Anna");
    bao = server.add_account("bao", "secret1", "Bảo");
    for (const char* n : {"anna", "bao"}) server.patch_profile(n, {{"tutorialDone", true}});
    for (auto [rig, acct] : {std::pair{&a, &anna}, std::pair{&b, &bao}}) {
      *rig = std::make_unique<GameRig>(RigOptions{.wire_fonts = false, .join_server = &server});
      (*rig)->i18n->set_lang("en", false);
      (*rig)->main->init_main_scene();
      (*rig)->net->http_login(acct->username, acct->password);
      ASSERT_TRUE((*rig)->wait_for_op("S2C_HANDSHAKE_OK", 8000));
      (*rig)->main->modal.close();
    }
  }
  // Runs both clients' frames until pred holds.
  bool both_until(const std::function<bool()>& pred, int ms = 8000) {
    return a->wait_until(
        [&] {
          b->main->frame();
          ui::flush_queued_frees();
          return pred();
        },
        ms);
  }
  // A and B friends through the server: A asks, B asking back makes them friends at once.
  void befriend() {
    a->net->send_op("C2S_FRIEND_ADD", {{"targetUid", bao.uid}});
    ASSERT_TRUE(
        both_until([&] { return !jarr(b->net->profile, "pendingFriendRequests").empty(); }));
    b->main->modal.close();
    b->net->send_op("C2S_FRIEND_ADD", {{"targetUid", anna.uid}});
    a->main->social._open_friends_modal("friends");
    ASSERT_TRUE(both_until([&] { return a->text_of("social_friend_name_0") == "Bảo"; }));
  }
  static bool shows(GameRig& r, const char* kind) {
    return r.main->modal.is_open() && r.main->modal._active_modal_kind == kind;
  }
  template <typename T = ui::Control>
  static T* w(GameRig& r, const std::string& key) {
    return r.main->find_widget<T>(key);
  }
  bool click(GameRig& r, const std::string& key) {
    if (!both_until([&] { return w(r, key) && w(r, key)->is_visible_in_tree(); }, 3000))
      return false;
    r.step(1.0 / 60);
    const bool ok = r.click(key);
    ui::flush_queued_frees();
    return ok;
  }

  testsrv::TestServer server;
  std::unique_ptr<testsrv::SocialServer> social = testsrv::install_social(server);
  testsrv::Account anna, bao;
  std::unique_ptr<GameRig> a, b;
};

TEST_F(SocialEndToEnd, BefriendMessageClaimAndDuel) {
  // A searches B by name and sends a request from the row.
  a->main->social._open_friends_modal("online");
  ASSERT_TRUE(a->type("social_search_inp", "bao"));
  ASSERT_TRUE(click(*a, "btn_social_search"));
  ASSERT_TRUE(both_until([&] { return a->text_of("social_player_name_0") == "Bảo"; }));
  ASSERT_TRUE(click(*a, "social_player_add_0"));
  // B sees the request popup and accepts.
  ASSERT_TRUE(both_until([&] { return shows(*b, "friend_req"); }));
  EXPECT_EQ(b->text_of("friend_req_name_lbl"), "Anna");
  ASSERT_TRUE(click(*b, "btn_friend_req_accept"));
  // A's friends tab shows B (the server sends A a fresh list).
  a->main->social._open_friends_modal("friends");
  ASSERT_TRUE(both_until([&] { return a->text_of("social_friend_name_0") == "Bảo"; }));

  // A writes B from the friend row; B's chat log shows the line.
  ASSERT_TRUE(click(*a, "social_friend_dm_0"));
  ASSERT_TRUE(a->type("dm_input", "  see you on track [b]!  "));
  ASSERT_TRUE(click(*a, "btn_dm_send"));
  const std::string line = "[MẬT] Anna -> Bảo: see you on track [b]!";
  // The line names both, so the sender's log shows it as well.
  ASSERT_TRUE(both_until([&] {
    return b->main->chat.chat_log->parsed_text().find(line) != std::string::npos &&
           a->main->chat.chat_log->parsed_text().find(line) != std::string::npos;
  }));

  // A opens the mail and claims the first reward: the header's gold grows.
  EXPECT_EQ(a->text_of("lbl_gold_val"), "1,000");
  ASSERT_TRUE(click(*a, "btn_top_mail"));
  ASSERT_TRUE(both_until([&] { return a->text_of("mail_btn_0") == "► CLAIM"; }));
  EXPECT_EQ(a->text_of("mail_title_0"), "Welcome Gift");
  ASSERT_TRUE(click(*a, "mail_btn_0"));
  ASSERT_TRUE(both_until([&] { return a->text_of("lbl_gold_val") == "6,000"; }));
  ASSERT_TRUE(both_until([&] { return a->text_of("mail_done_0") == "♦ CLAIMED"; }));
  EXPECT_EQ(jint(server.profile_of("anna"), "gold"), 6000);

  // A challenges B for 500 gold from the friend row; B accepts; both land in the duel room.
  a->main->social._open_friends_modal("friends");
  ASSERT_TRUE(click(*a, "social_friend_duel_0"));
  ASSERT_TRUE(click(*a, "duel_stake_0"));
  ASSERT_TRUE(both_until([&] { return shows(*a, "duel_wait") && shows(*b, "duel_invite"); }));
  EXPECT_EQ(a->text_of("duel_wait_vs_lbl"), "Anna  VS  Bảo");
  EXPECT_EQ(b->text_of("duel_invite_pot_lbl"), "STAKE 500   ►   WIN +950");
  ASSERT_TRUE(click(*b, "btn_duel_accept"));
  ASSERT_TRUE(both_until([&] {
    return a->main->screens.ui_state == UiState::room && b->main->screens.ui_state == UiState::room;
  }));
  const Json& room_a = a->main->rooms.current_room;
  EXPECT_EQ(jstr(room_a, "mode"), "duel");
  EXPECT_EQ(jint(room_a, "id"), jint(b->main->rooms.current_room, "id"));
  EXPECT_FALSE(a->main->modal.is_open());
  EXPECT_NE(std::find(a->toasts().begin(), a->toasts().end(), "Bảo ACCEPTED! Entering 1v1 Duel..."),
            a->toasts().end());
}

TEST_F(SocialEndToEnd, DuelTimesOutAndADeclineReachesTheChallenger) {
  // Befriending is not needed to challenge: B is online.
  a->main->duels._open_player_quick_challenge_modal(bao.uid, "Bảo");
  ASSERT_TRUE(click(*a, "duel_stake_0"));
  ASSERT_TRUE(both_until([&] { return shows(*b, "duel_invite"); }));
  ASSERT_TRUE(click(*b, "btn_duel_decline"));
  ASSERT_TRUE(both_until([&] { return !a->main->modal.is_open(); }));
  ASSERT_TRUE(both_until(
      [&] { return !a->toasts().empty() && a->toasts().back() == "Bảo: Duel invite declined."; }));
  // A second challenge that nobody answers: the server's time-out ends it on both sides.
  a->main->duels._open_player_quick_challenge_modal(bao.uid, "Bảo");
  ASSERT_TRUE(click(*a, "duel_stake_4"));  // 20 coupons: A holds none
  ASSERT_TRUE(both_until(
      [&] { return !a->toasts().empty() && a->toasts().back() == "Bảo: Not enough coupons."; }));
  a->main->duels._open_player_quick_challenge_modal(bao.uid, "Bảo");
  ASSERT_TRUE(click(*a, "duel_stake_0"));
  ASSERT_TRUE(both_until([&] { return shows(*b, "duel_invite"); }));
  EXPECT_EQ(social->expire_duels(), 1u);
  ASSERT_TRUE(both_until([&] { return !a->main->modal.is_open() && !b->main->modal.is_open(); }));
  EXPECT_EQ(a->toasts().back(), "Bảo: No answer in time.");
  EXPECT_EQ(b->toasts().back(), "Anna: No answer in time.");
}

TEST_F(SocialEndToEnd, AFloodOfPrivateMessagesKeepsTheLogAtItsCap) {
  const std::vector<testsrv::ClientId> sessions = server.clients_of("anna");
  ASSERT_FALSE(sessions.empty());
  const size_t count = 10000;
  ASSERT_TRUE(server.send_generated(sessions.back(), count, [](size_t i) {
    return testsrv::s2c_frame(
        "S2C_DM_MSG",
        {{"fromName", "Flood"}, {"toName", "Anna"}, {"text", "line " + std::to_string(i)}});
  }));
  auto received = [&] {
    size_t n = 0;
    for (const std::string& op : a->received_ops()) n += op == "S2C_DM_MSG";
    return n;
  };
  ASSERT_TRUE(both_until([&] { return received() == count; }, 60000));
  EXPECT_EQ(a->main->chat.chat_log_line_count(), WORLD_CHAT_CAP);
  const std::string log = a->main->chat.chat_log->parsed_text();
  EXPECT_NE(log.find("line 9999"), std::string::npos);
  EXPECT_EQ(log.find("line 9957"), std::string::npos);
}

TEST_F(SocialEndToEnd, ARoomInviteReachesTheFriendWhoJoinsFromIt) {
  befriend();
  a->main->modal.close();
  a->net->send_op("C2S_ROOM_CREATE", {{"mode", "speed"}, {"trackId", "RANDOM"}});
  ASSERT_TRUE(both_until([&] { return a->main->screens.ui_state == UiState::room; }));
  const int64_t room = jint(a->main->rooms.current_room, "id");
  // From the friend row, in the room: B's session gets the invite and B joins from the popup.
  a->main->social._open_friends_modal("friends");
  ASSERT_TRUE(click(*a, "social_friend_inv_0"));
  ASSERT_TRUE(both_until([&] { return shows(*b, "invite"); }));
  ASSERT_TRUE(click(*b, "btn_invite_join"));
  ASSERT_TRUE(both_until([&] {
    return b->main->screens.ui_state == UiState::room &&
           jint(b->main->rooms.current_room, "id") == room;
  }));
}

TEST_F(SocialEndToEnd, TheNextAccountOnTheClientSeesNothingOfTheLast) {
  // A has a friend, a search and a private message in the log.
  befriend();
  b->net->send_op("C2S_DM_SEND", {{"targetUid", anna.uid}, {"text", "meet at the bridge"}});
  const std::string line = "[MẬT] Bảo -> Anna: meet at the bridge";
  ASSERT_TRUE(both_until(
      [&] { return a->main->chat.chat_log->parsed_text().find(line) != std::string::npos; }));
  a->main->social._open_friends_modal("online");
  ASSERT_TRUE(a->type("social_search_inp", "bao"));
  ASSERT_TRUE(click(*a, "btn_social_search"));
  ASSERT_TRUE(both_until([&] { return a->text_of("social_player_name_0") == "Bảo"; }));
  // A switches account; C signs in on the same client.
  a->main->login._logout_to_switch_account();
  ASSERT_EQ(a->main->screens.ui_state, UiState::login);
  const testsrv::Account chi = server.add_account("chi", "secret1", "Chi");
  server.patch_profile("chi", {{"tutorialDone", true}});
  a->net->http_login(chi.username, chi.password);
  ASSERT_TRUE(a->wait_for_op("S2C_HANDSHAKE_OK", 8000));
  a->main->modal.close();
  EXPECT_EQ(a->main->chat.chat_log->parsed_text().find("meet at the bridge"), std::string::npos);
  EXPECT_EQ(a->main->social.social_search_query(), "");
  // C's friends tab, drawn at once and again after the server's answer: no friend of A's.
  const size_t lists = a->received_ops().size();
  a->main->social._open_friends_modal("friends");
  EXPECT_EQ(w(*a, "social_friend_name_0"), nullptr);
  ASSERT_TRUE(both_until([&] {
    const auto ops = a->received_ops();
    return std::find(ops.begin() + static_cast<std::ptrdiff_t>(lists), ops.end(),
                     "S2C_SOCIAL_LIST") != ops.end();
  }));
  EXPECT_EQ(w(*a, "social_friend_name_0"), nullptr);
  EXPECT_TRUE(jarr(a->main->social.social_data_cache(), "friends").empty());
}

}  // namespace
}  // namespace zv::socialtest

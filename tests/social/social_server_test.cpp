// The test server's social model on its own, driven by two signed-in clients sending its ops:
// search by name and "#id", requests both ways, the friend gift once a day, likes on the card,
// the couple's life (propose, accept, gift, divorce), refused ops, and the mail's claim once.
#include <gtest/gtest.h>

#include "core/net.h"
#include "lobby/social.h"
#include "social/social_rig.h"
#include "tools/test_server/lib/social_model.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::socialtest {
namespace {

class SocialServerModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    anna = server.add_account("anna", "secret1", "Anna");
    bao = server.add_account("bao", "secret1", "Bảo");
    for (const char* n : {"anna", "bao"})
      server.patch_profile(n, {{"tutorialDone", true}, {"gold", 10000}});
    for (auto [rig, acct] : {std::pair{&a, &anna}, std::pair{&b, &bao}}) {
      *rig = std::make_unique<GameRig>(RigOptions{.wire_fonts = false, .join_server = &server});
      (*rig)->main->init_main_scene();
      (*rig)->net->http_login(acct->username, acct->password);
      ASSERT_TRUE((*rig)->wait_for_op("S2C_HANDSHAKE_OK", 8000));
    }
  }
  bool both_until(const std::function<bool()>& pred, int ms = 8000) {
    return a->wait_until(
        [&] {
          b->main->frame();
          return pred();
        },
        ms);
  }
  // Sends an op from a client, then a list request; waits until the server has read both, the
  // answer has come back, and a moment more for what the op pushed to the other client.
  void send(GameRig& r, const std::string& op, const Json& d) {
    const size_t lists = count(r, "S2C_SOCIAL_LIST");
    const size_t from = server.all_frames().size();
    r.net->send_op(op, d);
    r.net->send_op("C2S_SOCIAL_LIST", {{"query", ""}});
    ASSERT_TRUE(server.wait_for_frame(
        "C2S_SOCIAL_LIST", std::chrono::milliseconds(5000), [&] { r.main->frame(); }, from))
        << op;
    ASSERT_TRUE(both_until([&] { return count(r, "S2C_SOCIAL_LIST") > lists; })) << op;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    both_until([&] { return std::chrono::steady_clock::now() >= until; }, 1000);
  }
  static size_t count(GameRig& r, const std::string& op) {
    size_t n = 0;
    for (const std::string& o : r.received_ops()) n += o == op;
    return n;
  }
  static const Json& list(GameRig& r) { return r.main->social.social_data_cache(); }

  testsrv::TestServer server;
  std::unique_ptr<testsrv::SocialServer> social = testsrv::install_social(server);
  testsrv::Account anna, bao;
  std::unique_ptr<GameRig> a, b;
};

TEST_F(SocialServerModel, SearchFriendsGiftsLikesAndTheCouple) {
  // Search by a part of the name, by "#id"; never oneself.
  send(*a, "C2S_SOCIAL_LIST", {{"query", "BA"}});
  a->net->send_op("C2S_SOCIAL_LIST", {{"query", "#" + std::to_string(bao.uid)}});
  ASSERT_TRUE(both_until([&] { return jarr(list(*a), "searchResults").size() == 1; }));
  EXPECT_EQ(jint(jarr(list(*a), "searchResults")[0], "uid"), bao.uid);
  EXPECT_EQ(jarr(list(*a), "onlinePlayers").size(), 1u);
  send(*a, "C2S_SOCIAL_LIST", {{"query", "anna"}});
  // A asks, B's profile holds the request; B asking back makes them friends at once.
  send(*a, "C2S_FRIEND_ADD", {{"targetUid", bao.uid}, {"targetName", "Bảo"}});
  ASSERT_TRUE(
      both_until([&] { return jarr(b->net->profile, "pendingFriendRequests").size() == 1; }));
  send(*a, "C2S_FRIEND_ADD", {{"targetUid", bao.uid}});  // twice is once
  send(*b, "C2S_FRIEND_ADD", {{"targetUid", anna.uid}});
  ASSERT_TRUE(both_until([&] { return jarr(list(*a), "friends").size() == 1; }));
  EXPECT_TRUE(jarr(b->net->profile, "pendingFriendRequests").empty());
  // The gift: +500 gold to the friend, once a day.
  send(*a, "C2S_FRIEND_GIFT", {{"targetUid", bao.uid}});
  send(*a, "C2S_FRIEND_GIFT", {{"targetUid", bao.uid}});
  EXPECT_EQ(jint(server.profile_of("bao"), "gold"), 10500);
  EXPECT_TRUE(jbool(jarr(list(*a), "friends")[0], "giftedToday"));
  // Likes count once per liker, never one's own.
  send(*a, "C2S_PLAYER_LIKE", {{"targetUid", bao.uid}});
  send(*a, "C2S_PLAYER_LIKE", {{"targetUid", bao.uid}});
  send(*b, "C2S_PLAYER_LIKE", {{"targetUid", bao.uid}});
  a->net->send_op("C2S_PLAYER_PROFILE", {{"targetUid", bao.uid}});
  ASSERT_TRUE(both_until([&] { return a->main->modal._active_modal_kind == "profile"; }));
  // The couple: propose, accept, gift (3,000 gold), divorce.
  send(*a, "C2S_COUPLE_ACTION", {{"action", "propose"}, {"targetUid", bao.uid}});
  EXPECT_EQ(jstr(jobj(list(*a), "couple"), "status"), "pending");
  EXPECT_TRUE(jbool(jobj(list(*a), "couple"), "isProposer"));
  send(*a, "C2S_COUPLE_ACTION", {{"action", "accept"}});  // the proposer cannot accept
  EXPECT_EQ(jstr(jobj(list(*a), "couple"), "status"), "pending");
  send(*b, "C2S_COUPLE_ACTION", {{"action", "accept"}});
  EXPECT_EQ(jstr(jobj(list(*b), "couple"), "status"), "married");
  EXPECT_EQ(jstr(jobj(list(*b), "couple"), "partnerName"), "Anna");
  send(*a, "C2S_COUPLE_ACTION", {{"action", "gift"}});
  EXPECT_EQ(jint(jobj(list(*a), "couple"), "intimacy"), 200);
  EXPECT_EQ(jint(server.profile_of("anna"), "gold"), 7000);
  send(*b, "C2S_COUPLE_ACTION", {{"action", "divorce"}});
  EXPECT_TRUE(list(*a).contains("couple") && list(*a)["couple"].is_null());
  // Unfriending goes both ways.
  send(*b, "C2S_FRIEND_REMOVE", {{"targetUid", anna.uid}});
  ASSERT_TRUE(both_until([&] { return jarr(list(*a), "friends").empty(); }));
}

TEST_F(SocialServerModel, MailClaimsOnceAndRefusedOpsAnswerNothing) {
  a->net->send_op("C2S_MAIL_LIST", Json::object());
  ASSERT_TRUE(both_until([&] { return count(*a, "S2C_MAIL_LIST") == 1; }));
  a->net->send_op("C2S_MAIL_CLAIM", {{"mailId", 1}});
  a->net->send_op("C2S_MAIL_CLAIM", {{"mailId", 1}});  // a second press pays nothing
  ASSERT_TRUE(both_until([&] { return count(*a, "S2C_MAIL_LIST") == 3; }));
  EXPECT_EQ(jint(server.profile_of("anna"), "gold"), 15000);
  EXPECT_EQ(jint(a->net->profile, "gold"), 15000);
  EXPECT_EQ(jint(a->net->profile, "unreadMailCount"), 3);
  // Oneself, nobody, a blank message: nothing happens.
  const size_t dms = count(*b, "S2C_DM_MSG");
  send(*a, "C2S_FRIEND_ADD", {{"targetUid", anna.uid}});
  send(*a, "C2S_FRIEND_ADD", {{"targetUid", 999999}});
  send(*a, "C2S_DM_SEND", {{"targetUid", bao.uid}, {"text", "   "}});
  send(*a, "C2S_COUPLE_ACTION", {{"action", "propose"}, {"targetUid", bao.uid}});  // not friends
  EXPECT_TRUE(list(*a)["couple"].is_null());
  EXPECT_EQ(count(*b, "S2C_DM_MSG"), dms);
  EXPECT_TRUE(jarr(b->net->profile, "pendingFriendRequests").empty());
}

}  // namespace
}  // namespace zv::socialtest

// The local server's progression model over a real session, without races: quests finished at
// once for coupons (or the top-up asked for), claims that pay into the profile, refusals for what
// is not reached, and the boards listing the accounts seen.
#include <gtest/gtest.h>

#include "support/game_rig.h"
#include "tools/test_server/lib/progression_model.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

// Each test gets its own server and one client logged in as a guest, so accounts, coupons and
// quest progress start fresh.
class ProgressionServer : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can count on a finished
  // handshake and a known account.
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    // Installed before the client logs in, so the model is in place for the whole session.
    testsrv::install_progression(server);
    a.main->init_main_scene();
    ASSERT_TRUE(a.click("btn_guest_ref"));
    ASSERT_TRUE(pump_realtime(
        {&a}, [&] { return count_received(a, "S2C_HANDSHAKE_OK") > 0; }, 5000));
    user = server.account_of(server.last_client());
    ASSERT_FALSE(user.empty());
  }
  // Sends an op and waits for its answer.
  void ask(const std::string& op, const Json& d, const std::string& answer) {
    // Counted before sending, so an earlier answer with the same op cannot end the wait. On a
    // timeout the test goes on, with the failure recorded under the op's name.
    const int before = count_received(a, answer);
    a.net->send_op(op, d);
    EXPECT_TRUE(pump_realtime(
        {&a}, [&] { return count_received(a, answer) > before; }, 5000))
        << op;
  }
  // The client's own copy, so the amounts checked are those that came over the wire.
  const Json& profile() const { return a.net->profile; }

  // Declared before the client, which is given its address: members are destroyed in reverse
  // order, so the server outlives the connection to it.
  testsrv::TestServer server;
  GameRig a{RigOptions{.wire_fonts = false, .join_server = &server}};
  std::string user;
};

TEST_F(ProgressionServer, QuestsAtOnceForCouponsThenClaimed) {
  // No coupons: refused, with the top-up asked for.
  std::vector<std::string> seen;
  // Declared after the vector it fills, so it disconnects before that vector is destroyed.
  ScopedConnection tap =
      a.net->packet_received.connect_scoped([&](const std::string& op, const Json& d) {
        if (op == "S2C_QUEST_CLAIMED") seen.push_back(json_dump(d));
      });
  ask("C2S_QUEST_INSTANT_COMPLETE", {{"questId", 1}}, "S2C_QUEST_CLAIMED");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(jbool(json_parse(seen[0]), "openTopup"));
  server.patch_profile(user, {{"coupons", 25}});
  // Finishing at once costs 10 coupons: 25 becomes 15.
  ask("C2S_QUEST_INSTANT_COMPLETE", {{"questId", 1}}, "S2C_QUEST_CLAIMED");
  EXPECT_EQ(jint(profile(), "coupons"), 15);
  // Read after the quest is finished and before it is claimed, so the difference of 300 comes from
  // the claim alone.
  const int64_t gold = jint(profile(), "gold");
  ask("C2S_QUEST_CLAIM", {{"questId", 1}}, "S2C_QUEST_CLAIMED");
  EXPECT_EQ(jint(profile(), "gold"), gold + 300);
  // Claimed once only; an unknown or unfinished quest pays nothing.
  ask("C2S_QUEST_CLAIM", {{"questId", 1}}, "S2C_QUEST_CLAIMED");
  ask("C2S_QUEST_CLAIM", {{"questId", 2}}, "S2C_QUEST_CLAIMED");
  ask("C2S_QUEST_CLAIM", {{"questId", "1"}}, "S2C_QUEST_CLAIMED");
  EXPECT_EQ(jint(profile(), "gold"), gold + 300);
  // Two instant completions and four claims. Index 2 is the claim that paid; indexes 3 to 5 are
  // the refusals.
  ASSERT_EQ(seen.size(), 6u);
  for (size_t i = 3; i < 6; ++i) EXPECT_FALSE(jbool(json_parse(seen[i]), "ok")) << seen[i];
}

TEST_F(ProgressionServer, EvolutionRefusesWhatIsNotReachedAndTheBoardListsTheAccount) {
  std::vector<Json> states;
  ScopedConnection tap =
      a.net->packet_received.connect_scoped([&](const std::string& op, const Json& d) {
        if (op == "S2C_EVOLUTION_STATE") states.push_back(d);
      });
  const int64_t gold = jint(profile(), "gold");
  // Of the seven actions sent, the sync alone succeeds. The rest ask for something not reached,
  // name an unknown code, send an overlong one, or use an unknown action.
  for (const Json& d :
       std::vector<Json>{{{"action", "sync"}},
                         {{"action", "claim_daily"}},
                         {{"action", "claim_weekly"}, {"milestoneId", "w_races_3"}},
                         {{"action", "create_challenge"}, {"trackId", "MAP12"}},
                         {{"action", "start_challenge"}, {"code", "NOPE"}},
                         {{"action", "start_challenge"}, {"code", std::string(5000, 'Z')}},
                         {{"action", "wat"}}})
    ask("C2S_EVOLUTION_ACTION", d, "S2C_EVOLUTION_STATE");
  ASSERT_EQ(states.size(), 7u);
  EXPECT_TRUE(jbool(states[0], "ok"));
  const Json& daily = jobj(jobj(states[0], "evolution"), "dailyChallenge");
  // The default of -1 tells a missing progress from a real 0.
  EXPECT_EQ(jint(daily, "progress", -1), 0);
  EXPECT_EQ(jint(daily, "target"), 2);
  for (size_t i = 1; i < states.size(); ++i) {
    // The default is true here, so an answer without the ok key fails the check and is not taken
    // for a refusal.
    EXPECT_FALSE(jbool(states[i], "ok", true)) << i;
    EXPECT_FALSE(jstr(states[i], "message").empty()) << i;
  }
  EXPECT_EQ(jint(profile(), "gold"), gold);
  Json board;
  ScopedConnection tap2 =
      a.net->packet_received.connect_scoped([&](const std::string& op, const Json& d) {
        if (op == "S2C_LEADERBOARD_DATA") board = d;
      });
  // An unknown tab is answered with the ranked board, while the track id comes back as sent.
  ask("C2S_LEADERBOARD_GET", {{"tab", "nonsense"}, {"trackId", "MAP47"}}, "S2C_LEADERBOARD_DATA");
  EXPECT_EQ(jstr(board, "tab"), "ranked");
  EXPECT_EQ(jstr(board, "trackId"), "MAP47");
  ASSERT_EQ(jarr(board, "rows").size(), 1u);
  EXPECT_EQ(jint(jarr(board, "rows")[0], "uid"), jint(profile(), "id"));
  // No race on that track yet: the track board is empty.
  ask("C2S_LEADERBOARD_GET", {{"tab", "track"}, {"trackId", "MAP47"}}, "S2C_LEADERBOARD_DATA");
  // The second answer has replaced the one-row board captured above, so an empty list here is the
  // track board's own.
  EXPECT_TRUE(jarr(board, "rows").empty());
}

}  // namespace
}  // namespace zv::testrig

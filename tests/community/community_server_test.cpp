// The test server's community models through real clients: clans founded for gold, joined, left
// and handed on, with the clan week in the evolution record and the clan board; auction refusals
// and the settlement of lots past their end; trade refusals; the auto clear and the licence order.
#include <gtest/gtest.h>

#include "core/modal_window.h"
#include "progression/evolution.h"
#include "progression/trade.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/auction_model.h"
#include "tools/test_server/lib/clans_model.h"
#include "tools/test_server/lib/progression_model.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/trade_model.h"
#include "tools/test_server/lib/trials_model.h"

namespace zv::testrig {
namespace {

class CommunityServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    testsrv::install_progression(server, nullptr, clans->progression_links());
    testsrv::install_trials(server, race);
    for (auto [rig, name] : {std::pair{&a, "anna"}, std::pair{&b, "bao"}}) {
      const testsrv::Account acct =
          server.add_account(name, "secret1", name[0] == 'a' ? "Anna" : "Bao");
      server.patch_profile(name, {{"tutorialDone", true}, {"gold", 5000}, {"coupons", 30}});
      *rig = std::make_unique<GameRig>(RigOptions{.wire_fonts = false, .join_server = &server});
      (*rig)->i18n->set_lang("en", false);
      (*rig)->main->init_main_scene();
      (*rig)->net->http_login(acct.username, acct.password);
      ASSERT_TRUE((*rig)->wait_for_op("S2C_HANDSHAKE_OK", 8000));
      (*rig)->main->modal.close();
    }
  }
  // Sends as the client and waits for the answer's op (or, for "", for the toast count to grow).
  bool ask(GameRig& r, const std::string& op, const Json& d, const std::string& answer) {
    const size_t toasts = r.toasts().size();
    r.net->send_op(op, d);
    if (!answer.empty()) return r.wait_for_op(answer, 5000);
    return r.wait_until([&] { return r.toasts().size() > toasts; }, 5000);
  }

  testsrv::TestServer server;
  testsrv::RaceServer race{server, {.manual = true}};
  std::shared_ptr<testsrv::ClansServer> clans = testsrv::install_clans(server);
  std::shared_ptr<testsrv::AuctionServer> auctions = testsrv::install_auctions(server, {.lots = 2});
  std::shared_ptr<testsrv::TradeServer> trades = testsrv::install_trades(server);
  std::unique_ptr<GameRig> a, b;
};

TEST_F(CommunityServer, ClansFoundJoinLeaveAndTheWeek) {
  // 5,000 gold: too little to found one; a bad name is refused before the price.
  ASSERT_TRUE(ask(*a, "C2S_CLAN_CREATE", {{"name", "Blue"}, {"badge", "♦"}}, ""));
  EXPECT_NE(a->toasts().back().find("Not enough gold"), std::string::npos);
  ASSERT_TRUE(ask(*a, "C2S_CLAN_CREATE", {{"name", "   "}}, ""));
  EXPECT_NE(a->toasts().back().find("1 to 24"), std::string::npos);
  server.patch_profile("anna", {{"gold", 12000}});
  ASSERT_TRUE(
      ask(*a, "C2S_CLAN_CREATE", {{"name", "  Blue Comets "}, {"badge", "♦"}}, "S2C_CLAN_DATA"));
  EXPECT_EQ(jint(server.profile_of("anna"), "gold"), 2000);
  Json d = clans->clan_data("anna");
  const int64_t id = jint(d, "myClanId");
  ASSERT_GT(id, 0);
  Json own;
  for (const Json& c : jarr(d, "clans"))
    if (jint(c, "id") == id) own = c;
  EXPECT_EQ(jstr(own, "name"), "Blue Comets");
  EXPECT_EQ(jstr(own, "leaderName"), "Anna");
  EXPECT_EQ(jarr(own, "members"), Json::array({"Anna"}));
  ASSERT_TRUE(ask(*a, "C2S_CLAN_CREATE", {{"name", "Other"}}, ""));
  EXPECT_NE(a->toasts().back().find("Leave your clan"), std::string::npos);
  // B joins; A leaves and B leads; B leaves and the founded clan is gone.
  ASSERT_TRUE(ask(*b, "C2S_CLAN_JOIN", {{"clanId", 999}}, ""));
  EXPECT_NE(b->toasts().back().find("Clan not found"), std::string::npos);
  ASSERT_TRUE(ask(*b, "C2S_CLAN_JOIN", {{"clanId", id}}, "S2C_CLAN_DATA"));
  EXPECT_TRUE(jfind(clans->clan_data("anna"), "myClanId"));
  // The week reaches the evolution record; the clan board lists the clans.
  clans->add_points(id, 150);
  ASSERT_TRUE(ask(*b, "C2S_EVOLUTION_ACTION", {{"action", "sync"}}, "S2C_EVOLUTION_STATE"));
  const Json week = jobj(b->main->evolution._evolution_data, "clanWeekly");
  EXPECT_EQ(jint(week, "clanId"), id);
  EXPECT_EQ(jint(week, "points"), 150);
  EXPECT_TRUE(jbool(jarr(week, "milestones")[0], "canClaim"));
  ASSERT_TRUE(ask(*b, "C2S_EVOLUTION_ACTION",
                  {{"action", "claim_clan"}, {"milestoneId", "c_pts_100"}}, "S2C_PROFILE_SYNC"));
  EXPECT_EQ(jint(server.profile_of("bao"), "gold"), 7000);
  ASSERT_TRUE(ask(*a, "C2S_CLAN_LEAVE", Json::object(), "S2C_CLAN_DATA"));
  EXPECT_TRUE(clans->clan_data("anna")["myClanId"].is_null());
  const Json after_a = clans->clan_data("bao");
  for (const Json& c : jarr(after_a, "clans")) {
    if (jint(c, "id") == id) EXPECT_EQ(jstr(c, "leaderName"), "Bao");
  }
  ASSERT_TRUE(ask(*b, "C2S_CLAN_LEAVE", Json::object(), "S2C_CLAN_DATA"));
  const Json after_b = clans->clan_data("bao");
  for (const Json& c : jarr(after_b, "clans")) EXPECT_NE(jint(c, "id"), id);
}

TEST_F(CommunityServer, AuctionRefusalsAndSettlement) {
  const Json lots = auctions->auctions();
  ASSERT_EQ(lots.size(), 2u);
  const int64_t id = jint(lots[0], "id");
  ASSERT_TRUE(ask(*a, "C2S_AUCTION_BID", {{"auctionId", id}, {"bidCoupons", 5}}, ""));
  EXPECT_NE(a->toasts().back().find("phải cao hơn"), std::string::npos);
  ASSERT_TRUE(ask(*a, "C2S_AUCTION_BID", {{"auctionId", id}, {"bidCoupons", 1100}}, ""));
  EXPECT_NE(a->toasts().back().find("Not enough coupons"), std::string::npos);
  ASSERT_TRUE(ask(*a, "C2S_AUCTION_BID", {{"auctionId", 777}, {"bidCoupons", 1100}}, ""));
  EXPECT_NE(a->toasts().back().find("Không tìm thấy"), std::string::npos);
  // A lot past its end goes to its leader, and a fresh one takes its place.
  server.patch_profile("anna", {{"coupons", 3000}});
  ASSERT_TRUE(
      ask(*a, "C2S_AUCTION_BID", {{"auctionId", id}, {"bidCoupons", 1100}}, "S2C_AUCTION_DATA"));
  EXPECT_EQ(jint(server.profile_of("anna"), "coupons"), 1900);
  EXPECT_EQ(auctions->settle(jint(auctions->auctions()[0], "endsAt") + 1), 1u);
  ASSERT_TRUE(a->wait_until([&] {
    for (const std::string& t : a->toasts())
      if (t.find("You won") != std::string::npos) return true;
    return false;
  }));
  EXPECT_EQ(auctions->auctions().size(), 2u);
  EXPECT_NE(jint(auctions->auctions()[0], "id"), id);
  // The won lot's item is the winner's to keep.
  const int64_t won_item = jint(lots[0], "itemId");
  ASSERT_GT(won_item, 0);
  bool kept = false;
  const Json anna = server.profile_of("anna");
  for (const Json& item : jarr(anna, "inventory"))
    kept = kept || (jint(item, "itemId") == won_item && jint(item, "expiresAt", -1) == 0);
  EXPECT_TRUE(kept);
}

TEST_F(CommunityServer, TradeRefusalsAndTheLicenceOrder) {
  ASSERT_TRUE(ask(*a, "C2S_TRADE_REQUEST", {{"targetUid", 0}, {"targetQuery", "nobody"}}, ""));
  EXPECT_NE(a->toasts().back().find("Player not found"), std::string::npos);
  ASSERT_TRUE(ask(*a, "C2S_TRADE_REQUEST", {{"targetUid", 0}, {"targetQuery", "Anna"}}, ""));
  EXPECT_NE(a->toasts().back().find("yourself"), std::string::npos);
  ASSERT_TRUE(ask(*a, "C2S_TRADE_REQUEST", {{"targetUid", 0}, {"targetQuery", "Bao"}}, ""));
  ASSERT_TRUE(b->wait_until([&] { return b->main->find_widget("btn_trade_accept") != nullptr; }));
  const Json tid = b->main->trade.active_trade["id"];
  ASSERT_TRUE(tid.is_string());
  // Before the answer, a lock is refused; a stranger's id is unknown.
  ASSERT_TRUE(ask(*a, "C2S_TRADE_LOCK", {{"tradeId", tid}, {"gold", 1}}, ""));
  EXPECT_EQ(a->toasts().back(), "The trade is not open yet.");
  ASSERT_TRUE(ask(*a, "C2S_TRADE_CONFIRM", {{"tradeId", "T999"}}, ""));
  EXPECT_EQ(a->toasts().back(), "Trade not found.");
  ASSERT_TRUE(
      ask(*b, "C2S_TRADE_RESPOND", {{"tradeId", tid}, {"accept", true}}, "S2C_TRADE_STATE"));
  ASSERT_TRUE(ask(*a, "C2S_TRADE_LOCK", {{"tradeId", tid}, {"gold", 9000}}, ""));
  EXPECT_NE(a->toasts().back().find("Not enough balance"), std::string::npos);
  ASSERT_TRUE(ask(*a, "C2S_TRADE_CONFIRM", {{"tradeId", tid}}, ""));
  EXPECT_EQ(a->toasts().back(), "Both offers must be locked first.");
  ASSERT_TRUE(ask(*b, "C2S_TRADE_CANCEL", {{"tradeId", tid}}, "S2C_TRADE_STATE"));
  EXPECT_EQ(trades->open_trades(), 0u);
  ASSERT_TRUE(a->wait_until([&] { return a->toasts().back() == "Trade cancelled."; }));

  // The licence classes go in order; an auto clear costs 20 coupons and gives three stars.
  ASSERT_TRUE(ask(*a, "C2S_LICENSE_START", {{"tier", 3}}, ""));
  EXPECT_EQ(a->toasts().back(), "Pass the class before this one first.");
  EXPECT_FALSE(race.running());
  ASSERT_TRUE(ask(*a, "C2S_FUBEN_AUTO_CLEAR", {{"stageId", 2}}, "S2C_PROFILE_SYNC"));
  ASSERT_TRUE(a->wait_until([&] { return jint(a->net->profile, "coupons") == 50; }));
  const Json p = server.profile_of("anna");
  EXPECT_EQ(jint(jobj(jobj(p, "fubenProgress"), "2"), "stars"), 3);
  EXPECT_EQ(jint(p, "gold"), 5000 + 9000);
  EXPECT_EQ(jarr(p, "fubenStagesCatalog").size(), 9u);
  server.patch_profile("anna", {{"coupons", 19}});
  ASSERT_TRUE(ask(*a, "C2S_FUBEN_AUTO_CLEAR", {{"stageId", 2}}, ""));
  EXPECT_NE(a->toasts().back().find("Not enough coupons"), std::string::npos);
  // A stage race starts on the race server with the stage in its load.
  ASSERT_TRUE(ask(*a, "C2S_FUBEN_START", {{"stageId", 4}}, "S2C_RACE_LOAD"));
  EXPECT_EQ(jint(race.last_load(), "fubenStageId"), 4);
}

}  // namespace
}  // namespace zv::testrig

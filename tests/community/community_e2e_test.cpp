// Two clients in one process against the local test server with its trade, auction and trials
// models, through the real HTTP, socket and screens: A and B trade 100 gold in two steps and both
// headers show it; A outbids B on a lot and B gets the coupons back; A passes licence B by
// finishing its race.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/modal_window.h"
#include "core/screen_states.h"
#include "engine/ui/line_edit.h"
#include "progression/progression_modals.h"
#include "progression/trade.h"
#include "progression/trials.h"
#include "race/race_load.h"
#include "support/game_rig.h"
#include "support/live_race.h"
#include "tools/test_server/lib/auction_model.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/trade_model.h"
#include "tools/test_server/lib/trials_model.h"

namespace zv::testrig {
namespace {

class CommunityLive : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    race.attach_to_rooms();
    testsrv::install_trials(server, race);
    anna = server.add_account("anna", "secret1", "Anna");
    bao = server.add_account("bao", "secret1", "Bao");
    for (const char* n : {"anna", "bao"})
      server.patch_profile(n, {{"tutorialDone", true}, {"gold", 1000}, {"coupons", 5000}});
    for (auto [rig, acct] : {std::pair{&a, &anna}, std::pair{&b, &bao}}) {
      *rig = std::make_unique<GameRig>(RigOptions{.wire_fonts = false, .join_server = &server});
      (*rig)->i18n->set_lang("en", false);
      (*rig)->main->init_main_scene();
      (*rig)->net->http_login(acct->username, acct->password);
      ASSERT_TRUE((*rig)->wait_for_op("S2C_HANDSHAKE_OK", 8000));
      (*rig)->main->modal.close();
    }
    ASSERT_TRUE(both_until([&] {
      return a->main->screens.ui_state == UiState::lobby &&
             b->main->screens.ui_state == UiState::lobby;
    }));
  }
  bool both_until(const std::function<bool()>& pred, int ms = 8000) {
    return pump_realtime({a.get(), b.get()}, pred, ms, [&] { send_auto_drive(*a); });
  }
  template <typename T = ui::Control>
  static T* w(GameRig& r, const std::string& key) {
    return r.main->find_widget<T>(key);
  }
  bool click(GameRig& r, const std::string& key) {
    if (!both_until([&] { return w(r, key) && w(r, key)->is_visible_in_tree(); }, 4000))
      return false;
    r.step(1.0 / 60);
    const bool ok = r.click(key);
    ui::flush_queued_frees();
    return ok;
  }
  bool fill(GameRig& r, const std::string& key, const std::string& value) {
    if (!both_until([&] { return w(r, key) != nullptr; }, 4000)) return false;
    w<ui::LineEdit>(r, key)->set_text(value);
    return true;
  }

  testsrv::TestServer server;
  testsrv::RaceServer race{server,
                           {.seed = 5,
                            .countdown_ms = 1000,
                            .laps = 1,
                            .checkpoints = SHORT_LOOP,
                            .back_to_room_ms = 500}};
  std::shared_ptr<testsrv::TradeServer> trades = testsrv::install_trades(server);
  std::shared_ptr<testsrv::AuctionServer> auctions = testsrv::install_auctions(server, {.lots = 1});
  testsrv::Account anna, bao;
  std::unique_ptr<GameRig> a, b;
};

TEST_F(CommunityLive, TradeOutbidAndLicence) {
  // A asks B for a trade by uid; B sees the invitation and accepts; both windows show the offers.
  a->main->trade._open_trade_auction_modal();
  ASSERT_TRUE(fill(*a, "trade_target_inp", " " + std::to_string(bao.uid) + " "));
  ASSERT_TRUE(click(*a, "btn_trade_request"));
  ASSERT_TRUE(both_until([&] { return w(*b, "btn_trade_accept") != nullptr; }));
  EXPECT_EQ(b->text_of("trade_invite_lbl"), "Racer [Anna] invited you to trade!");
  ASSERT_TRUE(click(*b, "btn_trade_accept"));
  ASSERT_TRUE(both_until([&] { return w(*a, "btn_trade_lock") && w(*b, "btn_trade_lock"); }));
  // Step 1: A locks 100 gold, B locks nothing; confirm is enabled for both once both are locked.
  ASSERT_TRUE(fill(*a, "trade_gold_inp", "100"));
  ASSERT_TRUE(click(*a, "btn_trade_lock"));
  ASSERT_TRUE(both_until([&] {
    return b->text_of("trade_side_a_lbl") == "Side A: 100 Gold, 0 Coupons [Locked: true]";
  }));
  EXPECT_TRUE(w<ui::Button>(*b, "btn_trade_confirm")->disabled());
  ASSERT_TRUE(click(*b, "btn_trade_lock"));
  ASSERT_TRUE(both_until([&] {
    auto* ca = w<ui::Button>(*a, "btn_trade_confirm");
    auto* cb = w<ui::Button>(*b, "btn_trade_confirm");
    return ca && cb && !ca->disabled() && !cb->disabled();
  }));
  // Step 2: both confirm; the trade completes, both windows close, both headers show it.
  ASSERT_TRUE(click(*a, "btn_trade_confirm"));
  // The first confirm leaves the trade open; the server sends both the state again.
  both_until([] { return false; }, 200);
  EXPECT_EQ(a->text_of("lbl_gold_val"), "1,000");
  ASSERT_TRUE(click(*b, "btn_trade_confirm"));
  ASSERT_TRUE(both_until([&] {
    return a->text_of("lbl_gold_val") == "900" && b->text_of("lbl_gold_val") == "1,100";
  }));
  ASSERT_TRUE(both_until([&] { return !a->main->modal.is_open() && !b->main->modal.is_open(); }));
  EXPECT_EQ(a->toasts().back(), "[OK] 2-Step Safe Trade completed!");
  EXPECT_EQ(jint(server.profile_of("anna"), "gold"), 900);
  EXPECT_EQ(jint(server.profile_of("bao"), "gold"), 1100);

  // B bids on the lot; A sees B leading and outbids; B is told and gets the coupons back.
  b->main->trade._open_trade_auction_modal();
  ASSERT_TRUE(both_until([&] { return w(*b, "auction_0_bid") != nullptr; }));
  EXPECT_EQ(b->text_of("auction_0_bid"), "Bid 1100 Xu");
  ASSERT_TRUE(click(*b, "auction_0_bid"));
  ASSERT_TRUE(both_until(
      [&] { return b->text_of("auction_0_price").find("Bao [LEADING!]") != std::string::npos; }));
  ASSERT_TRUE(both_until([&] { return jint(b->net->profile, "coupons") == 3900; }));
  a->main->trade._open_trade_auction_modal();
  ASSERT_TRUE(both_until([&] { return a->text_of("auction_0_bid") == "Bid 1200 Xu"; }));
  EXPECT_NE(a->text_of("auction_0_price").find("1,100 • Bao • "), std::string::npos);
  ASSERT_TRUE(click(*a, "auction_0_bid"));
  ASSERT_TRUE(both_until(
      [&] { return a->text_of("auction_0_price").find("Anna [LEADING!]") != std::string::npos; }));
  ASSERT_TRUE(both_until([&] { return jint(b->net->profile, "coupons") == 5000; }));
  ASSERT_TRUE(both_until([&] {
    for (const std::string& t : b->toasts())
      if (t.find("Outbid") != std::string::npos) return true;
    return false;
  }));
  EXPECT_EQ(jint(server.profile_of("anna"), "coupons"), 3800);
  ASSERT_TRUE(both_until([&] { return jint(a->net->profile, "coupons") == 3800; }));

  // A takes the class B exam from the trials dialog and finishes its race within the limit.
  a->main->modal.close();
  ASSERT_TRUE(click(*a, "btn_dock_fuben"));
  EXPECT_EQ(a->text_of("lic_card_1_title"), "CLASS B");
  ASSERT_TRUE(click(*a, "lic_card_1_btn"));
  ASSERT_TRUE(both_until([&] { return a->main->screens.ui_state == UiState::racing; }));
  EXPECT_EQ(jint(race.last_load(), "licenseExamTier"), 1);
  ASSERT_TRUE(both_until([&] { return count_received(*a, "S2C_LICENSE_RESULT") == 1; }, 40000));
  EXPECT_EQ(jint(a->net->profile, "licenseTier"), 1);
  const std::vector<std::string> heard = a->sounds();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "sfx_win.ogg"), heard.end());
  ASSERT_TRUE(both_until([&] {
    for (const std::string& t : a->toasts())
      if (t.find("Class B licence passed!") != std::string::npos) return true;
    return false;
  }));
  EXPECT_EQ(jint(server.profile_of("anna"), "licenseTier"), 1);
  a->main->screens._set_ui_state(UiState::lobby);
  a->main->trials._open_boss_modal("license");
  EXPECT_EQ(a->text_of("lic_card_1_title"), "CLASS B ♦ ĐÃ ĐẠT");
  EXPECT_EQ(a->text_of("lic_card_1_btn"), "► RE-TEST");
}

}  // namespace
}  // namespace zv::testrig

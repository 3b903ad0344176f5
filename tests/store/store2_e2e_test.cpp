// The lottery, tuning and VIP plans end to end on the local test server with its economy and
// store models: a guest opens a gold chest and sees the roulette stop on the server's prize, tunes
// the equipped kart's engine for gold until a try succeeds and sees the level rise, buys a VIP
// plan and claims its stipend; and the models' refusals, free spins, pity, tier step and day
// clock, driven by ops.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "core/screen_states.h"
#include "store/lottery.h"
#include "store/shop.h"
#include "store/store_fixture.h"
#include "store/tuning.h"
#include "store/vip.h"
#include "tools/test_server/lib/economy.h"
#include "tools/test_server/lib/test_server.h"
#include "tools/test_server/lib/treasure_model.h"
#include "tools/test_server/lib/tuning_model.h"
#include "tools/test_server/lib/vip_model.h"

namespace zv::testrig {
namespace {

// Live holds one test server and the models installed on it, with the seeds fixed for the chest
// and tuning draws. The VIP model reads its time through now_ms, so a test moves its day by adding
// to that field and never waits. The clock callback captures this, so a Live has to stay where it
// was built. The server is declared first: it exists before the constructor's body installs the
// models, and it is destroyed after the pointers to them.
struct Live {
  Live() {
    economy = testsrv::install_economy(server);
    treasure = testsrv::install_treasure(server, {.seed = 11});
    tuning = testsrv::install_tuning(server, {.seed = 5});
    vip = testsrv::install_vip(server, {.now_ms = [this] { return now_ms.load(); }});
  }
  testsrv::TestServer server;
  // The start is 20818 whole days of 86400000 ms, so the clock begins exactly on a UTC day
  // boundary. It is atomic because the test changes it while the server side may be reading it.
  std::atomic<int64_t> now_ms{1798675200000};
  std::shared_ptr<testsrv::Economy> economy;
  std::shared_ptr<testsrv::TreasureModel> treasure;
  std::shared_ptr<testsrv::TuningModel> tuning;
  std::shared_ptr<testsrv::VipModel> vip;
};

// One guest goes through all three features in a row, so each part starts from the gold and
// coupons the last one left. Expected amounts are therefore mostly taken relative to a value read
// just before the action.
TEST(Store2Live, ChestTuningAndVipOnTheServer) {
  Live live;
  testsrv::TestServer& server = live.server;
  ASSERT_TRUE(server.ok());
  // The chest's reply as the server sent it.
  std::mutex mu;
  Json sent_prize;
  // The installed handler is fetched before it is replaced. The wrapper calls it and passes its
  // reply on unchanged, so the model still decides the prize and the test only keeps a copy.
  testsrv::OpHandler open = server.op_handler("C2S_OPEN_TREASURE_BOX");
  server.set_op_handler("C2S_OPEN_TREASURE_BOX",
                        [&](testsrv::ClientId c, const testsrv::ClientFrame& f) {
                          testsrv::OpReply r = open(c, f);
                          std::lock_guard lock(mu);
                          // The first frame must be the chest's result, since its "d" payload is
                          // what the labels are checked against later; at(0) throws if the reply
                          // holds no frame.
                          sent_prize = jobj(json_parse(r.frames.at(0)), "d");
                          return r;
                        });
  GameRig rig{RigOptions{.join_server = &server}};
  Main& m = *rig.main;
  rig.i18n->set_lang("en", false);
  m.init_main_scene();
  auto pump = [&](const std::function<bool()>& pred) { return pump_realtime({&rig}, pred, 8000); };
  ASSERT_TRUE(rig.click("btn_guest_ref"));
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::lobby; }));
  const std::string user = server.account_of(server.last_client());

  // The gold chest: the roulette turns, then stops on the prize the server drew.
  ASSERT_TRUE(rig.click("btn_dock_shop"));
  rig.step(0);
  ASSERT_TRUE(rig.press("btn_shop_tab_lottery"));
  // A new guest has no progress, and the maximum is 15, so 15 - 0 = 15 orbs are left. The one free
  // spin takes the place of the price on the button.
  EXPECT_EQ(rig.text_of("lottery_royal_title"),
            "♦ ROYAL ENERGY ORB (120 CP) • Pity: 0/15 (15 left for Guaranteed S/A Rare!)");
  EXPECT_EQ(m.find_widget<ui::Button>("btn_lottery_royal")->text(), "♦ FREE SPIN (1)");
  // The count is taken before the press, because the answer may arrive within the press's own
  // frame. Waiting for a count above it can't be satisfied by an older answer, nor miss a quick
  // one.
  const int results = count_received(rig, "S2C_TREASURE_RESULT");
  ASSERT_TRUE(rig.press("btn_lottery_gold"));
  ASSERT_TRUE(pump([&] { return count_received(rig, "S2C_TREASURE_RESULT") > results; }));
  EXPECT_TRUE(m.lottery._roulette_animating);
  EXPECT_EQ(rig.text_of("lottery_sub_lbl"), "Spinning Energy Orb...");
  // The result is already in the client while the wheel still turns, so the prize labels can only
  // be checked after the flag drops.
  ASSERT_TRUE(pump([&] { return !m.lottery._roulette_animating; }));
  Json prize;
  {
    std::lock_guard lock(mu);
    // The prize is copied under the lock and the lock released at once, so the checks below never
    // hold up the handler.
    prize = sent_prize;
  }
  ASSERT_TRUE(jbool(prize, "ok"));
  const std::string name = jstr(prize, "itemNameEn");
  // The draw may be rare or common, so the expected label follows the flag the server sent and
  // doesn't assume either outcome.
  EXPECT_EQ(rig.text_of("lottery_name_lbl"),
            jbool(prize, "isRare") ? "♦ JACKPOT: " + name : "► " + name);
  EXPECT_EQ(rig.text_of("lottery_sub_lbl"), jstr(prize, "message"));
  EXPECT_EQ(rig.toasts().back(), jstr(prize, "message"));
  EXPECT_EQ(jint(rig.net->profile, "gold"), jint(server.profile_of(user), "gold"));
  // The guest began with 50000 and the chest costs 10000, so a prize without gold leaves 40000.
  // With at most 8000 gold won, the bound is 48000.
  EXPECT_LE(jint(rig.net->profile, "gold"), 50000 - 10000 + 8000);

  // Tuning: the engine from +10 (a 55% try) until a try succeeds.
  live.tuning->set_level(user, 10020, "speed", 10);
  ASSERT_TRUE(server.credit(user, {{"gold", 200000}}));
  ASSERT_TRUE(pump([&] { return jint(jobj(rig.net->profile, "kartRefit"), "speed") == 10; }));
  m.modal.close();
  ASSERT_TRUE(rig.click("btn_dock_refit"));
  rig.step(0);
  ui::flush_queued_frees();
  ASSERT_EQ(m.modal._active_modal_kind, "refit");
  EXPECT_EQ(rig.text_of("refit_card_speed_name"), "ENGINE   [+10/29]");
  // No VIP plan is held yet, so this is the undiscounted price and chance of level 10, the same as
  // in the tuning table's test.
  EXPECT_EQ(m.find_widget<ui::Button>("btn_refit_gold")->text(), "► TUNE +1 (7,500 Gold • 55%)");
  int tries = 0;
  // Each pass is one paid try. At 55% the odds of 20 failures in a row are 0.45^20, about one in
  // eight million, so reaching the limit points to a broken model or client and not to bad luck.
  while (jint(jobj(rig.net->profile, "kartRefit"), "speed") == 10 && tries < 20) {
    const int64_t gold = jint(rig.net->profile, "gold");
    const int answers = count_received(rig, "S2C_REFIT_RESULT");
    ASSERT_TRUE(rig.press("btn_refit_gold"));
    ASSERT_TRUE(pump([&] { return count_received(rig, "S2C_REFIT_RESULT") > answers; }));
    // The price is taken whether the try succeeds or fails, so this holds on every pass.
    EXPECT_EQ(jint(server.profile_of(user), "gold"), gold - 7500);
    ++tries;
  }
  ui::flush_queued_frees();
  ASSERT_LT(tries, 20);
  EXPECT_EQ(jint(jobj(server.profile_of(user), "kartRefit"), "speed"), 11);
  EXPECT_EQ(rig.text_of("refit_card_speed_name"), "ENGINE   [+11/29]");
  EXPECT_EQ(rig.toasts().back(), "Tuning +1 -> +11!");
  EXPECT_EQ(m.modal._active_modal_kind, "refit");

  // VIP: the weekly plan for 490 of the 500 coupons, then its stipend.
  m.vip._open_vip_modal();
  rig.step(0);
  ui::flush_queued_frees();
  EXPECT_EQ(rig.text_of("vip_status_title"), "VIP0 • No Active Pass");
  EXPECT_EQ(rig.text_of("vip_plan_0_caption"), "WEEKLY (7d)");
  const int64_t coupons = jint(rig.net->profile, "coupons");  // 500, or 550 with a coupon prize
  int answers = count_received(rig, "S2C_VIP_RESULT");
  ASSERT_TRUE(rig.press("vip_plan_0_buy"));
  ASSERT_TRUE(pump([&] { return count_received(rig, "S2C_VIP_RESULT") > answers; }));
  ui::flush_queued_frees();
  EXPECT_EQ(rig.text_of("vip_status_title"), "WEEKLY VIP • VIP1 • 7d left");
  EXPECT_EQ(rig.text_of("vip_status_perks"), "+15% Gold/EXP • -5% Tuning");
  EXPECT_EQ(m.find_widget<ui::Button>("btn_vip_daily")->text(), "► CLAIM DAILY");
  // The plan pays 120 coupons back at once: from 500 that is 500 - 490 + 120 = 130, and the
  // stipend then makes it 170.
  EXPECT_EQ(jint(rig.net->profile, "coupons"), coupons - 490 + 120);
  // The purchase's own answer uses the same op, so the count is read again; with the old one the
  // wait would end before the stipend's answer came.
  answers = count_received(rig, "S2C_VIP_RESULT");
  ASSERT_TRUE(rig.press("btn_vip_daily"));
  ASSERT_TRUE(pump([&] { return count_received(rig, "S2C_VIP_RESULT") > answers; }));
  ui::flush_queued_frees();
  EXPECT_EQ(jint(rig.net->profile, "coupons"), coupons - 490 + 120 + 40);
  EXPECT_EQ(rig.toasts().back(), "+40 CP VIP stipend!");
  EXPECT_EQ(m.find_widget<ui::Button>("btn_vip_daily")->text(), "CLAIMED");
  EXPECT_EQ(m.modal._active_modal_kind, "vip");
}

// Here the ops are sent directly, without buttons, which reaches requests the dialogs might not
// offer. One account is patched between the parts to set up each edge.
TEST(Store2Live, TheModelsRefuseSpendAndCount) {
  Live live;
  testsrv::TestServer& server = live.server;
  server.add_account("kim", "secret1");
  GameRig rig{RigOptions{.join_server = &server}};
  rig.main->init_main_scene();
  rig.net->http_login("kim", "secret1");
  ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
  // Sends one op, waits for its answer and returns the server's profile. The deduced return type
  // makes that a copy, so a later op doesn't change an earlier result. EXPECT_TRUE is used because
  // the ASSERT macros can't return from a lambda that yields a value.
  auto ask = [&](const std::string& op, const Json& d, const std::string& answer) {
    rig.net->send_op(op, d);
    EXPECT_TRUE(rig.wait_for_op(answer)) << op;
    return server.profile_of("kim");
  };
  const Json& p = rig.net->profile;

  // The royal orb: the free spin first, then coupons; a rare prize by the guarantee at the pity
  // maximum.
  server.patch_profile("kim", {{"coupons", 1000}, {"royalPityProgress", 14}});
  Json s = ask("C2S_OPEN_TREASURE_BOX", {{"boxType", "royal"}}, "S2C_TREASURE_RESULT");
  EXPECT_EQ(jint(s, "freeRoyalOrbs"), 0);
  EXPECT_EQ(jint(s, "coupons"), 1000);
  EXPECT_EQ(jint(s, "royalPityProgress"), 0);  // the 15th orb brought the guaranteed rare
  s = ask("C2S_OPEN_TREASURE_BOX", {{"boxType", "royal"}}, "S2C_TREASURE_RESULT");
  // 120 spent, and 200 back when the prize was coupons.
  EXPECT_TRUE(jint(s, "coupons") == 880 || jint(s, "coupons") == 1080) << jint(s, "coupons");
  EXPECT_EQ(jint(p, "coupons"), jint(s, "coupons"));
  live.treasure->force_next("royal", 20000);
  // The orb before this may or may not have been rare, leaving the progress at 0 or 1, so both
  // values are read here and the forced prize is checked against them.
  const int64_t gold = jint(s, "gold");
  const int64_t progress = jint(s, "royalPityProgress");
  s = ask("C2S_OPEN_TREASURE_BOX", {{"boxType", "royal"}}, "S2C_TREASURE_RESULT");
  EXPECT_EQ(jint(s, "gold"), gold + 20000);
  EXPECT_EQ(jint(s, "royalPityProgress"), progress + 1);  // not rare: one nearer
  // Refusals leave the profile as it was.
  server.patch_profile("kim", {{"gold", 9999}, {"coupons", 0}});
  // Taken after the patch and compared as a whole, so a refusal that touches any field at all is
  // caught, not just one that takes money.
  const Json before = server.profile_of("kim");
  ask("C2S_OPEN_TREASURE_BOX", {{"boxType", "gold"}}, "S2C_TREASURE_RESULT");
  ask("C2S_OPEN_TREASURE_BOX", {{"boxType", "royal"}}, "S2C_TREASURE_RESULT");
  ask("C2S_OPEN_TREASURE_BOX", {{"boxType", "../gold"}}, "S2C_TREASURE_RESULT");
  ask("C2S_REFIT_UPGRADE", {{"kartId", 10590}, {"statKey", "speed"}, {"payWith", "gold"}},
      "S2C_REFIT_RESULT");
  ask("C2S_REFIT_UPGRADE", {{"kartId", 10020}, {"statKey", "nitro"}, {"payWith", "gold"}},
      "S2C_REFIT_RESULT");
  ask("C2S_REFIT_UPGRADE", {{"kartId", 10020}, {"statKey", "jet"}, {"payWith", "coupons"}},
      "S2C_REFIT_RESULT");
  ask("C2S_VIP_BUY_PLAN", {{"planId", "vip_week"}}, "S2C_VIP_RESULT");
  ask("C2S_VIP_BUY_PLAN", {{"planId", "vip_free"}}, "S2C_VIP_RESULT");
  ask("C2S_VIP_CLAIM_DAILY", Json::object(), "S2C_VIP_RESULT");
  ask("C2S_SHOP_BUY", {{"itemType", "vip"}, {"itemId", 99999}, {"payWith", "coupons"}},
      "S2C_SHOP_RESULT");
  EXPECT_EQ(server.profile_of("kim"), before);
  EXPECT_EQ(rig.main->modal._active_modal_kind, Main::PAYMENTS_ENABLED ? "quick_topup" : "");

  // Coupons buy a sure level; the top stays the top.
  server.patch_profile("kim", {{"coupons", 3000}, {"gold", 0}});
  s = ask("C2S_REFIT_UPGRADE", {{"kartId", 10020}, {"statKey", "jet"}, {"payWith", "coupons"}},
          "S2C_REFIT_RESULT");
  EXPECT_EQ(jint(jobj(s, "kartRefit"), "jet"), 1);
  EXPECT_EQ(jint(s, "coupons"), 3000 - 15);
  live.tuning->set_level("kim", 10020, "sjet", 29);
  s = ask("C2S_REFIT_UPGRADE", {{"kartId", 10020}, {"statKey", "sjet"}, {"payWith", "coupons"}},
          "S2C_REFIT_RESULT");
  EXPECT_EQ(jint(jobj(s, "kartRefit"), "sjet"), 29);
  // At level 29 the request must neither raise the level nor charge for it, so the balance stays
  // at 2985.
  EXPECT_EQ(jint(s, "coupons"), 3000 - 15);

  // The tier step, a plan, one stipend a day on the day clock, the pass running out.
  s = ask("C2S_SHOP_BUY", {{"itemType", "vip"}, {"itemId", 99999}, {"payWith", "coupons"}},
          "S2C_SHOP_RESULT");
  EXPECT_EQ(jint(s, "vipTier"), 1);
  EXPECT_EQ(jint(s, "vipRefitDiscountPct"), 5);
  s = ask("C2S_VIP_BUY_PLAN", {{"planId", "vip_month"}}, "S2C_VIP_RESULT");
  EXPECT_EQ(jint(s, "vipTier"), 2);
  EXPECT_EQ(jint(s, "vipDaysLeft"), 30);
  // 2985 less 300 for the tier step is 2685; the monthly plan takes 1490 and gives 500 back, which
  // leaves 1695.
  EXPECT_EQ(jint(s, "coupons"), 3000 - 15 - 300 - 1490 + 500);
  EXPECT_TRUE(jbool(s, "vipCanClaimToday"));
  s = ask("C2S_VIP_CLAIM_DAILY", Json::object(), "S2C_VIP_RESULT");
  EXPECT_FALSE(jbool(s, "vipCanClaimToday"));
  const int64_t after_claim = jint(s, "coupons");
  s = ask("C2S_VIP_CLAIM_DAILY", Json::object(), "S2C_VIP_RESULT");
  EXPECT_EQ(jint(s, "coupons"), after_claim);
  // One day passes and no op is sent, so the new claim and the 29 days left must come from the
  // clock when the profile is read.
  live.now_ms += 86400000;
  EXPECT_TRUE(jbool(server.profile_of("kim"), "vipCanClaimToday"));
  EXPECT_EQ(jint(server.profile_of("kim"), "vipDaysLeft"), 29);
  // With the day above this makes 30, the plan's full length, and the bonus must end with the
  // pass. The LL matters: 29 x 86400000 is 2505600000, more than a 32-bit int holds.
  live.now_ms += 29LL * 86400000;
  s = server.profile_of("kim");
  EXPECT_EQ(jint(s, "vipDaysLeft"), 0);
  EXPECT_FALSE(jbool(s, "vipCanClaimToday"));
  EXPECT_EQ(jint(s, "vipBonusPct"), 0);
}

}  // namespace
}  // namespace zv::testrig

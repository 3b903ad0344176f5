// The lottery tab on the headless client: the orb's pity counter and the odds line's guarantee
// from the same maximum, free spins, the draw requests and their guard during a roulette, and the
// treasure result: refusals, results away from the stage, the roulette stepped on the driven
// clock, a stage drawn again mid-spin and two results whose roulettes overlap.
#include "store/lottery.h"

#include <gtest/gtest.h>

#include "store/lottery_rules.h"
#include "store/shop.h"
#include "store/store_fixture.h"

namespace zv::storetest {
namespace {

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

Json pick(const std::string& en) {
  return {{"iconPath", "assets/icons/items/11371.png"}, {"nameEn", en}, {"nameVi", en + " vi"}};
}

Json win(const std::string& name, Json pool, bool rare = false) {
  return {{"ok", true},
          {"message", "You won " + name + "!"},
          {"iconPath", "assets/icons/items/12258.png"},
          {"itemNameEn", name},
          {"itemNameVi", name + " vi"},
          {"isRare", rare},
          {"roulettePool", std::move(pool)}};
}

// The lottery tab open over the lobby, with a driven clock the test advances to set instants.
struct LotteryRig {
  explicit LotteryRig(const std::string& lang = "en", Json profile = store_profile()) : r(lang) {
    r.enter_lobby(profile);
    r.m.shop._open_shop_modal("lottery");
    r.settle();
    r.mark();
  }
  // Runs frames of 16 ms (the last one shorter) on the millisecond clock until `sec` after the
  // last start().
  void at(double sec) {
    const uint64_t target = start_ms + static_cast<uint64_t>(sec * 1000.0 + 0.5);
    while (r.rig.clock.ticks_msec() < target) {
      r.rig.clock.advance_msec(std::min<uint64_t>(16, target - r.rig.clock.ticks_msec()));
      r.m.frame();
    }
    ui::flush_queued_frees();
  }
  void start(const Json& result) {
    r.feed("S2C_TREASURE_RESULT", result);
    start_ms = r.rig.clock.ticks_msec();
  }
  std::string name() { return r.label("lottery_name_lbl"); }
  std::string sub() { return r.label("lottery_sub_lbl"); }
  bool spinning() const { return r.m.lottery._roulette_animating; }
  StoreRig r;
  uint64_t start_ms = 0;
};

TEST(Lottery, PityCounterAndGuaranteeFromOneMaximum) {
  struct Case {
    Json keys;
    const char* lang;
    const char* orb;
    const char* odds_end;
  } cases[] = {
      {{{"royalPityProgress", 3}},
       "en",
       "♦ ROYAL ENERGY ORB (120 CP) • Pity: 3/15 (12 left for Guaranteed S/A Rare!)",
       "Guaranteed Rare every 15 Orbs"},
      {{{"royalPityProgress", 15}},
       "en",
       "♦ ROYAL ENERGY ORB (120 CP) • Pity: 15/15 (1 left for Guaranteed S/A Rare!)",
       "Guaranteed Rare every 15 Orbs"},
      {{{"royalPityProgress", 0}, {"royalPityMax", 0}},
       "en",
       "♦ ROYAL ENERGY ORB (120 CP) • Pity: 0/1 (1 left for Guaranteed S/A Rare!)",
       "Guaranteed Rare every 1 Orbs"},
      {{{"royalPityProgress", 5}, {"royalPityMax", 20}},
       "vi",
       "♦ QUẢ CẦU HOÀNG TỘC (120 Xu) • Bảo hiểm: 5/20 (Còn 15 lượt chắc chắn nổ Siêu Xe Hiếm!)",
       "Bảo hiểm Hiếm mỗi 20 lượt"},
      {{{"royalPityProgress", "7"}, {"royalPityMax", -4}},
       "en",
       "♦ ROYAL ENERGY ORB (120 CP) • Pity: 0/1 (1 left for Guaranteed S/A Rare!)",
       "Guaranteed Rare every 1 Orbs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.dump());
    Json p = store_profile();
    p.update(c.keys);
    LotteryRig l(c.lang, p);
    EXPECT_EQ(l.r.label("lottery_royal_title"), c.orb);
    const std::string odds = l.r.label("lottery_odds_lbl");
    const std::string end = c.odds_end;
    ASSERT_GE(odds.size(), end.size());
    EXPECT_EQ(odds.substr(odds.size() - end.size()), end);
  }
}

TEST(Lottery, ButtonsSendTheBoxAndFreeSpinsStillSendRoyal) {
  Json p = store_profile();
  p["freeRoyalOrbs"] = 2;
  LotteryRig l("en", p);
  EXPECT_EQ(l.r.button("btn_lottery_gold"), "► Open (10,000 Gold)");
  EXPECT_EQ(l.r.button("btn_lottery_royal"), "♦ FREE SPIN (2)");
  ASSERT_TRUE(l.r.press("btn_lottery_gold"));
  ASSERT_TRUE(l.r.press("btn_lottery_royal"));
  const auto sent = l.r.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].op, "C2S_OPEN_TREASURE_BOX");
  EXPECT_EQ(sent[0].d, (Json{{"boxType", "gold"}}));
  EXPECT_EQ(sent[1].d, (Json{{"boxType", "royal"}}));

  LotteryRig vi("vi");
  EXPECT_EQ(vi.r.button("btn_lottery_royal"), "♦ Mở Cầu Hoàng Tộc (120 Xu)");
  EXPECT_EQ(vi.r.button("btn_lottery_gold"), "► Mở Rương (10.000 Vàng)");
  p["freeRoyalOrbs"] = 3;
  vi.r.sync(p, "S2C_GARAGE_SYNC");  // the shop drawn again from the new profile
  EXPECT_EQ(vi.r.button("btn_lottery_royal"), "♦ QUAY MIỄN PHÍ (3 vé)");
}

TEST(Lottery, RouletteStepsOnTheFrameClock) {
  LotteryRig l;
  const Json pool = Json::array({pick("A"), pick("B"), pick("C")});
  l.start(win("Silver Wolf", pool));
  EXPECT_TRUE(l.spinning());
  EXPECT_EQ(l.sub(), "Spinning Energy Orb...");
  // Step i at 0.045 + 0.012 × i after the one before: entries 0, 1, 2, 0, 1, 2, 0, 1, 2, 0.
  const double steps[] = {0.045, 0.102, 0.171, 0.252, 0.345, 0.450, 0.567, 0.696, 0.837, 0.990};
  const char* shown[] = {"► A", "► B", "► C", "► A", "► B", "► C", "► A", "► B", "► C", "► A"};
  std::string before = l.name();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(roulette_step_time(i), steps[i]);
    l.at(steps[i] - 0.002);
    EXPECT_EQ(l.name(), before);
    l.at(steps[i] + 0.002);
    EXPECT_EQ(l.name(), shown[i]);
    before = l.name();
  }
  // Open buttons do nothing while it turns.
  ASSERT_TRUE(l.r.press("btn_lottery_gold"));
  ASSERT_TRUE(l.r.press("btn_lottery_royal"));
  EXPECT_TRUE(l.r.sent().empty());
  l.at(1.108);
  EXPECT_TRUE(l.spinning());
  EXPECT_TRUE(l.r.toasts().empty());
  l.at(1.112);
  EXPECT_FALSE(l.spinning());
  EXPECT_EQ(l.name(), "► Silver Wolf");
  EXPECT_EQ(l.sub(), "You won Silver Wolf!");
  EXPECT_EQ(l.r.toasts(), std::vector<std::string>{"You won Silver Wolf!"});
  EXPECT_EQ(l.r.sounds().back(), "sfx_item_get.ogg");
  ASSERT_TRUE(l.r.press("btn_lottery_royal"));
  EXPECT_EQ(l.r.sent().size(), 1u);
}

TEST(Lottery, AnEmptyPoolStillTakesItsTimeAndAJackpotTurnsGold) {
  LotteryRig l("vi");
  const std::string promo = l.name();
  auto* icon = l.r.w<ui::TextureRect>("lottery_icon");
  ASSERT_TRUE(icon);
  const ui::TextureRef orb = icon->texture();
  l.start(win("Ice Crystal", Json::array(), true));
  l.at(1.0);
  EXPECT_EQ(l.name(), promo);  // the steps only ask for the sound
  EXPECT_EQ(icon->texture().id, orb.id);
  EXPECT_TRUE(l.spinning());
  l.at(1.12);
  EXPECT_EQ(l.name(), "♦ JACKPOT: Ice Crystal vi");
  EXPECT_EQ(l.r.w<ui::Label>("lottery_name_lbl")->font_color(), (Color{1.0f, 0.88f, 0.22f, 1}));
  EXPECT_TRUE(has(l.r.sounds(), "sfx_win.ogg"));
  EXPECT_NE(icon->texture().id, orb.id);  // the prize's icon
}

TEST(Lottery, RefusalsAndResultsAwayFromTheStage) {
  LotteryRig l;
  const std::string promo = l.name();
  l.start({{"ok", false}, {"message", "Not enough Gold ★"}});
  EXPECT_FALSE(l.spinning());
  EXPECT_EQ(l.r.sounds(), std::vector<std::string>{"sfx_hit.ogg"});
  EXPECT_EQ(l.r.toasts(), std::vector<std::string>{"Not enough Gold"});
  EXPECT_EQ(l.name(), promo);

  // Window shut, or another dialog shown: the sound and the toast at once, no roulette.
  struct Away {
    const char* name;
    void (*leave)(Main&);
  } aways[] = {{"closed", [](Main& m) { m.modal.close(); }},
               {"karts", [](Main& m) { m.shop._open_shop_modal("karts"); }},
               {"vip_tab", [](Main& m) { m.shop._open_shop_modal("vip"); }}};
  for (const Away& a : aways) {
    SCOPED_TRACE(a.name);
    LotteryRig away;
    a.leave(away.r.m);
    away.r.settle();
    away.r.mark();
    away.start(win("Fire Fox", Json::array({pick("A")}), true));
    EXPECT_FALSE(away.spinning());
    EXPECT_EQ(away.r.sounds(), std::vector<std::string>{"sfx_win.ogg"});
    EXPECT_EQ(away.r.toasts(), std::vector<std::string>{"You won Fire Fox!"});
  }
}

TEST(Lottery, AStageDrawnAgainMidSpinIsLeftAlone) {
  LotteryRig l;
  l.start(win("Silver Wolf", Json::array({pick("A"), pick("B")})));
  l.at(0.2);
  EXPECT_EQ(l.name(), "► A");
  // A garage sync redraws the shop: a new stage, which the old roulette never touches.
  l.r.sync(store_profile(), "S2C_GARAGE_SYNC");
  const std::string promo = l.name();
  EXPECT_EQ(promo.rfind("♦ Golden Emperor", 0), 0u);
  l.at(1.05);
  EXPECT_EQ(l.name(), promo);
  EXPECT_TRUE(l.spinning());
  l.at(1.2);
  EXPECT_FALSE(l.spinning());  // the end still clears the flag, plays and toasts
  EXPECT_EQ(l.name(), promo);
  EXPECT_EQ(l.r.toasts().back(), "You won Silver Wolf!");
  EXPECT_EQ(l.r.sounds().back(), "sfx_item_get.ogg");
}

TEST(Lottery, ANewerResultTakesTheStageAndTheFlag) {
  LotteryRig l;
  l.start(win("Silver Wolf", Json::array({pick("A")})));
  l.at(0.3);
  l.r.feed("S2C_TREASURE_RESULT", win("Fire Fox", Json::array({pick("Z")}), true));
  // The second roulette's steps follow its own start, 0.3 s later.
  l.at(0.3 + 0.05);
  EXPECT_EQ(l.name(), "► Z");
  // The first one's step at 0.45 s comes after the second's at 0.402 s, and shows nothing.
  l.at(0.46);
  EXPECT_EQ(l.name(), "► Z");
  l.at(1.2);
  // The first ends: its sound and toast, but the stage and the flag stay with the second.
  EXPECT_TRUE(l.spinning());
  EXPECT_EQ(l.name(), "► Z");
  EXPECT_EQ(l.r.toasts(), std::vector<std::string>{"You won Silver Wolf!"});
  ASSERT_TRUE(l.r.press("btn_lottery_gold"));
  EXPECT_TRUE(l.r.sent().empty());
  l.at(0.3 + 1.12);
  EXPECT_FALSE(l.spinning());
  EXPECT_EQ(l.name(), "♦ JACKPOT: Fire Fox");
  EXPECT_EQ(l.r.toasts(), (std::vector<std::string>{"You won Silver Wolf!", "You won Fire Fox!"}));
  EXPECT_TRUE(has(l.r.sounds(), "sfx_win.ogg"));
}

TEST(Lottery, TheRouletteReadsAtMostItsPoolCap) {
  Json pool = Json::array();
  for (int i = 0; i < 5000; ++i) pool.push_back(i % 2 ? pick("x" + std::to_string(i)) : Json(7));
  LotteryRig l;
  l.start(win("Silver Wolf", pool));
  l.at(1.2);
  EXPECT_FALSE(l.spinning());
  EXPECT_EQ(l.name(), "► Silver Wolf");
  EXPECT_EQ(roulette_pick(9, MAX_ROULETTE_POOL), 9u);
  EXPECT_EQ(roulette_pick(9, 3), 0u);
  EXPECT_EQ(roulette_pick(3, 1), 0u);
}

}  // namespace
}  // namespace zv::storetest

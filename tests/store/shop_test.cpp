// The shop on the headless client over the real catalog: tabs, the kart filter, tiles, the
// inspector, ownership against trial copies, sold-out stock, each buy, equip and level-up
// request, and the result path.
#include "store/shop.h"

#include <gtest/gtest.h>

#include "events/topup_events.h"
#include "store/store.h"
#include "store/store_fixture.h"

namespace zv::storetest {
namespace {

// The listed tiles' price lines, in order.
std::vector<std::string> prices(StoreRig& r) {
  std::vector<std::string> out;
  for (int i = 0; r.w("shop_tile_" + std::to_string(i)); ++i)
    out.push_back(r.label("shop_tile_" + std::to_string(i) + "_price"));
  return out;
}

TEST(Shop, KartTilesFollowTheFilterAndTheSort) {
  StoreRig r("en");
  r.enter_lobby();
  r.m.shop._open_shop_modal();
  r.settle();
  EXPECT_EQ(r.kind(), "shop");
  EXPECT_EQ(r.m.shop.active_shop_tab(), "karts");
  const auto all = prices(r);
  ASSERT_EQ(all.size(), 12u);  // the starter kart is not for sale
  EXPECT_EQ(all[0], "VIP");    // the exclusive T karts lead
  EXPECT_EQ(all[2], "VIP");
  EXPECT_EQ(all[3], "♦ 1,620 CP");  // Blue Plasma, the dearest S kart on sale
  EXPECT_EQ(all[10], "♦ OWNED");    // Blue Shark, held for good
  EXPECT_EQ(all[11], "Gold 12,000");
  // The first listed item fills the inspector.
  EXPECT_EQ(r.label("shop_insp_name"), "Violet Dragon");
  EXPECT_EQ(r.label("shop_insp_badge"), "♦ Class T • VIP");
  EXPECT_TRUE(r.w("btn_shop_rare"));

  ASSERT_TRUE(r.press("btn_shop_filter_BC"));
  EXPECT_EQ(r.m.shop.kart_grade_filter(), "BC");
  EXPECT_EQ(prices(r), (std::vector<std::string>{"Gold 65,000", "Gold 60,000", "♦ OWNED"}));
  ASSERT_TRUE(r.press("btn_shop_tab_pets"));
  ASSERT_TRUE(r.press("btn_shop_tab_karts"));
  EXPECT_EQ(prices(r).size(), 3u);  // the filter holds for the run
  ASSERT_TRUE(r.press("btn_shop_filter_ALL"));
  EXPECT_EQ(prices(r).size(), 12u);
}

TEST(Shop, InspectorBuysWithEachCurrency) {
  StoreRig r("en");
  r.enter_lobby();
  r.m.shop._open_shop_modal("karts");
  r.settle();
  // Red Bolt, grade B, both prices: both buttons and the bars of base 70.
  ASSERT_TRUE(r.press("btn_shop_filter_BC"));
  EXPECT_EQ(r.label("shop_insp_name"), "Red Bolt");
  EXPECT_EQ(r.button("btn_shop_buy_gold"), "65,000");
  EXPECT_EQ(r.button("btn_shop_buy_coupons"), "200");
  ASSERT_TRUE(r.w("shop_insp_bar_0"));
  ASSERT_TRUE(r.press("btn_shop_buy_gold"));
  ASSERT_TRUE(r.press("btn_shop_buy_coupons"));
  const auto sent = r.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].op, "C2S_SHOP_BUY");
  EXPECT_EQ(sent[0].d, (Json{{"itemType", "karts"}, {"itemId", 10900}, {"payWith", "gold"}}));
  EXPECT_EQ(sent[1].d, (Json{{"itemType", "karts"}, {"itemId", 10900}, {"payWith", "coupons"}}));

  // A tuning item: bought again and again, its description instead of bars.
  ASSERT_TRUE(r.press("btn_shop_tab_refitItems"));
  EXPECT_EQ(r.label("shop_insp_desc"), "+ acceleration");
  EXPECT_FALSE(r.w("shop_insp_bar_0"));
  r.mark();
  ASSERT_TRUE(r.press("btn_shop_buy_gold"));
  EXPECT_EQ(r.sent()[0].d,
            (Json{{"itemType", "refitItems"}, {"itemId", 30001}, {"payWith", "gold"}}));
  EXPECT_FALSE(r.w("btn_shop_buy_coupons"));  // no coupon price
}

TEST(Shop, OwnershipTrialCopiesAndSoldOutStock) {
  StoreRig r("vi");
  Json p = store_profile();
  p["inventory"].push_back(
      {{"itemId", 11371}, {"category", "kart"}, {"expiresAt", rig_now(r.rig) + 9000000}});
  p["globalShopStock"] = {{"19298", {{"remaining", 0}, {"max", 5}}},
                          {"20761", {{"remaining", 2}, {"max", 5}}},
                          {"10590", {{"remaining", 0}, {"max", 3}}}};
  p["equipped"] = {{"kartId", 10020}};
  r.enter_lobby(p);
  r.m.shop._open_shop_modal("karts");
  r.settle();
  ASSERT_TRUE(r.press("btn_shop_filter_S"));
  // 20761 (1620), 19298 (1580), 11376 (1480); the exclusive 13703 first.
  EXPECT_EQ(r.label("shop_tile_1_tag"), "S 2/5");
  EXPECT_EQ(r.label("shop_tile_2_tag"), "S 0/5");
  ASSERT_TRUE(r.press("shop_tile_2"));
  EXPECT_EQ(r.label("shop_insp_badge"), "♦ Hạng S • GIỚI HẠN 0/5 TOÀN SV");
  EXPECT_EQ(r.button("btn_shop_sold_out"), "♦ HẾT HÀNG (0/5 TOÀN SV)");
  EXPECT_TRUE(r.w<ui::Button>("btn_shop_sold_out")->disabled());
  EXPECT_FALSE(r.w("btn_shop_buy_coupons"));

  // The trial copy leaves the kart for sale; the owned limited kart reads owned.
  ASSERT_TRUE(r.press("btn_shop_filter_A"));
  ASSERT_TRUE(r.press("shop_tile_1"));
  EXPECT_EQ(r.label("shop_insp_name"), "Phượng Hoàng Lửa");
  EXPECT_EQ(r.label("shop_tile_1_price"), "♦ 680 Xu");
  EXPECT_TRUE(r.w("btn_shop_buy_coupons"));
  ASSERT_TRUE(r.press("btn_shop_filter_BC"));
  EXPECT_EQ(r.label("shop_tile_2_tag"), "♦");
  ASSERT_TRUE(r.press("shop_tile_2"));
  EXPECT_EQ(r.label("shop_insp_badge"), "♦ Hạng C • GIỚI HẠN 0/3 TOÀN SV • ♦ ĐÃ CÓ");
  EXPECT_EQ(r.button("btn_shop_equip"), "► TRANG BỊ");
  ASSERT_TRUE(r.press("btn_shop_equip"));
  EXPECT_EQ(r.sent().back().d, (Json{{"category", "kart"}, {"itemId", 10590}}));
}

TEST(Shop, PetsOutfitsAndTheirRequests) {
  StoreRig r("en");
  Json p = store_profile();
  p["petLevels"] = {{"13710", 29}};
  p["equipped"] = {{"kartId", 10020}, {"petId", 13710}};
  r.enter_lobby(p);
  r.m.shop._open_shop_modal("pets");
  r.settle();
  EXPECT_EQ(r.label("shop_insp_name"), "Tabby Cat");
  EXPECT_EQ(r.button("btn_shop_equip"), "♦ EQUIPPED");
  EXPECT_TRUE(r.w<ui::Button>("btn_shop_equip")->disabled());
  EXPECT_EQ(r.button("btn_shop_pet_up"), "▲ Lv.29 -> 30 (37KG)");
  ASSERT_TRUE(r.press("btn_shop_pet_up"));
  EXPECT_EQ(r.sent().back().op, "C2S_PET_UPGRADE");
  EXPECT_EQ(r.sent().back().d, (Json{{"petId", 13710}}));
  p["petLevels"] = {{"13710", 30}};
  r.feed("S2C_SHOP_RESULT", {{"profile", p}, {"message", "Pet level 30!"}});
  EXPECT_EQ(r.button("btn_shop_pet_up"), "MAX Lv.30");
  EXPECT_TRUE(r.w<ui::Button>("btn_shop_pet_up")->disabled());
  // The exclusive pet shows VIP and the rare button.
  ASSERT_TRUE(r.press("shop_tile_4"));
  EXPECT_EQ(r.label("shop_tile_4_price"), "VIP");
  ASSERT_TRUE(r.press("btn_shop_rare"));
  EXPECT_EQ(r.kind(), "topup_events");
  EXPECT_EQ(r.m.topup_events._active_topup_tab, "first");

  // An owned accessory equips into its own slot; the shop never takes it off.
  r.m.shop._open_shop_modal("outfits");
  r.settle();
  int glasses = -1;
  for (int i = 0; r.w("shop_tile_" + std::to_string(i)); ++i) {
    ASSERT_TRUE(r.press("shop_tile_" + std::to_string(i)));
    if (r.label("shop_insp_name") == "Emerald Shades") glasses = i;
    if (glasses >= 0) break;
  }
  ASSERT_GE(glasses, 0);
  r.mark();
  ASSERT_TRUE(r.press("btn_shop_equip"));
  EXPECT_EQ(r.sent().back().d, (Json{{"category", "glass"}, {"itemId", 10038}}));
}

TEST(Shop, ResultPath) {
  StoreRig r("en");
  r.enter_lobby();
  r.m.shop._open_shop_modal("karts");
  r.settle();
  ASSERT_TRUE(r.press("btn_shop_filter_BC"));
  Json p = store_profile();
  p["gold"] = 25000;
  p["inventory"].push_back({{"itemId", 10900}, {"category", "kart"}});
  r.later();
  r.mark();
  r.feed("S2C_SHOP_RESULT", {{"profile", p}, {"message", "Bought Red Bolt!"}});
  EXPECT_EQ(r.kind(), "shop");
  EXPECT_EQ(r.label("shop_tile_0_price"), "♦ OWNED");
  EXPECT_EQ(r.label("lbl_gold_val"), "25K");
  EXPECT_EQ(r.toasts(), std::vector<std::string>{"Bought Red Bolt!"});
  EXPECT_TRUE(r.sounds().empty());
  // A garage sync redraws the shop too, on its tab.
  r.feed("S2C_GARAGE_SYNC", {{"profile", p}});
  EXPECT_EQ(r.kind(), "shop");
  // Short of coupons: the quick top-up opens instead of the shop being drawn again.
  r.feed("S2C_SHOP_RESULT", {{"profile", p}, {"message", "Not enough"}, {"openTopupEvents", true}});
  EXPECT_EQ(r.kind(), "quick_topup");
  // A VIP result while the shop shows another tab draws it on "vip".
  r.m.shop._open_shop_modal("pets");
  r.settle();
  r.feed("S2C_VIP_RESULT", {{"ok", true}, {"message", "VIP!"}});
  EXPECT_EQ(r.kind(), "shop");
  EXPECT_EQ(r.m.shop.active_shop_tab(), "vip");
  EXPECT_FALSE(r.w("shop_grid"));
  // The lottery tab keeps the kind.
  ASSERT_TRUE(r.press("btn_shop_tab_lottery"));
  EXPECT_EQ(r.kind(), "shop");
  // A result while the window is hidden draws nothing.
  r.m.modal.close();
  r.feed("S2C_SHOP_RESULT", {{"profile", p}, {"message", "x"}});
  EXPECT_FALSE(r.open());
}

TEST(Shop, VietnameseLabels) {
  StoreRig r("vi");
  r.enter_lobby();
  r.m.shop._open_shop_modal("karts");
  r.settle();
  EXPECT_EQ(r.button("btn_shop_tab_karts"), "Xe");
  EXPECT_EQ(r.button("btn_shop_filter_BC"), "Hạng B/C (Vàng)");
  ASSERT_TRUE(r.press("btn_shop_filter_BC"));
  EXPECT_EQ(r.label("shop_tile_0_price"), "Vàng 65,000");
  EXPECT_EQ(r.label("shop_insp_badge"), "♦ Hạng B");
}

}  // namespace
}  // namespace zv::storetest

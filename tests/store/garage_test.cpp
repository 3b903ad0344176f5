// The garage on the headless client: the tab filter, catalog misses, the trial card, expiry on the
// driven clock, the button table with its requests, and which syncs redraw it.
#include "store/garage.h"

#include <gtest/gtest.h>

#include "events/topup_events.h"
#include "store/store.h"
#include "store/store_fixture.h"

namespace zv::storetest {
namespace {

TEST(Garage, TabsFilterTheInventoryAndTuningNeverShows) {
  StoreRig r("en");
  r.enter_lobby();
  r.m.garage._open_garage_modal();
  r.settle();
  EXPECT_EQ(r.kind(), "garage");
  EXPECT_EQ(r.m.garage.active_garage_tab(), "all");
  EXPECT_EQ(r.garage_names(),
            (std::vector<std::string>{"D•Starter Kart", "C•Blue Shark", "C•Tabby Cat",
                                      "A•Emerald Shades", "B•Pink Playful Top"}));
  ASSERT_TRUE(r.press("btn_garage_tab_kart"));
  EXPECT_EQ(r.garage_names(), (std::vector<std::string>{"D•Starter Kart", "C•Blue Shark"}));
  ASSERT_TRUE(r.press("btn_garage_tab_pet"));
  EXPECT_EQ(r.garage_names(), (std::vector<std::string>{"C•Tabby Cat"}));
  ASSERT_TRUE(r.press("btn_garage_tab_outfit"));
  EXPECT_EQ(r.garage_names(), (std::vector<std::string>{"A•Emerald Shades", "B•Pink Playful Top"}));
  // The dock reopens it on the tab shown last.
  r.m.modal.close();
  r.m.garage._open_garage_modal();
  r.settle();
  EXPECT_EQ(r.m.garage.active_garage_tab(), "outfit");
  EXPECT_EQ(r.garage_names().size(), 2u);
}

TEST(Garage, CatalogMissesAndAnEmptyInventory) {
  StoreRig r("en");
  Json p = store_profile();
  p["inventory"] = {{{"itemId", 99999}, {"category", "kart"}},
                    {{"itemId", 99998}, {"category", "pet"}},
                    {{"itemId", 99997}, {"category", "outfit"}},
                    {{"itemId", 10040}, {"category", "gadget"}},
                    "junk",
                    {{"itemId", 10047}}};
  r.enter_lobby(p);
  r.m.garage._open_garage_modal("all");
  r.settle();
  // The unknown kart shows as the starter kart, the unknown pet and outfit not at all; a
  // category of its own is looked up among the outfits and shows on "all" only.
  EXPECT_EQ(r.garage_names(), (std::vector<std::string>{"D•Starter Kart", "C•Reading Glasses",
                                                        "B•Pink Playful Top"}));
  ASSERT_TRUE(r.press("garage_cell_0_btn"));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_GARAGE_EQUIP");
  EXPECT_EQ(r.sent()[0].d, (Json{{"category", "kart"}, {"itemId", 99999}}));
  ASSERT_TRUE(r.press("btn_garage_tab_outfit"));
  EXPECT_EQ(r.garage_names(), (std::vector<std::string>{}));

  p["inventory"] = Json::array();
  r.sync(p, "S2C_GARAGE_SYNC");
  EXPECT_TRUE(r.garage_names().empty());
  EXPECT_TRUE(r.w("btn_garage_tab_all"));
  EXPECT_FALSE(r.w("garage_trial_card"));
}

TEST(Garage, ButtonTableAndItsRequests) {
  StoreRig r("en");
  Json p = store_profile();
  p["equipped"] = {{"kartId", 10590}, {"petId", 13710}, {"topId", 10047}, {"glassId", 10038}};
  r.enter_lobby(p);
  r.m.garage._open_garage_modal("all");
  r.settle();
  struct Row {
    int cell;
    const char* text;
    bool disabled;
  } rows[] = {{0, "► EQUIP", false},
              {1, "♦ EQUIPPED", true},
              {2, "♦ EQUIPPED", true},
              {3, "♦ UNEQUIP", false},
              {4, "♦ EQUIPPED", true}};
  for (const Row& row : rows) {
    auto* b = r.w<ui::Button>("garage_cell_" + std::to_string(row.cell) + "_btn");
    ASSERT_TRUE(b) << row.cell;
    EXPECT_EQ(b->text(), row.text) << row.cell;
    EXPECT_EQ(b->disabled(), row.disabled) << row.cell;
  }
  // Taking the glasses off sends the same request as putting them on.
  ASSERT_TRUE(r.press("garage_cell_3_btn"));
  ASSERT_TRUE(r.press("garage_cell_0_btn"));
  const auto sent = r.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].d, (Json{{"category", "glass"}, {"itemId", 10038}}));
  EXPECT_EQ(sent[1].d, (Json{{"category", "kart"}, {"itemId", 10020}}));

  StoreRig vi("vi");
  vi.enter_lobby(p);
  vi.m.garage._open_garage_modal("all");
  vi.settle();
  EXPECT_EQ(vi.button("garage_cell_0_btn"), "► DÙNG");
  EXPECT_EQ(vi.button("garage_cell_1_btn"), "♦ ĐANG DÙNG");
  EXPECT_EQ(vi.button("garage_cell_3_btn"), "♦ THÁO");
}

TEST(Garage, ExpiryOnTheDrivenClockAndTheTrialCard) {
  StoreRig r("en");
  const int64_t now = rig_now(r.rig);
  Json p = store_profile();
  p["equipped"] = {{"kartId", 11371}};
  p["inventory"] = {{{"itemId", 11371}, {"category", "kart"}, {"expiresAt", now + 2000}},
                    {{"itemId", 12258}, {"category", "kart"}, {"expired", true}}};
  p["events"] = {
      {"trialKartWarning",
       {{"nameEn", "Fire Phoenix"}, {"nameVi", "Phượng Hoàng Lửa"}, {"remainHours", 5}}}};
  r.enter_lobby(p);
  r.m.garage._open_garage_modal("kart");
  r.settle();
  EXPECT_EQ(r.label("garage_trial_lbl"), "Fire Phoenix • 5h left");
  EXPECT_EQ(r.button("garage_cell_0_btn"), "♦ EQUIPPED");  // a trial still running
  EXPECT_EQ(r.button("garage_cell_1_btn"), "OPEN");        // the server's mark alone
  // At the moment it runs out it reads as expired, equipped or not.
  r.rig.clock.advance_msec(2000);
  r.m.garage._open_garage_modal();
  r.settle();
  EXPECT_EQ(r.button("garage_cell_0_btn"), "OPEN");
  ASSERT_TRUE(r.press("garage_cell_0_btn"));
  EXPECT_EQ(r.kind(), "topup_events");
  EXPECT_EQ(r.m.topup_events._active_topup_tab, "cumul");
  EXPECT_TRUE(r.sent().empty());

  p["events"]["trialKartWarning"]["expired"] = true;
  StoreRig vi("vi");
  vi.enter_lobby(p);
  vi.m.garage._open_garage_modal("pet");
  vi.settle();
  EXPECT_EQ(vi.label("garage_trial_lbl"), "Phượng Hoàng Lửa • ĐÃ HẾT HẠN THỬ");  // every tab
  p["events"]["trialKartWarning"]["expired"] = false;
  vi.sync(p, "S2C_GARAGE_SYNC");
  EXPECT_EQ(vi.label("garage_trial_lbl"), "Phượng Hoàng Lửa • Còn 5h • 500K nhận Vĩnh Viễn");
  ASSERT_TRUE(vi.press("btn_garage_trial"));
  EXPECT_EQ(vi.kind(), "topup_events");
}

TEST(Garage, OnlyTheGarageSyncRedrawsIt) {
  StoreRig r("en");
  r.enter_lobby();
  r.m.garage._open_garage_modal("kart");
  r.settle();
  ASSERT_EQ(r.garage_names().size(), 2u);
  Json p = store_profile();
  p["inventory"].push_back({{"itemId", 11376}, {"category", "kart"}});
  // A profile sync refreshes the header only.
  r.sync(p);
  EXPECT_EQ(r.garage_names().size(), 2u);
  EXPECT_TRUE(r.sounds().empty());
  r.feed("S2C_GARAGE_SYNC", {{"profile", p}, {"message", "Equipped: Ice Crystal \U0001F600"}});
  EXPECT_EQ(r.garage_names().size(), 3u);
  EXPECT_EQ(r.m.garage.active_garage_tab(), "kart");
  EXPECT_EQ(r.sounds(), std::vector<std::string>{"sfx_item_get.ogg"});
  EXPECT_EQ(r.toasts(), std::vector<std::string>{"♦ Equipped: Ice Crystal"});
  // While the window is hidden the sync plays and toasts but draws nothing.
  r.m.modal.close();
  r.later();
  r.mark();
  p["inventory"].push_back({{"itemId", 11371}, {"category", "kart"}});
  r.feed("S2C_GARAGE_SYNC", {{"profile", p}, {"message", "ok"}});
  EXPECT_FALSE(r.open());
  EXPECT_EQ(r.garage_names().size(), 3u);
  EXPECT_EQ(r.sounds(), std::vector<std::string>{"sfx_item_get.ogg"});
  EXPECT_EQ(r.toasts(), std::vector<std::string>{"♦ ok"});
}

}  // namespace
}  // namespace zv::storetest

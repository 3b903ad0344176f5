// The rookie dialog on the headless rig: the countdown line, the day cards' buttons by state,
// claims by button and by a click on the card, the starter pack and its top-up link, and the
// gift result's sound, toast and redraw.
#include <gtest/gtest.h>

#include "events/events_modals.h"
#include "events/rookie_event.h"
#include "store/shop.h"
#include "store/store_fixture.h"

namespace zv::storetest {
namespace {

Json rookie_profile(const Json& events, int64_t coupons = 2000) {
  Json p = store_profile();
  p["events"] = events;
  p["coupons"] = coupons;
  return p;
}

StoreRig& open_rookie(StoreRig& r, const Json& profile) {
  r.enter_lobby(profile);
  r.m.rookie_event._open_rookie_modal();
  r.settle();
  r.mark();
  return r;
}

TEST(Rookie, DayCardsByState) {
  StoreRig r("en");
  open_rookie(r, rookie_profile({{"rookieLoginDays", 3}, {"rookieClaimed", {2.0, 6}}}));
  EXPECT_TRUE(r.m.modal.shows(ROOKIE_MODAL));
  // 2027-01-01T00:01:40Z on the rig's clock.
  EXPECT_EQ(r.label("rookie_countdown_lbl"), "♦ Daily Reset in 23h 58m (UTC)");
  const char* want[] = {"CLAIM", "DONE", "CLAIM", "LOCK", "LOCK", "DONE", "LOCK"};
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    const std::string key = "rookie_day_" + std::to_string(day);
    EXPECT_EQ(r.label(key + "_label"), "DAY " + std::to_string(day));
    EXPECT_EQ(r.button(key + "_btn"), want[day - 1]);
    const bool ready = std::string(want[day - 1]) == "CLAIM";
    EXPECT_EQ(r.w<ui::Button>(key + "_btn")->disabled(), !ready);
    EXPECT_EQ(r.w(key + "_area") != nullptr, ready);  // only a ready card takes a click
  }
  EXPECT_EQ(r.label("rookie_day_5_gift1"), "+360 CP");
  EXPECT_EQ(r.label("rookie_day_7_gift2"), "Perm!");

  StoreRig vi("vi");
  open_rookie(vi, rookie_profile({{"rookieLoginDays", -2}, {"rookieClaimed", {3.0}}}));
  EXPECT_EQ(vi.label("rookie_day_1_label"), "NGÀY 1");
  EXPECT_EQ(vi.button("rookie_day_1_btn"), "NHẬN");
  EXPECT_EQ(vi.button("rookie_day_2_btn"), "KHOÁ");
  EXPECT_EQ(vi.button("rookie_day_3_btn"), "ĐÃ NHẬN");
  EXPECT_EQ(vi.label("rookie_day_7_gift1"), "SÓI BẠC A (+8)");
}

TEST(Rookie, ClaimsByButtonAndByCard) {
  StoreRig r("en");
  open_rookie(r, rookie_profile({{"rookieLoginDays", 9}, {"rookieClaimed", {1}}}));
  ASSERT_TRUE(r.press("rookie_day_4_btn"));
  // A real click anywhere on a ready card.
  ASSERT_TRUE(r.rig.click("rookie_day_6_area"));
  EXPECT_FALSE(r.press("rookie_day_1_btn"));  // claimed: disabled
  const auto sent = r.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].op, "C2S_EVENT_CLAIM_ROOKIE");
  EXPECT_EQ(sent[0].d, Json({{"day", 4}}));
  EXPECT_EQ(sent[1].d, Json({{"day", 6}}));
  // A press changes nothing by itself.
  EXPECT_EQ(r.button("rookie_day_4_btn"), "CLAIM");
}

TEST(Rookie, StarterPackAndItsLink) {
  struct Case {
    const char* lang;
    int64_t coupons;
    bool bought;
    const char* buy;
    bool link;
  };
  const Case cases[] = {
      {"en", 189, false, "$0.99 FLASH (190 CP)", true},
      {"en", 190, false, "$0.99 FLASH (190 CP)", false},
      {"vi", 189, false, "MỞ NGAY (190 XU)", true},
      {"en", 0, true, "OWNED", false},
      {"vi", 5000, true, "ĐÃ MỞ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.coupons));
    StoreRig r(c.lang);
    open_rookie(r, rookie_profile({{"rookie19kBought", c.bought}}, c.coupons));
    EXPECT_EQ(r.button("btn_rookie_buy"), c.buy);
    EXPECT_EQ(r.w<ui::Button>("btn_rookie_buy")->disabled(), c.bought);
    EXPECT_EQ(r.w("btn_rookie_topup") != nullptr, c.link && !Net::IS_STORE_BUILD);
    EXPECT_EQ(r.label("rookie_pack_seal"), "-90% VIP");
    if (!c.bought) {
      // Sent whatever the balance: the server charges or refuses.
      ASSERT_TRUE(r.press("btn_rookie_buy"));
      ASSERT_EQ(r.sent().size(), 1u);
      EXPECT_EQ(r.sent()[0].op, "C2S_EVENT_BUY_ROOKIE_19K");
      EXPECT_EQ(r.sent()[0].d, Json::object());
    }
    if (r.w("btn_rookie_topup")) {
      ASSERT_TRUE(r.press("btn_rookie_topup"));
      ASSERT_EQ(r.rig.opened_urls.size(), 1u);
      const std::string& url = r.rig.opened_urls[0];
      const std::string path =
          std::string(c.lang) == "en" ? "/en/topup?lang=en&user=kim" : "/topup?lang=vi&user=kim";
      EXPECT_NE(url.find(path), std::string::npos) << url;
    }
  }
}

TEST(Rookie, GiftResultRedrawsOnlyItsDialog) {
  StoreRig r("en");
  open_rookie(r, rookie_profile({{"rookieLoginDays", 2}}));
  Json after = rookie_profile({{"rookieLoginDays", 2}, {"rookieClaimed", {1}}});
  r.feed("S2C_EVENT_GIFT_RESULT", {{"ok", true}, {"message", "Got it ♦ 🚗"}, {"profile", after}});
  EXPECT_EQ(r.button("rookie_day_1_btn"), "DONE");
  EXPECT_EQ(r.sounds(), std::vector<std::string>{"sfx_win.ogg"});
  EXPECT_EQ(r.toasts().back(), "Got it ♦");
  // Refused: the hit sound, the message, the same state drawn again.
  r.mark();
  r.feed("S2C_EVENT_GIFT_RESULT", {{"message", "Already claimed."}});
  EXPECT_EQ(r.sounds(), std::vector<std::string>{"sfx_hit.ogg"});
  EXPECT_EQ(r.toasts().back(), "Already claimed.");
  EXPECT_EQ(r.button("rookie_day_1_btn"), "DONE");
  // A sync redraws it too.
  r.sync(rookie_profile({{"rookieLoginDays", 3}, {"rookieClaimed", {1}}}));
  EXPECT_EQ(r.button("rookie_day_3_btn"), "CLAIM");

  // With the shop open: a toast and the header, nothing rebuilt.
  r.m.shop._open_shop_modal("karts");
  r.settle();
  ui::Control* tile = r.w("shop_tile_0");
  ASSERT_TRUE(tile);
  r.mark();
  r.feed("S2C_EVENT_GIFT_RESULT",
         {{"ok", true}, {"message", "ok"}, {"profile", rookie_profile({}, 7)}});
  EXPECT_EQ(r.kind(), "shop");
  EXPECT_EQ(r.w("shop_tile_0"), tile);
  EXPECT_EQ(r.label("lbl_xu_val"), "7");
  EXPECT_EQ(r.toasts().back(), "ok");
}

}  // namespace
}  // namespace zv::storetest

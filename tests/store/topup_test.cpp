// The quick top-up: the six pack cards before and after the first top-up in both languages, the
// web sheet's three arguments through the page, the native portal address, the credit toast and
// which ops redraw which store dialog.
#include "store/topup.h"

#include <gtest/gtest.h>

#include "core/net.h"
#include "events/topup_events.h"
#include "store/garage.h"
#include "store/shop.h"
#include "store/store.h"
#include "store/store_fixture.h"

namespace zv::storetest {
namespace {

const char* const PACKS[] = {"pack_20k",  "pack_50k",  "pack_100k",
                             "pack_200k", "pack_500k", "pack_1m"};

struct CardsCase {
  const char* lang;
  bool first_done;
  std::vector<std::string> bonus, price;
};

class PackCards : public ::testing::TestWithParam<CardsCase> {};

TEST_P(PackCards, BadgesBonusesAndPrices) {
  const CardsCase& c = GetParam();
  StoreRig r(c.lang);
  Json p = store_profile();
  r.enter_lobby(p);
  r.m.topup._open_quick_topup_modal();
  r.settle();
  if (c.first_done) {
    // The credit's profile sync switches the cards over while the modal shows.
    p["events"] = {{"firstTopupUnlocked", true}};
    r.sync(p);
  }
  EXPECT_EQ(r.kind(), "quick_topup");
  for (size_t i = 0; i < 6; ++i) {
    const std::string id = PACKS[i];
    SCOPED_TRACE(id);
    EXPECT_EQ(r.w("topup_badge_" + id) != nullptr, !c.first_done);
    EXPECT_EQ(r.label("topup_bonus_" + id), c.bonus[i]);
    EXPECT_EQ(r.button("btn_topup_" + id), "► " + c.price[i]);
  }
  // The coupon labels read the same in both languages.
  EXPECT_EQ(r.label("topup_coupons_pack_100k"), "1.100 Xu");
  EXPECT_EQ(r.label("topup_coupons_pack_1m"), "13.000 Xu");
  const std::string info = r.label("topup_info_lbl");
  if (std::string(c.lang) == "en")
    EXPECT_EQ(info.rfind("♦ Tap any pack below", 0), 0u);
  else if (!c.first_done)
    EXPECT_EQ(info.rfind("♦ NẠP ĐẦU TẶNG QUÀ SIÊU KHỦNG", 0), 0u);
  else
    EXPECT_NE(info.find("24/7"), std::string::npos);
  EXPECT_EQ(r.button("btn_topup_rebates"),
            std::string(c.lang) == "en" ? "♦ REBATES" : "♦ QUÀ TÍCH NẠP");
  ASSERT_TRUE(r.press("btn_topup_rebates"));
  EXPECT_EQ(r.kind(), "topup_events");
  EXPECT_EQ(r.m.topup_events._active_topup_tab, "first");
}

// A redrawn grid keeps only its own cards' keys: the first top-up's badges go with the profile
// that ends them, and reopening many times leaves the key map as it was.
TEST(TopUp, ARedrawnGridKeepsOnlyTheKeysOfWhatItDraws) {
  StoreRig r("en");
  Json p = store_profile();
  r.enter_lobby(p);
  r.m.topup._open_quick_topup_modal();
  r.settle();
  auto keys_with = [&](const std::string& prefix) {
    size_t all = 0, dead = 0;
    for (const auto& [k, w] : r.m.widgets)
      if (k.rfind(prefix, 0) == 0) ++all, dead += w.get() == nullptr;
    return std::pair<size_t, size_t>{all, dead};
  };
  EXPECT_EQ(keys_with("topup_badge_"), (std::pair<size_t, size_t>{6, 0}));
  p["events"] = {{"firstTopupUnlocked", true}};
  r.sync(p);
  r.settle();
  EXPECT_EQ(keys_with("topup_badge_"), (std::pair<size_t, size_t>{0, 0}));
  EXPECT_EQ(keys_with("topup_card_"), (std::pair<size_t, size_t>{6, 0}));
  const size_t keys = r.m.widgets.size();
  for (int i = 0; i < 5; ++i) {
    r.m.topup._open_quick_topup_modal();
    r.settle();
  }
  EXPECT_EQ(r.m.widgets.size(), keys);
}

const std::vector<std::string> LATER_BONUS{"PHỔ BIẾN NHẤT", "+15% + Bão Cát", "+20% + Băng Tinh S",
                                           "+30% + Hoàng Kim S"};
std::vector<std::string> bonuses(const char* a, const char* b) {
  std::vector<std::string> out{a, b};
  out.insert(out.end(), LATER_BONUS.begin(), LATER_BONUS.end());
  return out;
}
const std::vector<std::string> VND{"20.000đ",  "50.000đ",  "100.000đ",
                                   "200.000đ", "500.000đ", "1.000.000đ"};
const std::vector<std::string> USD{"$0.99", "$2.49", "$4.99", "$9.99", "$24.99", "$49.99"};

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, PackCards,
    ::testing::Values(CardsCase{"vi", false, bonuses("X2 LẦN ĐẦU", "X2 + Rương 50K"), VND},
                      CardsCase{"vi", true, bonuses("+0% Bonus", "+4% Bonus"), VND},
                      CardsCase{"en", false, bonuses("X2 LẦN ĐẦU", "X2 + Rương 50K"), USD},
                      CardsCase{"en", true, bonuses("+0% Bonus", "+4% Bonus"), USD}));

TEST(TopUp, TheWebSheetGetsItsThreeArgumentsExactly) {
  platform::FakeHostPage page;
  page.functions = {"__openTopupSheet"};
  StoreRig r("vi", &page);
  Json p = store_profile();
  const std::string user = "o'ne\"il\\x</script>\u2028";
  p["username"] = user;
  r.enter_lobby(p);
  r.m.topup._open_quick_topup_modal();
  r.settle();
  ASSERT_TRUE(r.press("btn_topup_pack_1m"));
  ASSERT_EQ(page.calls.size(), 1u);
  const auto& call = page.calls[0];
  EXPECT_EQ(call.name, "__openTopupSheet");
  const Json want = Json::array({"pack_1m", user, "vi"});
  EXPECT_EQ(call.args, want);
  // As the page's script receives them: the same three texts, nothing that ends the script.
  EXPECT_EQ(json_parse(call.encoded), want);
  EXPECT_EQ(call.encoded.find("</"), std::string::npos);
  EXPECT_EQ(call.encoded.find("\u2028"), std::string::npos);
  EXPECT_TRUE(r.rig.opened_urls.empty());
  EXPECT_TRUE(r.toasts().empty());

  // A page without the sheet: the press does nothing, without a message.
  platform::FakeHostPage bare;
  StoreRig r2("en", &bare);
  r2.enter_lobby(p);
  r2.m.topup._open_in_game_topup_sheet("pack_20k");
  EXPECT_TRUE(bare.calls.empty());
  EXPECT_TRUE(r2.toasts().empty());
  EXPECT_TRUE(r2.rig.opened_urls.empty());
}

TEST(TopUp, TheNativePortalPageKeepsItsPathInEnglish) {
  StoreRig r("en");
  r.enter_lobby();
  r.m.topup._open_quick_topup_modal();
  r.settle();
  ASSERT_TRUE(r.press("btn_topup_pack_1m"));
  ASSERT_EQ(r.rig.opened_urls.size(), 1u);
  EXPECT_EQ(r.rig.opened_urls[0], r.rig.net->base_url + "/topup?pack=pack_1m&lang=en&user=kim");
  EXPECT_EQ(r.kind(), "quick_topup");  // nothing changes until the credit arrives
}

TEST(TopUp, CreditToast) {
  StoreRig r("en");
  r.enter_lobby();
  Json p = store_profile();
  p["coupons"] = 2520;
  r.feed("S2C_PAYMENT_CREDITED", {{"addedCoupons", 520}, {"profile", p}});
  EXPECT_EQ(r.toasts(), std::vector<std::string>{"♦ +520 CP CREDITED!"});
  EXPECT_EQ(r.sounds(), std::vector<std::string>{"sfx_win.ogg"});
  EXPECT_EQ(r.label("lbl_xu_val"), "2,520");
  StoreRig vi("vi");
  vi.enter_lobby();
  vi.feed("S2C_PAYMENT_CREDITED", Json::object());
  EXPECT_EQ(vi.toasts(), std::vector<std::string>{"♦ +0 XU ĐÃ CỘNG VÀO TÀI KHOẢN!"});
}

// Which op redraws which open store dialog: a redraw sets the window's title again.
TEST(TopUp, RedrawMatrix) {
  struct Row {
    const char* kind;
    bool profile_sync, garage_sync, credited;
  } rows[] = {{"garage", false, true, false},
              {"shop", false, true, false},
              {"quick_topup", true, true, false},
              {"topup_events", true, true, true}};
  for (const Row& row : rows) {
    for (const char* op : {"S2C_PROFILE_SYNC", "S2C_GARAGE_SYNC", "S2C_PAYMENT_CREDITED"}) {
      SCOPED_TRACE(std::string(row.kind) + " " + op);
      StoreRig r("en");
      r.enter_lobby();
      const std::string kind = row.kind;
      if (kind == "garage") r.m.garage._open_garage_modal("pet");
      if (kind == "shop") r.m.shop._open_shop_modal("pets");
      if (kind == "quick_topup") r.m.topup._open_quick_topup_modal();
      if (kind == "topup_events") r.m.topup_events._open_topup_events_modal("cumul");
      r.settle();
      ui::Label* title = r.m.modal.modal_title_lbl.get();
      ASSERT_TRUE(title);
      title->set_text("stale");
      r.feed(op, {{"profile", store_profile()}, {"addedCoupons", 1}});
      const std::string o = op;
      const bool want = o == "S2C_PROFILE_SYNC"  ? row.profile_sync
                        : o == "S2C_GARAGE_SYNC" ? row.garage_sync
                                                 : row.credited;
      EXPECT_EQ(title->text() != "stale", want);
      EXPECT_EQ(r.kind(), kind);
      // Tabs and focus survive the redraw.
      EXPECT_EQ(r.m.garage.active_garage_tab(), kind == "garage" ? "pet" : "all");
      EXPECT_EQ(r.m.shop.active_shop_tab(), kind == "shop" ? "pets" : "karts");
      if (kind == "topup_events") {
        EXPECT_EQ(r.m.topup_events._active_topup_tab, "cumul");
      }
      // A hidden window is redrawn by none of them.
      r.m.modal.close();
      title->set_text("stale");
      r.feed(op, {{"profile", store_profile()}});
      EXPECT_EQ(title->text(), "stale");
      EXPECT_FALSE(r.open());
    }
  }
}

}  // namespace
}  // namespace zv::storetest

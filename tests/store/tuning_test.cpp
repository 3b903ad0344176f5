// The tuning dialog on the headless client: the title and requests for the equipped kart (the
// starter kart when none), the selected branch and its fallback, the cards, the inspector's costs
// with the VIP discount, the top branch and the next one, and the result path: a success redraws
// whatever dialog is open, a refusal only toasts and offers the top-up when asked.
#include "store/tuning.h"

#include <gtest/gtest.h>

#include "store/garage.h"
#include "store/store_fixture.h"

namespace zv::storetest {
namespace {

// Starts from the common store profile and overwrites the three keys these tests vary. Kart 10590
// is equipped unless the caller says otherwise; an empty object as equipped gives a player with no
// kart chosen.
Json tuned_profile(Json refit, int64_t discount = 0, Json equipped = {{"kartId", 10590}}) {
  Json p = store_profile();
  p["kartRefit"] = std::move(refit);
  p["vipRefitDiscountPct"] = discount;
  p["equipped"] = std::move(equipped);
  return p;
}

// Opens the tuning dialog in the constructor, so a test starts with it drawn. The mark comes last,
// after settling, which keeps whatever the login and the opening sent or toasted out of the later
// checks.
struct TuningRig {
  explicit TuningRig(const std::string& lang, const Json& profile) : r(lang) {
    r.enter_lobby(profile);
    r.m.tuning._open_refit_modal();
    r.settle();
    r.mark();
  }
  StoreRig r;
};

// The title and the request resolve the kart separately. An absent or zero kartId becomes the
// starter kart 10020 in both, but 77777, which the catalog lacks, borrows only the starter's title
// while the request still carries 77777.
TEST(Tuning, TitleAndRequestsFollowTheEquippedKart) {
  struct Case {
    const char* name;
    Json equipped;
    const char* title;
    int64_t sent_id;
  } cases[] = {
      {"blue_shark", {{"kartId", 10590}}, "5-BRANCH KART TUNING — Blue Shark [C]", 10590},
      {"nothing", Json::object(), "5-BRANCH KART TUNING — Starter Kart [D]", 10020},
      {"zero", {{"kartId", 0}}, "5-BRANCH KART TUNING — Starter Kart [D]", 10020},
      {"not_in_catalog", {{"kartId", 77777}}, "5-BRANCH KART TUNING — Starter Kart [D]", 77777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TuningRig t("en", tuned_profile(Json::object(), 0, c.equipped));
    EXPECT_EQ(t.r.kind(), "refit");
    EXPECT_EQ(t.r.m.modal.modal_title_lbl->text(), c.title);
    ASSERT_TRUE(t.r.press("btn_refit_gold"));
    ASSERT_TRUE(t.r.press("btn_refit_coupons"));
    const auto sent = t.r.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].op, "C2S_REFIT_UPGRADE");
    // The extra parentheses keep the macro from splitting the braced list at its commas, which
    // braces alone do not protect.
    EXPECT_EQ(sent[0].d, (Json{{"kartId", c.sent_id}, {"statKey", "speed"}, {"payWith", "gold"}}));
    EXPECT_EQ(sent[1].d,
              (Json{{"kartId", c.sent_id}, {"statKey", "speed"}, {"payWith", "coupons"}}));
  }
  TuningRig vi("vi", tuned_profile(Json::object()));
  EXPECT_EQ(vi.r.m.modal.modal_title_lbl->text(), "XƯỞNG ĐỘ XE 5 NHÁNH — Cá Mập Xanh [C]");
}

TEST(Tuning, CardsInspectorAndTheDiscount) {
  // The levels add up to 9 + 3 + 20 = 32, branches absent from kartRefit count as zero, and five
  // branches of 29 levels make the 145.
  TuningRig t("en", tuned_profile({{"speed", 9}, {"jet", 3}, {"accu", 20}}, 15));
  EXPECT_EQ(t.r.label("refit_summary_lbl"),
            "♦ Total Tuning: +32 / 145   •   VIP Gold Discount: -15%");
  EXPECT_EQ(t.r.label("refit_card_speed_name"), "ENGINE   [+9/29]");
  EXPECT_EQ(t.r.label("refit_card_jet_name"), "FUEL SYSTEM   [+3/29]");
  EXPECT_EQ(t.r.button("btn_refit_card_speed"), "♦ SELECTED");
  EXPECT_EQ(t.r.button("btn_refit_card_jet"), "► VIEW");
  EXPECT_EQ(t.r.label("refit_insp_level"), "+9 / 29");
  // Each figure is rounded on its own: a gain of 0.45 a level fits 4.05, 4.50 and 0.45, printed as
  // 4.1, 4.5 and 0.5. The printed gain therefore need not equal the difference of the printed
  // totals.
  EXPECT_EQ(t.r.label("refit_stat_lbl"), "+4.1 km/h  ►  +4.5 km/h  (+0.5)");
  // 6,550 less 15% is 5,567.5: halves round away from zero.
  EXPECT_EQ(t.r.button("btn_refit_gold"), "► TUNE +1 (5,568 Gold • 73%)");
  EXPECT_EQ(t.r.button("btn_refit_coupons"), "♦ INSTANT TUNE 100% (15 CP)");

  ASSERT_TRUE(t.r.press("btn_refit_card_jet"));
  EXPECT_EQ(t.r.m.tuning.selected_refit_part(), "jet");
  EXPECT_EQ(t.r.kind(), "refit");
  EXPECT_EQ(t.r.button("btn_refit_card_jet"), "♦ SELECTED");
  EXPECT_EQ(t.r.label("refit_stat_lbl"), "+6.6% N2O  ►  +8.8% N2O  (+2.2)");
  // A press anywhere on a card selects it too.
  ASSERT_TRUE(t.r.rig.click("refit_card_accu"));
  // The click only delivers pointer events; settling runs the frames that redraw the cards and the
  // inspector for the new branch.
  t.r.settle();
  EXPECT_EQ(t.r.m.tuning.selected_refit_part(), "accu");
  EXPECT_EQ(t.r.label("refit_insp_name"), "TURBO INTAKE");
  EXPECT_EQ(t.r.button("btn_refit_gold"), "► TUNE +1 (20,400 Gold • 18%)");
  EXPECT_EQ(t.r.button("btn_refit_coupons"), "♦ INSTANT TUNE 100% (95 CP)");
  ASSERT_TRUE(t.r.press("btn_refit_gold"));
  EXPECT_EQ(t.r.sent().back().d,
            (Json{{"kartId", 10590}, {"statKey", "accu"}, {"payWith", "gold"}}));

  TuningRig vi("vi", tuned_profile({{"accu", 10}}, 80));
  vi.r.m.tuning.select_refit_part("accu");
  vi.r.settle();
  EXPECT_EQ(vi.r.label("refit_summary_lbl"),
            "♦ Tổng Cấp Độ Xe: +10 / 145   •   Giảm giá VIP: -80% Vàng");
  EXPECT_EQ(vi.r.label("refit_card_accu_name"), "BƠM HƠI (INTAKE)   [+10/29]");
  EXPECT_EQ(vi.r.button("btn_refit_gold"), "► ĐỘ +1 VÀNG (1,500 • 55%)");
  EXPECT_EQ(vi.r.button("btn_refit_coupons"), "♦ ĐỘ NHANH 100% (40 XU)");
  EXPECT_EQ(vi.r.label("refit_stat_lbl"), "+25.0% Khí  ►  +27.5% Khí  (+2.5)");
}

TEST(Tuning, AnUnknownSelectionShowsSpeed) {
  TuningRig t("en", tuned_profile({{"speed", 2}}));
  // The selection setter accepts a name that matches no branch. Drawing and paying then fall back
  // to speed, so the request still names a real branch.
  t.r.m.tuning.select_refit_part("turbo");
  t.r.settle();
  EXPECT_EQ(t.r.m.tuning.selected_refit_part(), "turbo");  // stored as given
  EXPECT_EQ(t.r.button("btn_refit_card_speed"), "♦ SELECTED");
  EXPECT_EQ(t.r.label("refit_insp_name"), "ENGINE");
  ASSERT_TRUE(t.r.press("btn_refit_coupons"));
  EXPECT_EQ(jstr(t.r.sent().back().d, "statKey"), "speed");
}

TEST(Tuning, TheTopOffersTheNextBranchBelowIt) {
  // Jet is at 29 too, so the offered branch must skip it and land on accu, still at 4. The pay
  // buttons vanish at the top and come back once a branch with levels left is selected.
  TuningRig t("en", tuned_profile({{"speed", 29}, {"jet", 29}, {"accu", 4}}));
  EXPECT_EQ(t.r.label("refit_stat_lbl"), "MAX +29  •  +13.1 km/h");
  EXPECT_FALSE(t.r.w("btn_refit_gold"));
  EXPECT_FALSE(t.r.w("btn_refit_coupons"));
  EXPECT_EQ(t.r.button("btn_refit_next"), "► NEXT BRANCH (NOT MAXED)");
  ASSERT_TRUE(t.r.press("btn_refit_next"));
  EXPECT_EQ(t.r.m.tuning.selected_refit_part(), "accu");
  EXPECT_TRUE(t.r.w("btn_refit_gold"));

  TuningRig all(
      "vi", tuned_profile({{"speed", 29}, {"jet", 29}, {"accu", 29}, {"wjet", 29}, {"sjet", 29}}));
  EXPECT_EQ(all.r.label("refit_summary_lbl"),
            "♦ Tổng Cấp Độ Xe: +145 / 145   •   Giảm giá VIP: -0% Vàng");
  EXPECT_EQ(all.r.label("refit_stat_lbl"), "MAX +29  •  +13.1 km/h");
  EXPECT_FALSE(all.r.w("btn_refit_next"));
  EXPECT_FALSE(all.r.w("btn_refit_gold"));
}

TEST(Tuning, ResultPath) {
  TuningRig t("en", tuned_profile({{"speed", 3}}));
  // Kept only to compare addresses: a redraw builds new widgets, so finding the same control later
  // shows the dialog was left alone.
  ui::Control* card = t.r.w("refit_card_speed");
  // A refused or failed roll: the toast only, the dialog left as drawn.
  t.r.feed("S2C_REFIT_RESULT", {{"ok", false}, {"message", "Roll failed ★"}});
  t.r.settle();
  // The star and the space before it do not reach the toast text.
  EXPECT_EQ(t.r.toasts(), std::vector<std::string>{"Roll failed"});
  EXPECT_TRUE(t.r.sounds().empty());
  EXPECT_EQ(t.r.w("refit_card_speed"), card);
  // Short of gold with the top-up asked for.
  t.r.feed("S2C_REFIT_RESULT", {{"ok", false}, {"message", "Short"}, {"openTopup", true}});
  t.r.settle();
  // The top-up dialog replaces the tuning one only in builds with payments enabled; otherwise the
  // tuning dialog stays.
  EXPECT_EQ(t.r.kind(), Main::PAYMENTS_ENABLED ? "quick_topup" : "refit");

  // A success redraws the tuning dialog over whatever shows, from the new profile.
  t.r.m.garage._open_garage_modal();
  t.r.settle();
  // A fresh mark leaves the earlier toasts behind, so the exact lists below hold the success
  // alone.
  t.r.mark();
  Json p = tuned_profile({{"speed", 4}});
  t.r.feed("S2C_REFIT_RESULT", {{"ok", true}, {"newVal", 4}, {"profile", p}});
  t.r.settle();
  EXPECT_EQ(t.r.kind(), "refit");
  EXPECT_EQ(t.r.label("refit_card_speed_name"), "ENGINE   [+4/29]");
  EXPECT_EQ(t.r.toasts(), std::vector<std::string>{"Tuning +1 -> +4!"});
  EXPECT_EQ(t.r.sounds(), std::vector<std::string>{"sfx_win.ogg"});
  EXPECT_GT(t.r.m.tuning._refit_flash_timer, 0.0);
  // Hidden: nothing opens.
  t.r.m.modal.close();
  t.r.feed("S2C_REFIT_RESULT", {{"ok", true}, {"newVal", 5}});
  t.r.settle();
  EXPECT_FALSE(t.r.open());
}

}  // namespace
}  // namespace zv::storetest

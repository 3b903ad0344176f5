// The top-up events dialog on the headless rig: its focus, the first top-up card by every rule
// of its row, the chests and totals, the growth fund, the season pass and the daily reward,
// their ops and portal links, and the redraws that keep the focus.
#include "events/topup_events.h"

#include <gtest/gtest.h>

#include "core/net.h"
#include "engine/ui/style_box.h"
#include "events/events_modals.h"
#include "store/store_fixture.h"
#include "store/topup.h"

namespace zv::storetest {
namespace {

// The events object replaces the one in the store profile as a whole, so a field the test does not
// name is missing and the dialog must use its default.
Json events_profile(const Json& events, const Json& extra = Json::object()) {
  Json p = store_profile();
  p["events"] = events;
  p.update(extra);
  return p;
}

// The lobby is entered first so that the dialog draws from this profile. mark() comes last, so the
// exact counts of sent ops in the tests start from the opened dialog.
void open_events(StoreRig& r, const Json& profile, const std::string& focus = "first") {
  r.enter_lobby(profile);
  r.m.topup_events._open_topup_events_modal(focus);
  r.settle();
  r.mark();
}

// A missing card, or one whose style is not a flat box, gives transparent black. Its brightness is
// 0, so the highlight checks fail instead of crashing on a null pointer.
Color border_of(StoreRig& r, const std::string& key) {
  auto* card = r.w<ui::PanelContainer>(key);
  auto* box = card ? dynamic_cast<const ui::StyleBoxFlat*>(card->style().get()) : nullptr;
  return box ? box->border_color : Color{0, 0, 0, 0};
}
// A plain sum of the channels without alpha, enough to tell a lit border from a dim one.
float brightness(Color c) { return c.r + c.g + c.b; }

TEST(TopUpEvents, FocusOnlyHighlights) {
  struct Drawn {
    Color first, cumul;
  };
  // Each focus gets its own rig, so no highlight carries over from an earlier opening. The colors
  // are returned by value because the rig and its widgets are gone when the lambda ends.
  auto draw = [](const char* focus) {
    StoreRig r("en");
    open_events(r, events_profile(Json::object()), focus);
    EXPECT_TRUE(r.m.modal.shows(TOPUP_EVENTS_MODAL));
    EXPECT_EQ(r.m.topup_events._active_topup_tab, focus);
    // All four cards, whatever the focus, from the top.
    for (const char* card : {"topup_first_card", "topup_cumul_card", "growth_card", "pass_card"})
      EXPECT_TRUE(r.w(card)) << card;
    // The cumul focus must not scroll down to its card either; it changes the border and nothing
    // else.
    EXPECT_EQ(r.m.modal.modal_scroll->scroll_v(), 0.0f);
    return Drawn{border_of(r, "topup_first_card"), border_of(r, "topup_cumul_card")};
  };
  // "vip" names neither highlighted card. It is still stored as the focus, and it gives the unlit
  // look of both cards to compare with.
  const Drawn first = draw("first"), cumul = draw("cumul"), other = draw("vip");
  // Each card is compared with itself under the other focus, so the different hues of the two
  // cards do not matter.
  EXPECT_GT(brightness(first.first), brightness(cumul.first) + 0.2f);  // bright gold
  EXPECT_GT(brightness(cumul.cumul), brightness(first.cumul) + 0.2f);  // bright cyan
  // Another focus lights neither card.
  EXPECT_EQ(other.first, cumul.first);
  EXPECT_EQ(other.cumul, first.cumul);
}

// The same rules as the table of first top-up states, seen here in the drawn widgets: the text and
// state of the row's button, and what stands in each day's slot.
TEST(TopUpEvents, FirstTopUpRowByEveryRule) {
  struct Case {
    const char* name;
    const char* lang;
    Json events;
    const char* row;  // "" for no button
    bool row_enabled;
    const char* slots[3];  // "btn", "done" or "" for each day
  };
  // In the locked case days 1 and 2 are listed as ready, yet their slots stay empty until the
  // unlock. In day_3_vi day 1 is both ready and claimed, so its slot is done and the row offers
  // day 3 (N3).
  const Case cases[] = {
      {"locked", "en", {{"firstTopupDaysReady", {1, 2}}}, "► TOP UP TO UNLOCK", true, {"", "", ""}},
      {"locked_vi", "vi", Json::object(), "► NẠP MỞ KHOÁ", true, {"", "", ""}},
      {"days_1_3",
       "en",
       {{"firstTopupUnlocked", true}, {"firstTopupDaysReady", {1, 3}}},
       "CLAIM DAY 1",
       true,
       {"btn", "", "btn"}},
      {"day_3_vi",
       "vi",
       {{"firstTopupUnlocked", true}, {"firstTopupDaysReady", {1, 3}}, {"firstTopupClaimed", {1}}},
       "NHẬN NGAY (N3)",
       true,
       {"done", "", "btn"}},
      {"more",
       "en",
       {{"firstTopupUnlocked", true}, {"firstTopupDaysReady", {1}}, {"firstTopupClaimed", {1}}},
       "► TOP UP MORE",
       true,
       {"done", "", ""}},
      {"all",
       "en",
       {{"firstTopupUnlocked", true}, {"firstTopupClaimed", {1, 2, 3}}},
       "ALL CLAIMED",
       false,
       {"done", "done", "done"}},
      {"all_vi",
       "vi",
       {{"firstTopupUnlocked", true}, {"firstTopupClaimed", {1, 2, 3}}},
       "ĐÃ NHẬN ĐỦ",
       false,
       {"done", "done", "done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRig r(c.lang);
    open_events(r, events_profile(c.events));
    // A row text that starts with the arrow leads to a payment; the claim texts have no arrow. The
    // store build must leave out exactly these rows, so the expectation follows from the text.
    const bool tops_up = std::string(c.row).find("►") == 0;
    if (tops_up && Net::IS_STORE_BUILD) {
      EXPECT_FALSE(r.w("btn_topup_first_action"));
    } else {
      EXPECT_EQ(r.button("btn_topup_first_action"), c.row);
      EXPECT_EQ(!r.w<ui::Button>("btn_topup_first_action")->disabled(), c.row_enabled);
    }
    for (int day = 1; day <= 3; ++day) {
      const std::string key = "topup_first_day_" + std::to_string(day);
      const std::string want = c.slots[day - 1];
      // A ready day has both a button and a clickable area, a claimed day only the done mark, and
      // a locked day none of the three.
      EXPECT_EQ(r.w(key + "_btn") != nullptr, want == "btn") << day;
      EXPECT_EQ(r.w(key + "_area") != nullptr, want == "btn") << day;
      EXPECT_EQ(r.w(key + "_done") != nullptr, want == "done") << day;
    }
    if (std::string(c.name) == "days_1_3") {
      EXPECT_EQ(r.label("topup_first_day_1_label"), "D1 • Phoenix +10");
      EXPECT_EQ(r.label("topup_first_day_3_label"), "D3 • Gear +600 CP");
      // The row's button claims the lowest ready day, 1, while the slot's button and area claim
      // their own day, 3. Day 3 is sent twice because a press does not change the drawn state;
      // only a new profile does.
      ASSERT_TRUE(r.press("btn_topup_first_action"));
      ASSERT_TRUE(r.press("topup_first_day_3_btn"));
      ASSERT_TRUE(r.rig.click("topup_first_day_3_area"));
      const auto sent = r.sent();
      ASSERT_EQ(sent.size(), 3u);
      EXPECT_EQ(sent[0].op, "C2S_EVENT_CLAIM_FIRST_TOPUP");
      EXPECT_EQ(sent[0].d, Json({{"day", 1}}));
      EXPECT_EQ(sent[1].d, Json({{"day", 3}}));
      EXPECT_EQ(sent[2].d, Json({{"day", 3}}));
    }
    if (tops_up && !Net::IS_STORE_BUILD) {
      // Both top-up forms lead to the quick top-up, which takes the window.
      ASSERT_TRUE(r.press("btn_topup_first_action"));
      // This has to be the last step of the case, as the event dialog's widgets are gone once the
      // quick top-up has the window.
      EXPECT_EQ(r.kind(), "quick_topup");
    }
  }
}

// A locked chest's button shows its threshold, a ready one the word for open, and a claimed one
// the word for opened. Only the ready one is enabled and has a clickable area.
TEST(TopUpEvents, ChestsAndTotals) {
  struct Case {
    const char* lang;
    Json events;
    const char* total;
    double bar;
    const char* buttons[5];
  };
  // At 49999 the English total and the first chest both read $2.50, as 2.49995 is rounded, but the
  // chest stays locked: the state comes from the VND total and not from the printed text. At
  // 2500000 the text shows the full $125.00 while the bar stops at its maximum of 2000000.
  const Case cases[] = {
      {"en",
       {{"totalRechargedVnd", 49999}},
       "REBATE: $2.50 / $100.00",
       49999,
       {"$2.50", "$10", "$25", "$50", "$100"}},
      {"vi",
       {{"totalRechargedVnd", 49999}},
       "TÍCH NẠP: 49,999 / 2,000,000đ",
       49999,
       {"50K", "200K", "500K", "1TR", "2TR"}},
      {"en",
       {{"totalRechargedVnd", 1000000}, {"cumulClaimed", {50000.0}}},
       "REBATE: $50.00 / $100.00",
       1000000,
       {"OPENED", "OPEN", "OPEN", "OPEN", "$100"}},
      {"vi",
       {{"totalRechargedVnd", 1000000}, {"cumulClaimed", {50000.0}}},
       "TÍCH NẠP: 1M / 2,000,000đ",
       1000000,
       {"ĐÃ MỞ", "MỞ RƯƠNG", "MỞ RƯƠNG", "MỞ RƯƠNG", "2TR"}},
      {"en",
       {{"totalRechargedVnd", 2500000}, {"totalUsdEquivalent", 125}},
       "REBATE: $125.00 / $100.00",
       2000000,
       {"OPEN", "OPEN", "OPEN", "OPEN", "OPEN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    StoreRig r(c.lang);
    open_events(r, events_profile(c.events), "cumul");
    EXPECT_EQ(r.label("topup_cumul_total"), c.total);
    auto* bar = r.w<ui::ProgressBar>("topup_cumul_bar");
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->value(), c.bar);
    EXPECT_DOUBLE_EQ(bar->max_value(), 2000000);
    for (int i = 0; i < 5; ++i) {
      const std::string key = "topup_chest_" + std::to_string(i);
      EXPECT_EQ(r.button(key + "_btn"), c.buttons[i]) << i;
      // The whole text is compared, so "OPENED" does not pass for "OPEN".
      const bool ready =
          std::string(c.buttons[i]) == "OPEN" || std::string(c.buttons[i]) == "MỞ RƯƠNG";
      EXPECT_EQ(!r.w<ui::Button>(key + "_btn")->disabled(), ready) << i;
      EXPECT_EQ(r.w(key + "_area") != nullptr, ready) << i;
    }
    // The top-up button depends on the build alone; it stays even when the last chest has been
    // reached.
    EXPECT_EQ(r.w("btn_topup_cumul_topup") != nullptr, !Net::IS_STORE_BUILD);
  }
  StoreRig r("en");
  // 600000 reaches the chests at 50000, 200000 and 500000, so indexes 0 to 2 are ready and index
  // 3, at 1000000, is not.
  open_events(r, events_profile({{"totalRechargedVnd", 600000}}), "cumul");
  ASSERT_TRUE(r.press("topup_chest_1_btn"));
  ASSERT_TRUE(r.rig.click("topup_chest_2_area"));
  // A press on a disabled button fails and sends nothing, which the count of two ops below
  // confirms.
  EXPECT_FALSE(r.press("topup_chest_3_btn"));
  const auto sent = r.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].op, "C2S_EVENT_CLAIM_CUMUL");
  // The claim names the chest by its threshold in VND and not by its index: chest 1 sends 200000
  // and chest 2 sends 500000.
  EXPECT_EQ(sent[0].d, Json({{"milestoneVnd", 200000}}));
  EXPECT_EQ(sent[1].d, Json({{"milestoneVnd", 500000}}));
  EXPECT_EQ(r.label("topup_chest_4_prize"), "VIOLET DRAGON +29");
  if (!Net::IS_STORE_BUILD) {
    ASSERT_TRUE(r.press("btn_topup_cumul_topup"));
    EXPECT_EQ(r.kind(), "quick_topup");
  }
}

// The milestone buttons are drawn in every state. Before the purchase they show their rewards but
// are disabled, even at level 100, and the buy button appears beside them outside a store build.
TEST(TopUpEvents, GrowthFund) {
  struct Case {
    const char* lang;
    Json profile;
    const char* header;
    bool buy;
    // The second line of each milestone button, its reward or the word for claimed, in the order
    // of the levels array below.
    const char* second[6];
    bool ready[6];
  };
  // With level 35 and 20 claimed, 10 and 35 are ready, 20 reads as done, and 50 and above keep
  // their rewards but stay disabled.
  const Case cases[] = {
      {"en",
       {{"level", 100}, {"events", Json::object()}},
       "♦ ZV GROWTH FUND • $4.99 (5,000 CP = 5X VALUE!) • Lv.100",
       true,
       {"+500 CP", "+600 CP", "+800 CP", "+900 CP", "+1000 CP", "+1200 CP"},
       {false, false, false, false, false, false}},
      {"vi",
       {{"level", 35}, {"events", {{"growthFundBought", true}, {"growthClaimed", {20.0}}}}},
       "♦ QUỸ TRƯỞNG THÀNH ZV • 99K (HOÀN 5.000 XU = X5 GIÁ TRỊ!) • Cấp 35",
       false,
       {"+500 Xu", "ĐÃ NHẬN", "+800 Xu", "+900 Xu", "+1000 Xu", "+1200 Xu"},
       {true, false, true, false, false, false}},
      {"en",
       {{"level", 35}, {"events", {{"growthFundBought", true}, {"growthClaimed", {20.0}}}}},
       "♦ ZV GROWTH FUND • $4.99 (5,000 CP = 5X VALUE!) • Lv.35",
       false,
       {"+500 CP", "DONE", "+800 CP", "+900 CP", "+1000 CP", "+1200 CP"},
       {true, false, true, false, false, false}},
  };
  // These levels are part of the widget keys, such as btn_growth_35, and must keep the order of
  // second and ready.
  const int levels[] = {10, 20, 35, 50, 70, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    StoreRig r(c.lang);
    Json p = store_profile();
    // Level sits beside events at the top of the profile, so the case is merged in there and
    // replaces the whole events object.
    p.update(c.profile);
    open_events(r, p);
    EXPECT_EQ(r.label("growth_header"), c.header);
    EXPECT_EQ(r.w("btn_growth_buy") != nullptr, c.buy && !Net::IS_STORE_BUILD);
    for (int i = 0; i < 6; ++i) {
      const std::string key = "btn_growth_" + std::to_string(levels[i]);
      EXPECT_EQ(r.label(key + "_l1"), "Lv." + std::to_string(levels[i]));
      EXPECT_EQ(r.label(key + "_l2"), c.second[i]) << i;
      EXPECT_EQ(!r.w<ui::Button>(key)->disabled(), c.ready[i]) << i;
    }
    // The first milestone is ready only in the cases with the fund bought, so this picks those for
    // the claims.
    if (c.ready[0]) {
      ASSERT_TRUE(r.press("btn_growth_10"));
      ASSERT_TRUE(r.press("btn_growth_35"));
      EXPECT_FALSE(r.press("btn_growth_50"));
      const auto sent = r.sent();
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(sent[0].op, "C2S_EVENT_CLAIM_GROWTH");
      EXPECT_EQ(sent[0].d, Json({{"level", 10}}));
      EXPECT_EQ(sent[1].d, Json({{"level", 35}}));
    }
    // Buying opens the web portal and sends no claim. The only case with a buy button is in
    // English, hence the fixed /en path; a store build has no button and skips this.
    if (r.w("btn_growth_buy")) {
      ASSERT_TRUE(r.press("btn_growth_buy"));
      ASSERT_EQ(r.rig.opened_urls.size(), 1u);
      EXPECT_NE(r.rig.opened_urls[0].find("/en/topup?lang=en&user=kim"), std::string::npos)
          << r.rig.opened_urls[0];
    }
  }
}

TEST(TopUpEvents, SeasonPassAndDailyReward) {
  struct Case {
    const char* lang;
    Json profile;
    const char* header;
    const char* daily;
    bool daily_enabled;
    bool buy;
  };
  // Without battlePassXp the header shows 0. In the second case five of five rewards are used, so
  // the daily button is disabled. In the third the week plan with 2 days left turns on the VIP
  // text, and the bought pass removes the buy button.
  const Case cases[] = {
      {"en",
       {{"events", {{"battlePassXp", 100}}}},
       "♦ SEASON BATTLE PASS ($4.99 • Free + Premium) • XP: 100 / 3000",
       "[► FREE +25 CP] (0/5)",
       true,
       true},
      {"vi",
       {{"events", {{"adRewardsToday", 5}, {"adRewardsMax", 5}}}},
       "♦ SEASON BATTLE PASS S1 (99K • Miễn Phí + Cao Cấp) • XP: 0 / 3000",
       "[► QUÀ FREE +25 XU] (5/5)",
       false,
       true},
      {"en",
       {{"vipPlan", "week"},
        {"vipDaysLeft", 2},
        {"events", {{"battlePassXp", 3000}, {"battlePassBought", true}, {"adRewardsToday", 2}}}},
       "♦ SEASON BATTLE PASS ($4.99 • Free + Premium) • XP: 3000 / 3000",
       "[VIP SKIP ADS +25 CP] (2/5)",
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    StoreRig r(c.lang);
    Json p = store_profile();
    p.update(c.profile);
    open_events(r, p);
    EXPECT_EQ(r.label("pass_header"), c.header);
    EXPECT_EQ(r.button("btn_daily_reward"), c.daily);
    EXPECT_EQ(!r.w<ui::Button>("btn_daily_reward")->disabled(), c.daily_enabled);
    EXPECT_EQ(r.w("btn_pass_buy") != nullptr, c.buy && !Net::IS_STORE_BUILD);
    if (c.daily_enabled) {
      // No advertisement: the press claims at once.
      ASSERT_TRUE(r.press("btn_daily_reward"));
      ASSERT_EQ(r.sent().size(), 1u);
      EXPECT_EQ(r.sent()[0].op, "C2S_CLAIM_AD_REWARD");
      EXPECT_EQ(r.sent()[0].d, Json::object());
      r.mark();
    }
    if (r.w("btn_pass_buy")) {
      ASSERT_TRUE(r.press("btn_pass_buy"));
      ASSERT_EQ(r.rig.opened_urls.size(), 1u);
      // English links carry the /en prefix and Vietnamese ones have none. The tab=bp part is what
      // sets this link apart from the fund's.
      const std::string want = std::string(c.lang) == "en" ? "/en/topup?lang=en&user=kim&tab=bp"
                                                           : "/topup?lang=vi&user=kim&tab=bp";
      EXPECT_NE(r.rig.opened_urls[0].find(want), std::string::npos) << r.rig.opened_urls[0];
    }
  }
  // 100 XP, not bought: tier 1's free reward ready, its premium one not.
  StoreRig r("en");
  // prem_5 is in the claimed list although the pass is not bought, so its button reads DONE while
  // tier 1's premium reward is locked.
  open_events(r, events_profile({{"battlePassXp", 100}, {"battlePassClaimed", {"prem_5"}}}));
  EXPECT_EQ(r.button("btn_pass_free_1"), "T1 +20 CP");
  EXPECT_FALSE(r.w<ui::Button>("btn_pass_free_1")->disabled());
  EXPECT_EQ(r.button("btn_pass_prem_1"), "♦ +100 CP");
  EXPECT_TRUE(r.w<ui::Button>("btn_pass_prem_1")->disabled());
  EXPECT_EQ(r.button("btn_pass_prem_5"), "♦ DONE");
  // The last tier's premium button shows the prize's name in place of a coupon amount, even while
  // it is locked.
  EXPECT_EQ(r.button("btn_pass_prem_30"), "♦ Storm Tiger A");
  ASSERT_TRUE(r.press("btn_pass_free_1"));
  EXPECT_FALSE(r.press("btn_pass_prem_1"));
  // All twelve ready at 3000 XP with the pass bought.
  StoreRig all("vi");
  // The tracks are claimed apart, so with free_30 claimed the premium reward of tier 30 can still
  // be pressed.
  open_events(all, events_profile({{"battlePassXp", 3000},
                                   {"battlePassBought", true},
                                   {"battlePassClaimed", {"free_30"}}}));
  EXPECT_EQ(all.button("btn_pass_free_30"), "T30 DONE");
  ASSERT_TRUE(all.press("btn_pass_prem_30"));
  ASSERT_TRUE(all.press("btn_pass_free_20"));
  const auto sent = all.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].op, "C2S_EVENT_CLAIM_BP");
  // The op names the track "premium", while the claimed list in the profile uses the short form
  // "prem_30". The two spellings must not be mixed.
  EXPECT_EQ(sent[0].d, Json({{"tier", 30}, {"track", "premium"}}));
  EXPECT_EQ(sent[1].d, Json({{"tier", 20}, {"track", "free"}}));
  for (const char* t : {"1", "5", "10", "15", "20"}) {
    EXPECT_FALSE(all.w<ui::Button>(std::string("btn_pass_free_") + t)->disabled()) << t;
    EXPECT_FALSE(all.w<ui::Button>(std::string("btn_pass_prem_") + t)->disabled()) << t;
  }
}

// Three messages arrive while the dialog is open on "cumul". Each brings a new profile to draw,
// and none may close the window or put the focus back to "first".
TEST(TopUpEvents, RedrawsKeepTheFocus) {
  StoreRig r("en");
  open_events(r, events_profile(Json::object()), "cumul");
  // This profile changes two cards at once: day 1 becomes claimable, and 50000 is exactly the
  // first chest's threshold. The stale drawing would show neither.
  Json credited = events_profile(
      {{"firstTopupUnlocked", true}, {"firstTopupDaysReady", {1}}, {"totalRechargedVnd", 50000}});
  r.feed("S2C_PAYMENT_CREDITED", {{"addedCoupons", 1040}, {"profile", credited}});
  EXPECT_TRUE(r.m.modal.shows(TOPUP_EVENTS_MODAL));
  EXPECT_EQ(r.m.topup_events._active_topup_tab, "cumul");
  EXPECT_EQ(r.button("btn_topup_first_action"), "CLAIM DAY 1");
  EXPECT_EQ(r.button("topup_chest_0_btn"), "OPEN");
  // The claim's answer redraws on the same focus.
  Json claimed = credited;
  // Only the claimed list differs from the credited profile, so the done mark can come from
  // nothing but the redraw after this answer.
  claimed["events"]["firstTopupClaimed"] = {1};
  r.feed("S2C_EVENT_GIFT_RESULT", {{"ok", true}, {"message", "ok"}, {"profile", claimed}});
  EXPECT_EQ(r.m.topup_events._active_topup_tab, "cumul");
  EXPECT_TRUE(r.w("topup_first_day_1_done"));
  r.sync(claimed, "S2C_GARAGE_SYNC");
  EXPECT_TRUE(r.m.modal.shows(TOPUP_EVENTS_MODAL));
  // Hidden: no redraw.
  r.m.modal.close();
  r.mark();
  // The answer may arrive after the player has closed the dialog. A redraw that opened it again
  // would bring the window back, so it must first see that the dialog is showing.
  r.feed("S2C_EVENT_GIFT_RESULT", {{"ok", false}, {"message", "no"}});
  EXPECT_FALSE(r.open());
}

}  // namespace
}  // namespace zv::storetest

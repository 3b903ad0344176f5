// The trade-and-auction dialog and the trade window: the trade request's payload, the auction
// cards (names, prices, times, icons, the lead), both buttons' payloads, the toast mirror, every
// trade state, confirm enabling, ids echoed as received, typed amounts, the race deferral and the
// end of a trade closing only its window.
#include "progression/trade.h"

#include <gtest/gtest.h>

#include "core/asset_mgr.h"
#include "core/modal_window.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/ui/line_edit.h"
#include "lobby/lobby_fixture.h"
#include "progression/progression_modals.h"
#include "progression/trade_rules.h"
#include "progression/trials.h"

namespace zv::lobbytest {
namespace {

// The bare 17 is no lot and gets no card, so lot 13 after it takes position 2. Lot 12 has neither
// currentBid nor endsAt, and lot 13 has no price at all, which brings in the defaults. The end
// times count from now_ms, so the time left is known.
Json lots(int64_t now_ms) {
  return Json::array({{{"id", 11},
                       {"itemId", 10590},
                       {"nameEn", "Blue Shark"},
                       {"nameVi", "Cá Mập Xanh"},
                       {"startPrice", 1000},
                       {"currentBid", 2500},
                       {"bidderId", 4242},
                       {"bidderName", "Kim"},
                       {"endsAt", now_ms + 61'000}},
                      {{"id", 12}, {"nameVi", "Chỉ Tiếng Việt"}, {"startPrice", 300}},
                      17,
                      {{"id", 13},
                       {"nameEn", "Wings\u202E"},
                       {"bidderId", 9},
                       {"bidderName", "Lan"},
                       {"endsAt", now_ms + 59.5 * 60'000}}});
}

// The click on its own must send the list request. The rows of the table then share one open
// dialog, since a trade request does not close it.
TEST(AuctionDialog, OpeningTheTradeRowAndTheRequest) {
  LobbyRig r("en");
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_dock_auction"));
  EXPECT_TRUE(r.m.modal.shows(TRADE_AUCTION_MODAL));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_AUCTION_LIST");
  EXPECT_EQ(r.label("auction_status_lbl"), "21:00 Daily Settle • 100% Outbid Refund");
  EXPECT_EQ(r.w<ui::LineEdit>("trade_target_inp")->placeholder(), "Player ID / Name...");
  struct C {
    const char* typed;
    Json uid;
    const char* query;
  };
  // targetQuery carries the trimmed text, and targetUid is that text as a number, or 0 when it is
  // not one. Twenty nines do not fit in 64 bits, so they give 0 while the query keeps the digits.
  // An empty field still sends a request.
  for (const C& c : std::vector<C>{{"  4243  ", 4243, "4243"},
                                   {"Kim99", 0, "Kim99"},
                                   {"", 0, ""},
                                   {"99999999999999999999", 0, "99999999999999999999"}}) {
    SCOPED_TRACE(c.typed);
    r.w<ui::LineEdit>("trade_target_inp")->set_text(c.typed);
    // mark() moves the point from which sent() and toasts() count, so each row sees only its own
    // request.
    r.mark();
    ASSERT_TRUE(r.click("btn_trade_request"));
    ASSERT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.sent()[0].op, "C2S_TRADE_REQUEST");
    EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", c.uid}, {"targetQuery", c.query}}));
  }
}

TEST(AuctionDialog, CardsPricesTimesLeadAndButtons) {
  for (const char* lang : {"en", "vi"}) {
    SCOPED_TRACE(lang);
    const bool en = std::string(lang) == "en";
    LobbyRig r(lang);
    r.enter_lobby();
    r.m.trade._open_trade_auction_modal();
    const int64_t now = r.rig.clock.unix_time_msec();
    r.feed("S2C_AUCTION_DATA", {{"auctions", lots(now)}});
    EXPECT_EQ(r.label("auction_0_name"), en ? "Blue Shark" : "Cá Mập Xanh");
    // A lot with nameVi alone shows it in English too, while one with nameEn alone has an empty
    // name in Vietnamese. The direction override U+202E is dropped from Wings.
    EXPECT_EQ(r.label("auction_1_name"), "Chỉ Tiếng Việt");
    EXPECT_EQ(r.label("auction_2_name"), en ? "Wings" : "");
    EXPECT_EQ(r.w("auction_3"), nullptr);
    // Without currentBid the line shows 1,000, even for lot 12 with its startPrice of 300. Part
    // minutes count up: 61 s shows as 2m and 59.5 minutes as 1h 0m. A lot without endsAt shows 1m.
    EXPECT_EQ(r.label("auction_0_price"),
              en ? "2,500 • Kim [LEADING!] • 2m" : "2,500 • Kim [DẪN ĐẦU!] • 2p");
    EXPECT_EQ(r.label("auction_1_price"), en ? "1,000 • -- • 1m" : "1,000 • Chưa có • 1p");
    EXPECT_EQ(r.label("auction_2_price"), en ? "1,000 • Lan • 1h 0m" : "1,000 • Lan • 1g 0p");
    // The next bid is the price shown plus 100: 2500 gives 2600, and the default 1000 of lot 13
    // gives the 1100 in its payload below.
    EXPECT_EQ(r.button("auction_0_bid"), en ? "Bid 2600 Xu" : "Đấu 2600 Xu");
    EXPECT_EQ(r.button("auction_0_buy"), en ? "Buy 2000" : "Mua Đứt 2000");
    EXPECT_EQ(r.button("auction_1_buy"), en ? "Buy 700" : "Mua Đứt 700");
    // The lead's line is green, the others light blue.
    const Color lead = r.w<ui::Label>("auction_0_price")->font_color();
    const Color other = r.w<ui::Label>("auction_1_price")->font_color();
    EXPECT_GT(lead.g, 0.95f);
    EXPECT_LT(lead.b, 0.7f);
    EXPECT_GT(other.b, 0.95f);
    // Icons: the item's own, else the fallback of the position (the table is in the rules).
    for (const char* k : {"auction_0_icon", "auction_1_icon", "auction_2_icon"})
      EXPECT_TRUE(r.w<ui::TextureRect>(k) && r.w<ui::TextureRect>(k)->texture().valid()) << k;
    r.mark();
    // The three clicks run without reopening the dialog, so they would fail if sending a bid
    // closed it.
    ASSERT_TRUE(r.click("auction_0_bid"));
    ASSERT_TRUE(r.click("auction_0_buy"));
    ASSERT_TRUE(r.click("auction_2_bid"));
    ASSERT_EQ(r.sent().size(), 3u);
    EXPECT_EQ(r.sent()[0].d, (Json{{"auctionId", 11}, {"bidCoupons", 2600}}));
    EXPECT_EQ(r.sent()[1].d, (Json{{"auctionId", 11}, {"bidCoupons", 2000}}));
    EXPECT_EQ(r.sent()[2].d, (Json{{"auctionId", 13}, {"bidCoupons", 1100}}));
    // Buying has no op of its own: it goes out as a bid with the buy price in bidCoupons.
    for (const SentOp& s : r.sent()) EXPECT_EQ(s.op, "C2S_AUCTION_BID");
  }
}

// Ids 0 to 259 are fed and the last card is at position 199, so the cap is 200. The second list
// arrives after the trials dialog has taken this one's place and must draw no cards.
TEST(AuctionDialog, ListsAreCappedAndDropWhenTheDialogIsGone) {
  LobbyRig r("en");
  r.enter_lobby();
  r.m.trade._open_trade_auction_modal();
  Json many = Json::array();
  for (int i = 0; i < 260; ++i) many.push_back({{"id", i}});
  r.feed("S2C_AUCTION_DATA", {{"auctions", many}});
  EXPECT_TRUE(r.w("auction_199"));
  EXPECT_EQ(r.w("auction_200"), nullptr);
  r.m.trials._open_boss_modal();
  r.feed("S2C_AUCTION_DATA", {{"auctions", lots(0)}});
  EXPECT_EQ(r.w("auction_0"), nullptr);
}

// The notice carries only text, so the colour has to follow from its wording. The English refusal
// is red in a Vietnamese client too, so the match does not depend on the language in use.
TEST(AuctionDialog, ToastsMirrorIntoTheStripInTheirColours) {
  LobbyRig r("vi");
  r.enter_lobby();
  r.m.trade._open_trade_auction_modal();
  struct C {
    const char* text;
    bool red;
  };
  for (const C& c : std::vector<C>{{"Không đủ Xu", true},
                                   {"Giá phải cao hơn 2600", true},
                                   {"Không tìm thấy phiên", true},
                                   {"Not enough coupons", true},
                                   {"Đặt giá thành công!", false}}) {
    SCOPED_TRACE(c.text);
    r.feed("S2C_SYSTEM_NOTICE", {{"text", c.text}});
    EXPECT_EQ(r.label("auction_status_lbl"), c.text);
    const Color col = r.w<ui::Label>("auction_status_lbl")->font_color();
    EXPECT_EQ(col.r > 0.9f && col.g < 0.5f, c.red);
  }
  // Not mirrored once another dialog shows.
  r.m.trials._open_boss_modal();
  r.feed("S2C_SYSTEM_NOTICE", {{"text", "Later"}});
  // Replaced widgets are freed through a queue, so without the flush the old label could still be
  // found by its name.
  ui::flush_queued_frees();
  EXPECT_EQ(r.w("auction_status_lbl"), nullptr);
}

Json trade(const Json& patch = Json::object()) {
  Json t = {{"id", "T-9"}, {"aGold", 100},  {"aCoupons", 0},   {"aLocked", true},
            {"bGold", 0},  {"bCoupons", 5}, {"bLocked", false}};
  // update() overwrites the keys given and keeps the rest, so a patch of bLocked to true locks
  // both sides and leaves the offers at 100 gold and 5 coupons.
  t.update(patch);
  return t;
}

// One rig per language walks through the statuses in order, and later steps rest on earlier ones:
// the last check reads the record that "pending" left, as the closing messages carry no trade.
TEST(TradeWindow, EveryStatus) {
  for (const char* lang : {"en", "vi"}) {
    SCOPED_TRACE(lang);
    const bool en = std::string(lang) == "en";
    LobbyRig r(lang);
    r.enter_lobby();
    // error: a toast only, nothing opens.
    r.feed("S2C_TRADE_STATE", {{"status", "error"}});
    EXPECT_FALSE(r.m.modal.is_open());
    EXPECT_EQ(r.toasts().back(), "Trade error");
    r.feed("S2C_TRADE_STATE", {{"status", "error"}, {"message", "No\u202E money"}});
    EXPECT_EQ(r.toasts().back(), "No money");
    // invited
    r.feed("S2C_TRADE_STATE",
           {{"status", "invited"}, {"fromName", "Lan[b]\u202E"}, {"trade", trade()}});
    EXPECT_TRUE(r.m.modal.is_open());
    EXPECT_EQ(r.m.modal._active_modal_kind, "");
    EXPECT_EQ(r.m.modal.modal_title_lbl->text(),
              en ? "2-STEP SAFE TRADE (#T-9)" : "GIAO DỊCH KHOÁ 2 BƯỚC (#T-9)");
    // The brackets in the name show as typed, and only the direction override is removed.
    EXPECT_EQ(r.label("trade_invite_lbl"), en ? "Racer [Lan[b]] invited you to trade!"
                                              : "Tay đua [Lan[b]] mời bạn giao dịch trực tiếp!");
    EXPECT_EQ(r.m.trade.active_trade, trade());
    r.mark();
    // An answer does not close the window, so decline can still be clicked after accept. The next
    // status from the server is what changes it.
    ASSERT_TRUE(r.click("btn_trade_accept"));
    ASSERT_TRUE(r.click("btn_trade_decline"));
    ASSERT_EQ(r.sent().size(), 2u);
    EXPECT_EQ(r.sent()[0].d, (Json{{"tradeId", "T-9"}, {"accept", true}}));
    EXPECT_EQ(r.sent()[1].d, (Json{{"tradeId", "T-9"}, {"accept", false}}));
    // open: the offers (in English), the fields, confirm disabled with one side locked.
    r.feed("S2C_TRADE_STATE", {{"status", "open"}, {"trade", trade()}});
    EXPECT_EQ(r.label("trade_side_a_lbl"), "Side A: 100 Gold, 0 Coupons [Locked: true]");
    EXPECT_EQ(r.label("trade_side_b_lbl"), "Side B: 0 Gold, 5 Coupons [Locked: false]");
    EXPECT_EQ(r.w<ui::LineEdit>("trade_gold_inp")->text(), "");
    EXPECT_TRUE(r.w<ui::Button>("btn_trade_confirm")->disabled());
    EXPECT_FALSE(r.w<ui::Button>("btn_trade_lock")->disabled());
    // Side A is locked already, so this patch locks both sides, which is what enables confirm.
    r.feed("S2C_TRADE_STATE", {{"status", "open"}, {"trade", trade({{"bLocked", true}})}});
    EXPECT_FALSE(r.w<ui::Button>("btn_trade_confirm")->disabled());
    // Lock with empty fields: 0 and 0; confirm and cancel carry the id.
    r.mark();
    ASSERT_TRUE(r.click("btn_trade_lock"));
    ASSERT_TRUE(r.click("btn_trade_confirm"));
    ASSERT_TRUE(r.click("btn_trade_cancel"));
    ASSERT_EQ(r.sent().size(), 3u);
    EXPECT_EQ(r.sent()[0].op, "C2S_TRADE_LOCK");
    EXPECT_EQ(r.sent()[0].d, (Json{{"tradeId", "T-9"}, {"gold", 0}, {"coupons", 0}}));
    EXPECT_EQ(r.sent()[1].op, "C2S_TRADE_CONFIRM");
    EXPECT_EQ(r.sent()[1].d, (Json{{"tradeId", "T-9"}}));
    EXPECT_EQ(r.sent()[2].op, "C2S_TRADE_CANCEL");
    // another status: the title alone.
    r.feed("S2C_TRADE_STATE", {{"status", "pending"}, {"trade", trade({{"id", 77}})}});
    EXPECT_TRUE(r.m.modal.is_open());
    EXPECT_EQ(r.m.modal.modal_title_lbl->text(),
              en ? "2-STEP SAFE TRADE (#77)" : "GIAO DỊCH KHOÁ 2 BƯỚC (#77)");
    // The lock button of the open state and the accept button of the invitation must both be gone:
    // a new status replaces the window's content and does not add to it.
    EXPECT_EQ(r.w("btn_trade_lock"), nullptr);
    EXPECT_EQ(r.w("btn_trade_accept"), nullptr);
    // completed and cancelled close the window and toast.
    r.feed("S2C_TRADE_STATE", {{"status", "completed"}});
    EXPECT_FALSE(r.m.modal.is_open());
    EXPECT_EQ(r.toasts().back(),
              en ? "[OK] 2-Step Safe Trade completed!" : "[OK] Giao dịch khoá 2 bước hoàn tất!");
    r.feed("S2C_TRADE_STATE", {{"status", "cancelled"}});
    EXPECT_EQ(r.toasts().back(), en ? "Trade cancelled." : "Giao dịch đã huỷ.");
    // The record of the last window stays.
    EXPECT_EQ(jint(r.m.trade.active_trade, "id"), 77);
  }
}

// The id is a number here, unlike the default "T-9". One window serves all the rows, since neither
// a sent lock nor a refusal closes it.
TEST(TradeWindow, IdsGoBackAsReceivedAndTypedAmountsAreChecked) {
  LobbyRig r("en");
  r.enter_lobby();  // 1500 gold, 25 coupons
  r.feed("S2C_TRADE_STATE", {{"status", "open"}, {"trade", trade({{"id", 12}})}});
  struct C {
    const char* gold;
    const char* coupons;
    Json sent;  // null: refused with a toast
  };
  // Spaces around a number are dropped, an empty field counts as 0, and the whole balance may be
  // offered. 1501 and 26 are each one above it. A sign, an exponent and a number too long for 64
  // bits are refused as well.
  for (const C& c :
       std::vector<C>{{"100", "", Json{{"tradeId", 12}, {"gold", 100}, {"coupons", 0}}},
                      {" 1500 ", "25", Json{{"tradeId", 12}, {"gold", 1500}, {"coupons", 25}}},
                      {"1501", "", Json()},
                      {"", "26", Json()},
                      {"-1", "", Json()},
                      {"1e2", "", Json()},
                      {"99999999999999999999999", "", Json()}}) {
    SCOPED_TRACE(std::string(c.gold) + "/" + c.coupons);
    r.w<ui::LineEdit>("trade_gold_inp")->set_text(c.gold);
    r.w<ui::LineEdit>("trade_coupons_inp")->set_text(c.coupons);
    r.mark();
    ASSERT_TRUE(r.click("btn_trade_lock"));
    if (c.sent.is_null()) {
      EXPECT_TRUE(r.sent().empty());
      ASSERT_EQ(r.toasts().size(), 1u);
      EXPECT_EQ(r.toasts()[0], "Offer whole numbers up to your balance.");
    } else {
      ASSERT_EQ(r.sent().size(), 1u);
      EXPECT_EQ(r.sent()[0].d, c.sent);
      // Json compares 12 and 12.0 as equal, so the check above would miss an id that had become a
      // floating-point number. The text of the raw frame shows it.
      EXPECT_EQ(r.rig.sent_frames().back().find("12.0"), std::string::npos);
    }
  }
}

// The trials dialog takes the place of the trade window, so the end of the trade must leave it
// open. There is no mark() between the steps, so the toasts add up to 1 and then 2.
TEST(TradeWindow, TheEndOfATradeClosesOnlyItsWindow) {
  for (const char* end : {"completed", "cancelled"}) {
    SCOPED_TRACE(end);
    LobbyRig r("en");
    r.enter_lobby();
    r.feed("S2C_TRADE_STATE", {{"status", "open"}, {"trade", trade()}});
    r.m.trials._open_boss_modal("fuben");
    r.feed("S2C_TRADE_STATE", {{"status", end}});
    EXPECT_TRUE(r.m.modal.shows(FUBEN_MODAL));
    EXPECT_EQ(r.toasts().size(), 1u);
    // Hidden window: nothing to close, still a toast.
    r.m.modal.close();
    r.feed("S2C_TRADE_STATE", {{"status", end}});
    EXPECT_EQ(r.toasts().size(), 2u);
  }
}

TEST(TradeWindow, AnInvitationDuringARaceWaitsForItsEnd) {
  LobbyRig r("en");
  r.enter_lobby();
  r.m.screens._set_ui_state(UiState::racing);
  r.feed("S2C_TRADE_STATE", {{"status", "invited"}, {"fromName", "Lan"}, {"trade", trade()}});
  EXPECT_FALSE(r.m.modal.is_open());
  EXPECT_EQ(r.toasts().back(), "♦ Lan invited you to trade! Answer after the race.");
  // The latest invitation wins.
  r.feed("S2C_TRADE_STATE",
         {{"status", "invited"}, {"fromName", "Bo"}, {"trade", trade({{"id", "T-10"}})}});
  // The return to the lobby opens the waiting invitation. Only one is held: Bo's T-10 has replaced
  // Lan's T-9, in the label and in the record.
  r.m.screens._set_ui_state(UiState::lobby);
  ASSERT_TRUE(r.m.modal.is_open());
  EXPECT_EQ(r.label("trade_invite_lbl"), "Racer [Bo] invited you to trade!");
  EXPECT_EQ(trade_id_text(r.m.trade.active_trade), "T-10");
  // Once opened, it does not open again.
  r.m.modal.close();
  // A second race with no new invitation shows that the first was used up when it opened.
  r.m.screens._set_ui_state(UiState::racing);
  r.m.screens._set_ui_state(UiState::lobby);
  EXPECT_FALSE(r.m.modal.is_open());
  // An invitation the inviter cancelled during the race does not open.
  r.m.screens._set_ui_state(UiState::racing);
  r.feed("S2C_TRADE_STATE", {{"status", "invited"}, {"fromName", "Lan"}, {"trade", trade()}});
  // The message names no trade, yet it has to drop the invitation that waits.
  r.feed("S2C_TRADE_STATE", {{"status", "cancelled"}});
  r.m.screens._set_ui_state(UiState::lobby);
  EXPECT_FALSE(r.m.modal.is_open());
  // Other states during a race open at once, as before.
  r.m.screens._set_ui_state(UiState::racing);
  r.feed("S2C_TRADE_STATE", {{"status", "open"}, {"trade", trade()}});
  EXPECT_TRUE(r.m.modal.is_open());
  // A sign-out on the way leaves nothing waiting.
  r.feed("S2C_TRADE_STATE", {{"status", "invited"}, {"fromName", "Lan"}, {"trade", trade()}});
  // The window of the open trade is still showing. It is closed here so that the last check speaks
  // for the invitation alone.
  r.m.modal.close();
  // The reset must clear the waiting invitation along with the record, or the change to the lobby
  // below would open it.
  r.m._reset_session_state();
  EXPECT_TRUE(r.m.trade.active_trade.empty());
  r.m.screens._set_ui_state(UiState::lobby);
  EXPECT_FALSE(r.m.modal.is_open());
}

}  // namespace
}  // namespace zv::lobbytest

// The mailbox through the real dispatch: every list opens it over whatever shows, its rows (chips,
// claimed or not, bodies, titles in both languages), the empty mailbox, the claim op, the cap.
#include <gtest/gtest.h>

#include "core/modal_window.h"
#include "lobby/social_modals.h"
#include "social/social_rig.h"

namespace zv::socialtest {
namespace {

TEST(Mailbox, RowsChipsAndControls) {
  SocialRig r;
  const std::string body80(80, 'b');
  r.feed("S2C_MAIL_LIST",
         {{"mails", Json::array({{{"id", 1}, {"title", "Race Reward"}, {"reward_gold", 25000}},
                                 {{"id", 2}, {"reward_gold", 1200}, {"reward_coupons", 30}},
                                 {{"id", 3}, {"body", body80}},
                                 {{"id", 4}, {"reward_gold", 500}, {"claimed", 1}},
                                 {{"id", 5}, {"reward_coupons", 5}, {"claimed", 2}},
                                 7,
                                 {{"id", 6}, {"title", "[color=red]Hi\u202E[/color]"}}})}});
  EXPECT_EQ(r.kind(), "mail");
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "MAILBOX");
  EXPECT_EQ(r.text("mail_title_0"), "Race Reward");
  EXPECT_EQ(r.text("mail_gold_0"), "+25K");
  EXPECT_FALSE(r.w("mail_coupons_0"));
  EXPECT_EQ(r.text("mail_btn_0"), "► CLAIM");
  EXPECT_EQ(r.text("mail_title_1"), "System Gift");
  EXPECT_EQ(r.text("mail_gold_1"), "+1,200");
  EXPECT_EQ(r.text("mail_coupons_1"), "+30");
  EXPECT_EQ(r.text("mail_body_2"), std::string(56, 'b'));
  EXPECT_EQ(r.text("mail_btn_2"), "READ");
  EXPECT_EQ(r.text("mail_gold_3"), "+500");
  EXPECT_EQ(r.text("mail_done_3"), "♦ CLAIMED");
  EXPECT_FALSE(r.w("mail_btn_3"));
  EXPECT_EQ(r.text("mail_btn_4"), "► CLAIM");  // claimed 2 is not claimed
  // An entry that is no record still draws a row of defaults, and markup stays text.
  EXPECT_EQ(r.text("mail_title_5"), "System Gift");
  EXPECT_EQ(r.text("mail_title_6"), "[color=red]Hi[/color]");
  // The gold chip comes before the coupon chip.
  auto* gold = r.w("mail_gold_1");
  auto* coupons = r.w("mail_coupons_1");
  ASSERT_TRUE(gold && coupons && gold->parent() == coupons->parent());
  r.rig.step(1.0 / 60);
  EXPECT_LT(gold->global_rect().pos.x, coupons->global_rect().pos.x);
  // Claim and read send the mail's id; nothing changes on screen until the next list.
  for (const char* key : {"mail_btn_0", "mail_btn_2"}) {
    r.clear();
    ASSERT_TRUE(r.click(key));
    ASSERT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.sent()[0].op, "C2S_MAIL_CLAIM");
    EXPECT_EQ(r.sent()[0].d, (Json{{"mailId", key == std::string("mail_btn_0") ? 1 : 3}}));
  }
  EXPECT_EQ(r.text("mail_btn_0"), "► CLAIM");
  // A second press sends again: the server decides.
  r.clear();
  ASSERT_TRUE(r.click("mail_btn_0"));
  EXPECT_EQ(r.sent().size(), 1u);
}

TEST(Mailbox, EmptyListOverAnotherDialogAndVietnamese) {
  SocialRig r("vi");
  r.m().social._open_friends_modal();
  r.feed("S2C_MAIL_LIST", {{"mails", Json::array({{{"id", 1}}})}});
  EXPECT_EQ(r.kind(), "mail");
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "HỘP THƯ");
  EXPECT_EQ(r.text("mail_title_0"), "Quà hệ thống");
  EXPECT_EQ(r.text("mail_btn_0"), "XEM");
  // An empty list, a missing key and a wrong type all show the empty mailbox.
  for (const Json& d : {Json{{"mails", Json::array()}}, Json::object(), Json{{"mails", "x"}}}) {
    r.m().modal.close();
    r.feed("S2C_MAIL_LIST", d);
    EXPECT_TRUE(r.modal_open());
    EXPECT_EQ(r.text("mail_empty_lbl"), "Hộp Thư Trống");
    EXPECT_FALSE(r.w("mail_title_0"));
  }
  // In a race too.
  r.m().screens._set_ui_state(UiState::racing);
  r.feed("S2C_MAIL_LIST", {{"mails", Json::array()}});
  EXPECT_TRUE(r.modal_open());
}

TEST(Mailbox, HugeListIsCapped) {
  SocialRig r;
  Json mails = Json::array();
  for (int i = 0; i < 20000; ++i) mails.push_back({{"id", i}, {"reward_gold", 10}});
  r.feed("S2C_MAIL_LIST", {{"mails", mails}});
  EXPECT_TRUE(r.w("mail_btn_199"));
  EXPECT_FALSE(r.w("mail_btn_200"));
  auto* rest =
      dynamic_cast<ui::Label*>(find_named(*r.m().modal.modal_body, "social_rows_left_out"));
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->text(), "+ 19800 more");
}

}  // namespace
}  // namespace zv::socialtest

// The duel flow on the driven clock: the quick challenge and its stakes, the wait with its
// countdown, its time-out, cancel, accept and decline, the invitation popup, one's own uid.
#include "lobby/duels.h"

#include <gtest/gtest.h>

#include "lobby/duel_modals.h"
#include "social/social_rig.h"

namespace zv::socialtest {
namespace {

TEST(Duels, QuickChallengeSendsEachStake) {
  SocialRig r;
  struct Chip {
    const char* label;
    const char* currency;
    int64_t amount, gold;
  };
  const Chip chips[] = {{"500", "gold", 500, 500},     {"2,000", "gold", 2000, 2000},
                        {"10K", "gold", 10000, 10000}, {"50K", "gold", 50000, 50000},
                        {"20 Xu", "coupons", 20, 0},   {"50 Xu", "coupons", 50, 0},
                        {"200 Xu", "coupons", 200, 0}, {"500 Xu", "coupons", 500, 0}};
  for (int i = 0; i < 8; ++i) {
    r.m().duels._open_player_quick_challenge_modal(7, "Bo\u202E");
    EXPECT_EQ(r.kind(), "duel_send");
    EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "SOLO 1v1 • Bo");
    const std::string key = "duel_stake_" + std::to_string(i);
    EXPECT_EQ(r.text(key), chips[i].label);
    r.clear();
    ASSERT_TRUE(r.click(key));
    ASSERT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.sent()[0].op, "C2S_DUEL_CHALLENGE");
    EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", 7},
                                   {"stakeCurrency", chips[i].currency},
                                   {"stakeAmount", chips[i].amount},
                                   {"stakeGold", chips[i].gold},
                                   {"trackId", "RANDOM"}}));
    EXPECT_FALSE(r.modal_open());
  }
  // The footer: add closes, profile keeps the window for the card.
  r.m().duels._open_player_quick_challenge_modal(7, "Bo");
  r.clear();
  ASSERT_TRUE(r.click("btn_duel_profile"));
  EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", 7}}));
  EXPECT_TRUE(r.modal_open());
  r.clear();
  ASSERT_TRUE(r.click("btn_duel_add"));
  EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", 7}, {"targetName", "Bo"}}));
  EXPECT_FALSE(r.modal_open());
  // A challenge to oneself opens nothing and sends nothing.
  r.clear();
  r.m().duels._open_player_quick_challenge_modal(ME, "Kim");
  EXPECT_FALSE(r.modal_open());
  EXPECT_TRUE(r.sent().empty());
}

TEST(Duels, WaitCountsDownAndEndsOnlyByAStatus) {
  SocialRig r;
  r.feed("S2C_DUEL_STATUS", {{"status", "waiting"},
                             {"duelId", "0042"},
                             {"targetName", "Bo"},
                             {"stakeCurrency", "coupons"},
                             {"stakeAmount", 20},
                             {"timeoutSec", 12.2}});
  EXPECT_EQ(r.kind(), "duel_wait");
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "SOLO 1v1");
  EXPECT_EQ(r.text("duel_wait_vs_lbl"), "Kim  VS  Bo");
  EXPECT_EQ(r.text("duel_wait_pot_lbl"), "20  ►  +38");
  EXPECT_EQ(r.text("_duel_wait_lbl"), "Waiting... 13s");
  r.rig.step(1.0 / 60);
  EXPECT_EQ(r.text("_duel_wait_lbl"), "Invite expires in: 13s");
  r.rig.step(1.3);
  EXPECT_EQ(r.text("_duel_wait_lbl"), "Invite expires in: 11s");
  r.rig.step(20);
  EXPECT_DOUBLE_EQ(r.m().duels.duel_wait_countdown(), 0.0);
  EXPECT_EQ(r.text("_duel_wait_lbl"), "Invite expires in: 0s");
  EXPECT_TRUE(r.modal_open());  // the client closes nothing at 0
  EXPECT_TRUE(r.sent().empty());
  // Declined with no name and no reason: the default toast alone; the window closes.
  r.feed("S2C_DUEL_STATUS", {{"status", "declined"}});
  EXPECT_FALSE(r.modal_open());
  EXPECT_EQ(r.toasts().back(), "Duel invite declined.");
  r.feed("S2C_DUEL_STATUS", {{"status", "expired"}, {"targetName", "Bo"}, {"reason", "Late"}});
  EXPECT_EQ(r.toasts().back(), "Bo: Late");
}

TEST(Duels, WaitEdgesZeroNegativeRematchAndAClosedWindow) {
  SocialRig r;
  // timeoutSec 0 and a negative one: the line stays at the first text with 0.
  for (double t : {0.0, -3.0}) {
    r.feed("S2C_DUEL_STATUS", {{"status", "waiting"}, {"timeoutSec", t}});
    r.rig.step(0.5);
    EXPECT_EQ(r.text("_duel_wait_lbl"), "Waiting... 0s") << t;
  }
  r.feed("S2C_DUEL_STATUS", {{"status", "waiting"}, {"isRematch", true}, {"timeoutSec", 5}});
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "REMATCH 1v1");
  r.rig.step(1.0 / 60);
  EXPECT_EQ(r.text("_duel_wait_lbl"), "Auto-leaving room in: 5s");
  // Closed by its own button: the countdown runs on unseen and writes nothing.
  ui::Label* line = r.w<ui::Label>("_duel_wait_lbl");
  r.m().modal.close();
  r.rig.step(2);
  EXPECT_LT(r.m().duels.duel_wait_countdown(), 3.1);
  EXPECT_EQ(line->text(), "Auto-leaving room in: 5s");
  // Another dialog replaces the window's body: the old line is gone and nothing is written.
  r.m().social._open_friends_modal();
  r.rig.step(0.5);
  EXPECT_FALSE(r.w("_duel_wait_lbl"));
  // A later status closes nothing but still toasts.
  r.feed("S2C_DUEL_STATUS", {{"status", "declined"}, {"reason", "No"}});
  EXPECT_EQ(r.kind(), "friends");
  EXPECT_TRUE(r.modal_open());
  EXPECT_EQ(r.toasts().back(), "No");
}

TEST(Duels, CancelAcceptAndTheInvitationPopup) {
  SocialRig r;
  r.feed("S2C_DUEL_STATUS", {{"status", "waiting"}, {"duelId", "123"}, {"targetName", "Bo"}});
  r.clear();
  ASSERT_TRUE(r.click("btn_duel_cancel"));
  EXPECT_EQ(r.sent()[0].op, "C2S_DUEL_RESPOND");
  EXPECT_EQ(r.sent()[0].d, (Json{{"duelId", "123"}, {"accept", false}}));
  EXPECT_TRUE(r.sent()[0].d["duelId"].is_string());
  EXPECT_DOUBLE_EQ(r.m().duels.duel_wait_countdown(), 0.0);
  EXPECT_FALSE(r.modal_open());

  // The invitation, in a race too, with the stake and pot; accept and decline answer.
  r.m().screens._set_ui_state(UiState::racing);
  for (bool accept : {true, false}) {
    r.feed("S2C_DUEL_INVITE", {{"duelId", " d 9 "}, {"fromName", "Lan"}, {"stakeGold", 2000}});
    EXPECT_EQ(r.kind(), "duel_invite");
    EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "1v1 CHALLENGE");
    EXPECT_EQ(r.text("duel_invite_pot_lbl"), "STAKE 2,000   ►   WIN +3,800");
    r.clear();
    ASSERT_TRUE(r.click(accept ? "btn_duel_accept" : "btn_duel_decline"));
    std::vector<SentOp> answers;  // a race streams its input besides
    for (const SentOp& s : r.sent())
      if (s.op == "C2S_DUEL_RESPOND") answers.push_back(s);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].d, (Json{{"duelId", " d 9 "}, {"accept", accept}}));
    EXPECT_FALSE(r.modal_open());
  }
  // "accepted" closes an open invitation, plays and toasts.
  r.m().screens._set_ui_state(UiState::lobby);
  r.feed("S2C_DUEL_INVITE", Json::object());
  EXPECT_EQ(r.text("duel_invite_pot_lbl"), "STAKE 500   ►   WIN +950");
  r.clear();
  r.rig.step(0.5);  // the popup's own sound is not replayed within 160 ms
  const testrig::RigMark before = r.rig.mark();
  r.feed("S2C_DUEL_STATUS", {{"status", "accepted"}, {"targetName", "Lan"}});
  EXPECT_FALSE(r.modal_open());
  EXPECT_EQ(r.toasts().back(), "Lan ACCEPTED! Entering 1v1 Duel...");
  EXPECT_EQ(r.rig.sounds_since(before), std::vector<std::string>{"sfx_item_get.ogg"});
}

TEST(Duels, VietnameseTexts) {
  SocialRig r("vi");
  r.feed("S2C_DUEL_STATUS", {{"status", "waiting"}, {"timeoutSec", 3}});
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "THÁCH ĐẤU 1v1");
  EXPECT_EQ(r.text("_duel_wait_lbl"), "Chờ đối thủ... 3s");
  r.rig.step(1.0 / 60);
  EXPECT_EQ(r.text("_duel_wait_lbl"), "Lời mời hết hạn sau: 3s");
  r.feed("S2C_DUEL_STATUS", {{"status", "accepted"}, {"targetName", "Bo"}});
  EXPECT_EQ(r.toasts().back(), "Bo đã ĐỒNG Ý! Đang vào phòng Solo 1v1...");
}

}  // namespace
}  // namespace zv::socialtest

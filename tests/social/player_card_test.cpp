// The player card's variants (a stranger, a friend, one's own, missing keys), its buttons' ops,
// the private-message composer and the incoming message in the chat log, its cap in a flood.
#include <gtest/gtest.h>

#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text.h"
#include "lobby/chat.h"
#include "lobby/chat_rules.h"
#include "lobby/social.h"
#include "social/social_rig.h"

namespace zv::socialtest {
namespace {

// Builds the profile record that the card tests feed in. The nickname ends in U+202E, a
// right-to-left override, and the expected texts show a plain "Bo", so the card must strip it.
// There is no isFriend key, so a uid other than ME reads as a stranger.
Json card(int64_t uid) {
  return {{"uid", uid},        {"nickname", "Bo\u202E"}, {"kartId", 10020},
          {"level", 12},       {"rankNameEn", "Gold"},   {"rankNameVi", "Vàng"},
          {"rankPoints", 640}, {"likesCount", 5},        {"wins", 7},
          {"races", 20},       {"clanName", "Neon"},     {"coupleName", "Mai"}};
}

TEST(PlayerCard, Variants) {
  // Names in hidden must have no widget at all, while those in buttons must also be shown.
  struct Case {
    const char* what;
    Json d;
    std::vector<const char*> buttons, hidden;
  };
  Json friend_card = card(7);
  friend_card["isFriend"] = true;
  // The own card differs from the stranger's only in its uid: the record carries no flag, so the
  // card has to compare with ME itself.
  const Case cases[] = {
      {"stranger", card(7), {"btn_card_add", "btn_card_like", "btn_card_dm", "btn_card_duel"}, {}},
      {"friend", friend_card, {"btn_card_like", "btn_card_dm", "btn_card_duel"}, {"btn_card_add"}},
      {"own card", card(ME), {"btn_card_dm"}, {"btn_card_add", "btn_card_like", "btn_card_duel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case keeps a button left from the previous card from deciding a lookup.
    SocialRig r;
    r.feed("S2C_PLAYER_PROFILE", c.d);
    EXPECT_EQ(r.kind(), "profile");
    for (const char* b : c.buttons) EXPECT_TRUE(r.shown(b)) << b;
    for (const char* b : c.hidden) EXPECT_FALSE(r.w(b)) << b;
  }
  SocialRig r;
  r.feed("S2C_PLAYER_PROFILE", card(7));
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "RACER PROFILE • Bo");
  EXPECT_EQ(r.text("card_line_1"), "Bo  •  Lv.12  •  Gold (640 RP)");
  // rfind with position 0 is a prefix test, so only the label is pinned and the kart's name stays
  // free to change.
  EXPECT_EQ(r.text("card_line_2").rfind("Kart: ", 0), 0u);
  EXPECT_NE(r.text("card_line_2").find("  •  Likes: 5  •  Win: 7/20"), std::string::npos);
  EXPECT_EQ(r.text("card_gold_lbl"), "Clan: Neon   Couple: Mai");
  struct Press {
    const char* key;
    const char* op;
    Json d;
  };
  const Press presses[] = {
      {"btn_card_add", "C2S_FRIEND_ADD", {{"targetUid", 7}, {"targetName", "Bo"}}},
      {"btn_card_like", "C2S_PLAYER_LIKE", {{"targetUid", 7}}},
      {"btn_card_like", "C2S_PLAYER_LIKE", {{"targetUid", 7}}},  // each press sends again
  };
  for (const Press& p : presses) {
    // Emptying the record first makes the size of 1 below count this press alone.
    r.clear();
    ASSERT_TRUE(r.click(p.key));
    ASSERT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.sent()[0].op, p.op);
    EXPECT_EQ(r.sent()[0].d, p.d);
    EXPECT_EQ(r.kind(), "profile");  // the card stays
  }
  // The challenge window takes the card's place, so the checks after it have to feed a new
  // profile.
  ASSERT_TRUE(r.click("btn_card_duel"));
  EXPECT_EQ(r.kind(), "duel_send");
  // Missing keys: "Racer", level 1, Bronze, zeros, uid 0; no gold line.
  r.feed("S2C_PLAYER_PROFILE", Json::object());
  EXPECT_EQ(r.text("card_line_1"), "Racer  •  Lv.1  •  Bronze (0 RP)");
  EXPECT_NE(r.text("card_line_2").find("Likes: 0  •  Win: 0/0"), std::string::npos);
  EXPECT_FALSE(r.w("card_gold_lbl"));
  r.feed("S2C_PLAYER_PROFILE", {{"clanName", "Neon"}});
  // The clan part carries its own trailing separator. With a clan alone the three blanks remain at
  // the end, and with a couple alone nothing stands in front.
  EXPECT_EQ(r.text("card_gold_lbl"), "Clan: Neon   ");
  // A card in a race opens over it.
  r.m().screens._set_ui_state(UiState::racing);
  r.feed("S2C_PLAYER_PROFILE", {{"coupleName", "Mai"}});
  EXPECT_TRUE(r.modal_open());
  EXPECT_EQ(r.text("card_gold_lbl"), "Couple: Mai");
}

// The same record now yields rankNameVi, "Vàng", where the English card took rankNameEn, "Gold".
TEST(PlayerCard, VietnameseLines) {
  SocialRig r("vi");
  r.feed("S2C_PLAYER_PROFILE", card(7));
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "HỒ SƠ TAY ĐUA • Bo");
  EXPECT_EQ(r.text("card_line_1"), "Bo  •  Lv.12  •  Vàng (640 RP)");
  EXPECT_EQ(r.text("card_line_2").rfind("Siêu xe: ", 0), 0u);
  EXPECT_EQ(r.text("card_gold_lbl"), "Bang: Neon   Cặp đôi: Mai");
}

TEST(PrivateMessages, ComposerSendsTrimmedAndBackReturnsToTheDialog) {
  SocialRig r;
  r.m().social._open_dm_modal(7, "Bo\u200B");
  EXPECT_EQ(r.m().modal.modal_title_lbl->text(), "PRIVATE CHAT • Bo");
  // Blanks send nothing and keep the composer.
  ASSERT_TRUE(r.rig.type("dm_input", "   "));
  r.clear();
  ASSERT_TRUE(r.click("btn_dm_send"));
  EXPECT_TRUE(r.sent().empty());
  EXPECT_EQ(r.kind(), "dm");
  EXPECT_TRUE(r.modal_open());
  // Only the outer blanks may go; the brackets inside must reach the server as typed.
  r.w<ui::LineEdit>("dm_input")->set_text("  see you [b]on track[/b]  ");
  ASSERT_TRUE(r.click("btn_dm_send"));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_DM_SEND");
  EXPECT_EQ(r.sent()[0].d, (Json{{"targetUid", 7}, {"text", "see you [b]on track[/b]"}}));
  EXPECT_FALSE(r.modal_open());
  // Enter sends as the button does.
  r.m().social._open_dm_modal(7, "Bo");
  ASSERT_TRUE(r.rig.type("dm_input", "hi"));
  r.clear();
  r.rig.key(platform::keys::KEY_ENTER);
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].d["text"], "hi");
  // Back opens the social dialog on its last tab and asks the list.
  r.m().social._open_dm_modal(7, "Bo");
  r.clear();
  ASSERT_TRUE(r.click("btn_dm_back"));
  EXPECT_EQ(r.kind(), "friends");
  // Comparing the whole list also proves that going back sends no message.
  EXPECT_EQ(r.sent_names(), std::vector<std::string>{"C2S_SOCIAL_LIST"});
  // The Vietnamese placeholder names the receiver.
  SocialRig vi("vi");
  vi.m().social._open_dm_modal(7, "Bo");
  EXPECT_EQ(vi.w<ui::LineEdit>("dm_input")->placeholder(), "Chạm để nhập tin nhắn gửi Bo...");
}

// Private lines go into the log on screen but not into the buffer it is redrawn from, which is why
// they obey the cap yet vanish at the next world message.
TEST(PrivateMessages, IncomingLineIsLiteralAndAFloodKeepsTheLogAtItsCap) {
  SocialRig r;
  ui::RichText* log = r.m().chat.chat_log.get();
  ASSERT_TRUE(log);
  r.feed("S2C_DM_MSG", {{"fromName", "Bo"}, {"toName", "Kim"}, {"text", "[url=join:1]go[/url]"}});
  EXPECT_NE(log->parsed_text().find("[MẬT] Bo -> Kim: [url=join:1]go[/url]"), std::string::npos);
  // A parsed url tag would have registered a meta here, so an empty list means the sender's markup
  // made no link.
  EXPECT_TRUE(log->metas().empty());
  EXPECT_EQ(r.toasts().back(), "[PM] Bo: [url=join:1]go[/url]");
  // The line follows the welcome line on a line of its own.
  EXPECT_NE(log->parsed_text().find("\n[MẬT]"), std::string::npos);
  // These records leave out toName, and each must still add one line.
  for (int i = 0; i < 3000; ++i)
    r.feed("S2C_DM_MSG", {{"fromName", "Bo"}, {"text", "flood " + std::to_string(i)}});
  EXPECT_EQ(r.m().chat.chat_log_line_count(), WORLD_CHAT_CAP);
  // A copy taken before the world message below redraws the log. With 42 lines kept, the oldest is
  // 2999 - 42 + 1 = 2958.
  const std::string text = log->parsed_text();
  EXPECT_NE(text.find("flood 2999"), std::string::npos);
  EXPECT_EQ(text.find("flood 2957"), std::string::npos);  // 42 lines: 2958..2999
  EXPECT_NE(text.find("flood 2958"), std::string::npos);
  // The next redraw from the buffer drops them.
  r.feed("S2C_CHAT_MSG", {{"scope", "world"}, {"sender", "Lan"}, {"text", "hello"}});
  EXPECT_EQ(log->parsed_text().find("flood"), std::string::npos);
  // The one line is Lan's "hello"; the redraw leaves nothing else.
  EXPECT_EQ(r.m().chat.chat_log_line_count(), 1u);
}

}  // namespace
}  // namespace zv::socialtest

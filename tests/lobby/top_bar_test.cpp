// The top bar and the dock: what a profile shows on them, the currency "+", the channel selector
// and its sync, the language badge, and what each badge and dock slot opens or sends.
#include "lobby/top_bar.h"

#include "core/screen_states.h"
#include "engine/ui/option_button.h"
#include "lobby/lobby_fixture.h"
#include "lobby/social_modals.h"
#include "progression/bug_report_modal.h"
#include "progression/progression_modals.h"
#include "store/store_modals.h"

namespace zv::lobbytest {
namespace {

// Each test drives a rig of its own, usually by entering the lobby with a sample or patched
// profile, then either feeds server messages or clicks controls found by key. Labels, dots and
// colours are read back from the widgets, while outgoing ops, toasts and sounds come from the
// rig's records. Those records start clean after lobby entry, so a count of one op means the click
// under test sent it. Later checks in a test build on earlier steps, so the order of feeds and
// clicks matters.
TEST(TopBar, InitialTextsUntilAProfileArrives) {
  for (const char* lang : {"vi", "en"}) {
    SCOPED_TRACE(lang);
    LobbyRig r(lang);
    EXPECT_EQ(r.label("lbl_player_info"), "Racer • Lv.1");
    // Of the texts checked here, the rank line alone depends on the language; the name, level and
    // currency texts are the same in both.
    EXPECT_EQ(r.label("lbl_player_sub"), std::string(lang) == "en" ? "Rookie" : "Tân Thủ");
    for (const char* k : {"lbl_gold_val", "lbl_xu_val", "lbl_lu_val"}) EXPECT_EQ(r.label(k), "0");
    EXPECT_FALSE(r.w("mail_red_dot")->visible());
    EXPECT_FALSE(r.w("friends_red_dot_ref")->visible());
  }
}

// One row is a change to the sample profile and the bar texts it must give. The xu and lu amounts
// have no column because no row patches them.
struct ProfileCase {
  const char* name;
  const char* lang;
  // Merged over the sample key by key. A null value removes the key, which is how the defaults row
  // tests absent fields.
  Json patch;
  const char* info;
  const char* sub;
  const char* gold;
  // Short forms double each digit: #0f8 reads as 00ff88, so blue is 0x88 / 255, about 0.533. With
  // #f008 the first digit is red; reading alpha first would leave red at 0 and fail the row.
  Color sub_color;
};

TEST(TopBar, ProfileToBarTexts) {
  // Expected for the unpatched sample and also when rankColor does not parse, as with "purple" or
  // "#fzz8".
  const Color gold_default{1.0f, 0.84f, 0.0f, 1};
  const ProfileCase cases[] = {
      {"plain", "en", Json::object(), "Kim • Lv.7", "Silver (120 RP)", "1,500", gold_default},
      {"vietnamese rank", "vi", Json::object(), "Kim • Lv.7", "Bạc (120 RP)", "1,500",
       gold_default},
      {"long name cut to 14",
       "en",
       {{"nickname", "ABCDEFGHIJKLMNOPQRST"}},
       "ABCDEFGHIJKLMN • Lv.7",
       "Silver (120 RP)",
       "1,500",
       gold_default},
      {"plan without tier reads VIP1",
       "en",
       {{"vipPlan", "month"}, {"vipTier", 0}},
       "Kim • Lv.7",
       "VIP1 • Silver (120 RP)",
       "1,500",
       gold_default},
      {"tier",
       "en",
       {{"vipTier", 3}},
       "Kim • Lv.7",
       "VIP3 • Silver (120 RP)",
       "1,500",
       gold_default},
      {"compact thousands",
       "en",
       {{"gold", 15400}},
       "Kim • Lv.7",
       "Silver (120 RP)",
       "15K",
       gold_default},
      {"millions",
       "en",
       {{"gold", 1234567}},
       "Kim • Lv.7",
       "Silver (120 RP)",
       "1.23M",
       gold_default},
      {"rank colour",
       "en",
       {{"rankColor", "#00ff00"}},
       "Kim • Lv.7",
       "Silver (120 RP)",
       "1,500",
       {0, 1, 0, 1}},
      {"three digits widen",
       "en",
       {{"rankColor", "#0f8"}},
       "Kim • Lv.7",
       "Silver (120 RP)",
       "1,500",
       {0, 1, 0x88 / 255.0f, 1}},
      {"four digits widen, alpha last",
       "en",
       {{"rankColor", "#f008"}},
       "Kim • Lv.7",
       "Silver (120 RP)",
       "1,500",
       {1, 0, 0, 0x88 / 255.0f}},
      {"four non-hex digits",
       "en",
       {{"rankColor", "#fzz8"}},
       "Kim • Lv.7",
       "Silver (120 RP)",
       "1,500",
       gold_default},
      {"colour word is no colour",
       "en",
       {{"rankColor", "purple"}},
       "Kim • Lv.7",
       "Silver (120 RP)",
       "1,500",
       gold_default},
      {"defaults",
       "en",
       {{"nickname", nullptr},
        {"level", "x"},
        {"rankNameEn", nullptr},
        {"rankPoints", nullptr},
        {"gold", nullptr}},
       "Racer • Lv.1",
       "Bronze (0 RP)",
       "0",
       gold_default},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig per row keeps one profile's texts and colour from showing up in the next row.
    LobbyRig r(c.lang);
    Json p = sample_profile();
    for (auto& [k, v] : c.patch.items()) {
      // In the defaults row nickname, rankNameEn, rankPoints and gold are erased, but level stays
      // as the string "x", so a value of the wrong type must fall back to 1 just as a missing one
      // does.
      if (v.is_null())
        p.erase(k);
      else
        p[k] = v;
    }
    r.enter_lobby(p);
    EXPECT_EQ(r.label("lbl_player_info"), c.info);
    // A plan with tier 0 still counts as VIP and reads VIP1; a tier of 3 reads VIP3 without any
    // plan in the patch.
    EXPECT_EQ(r.label("lbl_player_sub"), c.sub);
    // Small amounts are grouped in full, 1500 as 1,500. Larger ones are shortened: 15400 loses its
    // last 400 and reads 15K, and 1234567 reads 1.23M.
    EXPECT_EQ(r.label("lbl_gold_val"), c.gold);
    EXPECT_EQ(r.label("lbl_xu_val"), "25");
    EXPECT_EQ(r.label("lbl_lu_val"), "3");
    const Color got = r.w<ui::Label>("lbl_player_sub")->font_color();
    EXPECT_NEAR(got.r, c.sub_color.r, 0.01f);
    EXPECT_NEAR(got.g, c.sub_color.g, 0.01f);
    EXPECT_NEAR(got.b, c.sub_color.b, 0.01f);
  }
}

TEST(TopBar, RedDotsAndTheFriendToastOnce) {
  LobbyRig r("en");
  Json p = sample_profile();
  p["unreadMailCount"] = 2;
  // The toast's number is the length of this array, here 2.
  p["pendingFriendRequests"] = Json::array({{{"uid", 9}}, {{"uid", 10}}});
  r.enter_lobby(p);
  EXPECT_TRUE(r.w("mail_red_dot")->visible());
  EXPECT_TRUE(r.w("friends_red_dot_ref")->visible());
  // The welcome refreshes the bar before it enters the lobby: the toast waits for the lobby.
  const std::string toast = "♦ 2 Friend Invite(s) waiting!";
  EXPECT_EQ(std::count(r.rig.toasts().begin(), r.rig.toasts().end(), toast), 0);
  // The first sync that arrives inside the lobby releases the toast.
  r.feed("S2C_PROFILE_SYNC", {{"profile", p}});
  ASSERT_EQ(r.toasts().size(), 1u);
  EXPECT_EQ(r.toasts()[0], toast);
  r.feed("S2C_PROFILE_SYNC", {{"profile", p}});
  EXPECT_EQ(r.toasts().size(), 1u);  // once per run
  // The dots follow the latest profile in both directions, so a zero count and an empty list must
  // hide them again without a click.
  p["unreadMailCount"] = 0;
  p["pendingFriendRequests"] = Json::array();
  r.feed("S2C_PROFILE_SYNC", {{"profile", p}});
  EXPECT_FALSE(r.w("mail_red_dot")->visible());
  EXPECT_FALSE(r.w("friends_red_dot_ref")->visible());
}

TEST(TopBar, OnlyTheCouponPillHasAPlusAndOnlyWithPayments) {
  LobbyRig r("en");
  r.enter_lobby();
  int plus_buttons = 0;
  // A std::function, because the lambda has to call itself. It covers the whole subtree, so a "+"
  // on any other pill would raise the count and fail the test.
  std::function<void(ui::Control&)> walk = [&](ui::Control& c) {
    if (auto* b = dynamic_cast<ui::Button*>(&c); b && b->text() == "+") ++plus_buttons;
    for (auto& ch : c.children()) walk(*ch);
  };
  walk(*r.m.bars.top_bar);
  EXPECT_EQ(plus_buttons, Main::PAYMENTS_ENABLED ? 1 : 0);
  // Without payments the button must not exist at all; being hidden is not enough, since the
  // lookup has to give null.
  EXPECT_EQ(r.w("btn_xu_plus") != nullptr, Main::PAYMENTS_ENABLED);
  if (Main::PAYMENTS_ENABLED) {
    ASSERT_TRUE(r.click("btn_xu_plus"));
    EXPECT_TRUE(r.m.modal.shows(QUICK_TOPUP_MODAL));
  }
}

TEST(TopBar, ChannelChoiceSendsAndServerReportSyncs) {
  LobbyRig r("en");
  r.enter_lobby();
  auto* sel = r.w<ui::OptionButton>("opt_channel");
  ASSERT_TRUE(sel);
  ASSERT_EQ(sel->item_count(), 4);
  EXPECT_EQ(sel->item_text(2), "Item Ch.");
  EXPECT_EQ(sel->selected(), 0);
  // Goes through the same path as a player's pick, so it both moves the selection and sends the
  // op.
  sel->choose(2);  // the player picks "Item Ch." in the list
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_SELECT_CHANNEL");
  EXPECT_EQ(r.sent()[0].d, Json({{"channelId", "ch_item"}}));
  EXPECT_EQ(r.m.bars.current_channel(), "ch_item");  // before any answer
  EXPECT_EQ(sel->selected(), 2);

  // The server's word wins over the local choice: the player picked index 2, and the report moves
  // the selector to index 1.
  r.feed("S2C_CHANNEL_SELECTED", {{"channelId", "ch_pro"}});
  EXPECT_EQ(sel->selected(), 1);
  EXPECT_EQ(sel->text(), "Pro Ch.");
  EXPECT_EQ(r.m.bars.current_channel(), "ch_pro");
  r.feed("S2C_ROOM_LIST", {{"channelId", "ch_vip"}, {"rooms", Json::array()}});
  EXPECT_EQ(sel->selected(), 1);
  EXPECT_EQ(r.m.bars.current_channel(), "ch_pro");
  // The one op is still the pick made above. If a sync ran the player's path, each server report
  // would be echoed back as a new request.
  EXPECT_EQ(r.sent().size(), 1u);  // syncing sends nothing
}

TEST(TopBar, LanguageBadgeSwitchesAndRetextsTheBars) {
  LobbyRig r("vi");
  r.enter_lobby();
  // The badge names the language a click switches to, not the current one, so Vietnamese shows EN
  // and English shows VN.
  EXPECT_EQ(r.button("btn_top_lang"), "EN");
  EXPECT_EQ(r.label("lbl_dock_refit"), "ĐỘ XE");
  EXPECT_EQ(r.w<ui::OptionButton>("opt_channel")->item_text(3), "Kênh Tự Do");
  ASSERT_TRUE(r.click("btn_top_lang"));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_SET_LANG");
  EXPECT_EQ(r.sent()[0].d, Json({{"lang", "en"}}));
  // The switch takes effect at once; no server reply is fed before these checks.
  EXPECT_EQ(r.rig.i18n->lang(), "en");
  EXPECT_TRUE(r.rig.i18n->user_locked_lang());
  EXPECT_EQ(r.button("btn_top_lang"), "VN");
  EXPECT_EQ(r.label("lbl_dock_refit"), "TUNE");
  EXPECT_EQ(r.label("lbl_dock_fuben"), "TRIALS");
  EXPECT_EQ(r.w<ui::OptionButton>("opt_channel")->item_text(3), "Global Ch.");
  // No new profile was fed, so the bar must rebuild this line from the one it already has, taking
  // the English rank name this time.
  EXPECT_EQ(r.label("lbl_player_sub"), "Silver (120 RP)");
  // These badges carry no text, and the language change must not give them any.
  for (const char* k : {"btn_top_friends_ref", "btn_top_mail", "btn_top_tut"})
    EXPECT_EQ(r.button(k), "") << k;
  ASSERT_TRUE(r.click("btn_top_lang"));
  EXPECT_EQ(r.sent().back().d, Json({{"lang", "vi"}}));
  EXPECT_EQ(r.button("btn_top_lang"), "EN");
}

TEST(TopBar, MailBadgeAsksEachTimeAndTheListOpensTheMailbox) {
  LobbyRig r("en");
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_top_mail"));
  ASSERT_TRUE(r.click("btn_top_mail"));
  ASSERT_EQ(r.sent().size(), 2u);
  for (const SentOp& s : r.sent()) {
    EXPECT_EQ(s.op, "C2S_MAIL_LIST");
    EXPECT_EQ(s.d, Json::object());
  }
  EXPECT_FALSE(r.m.modal.is_open());  // only the server's list opens it
  // An empty list still opens the mailbox.
  r.feed("S2C_MAIL_LIST", {{"mails", Json::array()}});
  EXPECT_TRUE(r.m.modal.shows(MAIL_MODAL));
}

// One row per control, run in both the lobby and the room.
struct Opener {
  const char* key;
  ModalKind kind;  // the dialog's kind, or NO_MODAL_KIND for one without
  const char* op;  // the op sent, or ""
  // Whether the click plays sfx_item_get.ogg: true for the top bar's badges, false for the dock
  // slots.
  bool click_sound;
};

TEST(TopBar, EveryBadgeAndDockSlotOpensItsFeatureInLobbyAndRoom) {
  const Opener openers[] = {
      {"btn_avatar_pill", NO_MODAL_KIND, "", true},
      {"btn_top_friends_ref", FRIENDS_MODAL, "C2S_SOCIAL_LIST", true},
      {"btn_top_bug", BUG_REPORT_MODAL, "", true},
      {"btn_top_settings", NO_MODAL_KIND, "", true},
      {"btn_dock_garage", GARAGE_MODAL, "", false},
      {"btn_dock_shop", SHOP_MODAL, "", false},
      {"btn_dock_refit", REFIT_MODAL, "", false},
      {"btn_dock_quest", QUESTS_MODAL, "", false},
      {"btn_dock_rank", LEADERBOARD_MODAL, "", false},
      {"btn_dock_clan", NO_MODAL_KIND, "", false},
      {"btn_dock_fuben", FUBEN_MODAL, "", false},
      {"btn_dock_auction", TRADE_AUCTION_MODAL, "", false},
  };
  for (const char* state : {"lobby", "room"}) {
    LobbyRig r("en");
    r.enter_lobby();
    if (std::string(state) == "room") r.m.screens._set_ui_state(UiState::room);
    for (const Opener& o : openers) {
      SCOPED_TRACE(std::string(state) + " " + o.key);
      r.m.modal.close();
      // A placeholder that no row expects. A dialog without a kind must overwrite it too, so a
      // kind left over from an earlier dialog cannot pass.
      r.m.modal._active_modal_kind = "before";
      r.rig.clock.advance_sec(1.0);
      // Starts the records afresh, so that the first op and the sounds read below belong to this
      // click.
      r.mark();
      ASSERT_TRUE(r.click(o.key));
      EXPECT_TRUE(r.m.modal.is_open());
      EXPECT_EQ(r.m.modal._active_modal_kind, o.kind.name);
      if (*o.op) {
        ASSERT_FALSE(r.sent().empty());
        EXPECT_EQ(r.sent()[0].op, o.op);
      }
      const auto s = r.sounds();
      // Checked both ways: a badge must play the sound and a dock slot must not.
      EXPECT_EQ(std::count(s.begin(), s.end(), "sfx_item_get.ogg") > 0, o.click_sound);
    }
  }
}

TEST(TopBar, DockSlotLooks) {
  LobbyRig r("en");
  r.enter_lobby();
  auto* slot = r.w<ui::Button>("btn_dock_shop");
  ASSERT_TRUE(slot);
  auto face = [&](ui::ButtonState s) {
    // Gives null when the style is missing or is not a flat box, hence the assertion before
    // anything is dereferenced.
    return std::dynamic_pointer_cast<ui::StyleBoxFlat>(slot->style(s));
  };
  ASSERT_TRUE(face(ui::ButtonState::normal) && face(ui::ButtonState::hover) &&
              face(ui::ButtonState::pressed));
  EXPECT_EQ(face(ui::ButtonState::normal)->bg_color.a, 0.0f);  // clear at rest
  // These shared pointers keep the boxes alive while the loop below uses raw pointers to them.
  const auto hover = face(ui::ButtonState::hover), press = face(ui::ButtonState::pressed);
  EXPECT_GT(hover->bg_color.b, hover->bg_color.r);  // a blue wash
  EXPECT_GT(hover->border_width[ui::SIDE_BOTTOM], 0.0f);
  EXPECT_GT(hover->border_color.g, 0.9f);  // cyan edge
  EXPECT_GT(hover->border_color.b, 0.9f);
  EXPECT_GT(press->bg_color.r, press->bg_color.b);  // a gold wash
  EXPECT_GT(press->border_color.r, 0.9f);           // gold edge
  EXPECT_LT(press->border_color.b, 0.4f);
  // Both washes have an edge along the bottom, not a frame around the slot.
  for (auto* st : {hover.get(), press.get()}) {
    EXPECT_EQ(st->border_width[ui::SIDE_TOP], 0.0f);
    EXPECT_EQ(st->border_width[ui::SIDE_LEFT], 0.0f);
  }
}

TEST(TopBar, HelpBadgeStartsTheTutorialEntry) {
  LobbyRig r("en");
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_top_tut"));
  ASSERT_FALSE(r.sent().empty());
  // The last op is the one compared, so others may come before it.
  EXPECT_EQ(r.sent().back().op, "C2S_TUTORIAL_START");
}

TEST(TopBar, BarsShowInLobbyAndRoomOnly) {
  LobbyRig r("en");
  EXPECT_FALSE(r.m.bars.top_bar->visible());
  r.enter_lobby();
  // The states run in this order on one rig, so racing has to hide bars that the room state was
  // showing.
  for (auto [st, shown] : {std::pair{UiState::lobby, true},
                           {UiState::room, true},
                           {UiState::racing, false},
                           {UiState::login, false}}) {
    r.m.screens._set_ui_state(st);
    EXPECT_EQ(r.m.bars.top_bar->visible(), shown) << st;
    EXPECT_EQ(r.m.bars.bottom_dock->visible(), shown) << st;
  }
}

}  // namespace
}  // namespace zv::lobbytest

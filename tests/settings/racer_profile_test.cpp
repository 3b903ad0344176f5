// The own racer card: identity lines, the guest link form and its checks, the gender payloads and
// switching account from the card and from the settings.
#include "progression/racer_profile.h"

#include <gtest/gtest.h>

#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "engine/ui/line_edit.h"
#include "lobby/chat.h"
#include "lobby/rooms.h"
#include "lobby/social.h"
#include "progression/progression.h"
#include "progression/settings.h"
#include "settings/settings_fixture.h"

namespace zv::settingstest {
namespace {

// One profile and the card's three lines expected from it; en picks the client's language and so
// the wording.
struct LinesCase {
  const char* name;
  Json patch;  // merged over the sample profile; a null value removes the key
  bool en;
  RacerIdentityLines want;
};
class RacerLines : public ::testing::TestWithParam<LinesCase> {};

// Opens the card through the lobby's avatar pill, so the button's wiring is covered as well as the
// three lines.
TEST_P(RacerLines, FromTheProfile) {
  const LinesCase& c = GetParam();
  SettingsRig r({.lang = c.en ? "en" : "vi"});
  Json p = sample_profile();
  for (const auto& [k, v] : c.patch.items()) {
    // Erasing matters for the "defaults" case: the client must meet absent keys, not keys that
    // hold null.
    if (v.is_null())
      p.erase(k);
    else
      p[k] = v;
  }
  r.enter_lobby(p);
  ASSERT_TRUE(r.click("btn_avatar_pill"));
  EXPECT_EQ(r.title(), c.en ? "♦ ZORVIK RACER PROFILE" : "♦ HỒ SƠ TAY ĐUA ZORVIK");
  EXPECT_EQ(r.m.modal._active_modal_kind, "");
  EXPECT_EQ(r.text("char_line_name"), c.want.name);
  EXPECT_EQ(r.text("char_line_level"), c.want.level);
  EXPECT_EQ(r.text("char_line_kart"), c.want.kart);
}
// The sample's 15400 gold shows as 15K, and the rank name follows the language: Silver or Bạc.
// With the keys removed the level falls back to 1, not 0, and the rank to Bronze. Kart 987654 is
// unknown and gets the starter kart's name; the nickname loses its symbol, its emoji and the outer
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Profiles, RacerLines,
    ::testing::Values(LinesCase{"english",
                                Json::object(),
                                true,
                                {"Kim  •  UID #4242", "Lv.7 (350 EXP)  •  Rank: Silver (120 RP)",
                                 "Main Kart: Starter Kart  •  15K Gold  •  25 Coupons"}},
                      LinesCase{
                          "vietnamese_guest",
                          {{"isGuest", true}},
                          false,
                          {"Kim  •  UID #4242  [GUEST]", "Lv.7 (350 EXP)  •  Rank: Bạc (120 RP)",
                           "Xe chính: Xe Tân Thủ  •  15K Vàng  •  25 Xu"}},
                      LinesCase{"defaults",
                                {{"nickname", nullptr},
                                 {"id", nullptr},
                                 {"level", nullptr},
                                 {"exp", nullptr},
                                 {"rankNameEn", nullptr},
                                 {"rankPoints", nullptr},
                                 {"gold", nullptr},
                                 {"coupons", nullptr},
                                 {"equipped", nullptr}},
                                true,
                                {"Racer  •  UID #0", "Lv.1 (0 EXP)  •  Rank: Bronze (0 RP)",
                                 "Main Kart: Starter Kart  •  0 Gold  •  0 Coupons"}},
                      LinesCase{"unknown_kart_and_filtered_name",
                                {{"equipped", {{"kartId", 987654}}}, {"nickname", " Kim\u2603🚗 "}},
                                true,
                                {"Kim  •  UID #4242", "Lv.7 (350 EXP)  •  Rank: Silver (120 RP)",
                                 "Main Kart: Starter Kart  •  15K Gold  •  25 Coupons"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RacerCard, NoLinkFormForAnAccountThatIsNoGuest) {
  SettingsRig r;
  r.enter_lobby();
  r.m.racer_profile._open_char_modal();
  r.step(0.016);
  EXPECT_EQ(r.w("char_link_btn"), nullptr);
  // Shows that the card was built, so the link button above is absent by choice and not for want
  // of a card.
  EXPECT_TRUE(r.w("char_male_btn"));
}

struct LinkCase {
  const char* name;
  const char* user;
  const char* pass;
  bool sent;
  const char* sent_user;
};
class RacerLink : public ::testing::TestWithParam<LinkCase> {};

// Fills the guest's link form and presses the button. The checks run on the client, so a refused
// form makes no request and leaves the button usable; an accepted one posts once and turns it off.
TEST_P(RacerLink, ChecksThenDisablesForTheCard) {
  const LinkCase& c = GetParam();
  SettingsRig r({.lang = "en"});
  std::vector<Json> bodies;
  // Stands in for the server: keeps each body and answers 409, so the accepted cases also run the
  // failure path.
  r.rig.http.route("/api/v1/auth/link-account", [&](const net::HttpRequest& req) {
    bodies.push_back(json_parse(req.body));
    return net::HttpResponse{net::HttpResult::ok, 409, R"({"ok":false,"message":"Taken"})"};
  });
  Json guest = sample_profile();
  guest["isGuest"] = true;
  guest["nickname"] = "Kim\u2603";
  r.enter_lobby(guest);
  r.m.racer_profile._open_char_modal();
  r.step(0.016);
  r.w<ui::LineEdit>("char_link_user")->set_text(c.user);
  r.w<ui::LineEdit>("char_link_pass")->set_text(c.pass);
  ASSERT_TRUE(r.click("char_link_btn"));
  r.step(0.05);
  // Good for the rest of this card, since a failure does not rebuild it; once the card is reopened
  // the button has to be looked up again.
  auto* btn = r.w<ui::Button>("char_link_btn");
  if (!c.sent) {
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(r.toasts().back(), "Username 3+ chars & password 4+ chars required!");
    EXPECT_FALSE(btn->disabled());
    return;
  }
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(jstr(bodies[0], "username"), c.sent_user);
  // The password goes as typed, unlike the name: four spaces count as four characters and are
  // sent.
  EXPECT_EQ(jstr(bodies[0], "password"), c.pass);
  EXPECT_EQ(jstr(bodies[0], "nickname"), "Kim") << "the filtered nickname";
  // The failure leaves the button off for this card; the card keeps no password.
  EXPECT_EQ(r.toasts().back(), "Taken");
  EXPECT_TRUE(btn->disabled());
  EXPECT_EQ(r.w<ui::LineEdit>("char_link_pass")->text(), "");
  // The click still reports true on a disabled button, so the proof is the request count, which
  // stays at one.
  ASSERT_TRUE(r.click("char_link_btn"));
  r.step(0.05);
  EXPECT_EQ(bodies.size(), 1u);
  // A fresh card tries again.
  r.m.racer_profile._open_char_modal();
  r.step(0.016);
  EXPECT_FALSE(r.w<ui::Button>("char_link_btn")->disabled());
}
// The name's minimum counts code points: "Đứ" is five bytes but two characters, so it is refused,
// while "Đứa" with three passes. It is measured after trimming, so "  ab  " counts as two.
INSTANTIATE_TEST_SUITE_P(
    Fields, RacerLink,
    ::testing::Values(LinkCase{"name_of_two", "ab", "pass", false, ""},
                      LinkCase{"name_of_two_after_trim", "  ab  ", "pass", false, ""},
                      LinkCase{"password_of_three", "abc", "pas", false, ""},
                      LinkCase{"three_and_four", "abc", "pass", true, "abc"},
                      LinkCase{"trimmed_name", "  ann  ", "pass", true, "ann"},
                      LinkCase{"four_spaces_pass", "ann", "    ", true, "ann"},
                      LinkCase{"code_points_not_bytes", "Đứa", "ỡỡỡỡ", true, "Đứa"},
                      LinkCase{"two_code_points_many_bytes", "Đứ", "ỡỡỡỡ", false, ""}),
    [](const auto& i) { return std::string(i.param.name); });

struct GenderCase {
  const char* key;
  const char* gender;
};
class RacerGender : public ::testing::TestWithParam<GenderCase> {};

// Either driver button sends the nickname and the gender together and closes the card. The field
// starts with the filtered nickname, so a press without typing sends "Kim" and not the profile's
// name with its symbol.
TEST_P(RacerGender, SendsTheFieldAsTypedAndCloses) {
  SettingsRig r;
  Json p = sample_profile();
  p["nickname"] = "Kim\u2603";
  r.enter_lobby(p);
  r.m.racer_profile._open_char_modal();
  r.step(0.016);
  EXPECT_EQ(r.w<ui::LineEdit>("char_nick_inp")->text(), "Kim");
  EXPECT_EQ(r.w<ui::LineEdit>("char_nick_inp")->placeholder(), r.rig.i18n->t("nick_ph"));
  ASSERT_TRUE(r.click(GetParam().key));
  ASSERT_EQ(r.sent("C2S_UPDATE_CHARACTER").size(), 1u);
  EXPECT_EQ(r.sent("C2S_UPDATE_CHARACTER")[0].d,
            Json({{"nickname", "Kim"}, {"gender", GetParam().gender}}));
  EXPECT_FALSE(r.m.modal.is_open());
  // Typed text goes untrimmed, unchecked.
  r.m.racer_profile._open_char_modal();
  r.step(0.016);
  r.w<ui::LineEdit>("char_nick_inp")->set_text("  ");
  ASSERT_TRUE(r.click(GetParam().key));
  EXPECT_EQ(r.sent("C2S_UPDATE_CHARACTER").back().d,
            Json({{"nickname", "  "}, {"gender", GetParam().gender}}));
}
INSTANTIATE_TEST_SUITE_P(Buttons, RacerGender,
                         ::testing::Values(GenderCase{"char_male_btn", "M"},
                                           GenderCase{"char_female_btn", "F"}));

// Switching account from either dialog ends on the login screen with the account's caches empty.
class SwitchAccount : public ::testing::TestWithParam<const char*> {};

// Signs out through one dialog, then checks the state held in several places: the net profile and
// tokens, the room, the last login name and the open dialog.
TEST_P(SwitchAccount, EndsOnLoginWithEveryCacheEmpty) {
  SettingsRig r;
  r.enter_lobby();
  // Gives the checks below something to clear, as entering the lobby alone sets no current room.
  r.m.rooms.set_current_room({{"id", 9}, {"trackId", "MAP3"}});
  // Set by hand, as the rig signs in by a fed handshake and not through the login form.
  r.m.login._last_login_user = "kim";
  // Made a std::string so that == compares the text; on the const char* parameter it would compare
  // pointers.
  const std::string from = GetParam();
  if (from == "card")
    r.m.racer_profile._open_char_modal();
  else
    r.m.settings._open_settings_modal();
  r.step(0.016);
  ASSERT_TRUE(r.click(from == "card" ? "char_switch_btn" : "settings_signout_btn"));
  EXPECT_EQ(r.m.screens.ui_state, "login");
  EXPECT_FALSE(r.m.modal.is_open());
  EXPECT_TRUE(r.rig.net->profile.empty());
  EXPECT_TRUE(r.rig.net->auth_token.empty());
  EXPECT_TRUE(r.rig.net->resume_token.empty());
  EXPECT_TRUE(r.m.rooms.current_room.empty());
  EXPECT_TRUE(r.m.login._last_login_user.empty());
  // No reconnect follows.
  const int sockets = r.rig.sockets_made;
  // Three seconds give a reconnect timer time to fire; the socket count must not move.
  r.step(3.0);
  EXPECT_EQ(r.rig.sockets_made, sockets);
}
INSTANTIATE_TEST_SUITE_P(From, SwitchAccount, ::testing::Values("card", "settings"));

}  // namespace
}  // namespace zv::settingstest

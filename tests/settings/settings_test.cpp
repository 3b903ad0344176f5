// The settings dialog: each control's effect, the language presses, the sliders, the two-step
// delete and its disarming, game masters, the invite link, the community link, the gates.
#include "progression/settings.h"

#include <gtest/gtest.h>

#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style_box.h"
#include "lobby/rooms.h"
#include "presentation/race_hud.h"
#include "race/race_controls.h"
#include "settings/settings_fixture.h"
#include "store/store_modals.h"

namespace zv::settingstest {
namespace {

// The fill a button is drawn with at rest.
Color fill_of(ui::Button* b) {
  // A missing button, or one whose style is not flat, yields a default Color. Two such buttons
  // therefore count as drawn alike.
  if (!b) return {};
  auto* flat = dynamic_cast<const ui::StyleBoxFlat*>(b->style(ui::ButtonState::normal).get());
  return flat ? flat->bg_color : Color{};
}
// Compares the colour channels and leaves alpha out; the small tolerance absorbs float rounding.
bool same(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}
// Which of the keys is drawn unlike the others; "" when none or more than one.
std::string marked(SettingsRig& r, const std::vector<std::string>& keys) {
  // Counts, for each key, how many others share its fill. With one highlighted and two plain
  // buttons, the plain ones find one match each and the highlighted one none, so it is returned.
  // At least three keys are needed: with two differing buttons neither has a match, and the result
  // is "".
  std::string found;
  for (const std::string& k : keys) {
    int alike = 0;
    for (const std::string& o : keys)
      if (o != k && same(fill_of(r.w<ui::Button>(k)), fill_of(r.w<ui::Button>(o)))) ++alike;
    if (alike == 0) {
      if (!found.empty()) return "";
      found = k;
    }
  }
  return found;
}

// Brings the rig to a settled, open dialog. The profile has to be complete before this call, since
// role, guest flag and community address shape what the dialog shows or does. mark() comes last,
// so the tests start from this point.
SettingsRig& open(SettingsRig& r, const Json& profile = sample_profile()) {
  r.enter_lobby(profile);
  r.m.settings._open_settings_modal();
  r.step(0.016);
  r.mark();
  return r;
}

TEST(SettingsDialog, OpensWithNoKindAndItsTitle) {
  SettingsRig r({.lang = "en"});
  r.enter_lobby();
  // Opens a window that has a kind first. The empty kind expected below then shows that opening
  // the settings clears it, not merely that none was ever set.
  r.m.modal._clear_modal("Shop", SHOP_MODAL);
  ASSERT_TRUE(r.click("btn_top_settings"));
  EXPECT_EQ(r.title(), "♦ SYSTEM SETTINGS");
  EXPECT_EQ(r.m.modal._active_modal_kind, "");
  // A player who is no guest has no link strip.
  EXPECT_EQ(r.w("settings_link_btn"), nullptr);
}

// The profile id and the wording of the toast differ, "quality" being announced as "ULTRA HD", so
// each case spells out both.
struct GfxCase {
  const char* key;
  const char* profile;
  const char* toast_en;
};
class SettingsGraphics : public ::testing::TestWithParam<GfxCase> {};

TEST_P(SettingsGraphics, AppliesToastsRebuildsAndMarks) {
  const GfxCase c = GetParam();
  SettingsRig r({.lang = "en"});
  open(r);
  // Kept purely as an address to compare after the press. The rebuild replaces the button, so this
  // pointer must not be dereferenced afterwards.
  ui::Button* before = r.w<ui::Button>(c.key);
  ASSERT_TRUE(r.click(c.key));
  EXPECT_EQ(r.m.graphics._gfx_profile, c.profile);
  // Stops the test when there is no toast, because back() on an empty list is undefined.
  ASSERT_FALSE(r.toasts().empty());
  EXPECT_EQ(r.toasts().back(), c.toast_en);
  EXPECT_NE(r.w<ui::Button>(c.key), before) << "the dialog is rebuilt";
  // The mark is read from the rebuilt buttons, so it shows that the new profile was set before the
  // dialog was drawn again.
  EXPECT_EQ(marked(r, {"settings_gfx_perf", "settings_gfx_balanced", "settings_gfx_quality"}),
            c.key);
}
INSTANTIATE_TEST_SUITE_P(
    Profiles, SettingsGraphics,
    ::testing::Values(GfxCase{"settings_gfx_perf", "perf", "♦ Graphics: PERF 60"},
                      GfxCase{"settings_gfx_balanced", "balanced", "♦ Graphics: BALANCED"},
                      GfxCase{"settings_gfx_quality", "quality", "♦ Graphics: ULTRA HD"}));

// The button's label is translated along with the rest of the toast: "PERF 60" in English is "MƯỢT
// 60" here.
TEST(SettingsGraphics, VietnameseToastNamesTheButton) {
  SettingsRig r({.lang = "vi"});
  open(r);
  ASSERT_TRUE(r.click("settings_gfx_perf"));
  EXPECT_EQ(r.toasts().back(), "♦ Đồ hoạ: MƯỢT 60");
}

// A sensitivity and the button expected to be highlighted for it.
struct TiltCase {
  float stored;
  const char* marked_key;
};
class SettingsTiltMark : public ::testing::TestWithParam<TiltCase> {};

TEST_P(SettingsTiltMark, TheStepWithinATenthIsMarked) {
  SettingsRig r;
  r.enter_lobby();
  // Written directly because no button produces 1.09, and before the dialog opens because the
  // highlight is chosen while the buttons are built.
  r.m.settings.tilt_sensitivity = GetParam().stored;
  r.m.settings._open_settings_modal();
  r.step(0.016);
  EXPECT_EQ(marked(r, {"settings_tilt_low", "settings_tilt_mid", "settings_tilt_high"}),
            GetParam().marked_key);
}
INSTANTIATE_TEST_SUITE_P(Steps, SettingsTiltMark,
                         ::testing::Values(TiltCase{0.65f, "settings_tilt_low"},
                                           TiltCase{1.0f, "settings_tilt_mid"},
                                           TiltCase{1.45f, "settings_tilt_high"},
                                           TiltCase{1.09f, "settings_tilt_mid"}));

TEST(SettingsTilt, PressStoresSendsToThePageAndRebuildsWithoutToast) {
  platform::FakeHostPage page;
  make_web_page(page);
  SettingsRig r({.page = &page});
  open(r);
  for (auto [key, v] :
       {std::pair{"settings_tilt_high", 1.45f}, std::pair{"settings_tilt_low", 0.65f}}) {
    // Cleared on each round, which removes the start-up calls and those of the previous press, so
    // the count of one below belongs to this press alone.
    page.calls.clear();
    ui::Button* before = r.w<ui::Button>(key);
    ASSERT_TRUE(r.click(key));
    EXPECT_FLOAT_EQ(r.m.settings.tilt_sensitivity, v);
    // Exactly one call: the rebuild that follows a press must not send the sensitivity a second
    // time.
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].name, "__setTiltSensitivity");
    EXPECT_NEAR(page.calls[0].args[0].get<double>(), v, 1e-6);
    EXPECT_NE(r.w<ui::Button>(key), before);
  }
  EXPECT_TRUE(r.toasts().empty());
}

TEST(SettingsSwitches, ApplyAtOnceWithoutRebuilding) {
  platform::FakeHostPage page;
  make_web_page(page);
  SettingsRig r({.page = &page});
  open(r);
  // Unlike the graphics and tilt step buttons, the switches change in place. The same pointer must
  // still be the dialog's button afterwards, and its text must already have flipped.
  ui::Button* touch = r.w<ui::Button>("settings_touch_switch");
  const bool touch_was = r.m.controls.show_touch_controls;
  ASSERT_TRUE(r.click("settings_touch_switch"));
  EXPECT_EQ(r.m.controls.show_touch_controls, !touch_was);
  // The pads themselves must follow at once, not just the stored flag. Each is checked for null
  // before its visibility is read.
  for (ui::Control* pad : {r.m.hud.left_touch_pad.get(), r.m.hud.right_touch_pad.get()}) {
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->visible(), !touch_was);
  }
  EXPECT_EQ(r.w<ui::Button>("settings_touch_switch"), touch) << "no rebuild";
  EXPECT_EQ(touch->text(), touch_was ? "OFF" : "ON");

  // Tilt can be turned on, and the page hears of it both ways.
  ASSERT_FALSE(r.m.controls.tilt_steer_enabled);
  // The page was already told the tilt state at start-up, so the list is emptied to leave the two
  // presses below.
  page.calls.clear();
  ASSERT_TRUE(r.click("settings_tilt_switch"));
  EXPECT_TRUE(r.m.controls.tilt_steer_enabled);
  ASSERT_TRUE(r.click("settings_tilt_switch"));
  EXPECT_FALSE(r.m.controls.tilt_steer_enabled);
  // One call per press, in the order pressed: true for on, then false for off.
  ASSERT_EQ(page.calls.size(), 2u);
  EXPECT_EQ(page.calls[0].name, "__setTiltControl");
  EXPECT_EQ(page.calls[0].args, Json::array({true}));
  EXPECT_EQ(page.calls[1].args, Json::array({false}));

  ASSERT_TRUE(r.m.kit._lbl_fps_hud);
  // The line has to be visible beforehand, or finding it hidden after the press would prove
  // nothing.
  EXPECT_TRUE(r.m.kit._lbl_fps_hud->visible());
  ASSERT_TRUE(r.click("settings_fps_switch"));
  EXPECT_FALSE(r.m.settings._show_fps_hud);
  EXPECT_FALSE(r.m.kit._lbl_fps_hud->visible());
  // The line is no longer written while it is off.
  r.m.kit._lbl_fps_hud->set_text("");
  // The text was emptied just before, so a refresh that still ran during this second would leave
  // something in it.
  r.step(1.0);
  EXPECT_EQ(r.m.kit._lbl_fps_hud->text(), "");
  EXPECT_TRUE(r.toasts().empty());
}

TEST(SettingsSwitches, TouchPadsOffStayOffIntoARace) {
  SettingsRig r;
  open(r);
  // Turns the pads on if the device starts with them off. The next press is then certain to be the
  // one that switches them off by the player's choice.
  if (!r.m.controls.show_touch_controls) {
    ASSERT_TRUE(r.click("settings_touch_switch"));
  }
  ASSERT_TRUE(r.click("settings_touch_switch"));
  ASSERT_FALSE(r.m.controls.show_touch_controls);
  // Entering the race changes which parts of the screen are shown; it must not bring back pads the
  // player has switched off.
  r.m.screens._set_ui_state(UiState::racing);
  for (ui::Control* pad : {r.m.hud.left_touch_pad.get(), r.m.hud.right_touch_pad.get()})
    EXPECT_FALSE(pad->visible());
}

TEST(SettingsLanguage, RePressSendsRestoresAndRebuildsButRetextsNothing) {
  platform::FakeHostPage page;
  make_web_page(page);
  SettingsRig r({.lang = "vi", .page = &page});
  open(r);
  int changes = 0;
  // The connection lasts as long as c does. It is declared after both the counter and the rig, so
  // it is cut before either of them goes away.
  auto c = r.rig.i18n->lang_changed.connect_scoped([&](const std::string&) { ++changes; });
  // Removes the stored language so that the press has something to restore. A press that returned
  // early because "vi" is already active would leave the key missing.
  page.storage.erase("zorvik_lang_v2");
  ui::Button* before = r.w<ui::Button>("settings_lang_vi");
  ASSERT_TRUE(r.click("settings_lang_vi"));
  ASSERT_EQ(r.sent("C2S_SET_LANG").size(), 1u);
  EXPECT_EQ(r.sent("C2S_SET_LANG")[0].d, Json({{"lang", "vi"}}));
  EXPECT_EQ(page.storage.value("zorvik_lang_v2", ""), "vi");
  EXPECT_NE(r.w<ui::Button>("settings_lang_vi"), before);
  // The language did not change, so listeners are not told, although the message was sent, the key
  // stored and the dialog rebuilt.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(r.title(), "♦ CÀI ĐẶT HỆ THỐNG");

  ASSERT_TRUE(r.click("settings_lang_en"));
  EXPECT_EQ(r.sent("C2S_SET_LANG").back().d, Json({{"lang", "en"}}));
  // This press does change the language, so there is one notification in total across both
  // presses.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(r.rig.i18n->lang(), "en");
  EXPECT_TRUE(r.rig.i18n->user_locked_lang());
  EXPECT_EQ(r.title(), "♦ SYSTEM SETTINGS");
  // The chosen language is drawn as the chosen graphics profile is, the other one not.
  EXPECT_TRUE(same(fill_of(r.w<ui::Button>("settings_lang_en")),
                   fill_of(r.w<ui::Button>("settings_gfx_quality"))));
  EXPECT_FALSE(same(fill_of(r.w<ui::Button>("settings_lang_vi")),
                    fill_of(r.w<ui::Button>("settings_lang_en"))));
}

// The position asked for, the volume it should end at, and the text shown beside the slider. They
// differ where the slider snaps: 0.33 is 6.6 steps of 0.05, which rounds to 7 and gives 0.35,
// shown as "35%".
struct SliderCase {
  double set, value;
  const char* pct;
};
class SettingsSliders : public ::testing::TestWithParam<SliderCase> {};

// The sliders move one after the other, so each check can tell the channels apart: the effects
// stay at 0.85 while the music moves.
TEST_P(SettingsSliders, StepsPercentAndVolumes) {
  const SliderCase c = GetParam();
  SettingsRig r;
  open(r);
  EXPECT_EQ(r.text("settings_bgm_pct"), "65%");
  EXPECT_EQ(r.text("settings_sfx_pct"), "85%");
  r.w<ui::HSlider>("settings_bgm_slider")->set_value(c.set);
  EXPECT_NEAR(r.rig.assets->bgm_volume_linear, c.value, 1e-5);
  EXPECT_NEAR(r.rig.assets->sfx_volume_linear, 0.85, 1e-5) << "the other channel is kept";
  EXPECT_EQ(r.text("settings_bgm_pct"), c.pct);
  r.w<ui::HSlider>("settings_sfx_slider")->set_value(c.set);
  EXPECT_NEAR(r.rig.assets->sfx_volume_linear, c.value, 1e-5);
  // The music must keep the value it was just given; moving the effects slider must not put it
  // back to 0.65.
  EXPECT_NEAR(r.rig.assets->bgm_volume_linear, c.value, 1e-5);
  EXPECT_EQ(r.text("settings_sfx_pct"), c.pct);
}
INSTANTIATE_TEST_SUITE_P(Moves, SettingsSliders,
                         ::testing::Values(SliderCase{0.0, 0.0, "0%"},
                                           SliderCase{0.33, 0.35, "35%"},
                                           SliderCase{1.0, 1.0, "100%"},
                                           SliderCase{0.5, 0.5, "50%"}));

TEST(SettingsSliders, ZeroEffectsMutesTheClickSound) {
  SettingsRig r;
  open(r);
  r.w<ui::HSlider>("settings_sfx_slider")->set_value(0.0);
  // Taken after the slider has moved, so a sound from the move itself does not count.
  r.mark();
  // Moves the clock well past the slider change, so the silence below comes from the volume and
  // not from an earlier sound a moment before.
  r.rig.clock.advance_sec(1.0);
  r.rig.assets->play_sfx("sfx_item_get.ogg");
  EXPECT_TRUE(r.sounds().empty());
  EXPECT_EQ(r.text("settings_sfx_pct"), "0%");
}

// The two steps of the deletion, against an offline account API that answers.
class SettingsDelete : public ::testing::Test {
 protected:
  // Answers each deletion with success and records its body, so the tests can tell a request that
  // was sent from one that was merely prompted for. A test may replace the route with its own.
  void SetUp() override {
    r.rig.http.route("/api/v1/auth/delete-account", [this](const net::HttpRequest& req) {
      bodies.push_back(json_parse(req.body));
      return net::HttpResponse{net::HttpResult::ok, 200, R"({"ok":true})"};
    });
  }
  SettingsRig r{{.lang = "en"}};
  std::vector<Json> bodies;
};

TEST_F(SettingsDelete, ArmsThenDeletesForgettingTheSlotAndTheRoom) {
  // Two saved accounts, so that forgetting the deleted one can be told from wiping the list: "kim"
  // has to go and "ann" has to stay.
  r.m.login._save_account_slot("kim", "pw1234", "Kim");
  r.m.login._save_account_slot("ann", "pw9999", "Ann");
  open(r);
  r.m.rooms.set_current_room({{"id", 7}, {"trackId", "MAP3"}});
  // The first press arms the button, changing its label and asking for a second tap; no request
  // may be sent yet.
  ASSERT_TRUE(r.click("settings_delete_btn"));
  EXPECT_EQ(r.text("settings_delete_btn"), "CONFIRM!");
  EXPECT_EQ(r.toasts().back(), "Tap again to permanently erase your account!");
  EXPECT_TRUE(bodies.empty());
  ASSERT_TRUE(r.click("settings_delete_btn"));
  // Disabled straight away, before the answer has arrived, so further taps cannot send the
  // deletion twice.
  EXPECT_TRUE(r.w<ui::Button>("settings_delete_btn")->disabled());
  // Gives the request time to be answered. The return to the login screen and the clearing of
  // slot, room, profile and token all depend on that answer.
  r.step(0.05);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(jstr(bodies[0], "confirm"), "DELETE");
  EXPECT_EQ(r.m.screens.ui_state, "login");
  EXPECT_FALSE(r.m.modal.is_open());
  EXPECT_EQ(r.toasts().back(), "Account permanently deleted.");
  ASSERT_TRUE(r.m.login._saved_accounts);
  ASSERT_EQ(r.m.login._saved_accounts->slots().size(), 1u);
  EXPECT_EQ(r.m.login._saved_accounts->slots()[0].u, "ann");
  EXPECT_TRUE(r.m.rooms.current_room.empty());
  EXPECT_TRUE(r.rig.net->profile.empty());
  EXPECT_TRUE(r.rig.net->auth_token.empty());
}

TEST_F(SettingsDelete, ARebuildDisarms) {
  open(r);
  ASSERT_TRUE(r.click("settings_delete_btn"));
  // Any press that rebuilds the dialog would do; the point is that the armed state goes with the
  // old button and the label returns to "Delete".
  ASSERT_TRUE(r.click("settings_gfx_balanced"));
  EXPECT_EQ(r.text("settings_delete_btn"), "Delete");
  ASSERT_TRUE(r.click("settings_delete_btn"));
  // Time passes before the check because a request may need a step to reach the route; an empty
  // list right after the click would show little.
  r.step(0.05);
  EXPECT_TRUE(bodies.empty()) << "the rebuilt dialog asks again";
  EXPECT_EQ(r.toasts().back(), "Tap again to permanently erase your account!");
  // So does opening the settings anew.
  r.m.settings._open_settings_modal();
  r.step(0.016);
  ASSERT_TRUE(r.click("settings_delete_btn"));
  r.step(0.05);
  EXPECT_TRUE(bodies.empty());
}

TEST_F(SettingsDelete, GameMastersAreToastedAndNeverCall) {
  Json gm = sample_profile();
  gm["role"] = "gm";
  open(r, gm);
  // For other players the second press would already delete. The third shows that a game master's
  // presses never add up to a confirmation.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.click("settings_delete_btn"));
  r.step(0.05);
  EXPECT_TRUE(bodies.empty());
  // The whole list is compared, so a single "Tap again" prompt among the three toasts would fail
  // the test.
  EXPECT_EQ(r.toasts(), std::vector<std::string>(3, "GM accounts cannot be deleted."));
  EXPECT_EQ(r.text("settings_delete_btn"), "Delete");
}

TEST_F(SettingsDelete, ARefusalKeepsTheButtonDisabledAndTheSlot) {
  // Replaces the answer set up by the fixture. The transport succeeds and the refusal lies in the
  // 403 status and the body, whose message is what the player gets to see.
  r.rig.http.route("/api/v1/auth/delete-account", [](const net::HttpRequest&) {
    return net::HttpResponse{net::HttpResult::ok, 403, R"({"ok":false,"message":"Nope"})"};
  });
  r.m.login._save_account_slot("kim", "pw1234", "Kim");
  open(r);
  ASSERT_TRUE(r.click("settings_delete_btn"));
  ASSERT_TRUE(r.click("settings_delete_btn"));
  r.step(0.05);
  EXPECT_EQ(r.toasts().back(), "Nope");
  // After a refusal the button stays disabled, the dialog stays open and the saved account is
  // kept, since nothing was deleted.
  EXPECT_TRUE(r.w<ui::Button>("settings_delete_btn")->disabled());
  EXPECT_TRUE(r.m.modal.is_open());
  EXPECT_EQ(r.m.login._saved_accounts->slots().size(), 1u);
}

TEST(SettingsInvite, NativeClipboardInBothLanguages) {
  for (const char* lang : {"vi", "en"}) {
    SettingsRig r({.lang = lang});
    open(r);
    ASSERT_TRUE(r.click("settings_invite_btn"));
    // The English link has its own path while the Vietnamese one uses the root, giving
    // "/en?ref=4242" and "/?ref=4242" after the base address.
    const std::string en = std::string(lang) == "en" ? "/en" : "/";
    EXPECT_EQ(r.rig.window->clipboard_get(), r.rig.net->base_url + en + "?ref=4242") << lang;
    EXPECT_EQ(r.toasts().back(), std::string(lang) == "en" ? "Copied Invite Link! +150 CP!"
                                                           : "Đã copy Link Mời Bạn! +150 Xu!");
    EXPECT_TRUE(r.sent().empty()) << "no op";
  }
}

TEST(SettingsInvite, WebAlsoHandsThePageItsLinkEncoded) {
  platform::FakeHostPage page;
  make_web_page(page);
  SettingsRig r({.lang = "en", .page = &page});
  Json p = sample_profile();
  // Without an id in the profile the link falls back to "ref=0" and is still copied.
  p.erase("id");
  open(r, p);
  page.calls.clear();
  ASSERT_TRUE(r.click("settings_invite_btn"));
  // The page gets the finished link in a single call, and the window's clipboard is filled with
  // the same text.
  ASSERT_EQ(page.calls.size(), 1u);
  EXPECT_EQ(page.calls[0].name, "__ZV_COPY_TEXT__");
  EXPECT_EQ(page.calls[0].args, Json::array({"https://play.zorvik.net/en?ref=0"}));
  EXPECT_EQ(r.rig.window->clipboard_get(), "https://play.zorvik.net/en?ref=0");
  // What reaches the page's script never ends a string, the script or its element.
  const std::string enc = platform::page_json_text(Json::array({"a</script>\u2028\u2029b"}));
  for (const char* raw : {"</", "\u2028", "\u2029"}) EXPECT_EQ(enc.find(raw), std::string::npos);
}

TEST(SettingsInvite, APageWithoutTheFunctionIsSkipped) {
  platform::FakeHostPage page;
  make_web_page(page);
  // Emptied before the rig is built, so the page lacks the function from the very start.
  page.functions.clear();
  SettingsRig r({.page = &page});
  open(r);
  page.calls.clear();
  ASSERT_TRUE(r.click("settings_invite_btn"));
  for (const auto& c : page.calls) EXPECT_NE(c.name, "__ZV_COPY_TEXT__");
  EXPECT_FALSE(r.toasts().empty()) << "the toast still shows";
}

// The address is held as Json, not as a string, so that a number can stand in the profile and null
// can mean that the key is left out.
struct UrlCase {
  const char* name;
  Json url;  // null: the key is absent
  bool opens_given;
};
class SettingsCommunity : public ::testing::TestWithParam<UrlCase> {};

TEST_P(SettingsCommunity, OnlyWebAddressesOpen) {
  const UrlCase c = GetParam();
  SettingsRig r;
  Json p = sample_profile();
  if (!c.url.is_null()) p["discordInviteUrl"] = c.url;
  open(r, p);
  ASSERT_TRUE(r.click("settings_discord_btn"));
  // One address opens in each case: an unacceptable value is replaced by the default invite, not
  // ignored.
  ASSERT_EQ(r.rig.opened_urls.size(), 1u);
  // The value is converted to a string just for cases that expect it to open, so the number and
  // the null are never converted.
  EXPECT_EQ(r.rig.opened_urls[0],
            c.opens_given ? c.url.get<std::string>() : std::string(DEFAULT_DISCORD_INVITE_URL));
}
INSTANTIATE_TEST_SUITE_P(
    Addresses, SettingsCommunity,
    ::testing::Values(UrlCase{"https", "https://discord.gg/abc", true},
                      UrlCase{"http", "http://chat.example.com/x", true},
                      UrlCase{"upper_case_scheme", "HTTPS://discord.gg/Z", true},
                      UrlCase{"script", "javascript:alert(1)", false},
                      UrlCase{"file", "file:///etc/passwd", false},
                      UrlCase{"no_scheme", "discord.gg/abc", false}, UrlCase{"empty", "", false},
                      UrlCase{"number", 42, false}, UrlCase{"absent", nullptr, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(SettingsLinks, PrivacyAndSignOut) {
  SettingsRig r({.lang = "vi"});
  open(r);
  ASSERT_TRUE(r.click("settings_privacy_btn"));
  ASSERT_EQ(r.rig.opened_urls.size(), 1u);
  // The path is the English one even in Vietnamese; the player's language and name travel in the
  // query.
  EXPECT_NE(r.rig.opened_urls[0].find("/en/privacy?lang=vi&user=kim"), std::string::npos)
      << r.rig.opened_urls[0];
  // Signing out takes a single press, unlike deleting the account.
  ASSERT_TRUE(r.click("settings_signout_btn"));
  EXPECT_EQ(r.m.screens.ui_state, "login");
  EXPECT_FALSE(r.m.modal.is_open());
  EXPECT_TRUE(r.rig.net->profile.empty());
}

TEST(SettingsGates, TopUpOnlyWithPaymentsOutsideStoreBuilds) {
  // The four lines cover the full truth table, with one combination showing the button: payments
  // on and not a store build.
  EXPECT_TRUE(settings_shows_topup(true, false));
  EXPECT_FALSE(settings_shows_topup(false, false));
  EXPECT_FALSE(settings_shows_topup(true, true));
  EXPECT_FALSE(settings_shows_topup(false, true));
  SettingsRig r;
  open(r);
  // Asks the rule with this build's own constants, so the test holds whether or not the build
  // offers the top-up.
  const bool shown = settings_shows_topup(Main::PAYMENTS_ENABLED, Net::IS_STORE_BUILD);
  EXPECT_EQ(r.w("settings_topup_btn") != nullptr, shown);
  if (!shown) return;
  ASSERT_TRUE(r.click("settings_topup_btn"));
  EXPECT_NE(r.m.modal._active_modal_kind, "") << "the quick top-up takes the window";
}

TEST(SettingsLinkStrip, GuestsLinkWithTheNameTrimmedAndThePasswordAsTyped) {
  SettingsRig r({.lang = "en"});
  std::vector<Json> bodies;
  r.rig.http.route("/api/v1/auth/link-account", [&](const net::HttpRequest& req) {
    bodies.push_back(json_parse(req.body));
    return net::HttpResponse{
        net::HttpResult::ok, 200,
        R"({"ok":true,"profile":{"id":4242,"nickname":"ann","isGuest":false}})"};
  });
  Json guest = sample_profile();
  guest["isGuest"] = true;
  open(r, guest);
  ASSERT_TRUE(r.w("settings_link_btn"));
  // Spaces around the name are dropped, giving "ann", which also serves as the nickname. The
  // password keeps its spaces, since trimming it would silently change what the player chose.
  r.w<ui::LineEdit>("settings_link_user")->set_text("  ann  ");
  r.w<ui::LineEdit>("settings_link_pass")->set_text(" p ");
  ASSERT_TRUE(r.click("settings_link_btn"));
  // Lets the answer arrive. Its profile says the account is no longer a guest, and that is what
  // makes the reopened dialog leave the strip out.
  r.step(0.05);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(jstr(bodies[0], "username"), "ann");
  EXPECT_EQ(jstr(bodies[0], "password"), " p ");
  EXPECT_EQ(jstr(bodies[0], "nickname"), "ann");
  // The dialog comes back without the strip for the linked account.
  EXPECT_EQ(r.title(), "♦ SYSTEM SETTINGS");
  EXPECT_EQ(r.w("settings_link_btn"), nullptr);
}

TEST(SettingsLinkStrip, AFailedLinkKeepsTheStripAndTheText) {
  SettingsRig r({.lang = "en"});
  // The refusal must not rebuild the dialog, or the typed name would be lost and the player would
  // have to enter it again.
  r.rig.http.route("/api/v1/auth/link-account", [&](const net::HttpRequest&) {
    return net::HttpResponse{net::HttpResult::ok, 409, R"({"ok":false,"message":"Taken"})"};
  });
  Json guest = sample_profile();
  guest["isGuest"] = true;
  open(r, guest);
  r.w<ui::LineEdit>("settings_link_user")->set_text("ann");
  ASSERT_TRUE(r.click("settings_link_btn"));
  r.step(0.05);
  EXPECT_EQ(r.toasts().back(), "Taken");
  ASSERT_TRUE(r.w<ui::LineEdit>("settings_link_user"));
  EXPECT_EQ(r.w<ui::LineEdit>("settings_link_user")->text(), "ann");
}

}  // namespace
}  // namespace zv::settingstest

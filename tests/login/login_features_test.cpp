// The profile header, the re-translation of the login screen in both languages, the app shell's
// account actions and guide flag, and the host-page bridge on the real Main with a scripted page.
#include <gtest/gtest.h>

#include "core/app_shell.h"
#include "core/host_bridge.h"
#include "core/login_screen.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "lobby/chat.h"
#include "lobby/top_bar.h"
#include "race/frame_update.h"
#include "race/race_controls.h"
#include "race/racer_nodes.h"
#include "store/store_modals.h"
#include "support/game_rig.h"

namespace zv::testrig {
namespace {

// The top bar's labels as the lobby registers them.
struct TopBar {
  // Borrowed pointers: the nodes belong to the root control they were added to, so a pointer is
  // dead once its node is freed, as happens to info near the end of the Lines test.
  ui::Label *info, *sub, *gold, *xu, *lu;
  ui::Control *mail_dot, *friends_dot;
};
// Adds bare nodes to the root control and registers them under the keys by which the header code
// finds its widgets. It dereferences kit.root_ctrl, so init_main_scene has to run first.
TopBar add_top_bar(Main& m) {
  ui::Control& root = *m.kit.root_ctrl;
  TopBar t{};
  auto label = [&](const char* key) {
    auto* l = root.add<ui::Label>();
    m.set_widget(key, l);
    return l;
  };
  t.info = label("lbl_player_info");
  t.sub = label("lbl_player_sub");
  t.gold = label("lbl_gold_val");
  t.xu = label("lbl_xu_val");
  t.lu = label("lbl_lu_val");
  // Plain panels are enough for the dots, since the test reads nothing but their visibility.
  t.mail_dot = root.add<ui::Panel>();
  m.set_widget("mail_red_dot", t.mail_dot);
  t.friends_dot = root.add<ui::Panel>();
  m.set_widget("friends_red_dot_ref", t.friends_dot);
  return t;
}

// Writes profiles straight into the net object and calls the header update by hand, so no server
// is needed. The steps share one rig and build on each other: the toast count and the texts left
// by one profile are what the next step is compared with.
TEST(ProfileHeader, Lines) {
  GameRig rig(RigOptions{});
  Main& m = *rig.main;
  m.init_main_scene();
  TopBar t = add_top_bar(m);
  rig.i18n->set_lang("en");
  rig.net->profile = {{"nickname", "ĐộiĐuaXeSiêuTốcVượtQ"},
                      {"level", 12},
                      {"vipTier", 0},
                      {"vipPlan", "month"},
                      {"rankNameEn", "Gold"},
                      {"rankNameVi", "Vàng"},
                      {"rankPoints", 1530},
                      {"rankColor", "#40e0d0"},
                      {"unreadMailCount", 2},
                      {"pendingFriendRequests", Json::array({1, 2})},
                      {"gold", 125400},
                      {"coupons", 0},
                      {"luPoints", 2350000}};
  m.screens._set_ui_state(UiState::lobby);
  m.login._update_profile_hud();
  EXPECT_EQ(t.info->text(), "ĐộiĐuaXeSiêuTố • Lv.12");  // 14 code points of the name
  // The tier is 0 but the plan is not empty, and that alone lifts the shown tier to VIP1. With
  // tier 3 and no plan, further down, the tier is shown as it stands.
  EXPECT_EQ(t.sub->text(), "VIP1 • Gold (1530 RP)");
  EXPECT_TRUE(t.mail_dot->visible());
  EXPECT_TRUE(t.friends_dot->visible());
  // The expected text comes from the same formatter, so these checks pin which profile field feeds
  // which label, not how a number is shortened.
  EXPECT_EQ(t.gold->text(), WidgetKit::_fmt_compact(125400));
  EXPECT_EQ(t.lu->text(), WidgetKit::_fmt_compact(2350000));
  ASSERT_EQ(rig.toasts().size(), 1u);
  // The 2 is the length of the pendingFriendRequests array; its elements are not looked at here.
  EXPECT_EQ(rig.toasts()[0], "♦ 2 Friend Invite(s) waiting!");
  // Vietnamese, no VIP, nothing waiting; the toast is once a run.
  rig.i18n->set_lang("vi");
  // The assignment replaces the whole object, so name, level, rank and mail count are now missing
  // and the defaults must appear: "Racer", level 1, "Đồng" and 0 points. A missing mail count also
  // hides the dot that was showing.
  rig.net->profile = {{"vipTier", 3}, {"pendingFriendRequests", Json::array({1})}};
  m.login._update_profile_hud();
  EXPECT_EQ(t.info->text(), "Racer • Lv.1");
  EXPECT_EQ(t.sub->text(), "VIP3 • Đồng (0 RP)");
  EXPECT_FALSE(t.mail_dot->visible());
  EXPECT_EQ(rig.toasts().size(), 1u);
  // A tier below zero with an empty plan drops the VIP part entirely. The nickname is a number on
  // purpose: a field of the wrong JSON type must not stop the update before it reaches the second
  // line.
  rig.net->profile = {{"vipTier", -2}, {"vipPlan", ""}, {"nickname", 5}};
  m.login._update_profile_hud();
  EXPECT_EQ(t.sub->text(), "Đồng (0 RP)");
  // An empty profile changes nothing; absent labels are skipped.
  rig.net->profile = Json::object();
  m.login._update_profile_hud();
  EXPECT_EQ(t.sub->text(), "Đồng (0 RP)");
  t.info->queue_free();
  rig.net->profile = {{"level", 2}};
  m.login._update_profile_hud();
  EXPECT_EQ(t.sub->text(), "Đồng (0 RP)");
}

// One widget key with the text it must show in each language, so a single table serves every pass
// of the loop.
struct TextCase {
  const char* key;
  const char* en;
  const char* vi;
};

TEST(ReTranslation, LoginScreenInBothLanguagesWithWidgetsPresentAndAbsent) {
  GameRig rig(RigOptions{});
  Main& m = *rig.main;
  m.init_main_scene();
  const TextCase buttons[] = {
      {"btn_guest_ref", "► GUEST PLAY", "► CHƠI NGAY"},
      {"btn_open_login_ref", "► LOGIN", "► ĐĂNG NHẬP"},
      {"btn_open_reg_ref", "♦ REGISTER", "♦ ĐĂNG KÝ"},
      {"btn_priv_ref", "Privacy", "Bảo mật"},
      {"btn_supp_ref", "Support", "Hỗ trợ"},
      {"login_tab_login", "LOGIN", "ĐĂNG NHẬP"},
      {"login_tab_reg", "REGISTER", "ĐĂNG KÝ"},
      {"btn_login_ref", "► LOGIN & RACE", "► ĐĂNG NHẬP VÀO ĐUA"},
      {"btn_reg_ref", "+ REGISTER", "+ ĐĂNG KÝ MỚI"},
  };
  const TextCase placeholders[] = {
      {"login_user_inp", "Username", "Tên đăng nhập"},
      {"login_pass_inp", "Password", "Mật khẩu"},
      {"login_nick_inp", "Nickname (for new Registration)", "Biệt danh (nếu Đăng ký mới)"},
  };
  // English comes twice so that the last pass also covers the way back from Vietnamese.
  for (const char* lang : {"en", "vi", "en"}) {
    const bool en = std::string(lang) == "en";
    rig.i18n->set_lang(lang, true);
    for (const TextCase& c : buttons)
      EXPECT_EQ(m.find_widget<ui::Button>(c.key)->text(), en ? c.en : c.vi) << c.key << lang;
    for (const TextCase& c : placeholders)
      EXPECT_EQ(m.find_widget<ui::LineEdit>(c.key)->placeholder(), en ? c.en : c.vi) << c.key;
    // The item order carries meaning: a register attempt sends the gender by index, 1 as "F" and
    // anything else as "M". A translation may change the words but must not swap the items.
    auto* gen = m.find_widget<ui::OptionButton>("login_gen_opt");
    EXPECT_EQ(gen->item_text(0), en ? "Male (Boy)" : "Nam (Boy)");
    EXPECT_EQ(gen->item_text(1), en ? "Female (Girl)" : "Nữ (Girl)");
    EXPECT_EQ(m.find_widget<ui::Label>("login_server_lbl")->text(),
              en ? "♦ Server: Zorvik • Speed 01 [SMOOTH] • 35 Karts • 27 Tracks"
                 : "♦ Máy chủ: Zorvik • Cụm Tốc Độ 01 [MƯỢT] • 35 Siêu Xe • 27 Map");
    EXPECT_EQ(m.find_widget<ui::Label>("auth_status_lbl")->text(), rig.i18n->t("login_hint"));
    // The badge of the language in force is the orange one.
    auto fill = [&](const char* key) {
      // The cast is to a reference, so a badge whose normal style is not a flat box throws
      // std::bad_cast and fails the test instead of reading a wrong colour.
      auto* b = m.find_widget<ui::Button>(key);
      return dynamic_cast<const ui::StyleBoxFlat&>(*b->style(ui::ButtonState::normal)).bg_color;
    };
    // The two badges swap roles with the language. The red channels must differ by more than 0.4,
    // so 0.9 against 0.4 passes while 0.9 against 0.6 is too close.
    EXPECT_GT(fill(en ? "btn_login_en" : "btn_login_vi").r,
              fill(en ? "btn_login_vi" : "btn_login_en").r + 0.4f);
  }
  // Outside "login" the card's status line keeps what it shows.
  m.find_widget<ui::Label>("auth_status_lbl")->set_text("[OK]");
  // The screen has to change before the language does: while the login screen is up, a language
  // switch writes the login hint into this label and "[OK]" would be lost.
  m.screens._set_ui_state(UiState::lobby);
  rig.i18n->set_lang("vi", true);
  EXPECT_EQ(m.find_widget<ui::Label>("auth_status_lbl")->text(), "[OK]");
  // Widgets that are gone are skipped.
  for (const char* key : {"btn_guest_ref", "login_server_lbl", "btn_priv_ref", "login_gen_opt",
                          "btn_login_en", "login_user_inp", "btn_login_ref"})
    m.find_widget(key)->queue_free();
  rig.i18n->set_lang("en", true);
  // This button read "♦ ĐĂNG KÝ" a moment ago, so the English text shows that the switch still
  // reached the remaining widgets.
  EXPECT_EQ(m.find_widget<ui::Button>("btn_open_reg_ref")->text(), "♦ REGISTER");
}

// Feeds replies straight into the result handler as action, success flag and reply body. Later
// steps rely on earlier ones, such as the dialog that the link step leaves open for the delete
// step to close.
TEST(AppShell, AccountActionsAndTheGuideFlag) {
  GameRig rig(RigOptions{});
  Main& m = *rig.main;
  m.init_main_scene();
  rig.i18n->set_lang("en");
  m.screens._set_ui_state(UiState::lobby);
  // On failure the reply's own error text becomes the toast.
  m.shell._on_account_action_result("link", false, {{"ok", false}, {"error", "Name taken"}});
  EXPECT_EQ(rig.toasts().back(), "Name taken");
  EXPECT_EQ(rig.sounds().back(), "sfx_hit.ogg");
  // A successful link while no dialog shows opens none; with one showing, the settings come
  // back, rebuilt.
  m.shell._on_account_action_result("link", true, {{"ok", true}});
  EXPECT_FALSE(m.modal.is_open());
  // Any open dialog will do here. The garage is used because its title and kind differ from those
  // of the settings, so the checks below can tell that it was replaced.
  m.modal._clear_modal("Garage", GARAGE_MODAL);
  m.shell._on_account_action_result("link", true, {{"ok", true}});
  EXPECT_EQ(rig.toasts().back(), "Account linked! +100 CP");
  EXPECT_EQ(rig.sounds().back(), "sfx_win.ogg");
  ASSERT_TRUE(m.modal.is_open());
  EXPECT_EQ(m.modal.modal_title_lbl->text(), "♦ SYSTEM SETTINGS");
  EXPECT_EQ(m.modal._active_modal_kind, NO_MODAL_KIND.name);
  const size_t sounds = rig.sounds().size();
  // An empty message counts as none, so the built-in text is shown. Deletion also closes the
  // settings dialog and leads back to the login screen.
  m.shell._on_account_action_result("delete", true, {{"ok", true}, {"message", ""}});
  EXPECT_EQ(rig.toasts().back(), "Account permanently deleted.");
  EXPECT_EQ(rig.sounds().size(), sounds);  // no sound
  EXPECT_FALSE(m.modal.is_open());
  EXPECT_EQ(m.screens.ui_state, UiState::login);
  // An action the handler does not know adds no toast, even with a success flag and a message, so
  // the last toast is still the one from the deletion.
  m.shell._on_account_action_result("rename", true, {{"message", "x"}});
  EXPECT_EQ(rig.toasts().back(), "Account permanently deleted.");
  // Natively the guide flag lasts for the run.
  EXPECT_FALSE(m.shell._has_seen_v13_guide());
  m.shell._mark_guide_seen();
  EXPECT_TRUE(m.shell._has_seen_v13_guide());
  // The countdown reads the clock's UTC time: 12:30 leaves 11 h 30 min.
  rig.clock.set_unix_base_msec(1798761600000 + (12 * 3600 + 30 * 60) * 1000LL -
                               static_cast<int64_t>(rig.clock.ticks_msec()));
  // The base starts from a whole multiple of 86,400,000 ms, a UTC midnight. 12 h 30 min is 45,000
  // s, and 86,400 - 45,000 = 41,400 s, which is 11 h 30 min. The ticks already counted are
  // subtracted so that base plus ticks lands on 12:30.
  EXPECT_EQ(m.shell._utc_reset_countdown(), "Daily Reset in 11h 30m (UTC)");
}

TEST(AppShell, GuideFlagOnTheWeb) {
  platform::FakeHostPage page;
  page.origin = "https://play.test";
  page.storage_set("zv_guide_v13_ack", "yes");
  // The rig gets a pointer to the page, so the page is declared first and outlives it.
  GameRig rig(RigOptions{.page = &page});
  Main& m = *rig.main;
  m.init_main_scene();
  EXPECT_FALSE(m.shell._has_seen_v13_guide());  // only "1" counts
  m.shell._mark_guide_seen();
  // The mark overwrites the earlier "yes" in the page's storage, which is where the flag is kept
  // on the web.
  EXPECT_EQ(page.storage_get("zv_guide_v13_ack"), "1");
  EXPECT_TRUE(m.shell._has_seen_v13_guide());
}

struct WebRig {
  // The page is filled in before the rig is built, so its functions and the mobile flag are
  // already there when the client starts.
  WebRig() {
    page.origin = "https://play.test";
    page.functions = {"__zvOpenMobileInput",  "__zvConsumeMobileInput", "__zvVoiceGetState",
                      "__zvVoicePopOutgoing", "__zvVoiceToggleMic",     "__zvVoiceSetMute",
                      "__zvVoicePlayChunk"};
    page.globals = {{"__KESTROM_IS_MOBILE__", true}};
    rig = std::make_unique<GameRig>(RigOptions{.page = &page});
    rig->main->init_main_scene();
  }
  // Counts calls since the rig was made, start-up included, so tests compare with an earlier count
  // where they need a difference. A name that was not called gives 0.
  size_t calls(const std::string& name) const {
    size_t n = 0;
    for (auto& c : page.calls) n += c.name == name;
    return n;
  }
  // Must stay above rig: members are destroyed in reverse order, and the rig holds this object's
  // address. For the same reason a WebRig must not be moved.
  platform::FakeHostPage page;
  std::unique_ptr<GameRig> rig;
};

TEST(HostBridge, PageSaysMobile) {
  WebRig w;
  HostBridge& d = w.rig->main->device;
  EXPECT_TRUE(d.is_mobile_device());
  EXPECT_FLOAT_EQ(w.rig->main->kit.canvas->content_scale(), 1.24f);
  EXPECT_TRUE(w.rig->main->controls.show_touch_controls);
  platform::FakeHostPage text_flag;
  // The flag has to be a JSON boolean; the string "true" leaves the client in its desktop mode.
  text_flag.globals = {{"__KESTROM_IS_MOBILE__", "true"}};
  GameRig rig(RigOptions{.page = &text_flag});
  rig.main->init_main_scene();
  EXPECT_FALSE(rig.main->device.is_mobile_device());
}

TEST(HostBridge, TapOnABoundFieldOpensThePageInput) {
  WebRig w;
  Main& m = *w.rig->main;
  m.login._show_auth_overlay("login");
  ASSERT_TRUE(w.rig->click("login_user_inp"));  // a mouse press counts on a mobile device
  ASSERT_EQ(w.calls("__zvOpenMobileInput"), 1u);
  // The first argument is the request id. The scripted reply below carries the same 1 as its
  // reqId, and the second argument matches the field's English placeholder.
  EXPECT_EQ(w.page.calls.back().args[0], 1);
  EXPECT_EQ(w.page.calls.back().args[1], "Username");
  w.page.results["__zvConsumeMobileInput"] =
      json_dump(Json{{"reqId", 1}, {"submitted", true}, {"text", "thumb_racer"}});
  // The reply is picked up by polling in a frame, so it must be scripted before this step. Once
  // the submitted text is in the field, the request is closed.
  w.rig->step(1.0 / 60);
  EXPECT_EQ(m.find_widget<ui::LineEdit>("login_user_inp")->text(), "thumb_racer");
  EXPECT_FALSE(m.device.keyboard.request_open());
}

TEST(HostBridge, VoicePollCadenceAndTheMicOutsideRooms) {
  WebRig w;
  Main& m = *w.rig->main;
  HostBridge& d = m.device;
  // Turning the mic on in the lobby: the toast, then off again at the next frame.
  m.screens._set_ui_state(UiState::lobby);
  d._toggle_voice_mic();
  EXPECT_TRUE(d.voice_mic_on());
  EXPECT_EQ(w.rig->toasts().back(), "Mic ON — Teammates in room can hear you!");
  w.rig->step(1.0 / 60);
  EXPECT_FALSE(d.voice_mic_on());
  ASSERT_EQ(w.page.calls.back().name, "__zvVoiceToggleMic");
  EXPECT_EQ(w.page.calls.back().args, Json::array({true}));
  // In a room: at 60 fps the page is polled every 8th frame, one chunk sent per poll.
  m.screens._set_ui_state(UiState::room);
  d._toggle_voice_mic();
  w.page.results["__zvVoicePopOutgoing"] = "chunk-x";
  // 24 frames at one poll per 8 give 3 polls. The count also covers the single lobby frame above,
  // which therefore added none.
  for (int i = 0; i < 24; ++i) m.update_frame(1.0 / 60);
  EXPECT_EQ(w.calls("__zvVoiceGetState"), 3u);
  EXPECT_EQ(w.calls("__zvVoicePopOutgoing"), 3u);
  // The page reports the permission refused: the mic goes off without telling it again.
  const size_t toggles = w.calls("__zvVoiceToggleMic");
  w.page.results["__zvVoiceGetState"] = R"({"status":"denied"})";
  // Eight frames are one full polling interval, so the refusal is certain to be read once.
  for (int i = 0; i < 8; ++i) m.update_frame(1.0 / 60);
  EXPECT_FALSE(d.voice_mic_on());
  EXPECT_EQ(w.calls("__zvVoiceToggleMic"), toggles);
  EXPECT_EQ(w.rig->toasts().back(), "Mic permission denied by browser!");
}

TEST(HostBridge, IncomingVoiceBannerMuteAndCap) {
  WebRig w;
  Main& m = *w.rig->main;
  HostBridge& d = m.device;
  d._on_voice_audio({{"uid", 7}, {"nickname", "Kit"}, {"chunk", "abc"}});
  EXPECT_EQ(w.page.calls.back().name, "__zvVoicePlayChunk");
  EXPECT_EQ(w.page.calls.back().args, Json::array({7, "abc"}));
  ASSERT_TRUE(d._voice_speaking_pill);
  EXPECT_TRUE(d._voice_speaking_pill->visible());
  EXPECT_EQ(d._voice_speaking_lbl->text(), "♦ [MIC] Kit speaking...");
  // 90 frames of 1/60 s make 1.5 s without a new chunk, long enough for the banner to hide.
  for (int i = 0; i < 90; ++i) m.update_frame(1.0 / 60);  // 1.5 s
  EXPECT_FALSE(d._voice_speaking_pill->visible());
  // In a race the speaker's kart wears the word in place of its bubble; a racer without a node
  // gets only the banner.
  m.screens._set_ui_state(UiState::racing);
  m.racers.racer_nodes[7].root = m.scene_root()->add_child(gfx::make_node<gfx::Node3D>("Kart7"));
  // Puts an ordinary bubble on the kart first, with font size 42 and 3.2 s to run. The 38 and 1.3
  // checked below can then come only from the voice bubble that took its place.
  m.frame_state.place_kart_bubble(7, "[ GG ]", 42, 10, {1, 1, 0, 1}, {0, 0, 0, 1}, 3.2);
  d._on_voice_audio({{"uid", 7}, {"nickname", "Kit"}, {"chunk", "abc"}});
  ASSERT_EQ(m.frame_state._kart_chat_bubbles.count(7), 1u);
  const gfx::Label3D* mic = m.frame_state._kart_chat_bubbles[7].lbl.get();
  ASSERT_TRUE(mic);
  EXPECT_EQ(mic->text, "[MIC] Kit");
  EXPECT_EQ(mic->font_size, 38);
  // Exact equality holds because no frame has run since the chunk arrived, so the timer has not
  // counted down yet.
  EXPECT_DOUBLE_EQ(m.frame_state._kart_chat_bubbles[7].t, 1.3);
  d._on_voice_audio({{"uid", 8}, {"nickname", "Zed"}, {"chunk", "abc"}});
  EXPECT_EQ(m.frame_state._kart_chat_bubbles.count(8), 0u);
  m.screens._set_ui_state(UiState::lobby);
  // Lets the banner raised by racer 8 run out. Otherwise it could still be showing when the muted
  // case checks that no banner is visible.
  for (int i = 0; i < 90; ++i) m.update_frame(1.0 / 60);
  // An oversized chunk never reaches the page.
  const size_t plays = w.calls("__zvVoicePlayChunk");
  // 256 * 1024 + 1 is 262,145 bytes, one more than 256 KiB.
  d._on_voice_audio({{"uid", 7}, {"chunk", std::string(256 * 1024 + 1, 'a')}});
  EXPECT_EQ(w.calls("__zvVoicePlayChunk"), plays);
  // Muted: neither played nor announced.
  d._toggle_voice_speaker();
  // The page is told the new mute state, true for muted.
  EXPECT_EQ(w.page.calls.back().args, Json::array({true}));
  EXPECT_EQ(w.rig->toasts().back(), "Voice Speaker MUTED");
  d._on_voice_audio({{"uid", 7}, {"chunk", "abc"}});
  EXPECT_EQ(w.calls("__zvVoicePlayChunk"), plays);
  EXPECT_FALSE(d._voice_speaking_pill->visible());
}

// Without a host page the mic cannot turn on, so the press gives a hint instead. Incoming voice
// still raises the banner, which does not depend on the page playing the chunk.
TEST(HostBridge, NativeMicOpensQuickChatToastAndBannerStillShows) {
  GameRig rig(RigOptions{});
  Main& m = *rig.main;
  m.init_main_scene();
  m.device._toggle_voice_mic();
  EXPECT_FALSE(m.device.voice_mic_on());
  EXPECT_EQ(rig.toasts().back(), "Quick Chat opened! Live Voice Mic runs on Web/PWA.");
  m.device._on_voice_audio({{"uid", 1}, {"nickname", "Nat"}, {"chunk", "zz"}});
  EXPECT_TRUE(m.device._voice_speaking_pill->visible());
}

}  // namespace
}  // namespace zv::testrig

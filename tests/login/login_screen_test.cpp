// The login screen driven through the real Main: the entry actions and their checks, the Enter
// routing and its debounce, the auth card's modes and the overlay that blocks what lies behind,
// the layout at both sizes, the saved slots, the sign-in result and switching account.
#include "core/login_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/widget_kit.h"
#include "engine/platform/keys.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/style_box.h"
#include "lobby/social.h"
#include "progression/evolution.h"
#include "progression/trade.h"
#include "support/game_rig.h"

namespace zv::testrig {
namespace {

net::HttpResponse ok_reply(const Json& j) { return {net::HttpResult::ok, 200, json_dump(j)}; }

// A rig with the login screen built and the account API answering (or not) by route.
struct LoginRig {
  explicit LoginRig(int w = 1280, int h = 720) : rig(RigOptions{.width = w, .height = h}) {
    rig.main->init_main_scene();
  }
  Main& m() { return *rig.main; }
  LoginScreen& login() { return rig.main->login; }
  std::vector<std::string> auth_posts() const {
    std::vector<std::string> out;
    for (auto& u : rig.http.urls)
      if (u.find("/api/v1/auth/") != std::string::npos) out.push_back(u.substr(u.rfind('/') + 1));
    return out;
  }
  std::string status(const char* key) {
    auto* l = m().find_widget<ui::Label>(key);
    return l ? l->text() : "<none>";
  }
  void answer_logins(const std::string& nickname) {
    rig.http.route("/api/v1/auth/login", [nickname](const net::HttpRequest&) {
      return ok_reply({{"ok", true},
                       {"token", "T1"},
                       {"resumeToken", "R1"},
                       {"profile", {{"nickname", nickname}, {"level", 3}}}});
    });
  }
  GameRig rig;
};

TEST(LoginScreen, BuildsEveryKeyedWidgetWithTheCardHidden) {
  LoginRig r;
  for (const char* key : {"login_bg_art",
                          "login_logo_rect",
                          "login_title_lbl",
                          "btn_login_vi",
                          "btn_login_en",
                          "login_entry_dock",
                          "login_server_lbl",
                          "btn_open_login_ref",
                          "btn_open_reg_ref",
                          "btn_guest_ref",
                          "btn_priv_ref",
                          "btn_supp_ref",
                          "login_entry_status_lbl",
                          "login_card_ref",
                          "login_vbox_ref",
                          "login_tab_login",
                          "login_tab_reg",
                          "login_user_inp",
                          "login_pass_inp",
                          "login_reg_row",
                          "login_nick_inp",
                          "login_gen_opt",
                          "auth_status_lbl",
                          "btn_login_ref",
                          "btn_reg_ref"})
    EXPECT_NE(r.m().find_widget(key), nullptr) << key;
  EXPECT_FALSE(r.login()._login_auth_overlay->visible());
  EXPECT_FALSE(r.login()._login_slots_box->visible());
  EXPECT_EQ(r.login().login_mode(), "login");
  EXPECT_TRUE(r.m().find_widget<ui::LineEdit>("login_pass_inp")->secret());
  // The logo loaded, so the text title stays hidden.
  EXPECT_FALSE(r.m().find_widget("login_title_lbl")->visible());
  EXPECT_TRUE(r.login().login_panel->is_visible_in_tree());
}

// The login screen's art with some of it missing from the package: the backdrop falls back to the
// second image and then to none, a missing logo shows the text title, a missing gold face makes the
// open-login button the orange panel. Each screen still lays out and animates.
struct ArtCase {
  std::vector<std::string> hidden;
  const char* backdrop;  // the image the backdrop shows, or null for none
  bool logo;
  bool gold_face;
};

TEST(LoginScreen, MissingArtFallsBack) {
  constexpr const char* KEY_ART = "assets/ui/apple_art/hero_zorvik.jpg";
  constexpr const char* SECOND = "assets/ui/loader/hero-slide-0.png";
  constexpr const char* LOGO = "assets/ui/apple_art/logo_zorvik.png";
  constexpr const char* GOLD = "assets/ui/apple_art/btn_cta_gold.jpg";
  for (const ArtCase& c :
       {ArtCase{{}, KEY_ART, true, true}, ArtCase{{KEY_ART}, SECOND, true, true},
        ArtCase{{KEY_ART, SECOND}, nullptr, true, true}, ArtCase{{LOGO}, KEY_ART, false, true},
        ArtCase{{GOLD}, KEY_ART, true, false},
        ArtCase{{KEY_ART, SECOND, LOGO, GOLD}, nullptr, false, false}}) {
    const std::string name = c.hidden.empty() ? "nothing hidden" : "hidden from " + c.hidden[0];
    GameRig rig(RigOptions{.hidden_assets = c.hidden});
    Main& m = *rig.main;
    m.init_main_scene();
    auto* bg = m.find_widget<ui::TextureRect>("login_bg_art");
    ASSERT_EQ(bg != nullptr, c.backdrop != nullptr) << name;
    if (bg) {
      const ui::TextureRef want = m.kit.ui_texture(c.backdrop);
      ASSERT_TRUE(want.valid()) << name;
      EXPECT_EQ(bg->texture().id, want.id) << name;
    }
    EXPECT_EQ(m.find_widget("login_logo_rect") != nullptr, c.logo) << name;
    EXPECT_EQ(m.find_widget("login_title_lbl")->visible(), !c.logo) << name;
    auto* open_login = m.find_widget<ui::Button>("btn_open_login_ref");
    for (ui::ButtonState s :
         {ui::ButtonState::normal, ui::ButtonState::hover, ui::ButtonState::pressed}) {
      const ui::StyleBox* style = open_login->style(s).get();
      if (c.gold_face) {
        EXPECT_NE(dynamic_cast<const ui::StyleBoxTexture*>(style), nullptr) << name;
      } else {
        auto* flat = dynamic_cast<const ui::StyleBoxFlat*>(style);
        ASSERT_NE(flat, nullptr) << name;
        EXPECT_FLOAT_EQ(flat->corner_radius[0], 14) << name;
        EXPECT_FLOAT_EQ(flat->content_margin[ui::SIDE_LEFT], 22) << name;
        EXPECT_GT(flat->bg_color.r, flat->bg_color.b) << name;  // orange
      }
    }
    // The layout and the breathing zoom run with whatever was built.
    m.login._layout_login_responsive();
    rig.step(0.5);
    m.kit.canvas->update_layout();
    if (bg) {
      EXPECT_NE(bg->scale().x, 1.0f) << name;
    }
    const ui::Rect2 dock = m.find_widget("login_entry_dock")->global_rect();
    EXPECT_LE(dock.pos.y + dock.size.y, 720) << name;
  }
}

TEST(LoginScreen, EmptyFieldsSendNothingAndSayWhy) {
  LoginRig r;
  ASSERT_TRUE(r.rig.click("btn_open_login_ref"));
  ASSERT_TRUE(r.login()._login_auth_overlay->visible());
  ASSERT_TRUE(r.rig.type("login_user_inp", "   "));
  ASSERT_TRUE(r.rig.type("login_pass_inp", "pw"));
  ASSERT_TRUE(r.rig.click("btn_login_ref"));
  EXPECT_TRUE(r.auth_posts().empty());
  EXPECT_EQ(r.status("auth_status_lbl"), "Please enter username & password!");
  EXPECT_FALSE(r.m().find_widget<ui::Button>("btn_login_ref")->disabled());
  // The refused press still counts for the debounce: a press 1 s later is dropped silently.
  r.rig.step(1.0);
  r.m().find_widget<ui::LineEdit>("login_user_inp")->set_text("ace");
  ASSERT_TRUE(r.rig.click("btn_login_ref"));
  EXPECT_TRUE(r.auth_posts().empty());
  r.rig.step(0.5);
  ASSERT_TRUE(r.rig.click("btn_login_ref"));
  EXPECT_EQ(r.auth_posts(), (std::vector<std::string>{"login"}));
  EXPECT_EQ(r.login()._last_login_user, "ace");
  EXPECT_EQ(r.login()._last_login_pass, "pw");
  EXPECT_TRUE(r.m().find_widget<ui::Button>("btn_login_ref")->disabled());
}

// Enter in the password field: one request per 1400 ms, and none while the form's own sign-in
// still waits for its reply.
TEST(LoginScreen, EnterPathDebounceAndTheWaitingForm) {
  LoginRig r;
  r.rig.click("btn_open_login_ref");
  r.rig.type("login_user_inp", "ace");
  r.rig.type("login_pass_inp", "pw");
  r.rig.key(platform::keys::KEY_ENTER);
  EXPECT_EQ(r.auth_posts().size(), 1u);
  r.rig.step(1.399);
  r.rig.key(platform::keys::KEY_ENTER);
  EXPECT_EQ(r.auth_posts().size(), 1u);
  // Past the debounce, but the first sign-in has no reply yet: still one request.
  r.rig.step(0.101);
  r.rig.key(platform::keys::KEY_ENTER);
  EXPECT_EQ(r.auth_posts().size(), 1u);
  // The reply comes back (a refusal): the form is free again.
  r.login()._on_auth_result(false, {{"ok", false}, {"error", "Wrong password"}});
  EXPECT_EQ(r.status("auth_status_lbl"), "[!] Wrong password");
  EXPECT_EQ(r.status("login_entry_status_lbl"), "[!] Wrong password");
  EXPECT_EQ(r.login()._last_login_pass, "");  // a failed attempt keeps no password
  r.rig.step(1.4);
  r.rig.key(platform::keys::KEY_ENTER);
  EXPECT_EQ(r.auth_posts().size(), 2u);
}

TEST(LoginScreen, RegisterModeByEnterWithItsDefaults) {
  LoginRig r;
  std::vector<Json> bodies;
  r.rig.http.route("/api/v1/auth/register", [&](const net::HttpRequest& q) {
    bodies.push_back(json_parse(q.body));
    return net::HttpResponse{net::HttpResult::ok, 400, R"({"ok":false,"error":"taken"})"};
  });
  r.rig.click("btn_open_reg_ref");
  EXPECT_EQ(r.login().login_mode(), "register");
  EXPECT_TRUE(r.m().find_widget("login_reg_row")->visible());
  EXPECT_TRUE(r.m().find_widget("btn_reg_ref")->visible());
  EXPECT_FALSE(r.m().find_widget("btn_login_ref")->visible());
  r.rig.type("login_user_inp", " newbie ");
  r.rig.type("login_pass_inp", "pw 1");
  r.rig.key(platform::keys::KEY_ENTER);
  r.rig.step(0.02);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(jstr(bodies[0], "username"), "newbie");
  EXPECT_EQ(jstr(bodies[0], "password"), "pw 1");
  EXPECT_EQ(jstr(bodies[0], "nickname"), "newbie");
  EXPECT_EQ(jstr(bodies[0], "gender"), "M");
  r.m().find_widget<ui::OptionButton>("login_gen_opt")->select(1);
  r.m().find_widget<ui::LineEdit>("login_nick_inp")->set_text("Nova");
  r.rig.step(1.4);
  r.rig.click("btn_reg_ref");
  r.rig.step(0.02);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(jstr(bodies[1], "nickname"), "Nova");
  EXPECT_EQ(jstr(bodies[1], "gender"), "F");
}

TEST(LoginScreen, GuestAndLoginDebounceApart) {
  LoginRig r;
  ASSERT_TRUE(r.rig.click("btn_guest_ref"));
  auto* guest = r.m().find_widget<ui::Button>("btn_guest_ref");
  EXPECT_TRUE(guest->disabled());
  EXPECT_EQ(r.status("login_entry_status_lbl"), r.rig.i18n->t("connecting"));
  EXPECT_EQ(r.auth_posts(), (std::vector<std::string>{"guest"}));
  // The login form is its own action: a press right after the guest one goes out.
  r.rig.click("btn_open_login_ref");
  r.rig.type("login_user_inp", "ace");
  r.rig.type("login_pass_inp", "pw");
  r.rig.click("btn_login_ref");
  EXPECT_EQ(r.auth_posts(), (std::vector<std::string>{"guest", "login"}));
  r.login()._on_auth_result(false, {{"ok", false}});
  EXPECT_FALSE(guest->disabled());
  EXPECT_EQ(r.status("auth_status_lbl"), "[!] Auth failed");
}

TEST(LoginScreen, TheServersErrorTextIsGlyphFiltered) {
  LoginRig r;
  r.login()._on_auth_result(false, {{"ok", false}, {"error", "Sai mật khẩu ☃\U0001F600!"}});
  EXPECT_EQ(r.status("auth_status_lbl"), "[!] Sai mật khẩu !");
  EXPECT_EQ(r.status("login_entry_status_lbl"), "[!] Sai mật khẩu !");
}

TEST(LoginScreen, OverlayTakesThePressesBehindTheCard) {
  LoginRig r;
  r.rig.click("btn_open_login_ref");
  ASSERT_TRUE(r.login()._login_auth_overlay->visible());
  // The dock, the badges and the footer lie under the dim layer: their clicks do nothing.
  const std::string lang = r.rig.i18n->lang();
  const char* other = lang == "en" ? "btn_login_vi" : "btn_login_en";
  r.rig.click("btn_guest_ref");
  r.rig.click(other);
  r.rig.click("btn_priv_ref");
  EXPECT_TRUE(r.auth_posts().empty());
  EXPECT_EQ(r.rig.i18n->lang(), lang);
  // The card's own close button works.
  ASSERT_TRUE(r.rig.click(*r.m().find_widget("login_tab_login")->parent()->children().back()));
  EXPECT_FALSE(r.login()._login_auth_overlay->visible());
  r.rig.click(other);
  EXPECT_NE(r.rig.i18n->lang(), lang);
}

struct SizeCase {
  int w, h;
  float dock_h, dock_gap, card_w, card_h_login, card_h_reg;
};

TEST(LoginScreen, LayoutAtBothSizes) {
  for (const SizeCase& c :
       {SizeCase{1280, 720, 142, 24, 404, 276, 324}, SizeCase{900, 480, 124, 14, 388, 236, 276}}) {
    LoginRig r(c.w, c.h);
    r.m().kit.canvas->update_layout();
    const ui::Rect2 dock = r.m().find_widget("login_entry_dock")->global_rect();
    EXPECT_GE(dock.size.y, c.dock_h) << c.w;  // or its content's height, growing upward
    EXPECT_FLOAT_EQ(c.h - (dock.pos.y + dock.size.y), c.dock_gap) << c.w;
    EXPECT_FLOAT_EQ(dock.pos.x + dock.size.x / 2, c.w / 2.0f) << c.w;
    r.rig.click("btn_open_login_ref");
    r.m().kit.canvas->update_layout();
    ui::Rect2 card = r.m().find_widget("login_card_ref")->global_rect();
    EXPECT_FLOAT_EQ(card.size.x, c.card_w) << c.w;
    EXPECT_GE(card.size.y, c.card_h_login) << c.w;
    r.rig.click("login_tab_reg");
    r.m().kit.canvas->update_layout();
    card = r.m().find_widget("login_card_ref")->global_rect();
    EXPECT_GE(card.size.y, c.card_h_reg) << c.w;
    // Everything on the card stays inside the window.
    EXPECT_GE(card.pos.y, 0) << c.w;
    EXPECT_LE(card.pos.y + card.size.y, c.h) << c.w;
  }
}

TEST(LoginScreen, SuccessSavesTheSlotAndForgetsThePassword) {
  LoginRig r;
  r.answer_logins("Ace Racer");
  r.rig.click("btn_open_login_ref");
  r.rig.type("login_user_inp", "ace");
  r.rig.type("login_pass_inp", "pw-ace");
  r.rig.click("btn_login_ref");
  r.rig.step(0.02);
  EXPECT_FALSE(r.login()._login_auth_overlay->visible());
  EXPECT_EQ(r.status("auth_status_lbl"), r.rig.i18n->t("auth_ok"));
  EXPECT_EQ(r.status("login_entry_status_lbl"), "");
  EXPECT_EQ(r.login()._last_login_pass, "");
  ASSERT_EQ(r.login()._saved_accounts->slots().size(), 1u);
  EXPECT_EQ(r.login()._saved_accounts->slots()[0].nick, "Ace Racer");
  EXPECT_TRUE(r.login()._login_slots_box->visible());
  // The stored list has the password only in sealed form.
  auto text = r.rig.storage.read("saved_accounts.json");
  ASSERT_TRUE(text);
  Json arr = json_parse(*text);
  ASSERT_TRUE(arr.is_array());
  EXPECT_NE(jstr(arr[0], "p"), "pw-ace");
  EXPECT_TRUE(platform::PasswordVault::is_sealed(jstr(arr[0], "p")));
}

TEST(LoginScreen, GuestNeverBecomesASlot) {
  LoginRig r;
  r.rig.http.route("/api/v1/auth/guest", [](const net::HttpRequest&) {
    return ok_reply({{"ok", true},
                     {"token", "T"},
                     {"username", "guest_1"},
                     {"guestPassword", "gp"},
                     {"profile", {{"nickname", "Guest"}}}});
  });
  r.login()._last_login_user = "left";
  r.login()._last_login_pass = "over";
  r.rig.click("btn_guest_ref");
  r.rig.step(0.02);
  EXPECT_TRUE(r.login()._saved_accounts->slots().empty());
  EXPECT_FALSE(r.rig.storage.exists("saved_accounts.json"));
  EXPECT_EQ(r.m().find_widget<ui::Button>("btn_guest_ref")->text(), "► PLAY NOW");
}

TEST(LoginScreen, SlotsRenderNewestFirstAndSignInOrRemove) {
  LoginRig r;
  LoginScreen& l = r.login();
  l._save_account_slot("driver_c", "pc", "C");
  l._save_account_slot("driver_b", "pb", "B");
  l._save_account_slot("driver_a", "pa", "A");
  l._save_account_slot("DRIVER_A", "pa2", "Ace Of The Night Drive");
  l._save_account_slot("driver_d", "pd", "");
  r.m().kit.canvas->update_layout();
  ui::HBoxContainer* box = l._login_slots_box.get();
  ASSERT_EQ(box->child_count(), 3);
  auto slot_btn = [&](int i) {
    return dynamic_cast<ui::Button*>(box->children()[static_cast<size_t>(i)]->children()[0].get());
  };
  EXPECT_EQ(slot_btn(0)->text(), "♦ driver_d");
  EXPECT_EQ(slot_btn(1)->text(), "♦ Ace Of The");  // ten code points
  EXPECT_EQ(slot_btn(2)->text(), "♦ B");
  // A slot press signs in at once, without the card.
  ASSERT_TRUE(r.rig.click(*slot_btn(1)));
  EXPECT_EQ(r.auth_posts(), (std::vector<std::string>{"login"}));
  EXPECT_EQ(r.m().find_widget<ui::LineEdit>("login_user_inp")->text(), "DRIVER_A");
  EXPECT_EQ(l._last_login_user, "DRIVER_A");
  EXPECT_FALSE(l._login_auth_overlay->visible());
  // Its "X" removes it.
  ASSERT_TRUE(r.rig.click(*box->children()[2]->children()[1]));
  r.m().kit.canvas->update_layout();
  ASSERT_EQ(l._saved_accounts->slots().size(), 2u);
  EXPECT_EQ(l._saved_accounts->slots()[1].u, "DRIVER_A");
}

TEST(LoginScreen, ASecondStartShowsTheSlotAndFillsTheForm) {
  platform::MemoryStorage kept;
  {
    LoginRig r;
    r.login()._save_account_slot("ace", "pw-ace", "Ace");
    kept.files = r.rig.storage.files;
  }
  GameRig second(RigOptions{});
  second.storage.files = kept.files;
  second.main->init_main_scene();
  LoginScreen& l = second.main->login;
  EXPECT_TRUE(l._login_slots_box->visible());
  EXPECT_EQ(second.main->find_widget<ui::LineEdit>("login_user_inp")->text(), "ace");
  EXPECT_EQ(second.main->find_widget<ui::LineEdit>("login_pass_inp")->text(), "pw-ace");
}

TEST(LoginScreen, SwitchAccountEndsTheSessionAndEmptiesEveryCache) {
  LoginRig r;
  Main& m = r.m();
  std::vector<std::string> cache = {"room 7", "friend list"};
  m.session_resets.add("test cache", [&] { cache.clear(); });
  r.answer_logins("Ace");
  r.rig.click("btn_open_login_ref");
  r.rig.type("login_user_inp", "ace");
  r.rig.type("login_pass_inp", "pw");
  r.rig.click("btn_login_ref");
  r.rig.step(0.1);
  ASSERT_EQ(r.rig.sockets_made, 1);
  m.screens._set_ui_state(UiState::lobby);
  // The account's own records, as the server sends them.
  r.rig.feed("S2C_SOCIAL_LIST", {{"friends", Json::array({{{"uid", 7}, {"nickname", "Lan"}}})}});
  r.rig.feed("S2C_EVOLUTION_STATE", {{"evolution", {{"dailyChallenge", {{"progress", 1}}}}},
                                     {"challengeResult", {{"code", "G1"}}}});
  r.rig.feed("S2C_TRADE_STATE", {{"status", "open"}, {"trade", {{"id", "t-1"}}}});
  ASSERT_FALSE(m.social.social_data_cache().empty());
  ASSERT_FALSE(m.evolution._evolution_data.empty());
  ASSERT_FALSE(m.trade.active_trade.empty());
  m.login._last_login_user = "ace";
  m.login._logout_to_switch_account();
  EXPECT_TRUE(cache.empty());
  EXPECT_TRUE(m.social.social_data_cache().empty());
  EXPECT_TRUE(m.evolution._evolution_data.empty());
  EXPECT_TRUE(m.evolution._last_challenge_result.empty());
  EXPECT_TRUE(m.trade.active_trade.empty());
  EXPECT_EQ(m.login._last_login_user, "");
  EXPECT_EQ(m.screens.ui_state, UiState::login);
  EXPECT_TRUE(r.rig.net->auth_token.empty());
  EXPECT_TRUE(r.rig.net->profile.empty());
  EXPECT_FALSE(m.login._login_auth_overlay->visible());
  EXPECT_EQ(r.status("login_entry_status_lbl"),
            m.text_helpers._is_en() ? "Pick a saved account below or tap PLAY NOW!"
                                    : "Chọn tài khoản bên dưới hoặc nhấn CHƠI NGAY!");
  // No reconnect follows, however long the client waits.
  r.rig.step(5.0);
  EXPECT_EQ(r.rig.sockets_made, 1);
  // Net ending the session by itself (an account deletion) runs the same resets.
  cache.push_back("again");
  r.rig.net->end_session();
  EXPECT_TRUE(cache.empty());
}

// The key art is drawn by the login screen alone: its texture is freed while another screen
// shows (the asset cache lets go of it too) and loaded again, the same picture, on return.
TEST(LoginArt, FreedWhileAnotherScreenShowsAndLoadedAgainOnReturn) {
  LoginRig r;
  Main& m = r.m();
  auto* bg = m.find_widget<ui::TextureRect>("login_bg_art");
  ASSERT_TRUE(bg);
  const ui::TextureRef at_login = bg->texture();
  ASSERT_TRUE(at_login.valid());
  for (std::string_view away : {UiState::lobby, UiState::room}) {
    m.screens._set_ui_state(away);
    EXPECT_FALSE(bg->texture().valid()) << away;
    EXPECT_FALSE(gfx::is_valid(gfx::TextureId{at_login.id, at_login.gen})) << away;
    m.screens._set_ui_state(UiState::login);
    const ui::TextureRef back = bg->texture();
    ASSERT_TRUE(back.valid()) << away;
    EXPECT_EQ(back.width, at_login.width);
    EXPECT_EQ(back.height, at_login.height);
    EXPECT_EQ(back.id, m.kit.ui_texture("assets/ui/apple_art/hero_zorvik.jpg").id)
        << "the cache holds it again";
  }
}

}  // namespace
}  // namespace zv::testrig

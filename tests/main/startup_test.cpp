// The start-up: its order, that it makes no contact with the server, that it ends in "login"
// with the lobby music requested in either language, and the page's challenge code.
#include <gtest/gtest.h>

#include "core/gfx_profile.h"
#include "core/host_bridge.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "progression/evolution.h"
#include "progression/progression.h"
#include "race/race_controls.h"
#include "support/game_rig.h"

namespace zv::maintest {
namespace {

// The expected startup_trace, step by step. Both start-up order tests compare it whole, so a step
// that is added, dropped or moved fails them. The web test also inserts its own entry at a fixed
// index, so a new step among the first six entries means changing that index too.
const std::vector<std::string> NATIVE_ORDER = {"_detect_device_and_safe_area",
                                               "_load_settings",
                                               "_setup_3d_environment",
                                               "_apply_graphics_profile",
                                               "_setup_showroom",
                                               "_setup_ui",
                                               "_load_saved_accounts",
                                               "_apply_responsive_layout",
                                               "connect_listeners",
                                               "play_bgm",
                                               "_apply_all_translations",
                                               "_set_ui_state"};

TEST(Startup, NativeOrderNoContactEndsInLogin) {
  MainRig rig;
  ASSERT_TRUE(rig.main);
  // The rig's constructor already leaves a Main in place; the traced steps happen in this call, so
  // the checks on trace and state come after it.
  rig.main->init_main_scene();
  Main& m = *rig.main;
  EXPECT_EQ(m.startup_trace, NATIVE_ORDER);
  EXPECT_EQ(m.screens.ui_state, "login");
  EXPECT_EQ(rig.assets->current_bgm(), "bgm_lobby_1.ogg");
  // No page was given to the rig, so the page pointer stays null and no challenge code can be
  // read.
  EXPECT_EQ(m._js_win, nullptr);
  EXPECT_TRUE(m.evolution._pending_challenge_code.empty());
  // Each service event has exactly the main scene as its listener.
  EXPECT_EQ(rig.net->packet_received.listener_count(), 1u);
  EXPECT_EQ(rig.net->auth_result.listener_count(), 1u);
  EXPECT_EQ(rig.net->account_action_result.listener_count(), 1u);
  EXPECT_EQ(rig.i18n->lang_changed.listener_count(), 1u);
  // A few frames later still nothing has reached out to the server.
  for (int i = 0; i < 30; ++i) rig.step(1.0 / 60);
  EXPECT_EQ(rig.sockets_made, 0);
  EXPECT_TRUE(rig.http.urls.empty());
  // Shows that the frames did poll HTTP. Without it, the empty URL list could simply mean that the
  // loop never ran.
  EXPECT_GT(rig.http.polls, 0);
  EXPECT_EQ(m.screens.ui_state, "login");
}

TEST(Startup, ListenersLeaveWithTheScene) {
  MainRig rig;
  rig.main->init_main_scene();
  // Ends just the scene. The rig's net and i18n services live on, so their counts can still be
  // read; a connection left behind would show as 1 and would call into a destroyed Main.
  rig.main.reset();
  EXPECT_EQ(rig.net->packet_received.listener_count(), 0u);
  EXPECT_EQ(rig.i18n->lang_changed.listener_count(), 0u);
}

struct LangCase {
  const char* lang;
};
class StartupLang : public ::testing::TestWithParam<const char*> {};

TEST_P(StartupLang, WebPageCodeAndLanguage) {
  // Declared before the rig because the scene keeps a pointer to it: locals are destroyed in
  // reverse order, so the page outlives its user.
  platform::FakeHostPage page;
  page.origin = "https://play.zorvik.net";
  page.href = "https://play.zorvik.net/";
  page.globals["__KESTROM_INITIAL_LANG__"] = GetParam();
  // Lower case with stray spaces on purpose: the code is expected trimmed and in capitals, "
  // ghost-7ab " becoming "GHOST-7AB".
  page.globals["__ZV_CHALLENGE_CODE__"] = "  ghost-7ab ";
  MainRig rig(1280, 720, &page);
  rig.main->init_main_scene();
  Main& m = *rig.main;
  EXPECT_EQ(rig.i18n->lang(), GetParam());
  EXPECT_EQ(m._js_win, &page);
  EXPECT_EQ(m.evolution._pending_challenge_code, "GHOST-7AB");
  std::vector<std::string> web = NATIVE_ORDER;
  // Index 6 puts the page's step after "_setup_ui" and before "_load_saved_accounts". The rest of
  // the order must equal the native one.
  web.insert(web.begin() + 6, "challenge_code");
  EXPECT_EQ(m.startup_trace, web);
  EXPECT_EQ(m.screens.ui_state, "login");
  EXPECT_EQ(rig.assets->current_bgm(), "bgm_lobby_1.ogg");
  EXPECT_EQ(rig.sockets_made, 0);
  EXPECT_TRUE(rig.http.urls.empty());
}

INSTANTIATE_TEST_SUITE_P(Langs, StartupLang, ::testing::Values("vi", "en"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           // The language doubles as the test's name suffix, which GoogleTest
                           // allows to hold just letters, digits and underscores.
                           return std::string(i.param);
                         });

TEST(Startup, ChallengeCodeThatIsNoTextIsIgnored) {
  platform::FakeHostPage page;
  // The page's globals can hold values of other types; a number must neither fail the start nor
  // turn into the text "42".
  page.globals["__ZV_CHALLENGE_CODE__"] = 42;
  MainRig rig(1280, 720, &page);
  rig.main->init_main_scene();
  EXPECT_TRUE(rig.main->evolution._pending_challenge_code.empty());
}

TEST(Startup, MobilePageGivesMobileMarginsAndScale) {
  platform::FakeHostPage page;
  page.globals["__KESTROM_IS_MOBILE__"] = true;
  // The window size is in pixels. Divided by the content scale of 1.24 checked below, it gives the
  // UI units from which the margins are worked out.
  MainRig rig(2340, 1080, &page);
  rig.main->init_main_scene();
  Main& m = *rig.main;
  EXPECT_TRUE(m.device.is_mobile_device());
  EXPECT_TRUE(m.controls.show_touch_controls);
  // The mobile flag alone turns on the touch controls and latches the automatic gas, while
  // steering by tilt stays off.
  EXPECT_TRUE(m.controls.auto_gas_latched);
  EXPECT_FALSE(m.controls.tilt_steer_enabled);
  EXPECT_FLOAT_EQ(m.kit.canvas->content_scale(), 1.24f);
  // 2340 × 1080 px is 1887 × 871 UI units: wide, so safe_x = clamp(47.2, 16, 34).
  EXPECT_FLOAT_EQ(m.device.safe_x(), 34.0f);
  EXPECT_FLOAT_EQ(m.device.safe_bot(), 8.0f);
  // Mobile "quality": no multisampling, glow and the far plane kept.
  EXPECT_EQ(m.graphics.viewport.msaa, 0);
  EXPECT_TRUE(m.world_env->environment.glow_enabled);
  EXPECT_FLOAT_EQ(m.main_cam->far, 1600.0f);
}

}  // namespace
}  // namespace zv::maintest

// The text and camera helpers as the main scene runs them: the camera preset cycle, the showroom
// title and name, and a voice chunk that plays nothing.
#include <gtest/gtest.h>

#include "core/host_bridge.h"
#include "core/page_bridge.h"
#include "core/racer_names.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "dispatch/dispatch_rig.h"
#include "engine/ui/widgets.h"
#include "presentation/race_hud.h"
#include "presentation/showroom.h"
#include "race/kart_placement.h"

namespace zv::dispatchtest {
namespace {

// Drives three presentation helpers through a full rig and reads back what a player would see or
// hear. The tests put a few members in place by hand (a button, two labels, a speaker flag) and
// then trigger the helper by a direct call, a screen change or a fed server op. The rig gathers
// sounds, toasts and page calls as they happen, so a test clears them or lets them add up
// depending on whether it checks one step or several.
TEST(CameraPresetCycle, FarNearMidWithSoundAndToastEachTime) {
  DispatchRig rig;
  Main& m = rig.m();
  ASSERT_EQ(m.placement._cam_preset_idx, 1);
  m.hud.btn_cam_hud = m.kit.root_ctrl->add<ui::Button>("");
  const char* names[] = {"FAR", "NEAR", "MID"};
  for (const char* name : names) {
    rig.clear_records();
    rig.step(1.0);  // past the sound's replay gap
    m.hud._cycle_camera_preset();
    EXPECT_EQ(m.hud.btn_cam_hud->text(), name);
    EXPECT_EQ(rig.toast(), std::string("♦ Camera: ") + name);
    EXPECT_EQ(rig.sounds(), std::vector<std::string>{"sfx_item_get.ogg"});
  }
  EXPECT_EQ(m.placement._cam_preset_idx, 1);
  rig.i18n->set_lang("vi");
  m.hud._cycle_camera_preset();
  // Index 1 steps to 2 again, and the toast now takes the Vietnamese preset name.
  EXPECT_EQ(rig.toast(), "♦ Góc nhìn Camera: XA");
  EXPECT_EQ(m.hud._fmt_ms(-5), "00:00.00");
}

TEST(ShowroomTitle, ShownWithAProfileInLobbyAndRoomOnly) {
  DispatchRig rig;
  Main& m = rig.m();
  auto title = gfx::make_node<gfx::Label3D>("title");
  auto name = gfx::make_node<gfx::Label3D>("name");
  m.showroom._showroom_title_lbl = title.get();
  m.showroom._showroom_name_lbl = name.get();
  // The profile is read when the screen state is set, not when it is assigned here. Tier 4 gives
  // the [VIP4] title in the vip_high colours, and the empty nicknameEn falls back to nickname,
  // which loses its bidi mark and trailing space.
  m.net.profile = {{"nickname", "Tí \u202E"}, {"nicknameEn", ""}, {"vipTier", 4}};
  m.screens._set_ui_state(UiState::lobby);
  EXPECT_TRUE(title->visible);
  EXPECT_EQ(title->text, "♦ [VIP4] ♦");
  EXPECT_EQ(title->modulate, title_tier_colors("vip_high").color);
  EXPECT_EQ(title->outline_modulate, title_tier_colors("vip_high").outline);
  EXPECT_EQ(m.showroom.showroom_title_base_col(), title_tier_colors("vip_high").color);
  EXPECT_TRUE(name->visible);
  EXPECT_EQ(name->text, "Tí");
  m.screens._set_ui_state(UiState::racing);
  EXPECT_FALSE(title->visible);
  EXPECT_FALSE(name->visible);
  m.screens._set_ui_state(UiState::room);
  EXPECT_TRUE(title->visible);
  m.net.profile = Json::object();
  // The state is already room: the refresh has to run even without a change of screen, or the
  // title would outlive its profile.
  m.screens._set_ui_state(UiState::room);
  EXPECT_FALSE(title->visible);
  // Without labels the refresh has nothing to do.
  m.showroom._showroom_title_lbl = nullptr;
  m.showroom._showroom_name_lbl = nullptr;
  m.screens._set_ui_state(UiState::lobby);
}

TEST(VoiceChunk, EmptyOrMutedDoesNothing) {
  DispatchRig rig(true);
  rig.page.functions = {"__zvVoicePlayChunk"};
  rig.open_session();
  HostBridge& voice = rig.m().device;
  auto banner_shown = [&] {
    const ui::Control* pill = voice._voice_speaking_pill.get();
    return pill && pill->visible();
  };
  // Two reasons for silence are fed before one set of checks: an empty chunk while the speaker is
  // still on, then a filled one with the speaker muted.
  rig.feed("S2C_VOICE_AUDIO", {{"uid", 5}, {"nickname", "Lan"}, {"chunk", ""}});
  voice._voice_speaker_muted = true;
  rig.feed("S2C_VOICE_AUDIO", {{"uid", 5}, {"nickname", "Lan"}, {"chunk", "AAAA"}});
  EXPECT_TRUE(rig.page.calls.empty());
  EXPECT_FALSE(banner_shown());
  EXPECT_TRUE(rig.sounds().empty());
  EXPECT_EQ(rig.toast(), "");
  // The same chunk with the speaker on plays and names its speaker: the page and the banner
  // above are the ones that stayed silent.
  voice._voice_speaker_muted = false;
  rig.feed("S2C_VOICE_AUDIO", {{"uid", 5}, {"nickname", "Lan"}, {"chunk", "AAAA"}});
  ASSERT_EQ(rig.page.calls.size(), 1u);
  EXPECT_EQ(rig.page.calls[0].name, "__zvVoicePlayChunk");
  EXPECT_EQ(rig.page.calls[0].args, Json::array({5, "AAAA"}));
  EXPECT_TRUE(banner_shown());
  ASSERT_TRUE(voice._voice_speaking_lbl);
  EXPECT_NE(voice._voice_speaking_lbl->text().find("Lan"), std::string::npos);
}

}  // namespace
}  // namespace zv::dispatchtest

// The HUD as the start-up builds it: every member, where the groups sit on the desktop and the
// mobile profile, the pads' flags, the slot swap, quick chat and its op, re-translation.
#include <gtest/gtest.h>

#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/modal_window.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/widget_kit.h"
#include "engine/ui/widgets.h"
#include "hud/hud_fixture.h"
#include "presentation/coach.h"
#include "presentation/finish_screen.h"
#include "presentation/race_hud.h"
#include "race/kart_placement.h"
#include "race/race_controls.h"

namespace zv::testrig {
namespace {

// Walks one rig through build, race and lobby. The checks before race() see the HUD exactly as
// init_main_scene() left it, so a new check on a starting text or a hidden widget belongs above
// that call.
TEST(HudBuild, EveryMemberExistsAndTheHudShowsOnlyInRaces) {
  HudRig r;
  RaceHud& h = r.hud();
  // Each pointer is paired with its name because a null one could not name itself in the failure
  // message. The coach and finish panels come from their own objects, not from RaceHud, but are
  // built in the same start-up.
  const std::vector<std::pair<const char*, ui::Control*>> members = {
      {"race_hud", h.race_hud.get()},
      {"speed_lines_widget", h.speed_lines()},
      {"lbl_mode_hud_banner", h.lbl_mode_hud_banner.get()},
      {"race_slot_frame", h.race_slot_frame.get()},
      {"tex_slot_1", h.tex_slot_1.get()},
      {"tex_slot_2", h.tex_slot_2.get()},
      {"lbl_rank", h.lbl_rank.get()},
      {"rank_list_vbox", h.rank_list_vbox.get()},
      {"lbl_lap", h.lbl_lap.get()},
      {"lbl_timer", h.lbl_timer.get()},
      {"btn_auto_hud", h.btn_auto_hud.get()},
      {"btn_cam_hud", h.btn_cam_hud.get()},
      {"btn_quick_chat", h.btn_quick_chat.get()},
      {"_btn_race_mic", h._btn_race_mic.get()},
      {"_btn_race_spk", h._btn_race_spk.get()},
      {"btn_quit_race", h.btn_quit_race.get()},
      {"minimap_widget", h.minimap()},
      {"quick_chat_bar", h.quick_chat_bar.get()},
      {"cooper_bar_wrap", h.cooper_bar_wrap.get()},
      {"lbl_cooper_bar", h.lbl_cooper_bar.get()},
      {"cooper_prog", h.cooper_prog.get()},
      {"tacho_widget", h.tacho()},
      {"lbl_speed", h.lbl_speed.get()},
      {"lbl_boost_badge", h.lbl_boost_badge.get()},
      {"tex_n2o_bar", h.n2o_gauge()},
      {"tex_n2o_full_glow", h.tex_n2o_full_glow.get()},
      {"lbl_countdown", h.lbl_countdown.get()},
      {"lbl_callout", h.lbl_callout.get()},
      {"lbl_turn_warn", h.lbl_turn_warn.get()},
      {"lbl_wrong_way", h.lbl_wrong_way.get()},
      {"lbl_hazard_warn", h.lbl_hazard_warn.get()},
      {"lbl_finish_countdown", h.lbl_finish_countdown.get()},
      {"left_touch_pad", h.left_touch_pad.get()},
      {"right_touch_pad", h.right_touch_pad.get()},
      {"auto_status_pill", h.auto_status_pill.get()},
      {"lbl_auto_status", h.lbl_auto_status.get()},
      {"coach_panel", r.m().coach.coach_panel.get()},
      {"tut_pointer_panel", r.m().coach.tut_pointer_panel.get()},
      {"finish_panel", r.m().finish.finish_panel.get()},
      {"finish_vbox", h.finish_vbox.get()},
      {"btn_pad_left", h.btn_pad_left.get()},
      {"btn_pad_right", h.btn_pad_right.get()},
      {"btn_pad_reverse", h.btn_pad_reverse.get()},
      {"btn_pad_drift", h.btn_pad_drift.get()},
      {"btn_pad_nitro", h.btn_pad_nitro.get()},
      {"btn_pad_wjet", h.btn_pad_wjet.get()},
      {"btn_pad_brake", h.btn_pad_brake.get()},
      {"tex_pad_nitro_icon", h.tex_pad_nitro_icon.get()},
  };
  for (auto& [name, c] : members) EXPECT_NE(c, nullptr) << name;
  // The map's size is pinned, so adding or removing a prop icon means changing this number too.
  EXPECT_EQ(h.prop_tex_map.size(), 8u);
  EXPECT_TRUE(gfx::is_valid(h.tex_flame_blue));
  EXPECT_TRUE(gfx::is_valid(h.tex_flame_orange));
  // The texts at build, and what starts hidden.
  EXPECT_EQ(h.lbl_rank->text(), "1 / 6");
  EXPECT_EQ(h.lbl_speed->text(), "000");
  EXPECT_EQ(h.lbl_boost_badge->text(), "KM/H");
  EXPECT_EQ(h.lbl_timer->text(), "00:00.00");
  EXPECT_EQ(h.lbl_wrong_way->text(), r.m().i18n.t("warn_wrong_way"));
  EXPECT_EQ(h.lbl_cooper_bar->text(), "♦ HỢP LỰC ĐỘI XANH: 0%");
  // The callout starts hidden through its alpha and not its visible flag, which is why it is
  // missing from the list of hidden widgets below.
  EXPECT_FLOAT_EQ(h.lbl_callout->modulate().a, 0.0f);
  EXPECT_EQ(h.tex_pad_nitro_icon->texture().id, h.prop_icon("NITRO").id);
  for (ui::Control* c : std::vector<ui::Control*>{
           h.lbl_mode_hud_banner.get(), h.quick_chat_bar.get(), h.cooper_bar_wrap.get(),
           h.auto_status_pill.get(), h.lbl_turn_warn.get(), h.lbl_wrong_way.get(),
           h.lbl_hazard_warn.get(), h.lbl_finish_countdown.get(), h.tex_n2o_full_glow.get(),
           r.m().coach.coach_panel.get(), r.m().finish.finish_panel.get()})
    EXPECT_FALSE(c->visible()) << c->name;
  // is_visible_in_tree() also takes the ancestors into account, unlike the visible() flag read in
  // the loop above, so it tells whether the HUD can really be seen in the current screen state.
  EXPECT_FALSE(h.race_hud->is_visible_in_tree());
  // race() also steps one frame of 1/60 s, which the redraw count below needs: without a frame the
  // dial would have had no chance to draw.
  r.race();
  EXPECT_TRUE(h.race_hud->is_visible_in_tree());
  // The drawn widgets are there: the dial draws its arcs on the first frame.
  EXPECT_GT(h.tacho()->redraws(), 0);
  r.m().screens._set_ui_state(UiState::lobby);
  EXPECT_FALSE(h.race_hud->is_visible_in_tree());
  // A prop kind without an icon, and "", map to no image.
  EXPECT_FALSE(h.prop_icon("ROCKET").valid());
  EXPECT_FALSE(h.prop_icon("").valid());
}

// One screen profile: sx is the margin kept at the left and right edges, sb the extra margin at
// the bottom, and scale the canvas's content scale. The margins are in canvas units, not window
// pixels.
struct ProfileCase {
  bool mobile;
  float sx, sb, scale;
};

class HudLayoutOnScreen : public ::testing::TestWithParam<ProfileCase> {};

// Lays the HUD out once per profile and measures the global rectangles. Sizes are the same numbers
// in both profiles; only positions tied to a screen edge move, by sx and sb, so a failure in one
// profile alone points at a margin and one in both at the layout itself.
TEST_P(HudLayoutOnScreen, GroupsAndPadsSitAtTheProfileMargins) {
  const ProfileCase p = GetParam();
  HudRig r(p.mobile);
  r.race();
  RaceHud& h = r.hud();
  EXPECT_FLOAT_EQ(r.m().kit.canvas->content_scale(), p.scale);
  // Distances from the right and bottom edges are taken from the canvas size, not from the 1280 x
  // 720 window: a canvas position times the content scale gives window pixels, so the two differ
  // at 1.24.
  const ui::Vec2 view = r.m().kit.canvas->size();
  const float W = view.x, H = view.y;
  // Layout may land on fractions of a unit, above all at the 1.24 scale. A deviation under 0.6
  // passes, while being a whole unit off fails.
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.6f; };
  // Top left: the slot frame first, at (safe_x, 10), 154 x 80; the rank badge 6 px under it.
  const ui::Rect2 frame = r.rect(h.race_slot_frame.get());
  EXPECT_TRUE(near(frame.pos.x, p.sx) && near(frame.pos.y, 10))
      << frame.pos.x << "," << frame.pos.y;
  EXPECT_TRUE(near(frame.size.x, 154) && near(frame.size.y, 80));
  // 96 is the frame's top 10, its height 80 and the gap of 6. The label's parent is measured, as
  // that is the badge around the text.
  EXPECT_TRUE(near(r.rect(h.lbl_rank->parent()).pos.y, 96));
  // The slots inside the frame.
  const ui::Rect2 s1 = r.rect(h.tex_slot_1.get()), s2 = r.rect(h.tex_slot_2.get());
  // Slot 1 ends at 82 + 62 = 144, which leaves 10 of the frame's 154 to its right.
  EXPECT_TRUE(near(s1.pos.x - frame.pos.x, 82) && near(s1.size.x, 62));
  EXPECT_TRUE(near(s2.pos.y - frame.pos.y, 19) && near(s2.size.x, 48));
  // Top right: the quit button ends safe_x from the right edge; the minimap 6 px under the row.
  const ui::Rect2 quit = r.rect(h.btn_quit_race.get());
  EXPECT_TRUE(near(quit.end().x, W - p.sx)) << quit.end().x;
  EXPECT_TRUE(near(quit.pos.y, 10) && near(quit.size.x, 40) && near(quit.size.y, 40));
  const ui::Rect2 map = r.rect(h.minimap());
  // 56 is the row's top 10, the button height 40 and the gap of 6. Changing the button's height
  // moves the minimap as well.
  EXPECT_TRUE(near(map.end().x, W - p.sx) && near(map.pos.y, 56)) << map.pos.y;
  EXPECT_TRUE(near(map.size.x, 128) && near(map.size.y, 128));
  const ui::Rect2 autob = r.rect(h.btn_auto_hud.get());
  EXPECT_TRUE(near(autob.size.x, 104));
  // The lap label sits two levels below the card, so wrapping it in another container would make
  // this measure the wrong control.
  const ui::Rect2 card = r.rect(h.lbl_lap->parent()->parent());
  EXPECT_TRUE(near(card.pos.x, W - p.sx - 452)) << card.pos.x;
  EXPECT_TRUE(near(autob.pos.x - card.end().x, 5));
  // Bottom centre: the gauge touches the stack's bottom; the dial and the gauge overlap by 2.
  const ui::Rect2 gauge = r.rect(h.n2o_gauge()), dial = r.rect(h.tacho());
  // On a canvas 720 high with sb 8 the gauge ends at 720 - 6 - 8 = 706 and starts at 654. The
  // dial's bottom is then at 656, the overlap of 2 checked below.
  EXPECT_TRUE(near(gauge.end().y, H - 6 - p.sb)) << gauge.end().y;
  EXPECT_TRUE(near(gauge.size.x, 280) && near(gauge.size.y, 52));
  EXPECT_TRUE(near(dial.end().y, gauge.pos.y + 2));
  EXPECT_TRUE(near(dial.center().x, W / 2) && near(dial.size.x, 190) && near(dial.size.y, 86));
  // The pad clusters and two pads in them.
  const ui::Rect2 left = r.rect(h.left_touch_pad.get()), right = r.rect(h.right_touch_pad.get());
  EXPECT_TRUE(near(left.pos.x, p.sx) && near(left.end().y, H - 8 - p.sb));
  EXPECT_TRUE(near(left.size.x, 300) && near(left.size.y, 168));
  EXPECT_TRUE(near(right.end().x, W - p.sx) && near(right.end().y, H - 10 - p.sb));
  const ui::Rect2 drift = r.rect(h.btn_pad_drift.get());
  EXPECT_TRUE(near(drift.pos.x - right.pos.x, 158) && near(drift.size.x, 112));
  const ui::Rect2 rev = r.rect(h.btn_pad_reverse.get());
  // The reverse pad starts 52 above the top of its cluster, so the cluster's rectangle does not
  // enclose all of its pads.
  EXPECT_TRUE(near(rev.pos.y - left.pos.y, -52) && near(rev.size.x, 64));
  // Pads are round buttons scaled about their centre.
  EXPECT_EQ(h.btn_pad_wjet->pivot_offset(), (ui::Vec2{40, 40}));
  // The alert labels centred at their distances from the top.
  const ui::Rect2 hazard = r.rect(h.lbl_hazard_warn.get());
  EXPECT_TRUE(near(hazard.center().x, W / 2) && near(hazard.pos.y, 206) &&
              near(hazard.size.x, 600));
  const ui::Rect2 fin = r.rect(h.lbl_finish_countdown.get());
  // The label is 140 - 56 = 84 high and ends above the middle of the screen; on a canvas 720 high
  // it spans 220 to 304.
  EXPECT_TRUE(near(fin.pos.y, H / 2 - 140) && near(fin.end().y, H / 2 - 56));
  // The bottom-centre stack and the pad clusters do not overlap.
  EXPECT_LE(left.end().x, gauge.pos.x);
  // Comparing the horizontal extents is enough, whatever the heights. The left cluster ends at 16
  // + 300 = 316 on the desktop and 30 + 300 = 330 on mobile, so a wider gauge or cluster uses up
  // the gap between them.
  EXPECT_GE(right.pos.x, gauge.end().x);
}

// The lambda turns each case into a test name suffix. GoogleTest wants these unique and made of
// plain characters, so a third profile needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Profiles, HudLayoutOnScreen,
                         ::testing::Values(ProfileCase{false, 16, 8, 1.0f},
                                           ProfileCase{true, 30, 10, 1.24f}),
                         [](const auto& i) { return i.param.mobile ? "mobile" : "desktop"; });

TEST(HudPads, PressAndReleaseSetTheFlags) {
  HudRig r;
  r.race();
  RaceControls& c = r.m().controls;
  RaceHud& h = r.hud();
  // Cleared first, so that the latch seen after the press can only come from that press.
  c.auto_gas_latched = false;
  r.press(*h.btn_pad_left);
  EXPECT_TRUE(c.touch_left);
  EXPECT_TRUE(c.auto_gas_latched);
  r.release(*h.btn_pad_left);
  EXPECT_FALSE(c.touch_left);
  EXPECT_TRUE(c.auto_gas_latched);  // latched for good

  // Releasing a pad does not drop the latch, so it is cleared by hand before the pads that must
  // leave it alone. It then stays false through the reverse and brake checks until drift sets it.
  c.auto_gas_latched = false;
  r.press(*h.btn_pad_reverse);
  // Reverse holds the brake flag too, and its release has to clear both, or the kart would go on
  // braking.
  EXPECT_TRUE(c.touch_reverse && c.touch_brake);
  EXPECT_FALSE(c.auto_gas_latched);
  r.release(*h.btn_pad_reverse);
  EXPECT_FALSE(c.touch_reverse || c.touch_brake);

  r.press(*h.btn_pad_brake);
  EXPECT_TRUE(c.touch_brake);
  EXPECT_FALSE(c.auto_gas_latched);
  r.release(*h.btn_pad_brake);
  EXPECT_FALSE(c.touch_brake);

  r.press(*h.btn_pad_drift);
  EXPECT_TRUE(c.touch_drift && c.auto_gas_latched);
  r.release(*h.btn_pad_drift);
  EXPECT_FALSE(c.touch_drift);

  // The taps rise at the press and again when the click completes; a release never clears them.
  for (ui::Button* pad : {h.btn_pad_nitro.get(), h.btn_pad_wjet.get()}) {
    // A reference to the flag that belongs to this pad, so the writes below act on the controls
    // themselves and not on a copy.
    bool& flag = pad == h.btn_pad_nitro.get() ? c.touch_nitro : c.touch_wjet;
    flag = false;
    r.press(*pad);
    EXPECT_TRUE(flag);
    flag = false;  // an input send consumed it
    r.release(*pad);
    EXPECT_TRUE(flag);
  }
}

TEST(HudSlots, APressOnTheFrameOrEitherIconAsksForASwap) {
  HudRig r;
  r.race();
  RaceHud& h = r.hud();
  for (ui::Control* c :
       std::vector<ui::Control*>{h.race_slot_frame.get(), h.tex_slot_1.get(), h.tex_slot_2.get()}) {
    // Lowered on each round, so every control has to raise the flag itself and cannot pass on the
    // previous one's request.
    r.m().controls.touch_swap_prop = false;
    r.press(*c);
    r.release(*c);
    EXPECT_TRUE(r.m().controls.touch_swap_prop);
  }
}

TEST(HudQuickChat, APickSendsOneOpAndClosesTheBar) {
  HudRig r;
  r.race();
  RaceHud& h = r.hud();
  ASSERT_TRUE(r.rig->click(*h.btn_quick_chat));
  EXPECT_TRUE(h.quick_chat_bar->visible());
  // Raised above the modal window.
  EXPECT_GT(h.quick_chat_bar->z_index(), r.m().modal.modal_holder->z_index());
  // Only the change in the toast count matters, since start-up may already have shown some.
  const size_t toasts = r.rig->toasts().size();
  // The number at the end of the button's name is the msgIdx expected in the op, here 3.
  ASSERT_TRUE(r.rig->click("btn_quick_chat_3"));
  auto sent = r.sent("C2S_RACE_QUICK_CHAT");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].d, (Json{{"msgIdx", 3}}));
  EXPECT_FALSE(h.quick_chat_bar->visible());
  EXPECT_EQ(r.rig->toasts().size(), toasts);  // nothing shown before the server's echo
  // The button toggles; leaving the race hides the bar with the HUD.
  r.rig->click(*h.btn_quick_chat);
  r.rig->click(*h.btn_quick_chat);
  EXPECT_FALSE(h.quick_chat_bar->visible());
  // Opened a third time so that leaving the race has something to close. The check reads the bar's
  // own visible() flag: being hidden by its parent would not be enough, as the bar would then
  // reappear with the next race.
  r.rig->click(*h.btn_quick_chat);
  r.m().screens._set_ui_state(UiState::lobby);
  EXPECT_FALSE(h.quick_chat_bar->visible());
}

TEST(HudQuickChat, LabelsFollowTheStartLanguage) {
  // The rig sets the language before init_main_scene() builds the HUD, so "vi" is already in force
  // when the labels are chosen.
  HudRig r(false, false, "vi");
  auto* b = r.m().find_widget<ui::Button>("btn_quick_chat_0");
  ASSERT_NE(b, nullptr);
  // The expected text follows what _is_en() answers instead of assuming it. The language is then
  // switched to the opposite one, and the same answer must still describe the label.
  const bool en = r.m().text_helpers._is_en();
  EXPECT_EQ(b->text(), en ? "Nice!" : "Đỉnh quá!");
  r.rig->i18n->set_lang(en ? "vi" : "en", true);
  EXPECT_EQ(b->text(), en ? "Nice!" : "Đỉnh quá!");  // picked once, at build
}

TEST(HudTranslation, EmptiesPadTextsAndRelabelsDrift) {
  HudRig r;
  RaceHud& h = r.hud();
  // Texts are planted on two buttons so that the empty strings below prove the language change
  // cleared them; without this they could have been empty from the start.
  h.btn_pad_left->set_text("x");
  h.btn_quit_race->set_text("y");
  r.hud().quick_chat_bar->show();
  // The rig started in "en", so this is a real change of language.
  r.rig->i18n->set_lang("vi", true);
  EXPECT_EQ(h.btn_pad_left->text(), "");
  EXPECT_EQ(h.btn_quit_race->text(), "");
  EXPECT_EQ(h.btn_pad_drift->text(), "\n\n" + r.m().i18n.t("pad_drift"));
  EXPECT_FALSE(h.quick_chat_bar->visible());  // the auto-drive sync closes it
}

TEST(HudButtons, RowButtonsRunTheirActions) {
  HudRig r;
  r.race();
  RaceHud& h = r.hud();
  // Each action is checked as a difference from the value read just before its click, so the test
  // does not depend on the starting preset, auto-drive state or mute setting.
  const int preset = r.m().placement._cam_preset_idx;
  ASSERT_TRUE(r.rig->click(*h.btn_cam_hud));
  EXPECT_NE(r.m().placement._cam_preset_idx, preset);
  const bool auto_on = r.m().controls.auto_drive_enabled;
  ASSERT_TRUE(r.rig->click(*h.btn_auto_hud));
  EXPECT_NE(r.m().controls.auto_drive_enabled, auto_on);
  const bool muted = r.m().device._voice_speaker_muted;
  ASSERT_TRUE(r.rig->click(*h._btn_race_spk));
  EXPECT_NE(r.m().device._voice_speaker_muted, muted);
  // Natively the microphone button opens quick chat.
  ASSERT_TRUE(r.rig->click(*h._btn_race_mic));
  EXPECT_TRUE(h.quick_chat_bar->visible());
}

}  // namespace
}  // namespace zv::testrig

namespace zv::testrig {
namespace {

// Plants one leftover of each kind and then resets the session. No frame is stepped in between, so
// the 0.5 s warning cannot have run out by itself: the zero has to come from
// _reset_session_state(). Any new HUD state that must not reach the next session can be planted
// and checked here in the same way.
TEST(HudSession, AnEndedSessionLeavesNoAlertInputOrRivalDot) {
  HudRig r;
  r.race();
  RaceHud& h = r.hud();
  h.warn_missile(0.5);
  h._finish_countdown_sec = 4;
  h.minimap()->update_racers(Json::array({{{"uid", 3}, {"x", 1}, {"z", 2}}}), 1);
  h.quick_chat_bar->show();
  r.m()._reset_session_state();
  EXPECT_DOUBLE_EQ(h.missile_warn_timer(), 0.0);
  EXPECT_EQ(h._finish_countdown_sec, 0);
  EXPECT_TRUE(h.minimap()->racers_data.empty());
  EXPECT_FALSE(h.quick_chat_bar->visible());
}

}  // namespace
}  // namespace zv::testrig

// Screen switches over built widgets: the visibility matrix of the four states, the modal rule,
// the chat popup, every step repeated on a switch to the same state, and the race's leftovers
// reset when a race is left.
#include <gtest/gtest.h>

#include "core/login_screen.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/ui/option_button.h"
#include "lobby/chat.h"
#include "lobby/lobby_screen.h"
#include "lobby/rooms.h"
#include "lobby/top_bar.h"
#include "presentation/coach.h"
#include "presentation/finish_screen.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "presentation/showroom.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "store/store_modals.h"
#include "support/game_rig.h"

namespace zv::maintest {
namespace {

// Stand-ins for the screens other features build, stored where their builders store them; the
// lobby's bars, screen, chat and room panel are the built ones.
struct Screens {
  // Needs init_main_scene to have run, because root_ctrl and the scene root must exist. The
  // widgets belong to the tree they are added to; the struct itself has no fields, and its work is
  // filling in Main's pointers.
  explicit Screens(Main& m) {
    ui::Control& root = *m.kit.root_ctrl;
    auto mk = [&root](const char* name) {
      auto* c = root.add<ui::Panel>();
      c->name = name;
      return c;
    };
    m.login.login_panel = mk("login");
    // The race parts below hang under this panel as in a real HUD, so tests can check a part's own
    // visibility apart from the HUD's.
    m.hud.race_hud = mk("race_hud");
    m.hud.left_touch_pad = m.hud.race_hud->add<ui::Control>();
    m.hud.right_touch_pad = m.hud.race_hud->add<ui::Control>();
    m.hud.auto_status_pill = m.hud.race_hud->add<ui::Panel>();
    m.hud.cooper_bar_wrap = m.hud.race_hud->add<ui::Panel>();
    m.coach.coach_panel = m.hud.race_hud->add<ui::Panel>();
    m.coach.tut_pointer_panel = m.hud.race_hud->add<ui::Panel>();
    m.finish.finish_panel = m.hud.race_hud->add<ui::Panel>();
    m.showroom.showroom_root = m.scene_root()->add_child(gfx::make_node<gfx::Node3D>("Showroom"));
  }
};

class UiStates : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.main->init_main_scene();
    screens = std::make_unique<Screens>(m);
  }
  MainRig rig;
  Main& m = *rig.main;
  std::unique_ptr<Screens> screens;
};

// One line of the expected matrix. The column bars stands for four widgets that appear together:
// top bar, bottom dock, marquee and chat bar.
struct Row {
  const char* st;
  bool login, bars, lobby, room, racing;
};

TEST_F(UiStates, VisibilityMatrixOverWidgets) {
  const Row rows[] = {{"login", true, false, false, false, false},
                      {"lobby", false, true, true, false, false},
                      {"room", false, true, false, true, false},
                      {"racing", false, false, false, false, true}};
  // The states are entered one after another in the same scene, so each row also checks that what
  // the previous state showed is hidden again.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.st);
    m.screens._set_ui_state(r.st);
    EXPECT_EQ(m.screens.ui_state, r.st);
    EXPECT_EQ(m.login.login_panel->visible(), r.login);
    EXPECT_EQ(m.bars.top_bar->visible(), r.bars);
    EXPECT_EQ(m.bars.bottom_dock->visible(), r.bars);
    EXPECT_EQ(m.chat.world_marquee_panel->visible(), r.bars);
    EXPECT_EQ(m.chat.chat_bar_panel->visible(), r.bars);
    EXPECT_EQ(m.lobby_screen.lobby_panel->visible(), r.lobby);
    EXPECT_EQ(m.rooms.room_panel->visible(), r.room);
    EXPECT_EQ(m.hud.race_hud->visible(), r.racing);
    EXPECT_EQ(m.race_root->visible, r.racing);
    // The showroom is the race's opposite: shown in login, lobby and room, and hidden just while
    // the race's root is visible.
    EXPECT_EQ(m.showroom.showroom_root->visible, !r.racing);
    EXPECT_FALSE(m.chat.chat_history_popup->visible());
    // The touch pads follow the touch setting, not the state (the HUD hides them outside races).
    EXPECT_EQ(m.hud.left_touch_pad->visible(), m.controls.show_touch_controls);
    EXPECT_EQ(m.hud.right_touch_pad->visible(), m.controls.show_touch_controls);
  }
  // Flips whatever the default is, so both values get tested. The pads pick up the change at the
  // next state switch, even though the state is again "racing".
  m.controls.show_touch_controls = !m.controls.show_touch_controls;
  m.screens._set_ui_state("racing");
  EXPECT_EQ(m.hud.left_touch_pad->visible(), m.controls.show_touch_controls);
  EXPECT_EQ(m.hud.right_touch_pad->visible(), m.controls.show_touch_controls);
}

TEST_F(UiStates, ModalStaysOpenOnlyInRoom) {
  const char* states[] = {"login", "lobby", "room", "racing"};
  const bool stays[] = {false, false, true, false};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(states[i]);
    // Opened afresh in each pass, because the switch in the pass before may have closed it.
    m.modal._clear_modal("Shop", SHOP_MODAL);
    ASSERT_TRUE(m.modal.is_open());
    m.screens._set_ui_state(states[i]);
    EXPECT_EQ(m.modal.is_open(), stays[i]);
    // The kind outlives the window.
    EXPECT_EQ(m.modal._active_modal_kind, SHOP_MODAL.name);
  }
}

TEST_F(UiStates, SameStateRepeatsEveryStep) {
  // Enters the room first, so that the second switch below goes from "room" to "room". An early
  // return for an unchanged state would leave the chat open and fail the checks.
  m.screens._set_ui_state("room");
  auto* toggle = m.find_widget<ui::Button>("btn_chat_toggle");
  auto* expand = m.find_widget<ui::Button>("btn_chat_expand");
  ASSERT_TRUE(toggle && expand);
  // The history opened and maximised by the dock's own controls.
  ASSERT_FALSE(m.chat.chat_expanded());
  m.chat._toggle_chat_history();
  m.chat._toggle_chat_maximize();
  ASSERT_TRUE(m.chat.chat_expanded());
  ASSERT_TRUE(m.chat.chat_history_popup->visible());
  ASSERT_TRUE(m.chat.chat_maximized());
  ASSERT_EQ(toggle->text(), "Chat ▼");
  m.screens._set_ui_state("room");
  EXPECT_FALSE(m.chat.chat_expanded());
  EXPECT_FALSE(m.chat.chat_history_popup->visible());
  EXPECT_FALSE(m.chat.chat_maximized());
  EXPECT_EQ(toggle->text(), "Chat ▲");
  // In the lobby the popup collapses but the maximised flag stays.
  m.chat._toggle_chat_maximize();
  ASSERT_TRUE(m.chat.chat_maximized());
  m.screens._set_ui_state("lobby");
  EXPECT_TRUE(m.chat.chat_maximized());
  // Anywhere else the chat is un-maximised with its label.
  m.screens._set_ui_state("racing");
  EXPECT_FALSE(m.chat.chat_maximized());
  // The button's label follows the language in use, so the expected text is chosen at run time
  // instead of relying on a default.
  EXPECT_EQ(expand->text(), rig.i18n->lang() == "en" ? "▲ MAX" : "▲ TO");
}

// Each value set before the switch differs from its expected reset value, so a step missing from
// the clean-up shows up as a failed check. A new race leftover should be dirtied here and checked
// below.
TEST_F(UiStates, LeavingARaceResetsLeftoversAndLobbyLook) {
  m.screens._set_ui_state("racing");
  m.world_env->environment.fog_enabled = true;
  m.world_env->environment.adjustment_enabled = true;
  m.world_env->environment.ambient_energy = 0.3f;
  m.world_env->environment.sky->top = {1, 0, 0, 1};
  m.sun_light->energy = 0.4f;
  m.sun_light->color = {1, 0.5f, 0.2f, 1};
  m.coach.tutorial_active = true;
  m.race_load.active_exam_tier = 2;
  m.race_load.active_exam_limit_ms = 90000;
  // A finger still held down when the race ends. Both the finger map and the flags derived from it
  // must be cleared, or the next race would start with steering or drift pressed.
  m.controls.touch_fingers[0] = "left";
  m.controls.touch_left = m.controls.touch_drift = true;
  m.hud.auto_status_pill->show();
  m.hud.cooper_bar_wrap->show();
  m.coach.coach_panel->show();
  m.coach.tut_pointer_panel->show();
  m.finish.finish_panel->show();
  m.podium.podium_active = true;
  m.finish.start_card_result_timers();  // the cards turned: the return counts down
  m.podium_root->visible = true;
  m.podium_root->add_child(gfx::make_node<gfx::Node3D>("Actor"));
  m.main_cam->fov = 80;

  // One switch does the whole clean-up; no finish, podium or coach method is called by the test
  // itself.
  m.screens._set_ui_state("room");
  const gfx::Environment& env = m.world_env->environment;
  EXPECT_FALSE(env.fog_enabled);
  EXPECT_FALSE(env.adjustment_enabled);
  EXPECT_FLOAT_EQ(env.ambient_energy, 0.82f);
  EXPECT_FLOAT_EQ(env.sky->top.r, 0.03f);
  EXPECT_FLOAT_EQ(m.sun_light->energy, 1.25f);
  // Compares all four channels exactly: the light's colour is assigned afresh, not faded back.
  EXPECT_EQ(m.sun_light->color, (gfx::Color{1, 1, 1, 1}));
  EXPECT_FALSE(m.coach.tutorial_active);
  EXPECT_EQ(m.race_load.active_exam_tier, 0);
  EXPECT_EQ(m.race_load.active_exam_limit_ms, 0);
  EXPECT_TRUE(m.controls.touch_fingers.empty());
  EXPECT_FALSE(m.controls.touch_left || m.controls.touch_drift);
  EXPECT_FALSE(m.hud.auto_status_pill->visible());
  EXPECT_FALSE(m.hud.cooper_bar_wrap->visible());
  EXPECT_FALSE(m.coach.coach_panel->visible());
  EXPECT_FALSE(m.coach.tut_pointer_panel->visible());
  EXPECT_FALSE(m.finish.finish_panel->visible());
  EXPECT_FALSE(m.podium.podium_active);
  EXPECT_EQ(m.finish.finish_auto_room_t(), 0.0);
  EXPECT_FALSE(m.podium_root->visible);
  // Hiding the root takes effect at once, but its children are still attached until the frame
  // ends, so the count is read after one step.
  rig.step(1.0 / 60);  // the podium's children go at the end of the frame
  EXPECT_EQ(m.podium_root->child_count(), 0u);
  EXPECT_FLOAT_EQ(m.main_cam->fov, 58.0f);
  EXPECT_NEAR(m.main_cam->position.x, -0.78f, 1e-5);
  EXPECT_NEAR(m.main_cam->position.y, 1.24f, 1e-5);
  EXPECT_NEAR(m.main_cam->position.z, 3.05f, 1e-5);
  gfx::Vec3 f = m.main_cam->forward();
  // The expected view direction, from the camera's position to the point it looks at. For unit
  // vectors a dot product within 1e-4 of 1 means less than about one degree of error.
  gfx::Vec3 want = gfx::normalize(gfx::Vec3{-0.08f, 0.52f, 0.0f} - gfx::Vec3{-0.78f, 1.24f, 3.05f});
  EXPECT_NEAR(gfx::dot(f, want), 1.0f, 1e-4);
}

TEST_F(UiStates, PodiumCleanUpShowsTheHudPartsItHid) {
  ui::Control& hud = *m.hud.race_hud;
  m.hud.race_slot_frame = hud.add<ui::Panel>();
  m.hud.minimap_widget = hud.add<ui::Control>();
  m.hud.tacho_widget = hud.add<ui::Control>();
  m.hud.tex_n2o_bar = hud.add<ui::Control>();
  m.hud.rank_list_vbox = hud.add<ui::VBoxContainer>();
  // The HUD is given just the label, not this holder. To show the holder again, the podium's
  // clean-up has to go through the label's parent.
  auto* rank_holder = hud.add<ui::Panel>();
  m.hud.lbl_rank = rank_holder->add<ui::Label>("1/6");
  m.finish._finish_card_popup = hud.add<ui::Panel>();
  // The casts give all entries the one type ui::Control*, which a braced list in a range-for
  // needs.
  for (ui::Control* c :
       {m.hud.race_slot_frame.get(), m.hud.minimap_widget.get(), m.hud.tacho_widget.get(),
        m.hud.tex_n2o_bar.get(), static_cast<ui::Control*>(m.hud.rank_list_vbox.get()),
        static_cast<ui::Control*>(rank_holder)})
    c->hide();
  m.finish._finish_card_popup->show();
  m.finish.start_card_result_timers();  // the cards turned: the popup counts down
  // Default-made entries are enough, since the checks look at whether the lists end up empty; the
  // clean-up must therefore cope with actors that were never set up.
  m.podium._podium_actors.resize(3);
  m.podium._podium_confetti.resize(20);

  // Called directly, without a state switch, so the parts shown again are the work of this method
  // and not of the visibility rules.
  m.podium._clear_podium_3d();
  EXPECT_TRUE(m.hud.race_slot_frame->visible());
  EXPECT_TRUE(m.hud.minimap_widget->visible());
  EXPECT_TRUE(m.hud.tacho_widget->visible());
  EXPECT_TRUE(m.hud.tex_n2o_bar->visible());
  EXPECT_TRUE(m.hud.rank_list_vbox->visible());
  EXPECT_TRUE(rank_holder->visible());
  EXPECT_FALSE(m.finish._finish_card_popup->visible());
  EXPECT_EQ(m.finish.finish_card_hide_t(), 0.0);
  EXPECT_TRUE(m.podium._podium_actors.empty());
  EXPECT_TRUE(m.podium._podium_confetti.empty());
}

TEST_F(UiStates, LayoutPlacesSharedWidgetsAndChannelSync) {
  m.screens._set_ui_state("lobby");
  // At 1280 × 720 the chat bar spans safe_x to safe_x + 368 and sits 84..134 px above the bottom.
  m.kit.canvas->update_layout();
  // Read after the explicit layout pass above, as no frame has been stepped since the switch to
  // the lobby.
  ui::Rect2 bar = m.chat.chat_bar_panel->global_rect();
  EXPECT_FLOAT_EQ(bar.left(), 16);
  EXPECT_FLOAT_EQ(bar.right(), 384);
  EXPECT_FLOAT_EQ(bar.top(), 720 - 134);
  EXPECT_FLOAT_EQ(bar.bottom(), 720 - 84);
  // The room panel keeps the same 16 px margin on the right and is 448 px wide, from 816 to 1264.
  ui::Rect2 room = m.rooms.room_panel->global_rect();
  EXPECT_FLOAT_EQ(room.left(), 1280 - 464);
  EXPECT_FLOAT_EQ(room.right(), 1280 - 16);

  auto* dd = m.find_widget<ui::OptionButton>("opt_channel");
  ASSERT_TRUE(dd);
  ASSERT_EQ(dd->selected(), 0);
  int reported = 0;
  // Counts reports to listeners. Syncing the dropdown to a channel must stay silent, or it would
  // look like a choice made by the player.
  dd->item_selected.connect([&](int) { ++reported; });
  m.screens._sync_channel_dropdown("ch_item");
  EXPECT_EQ(m.bars.current_channel(), "ch_item");
  EXPECT_EQ(dd->selected(), 2);
  // This id changes neither the current channel nor the selection: the earlier "ch_item" at index
  // 2 stays in place.
  m.screens._sync_channel_dropdown("ch_vip");
  EXPECT_EQ(m.bars.current_channel(), "ch_item");
  EXPECT_EQ(dd->selected(), 2);
  EXPECT_EQ(reported, 0);
}

TEST_F(UiStates, ResizeBelowHundredKeepsLayout) {
  m.screens._set_ui_state("lobby");
  // The layout worked out for the window's first size, kept as the reference for the ignored
  // resize.
  const float before = m.screens.last_layout.chat_w;
  platform::Event e;
  e.type = platform::EventType::window_resized;
  // Under 100 px wide, as while a window is being minimised or dragged tiny; such a size must not
  // replace the last usable layout.
  e.width = 80;
  e.height = 600;
  rig.window->push_event(e);
  // The event is merely queued by push_event; the step is what delivers it.
  rig.step(1.0 / 60);
  EXPECT_FLOAT_EQ(m.screens.last_layout.chat_w, before);
  // Reuses the event with its height of 600. This resize is accepted, which shows that the first
  // one was ignored for its size and not because resizing does nothing.
  e.width = 900;
  rig.window->push_event(e);
  rig.step(1.0 / 60);
  EXPECT_FLOAT_EQ(m.screens.last_layout.chat_w, 302);
}

}  // namespace
}  // namespace zv::maintest

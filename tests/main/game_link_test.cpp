// The game is one link unit: core calls into the feature folders and they call each other. Here a
// function defined in lobby/ (lobby/lobby.cpp) runs when core's screen switch and modal call it,
// and when race/'s per-frame news-ticker section calls it. With the features as a stack of static
// libraries the core call would not link, or would bind an empty stand-in.
#include <gtest/gtest.h>

#include "store/store_modals.h"
#include "support/game_rig.h"

namespace zv::maintest {
namespace {

TEST(GameLink, LobbyFunctionRunsWhenCoreCallsIt) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  m.lobby.btn_chat_expand = m.kit.root_ctrl->add<ui::Button>("▼ MIN");
  // ScreenStates::_set_ui_state (core/) -> Lobby::_unmaximize_chat (lobby/)
  m.lobby._chat_maximized = true;
  m.screens._set_ui_state(UiState::racing);
  EXPECT_FALSE(m.lobby._chat_maximized);
  EXPECT_EQ(m.lobby.btn_chat_expand->text(), chat_unmaximized_label(m.text_helpers._is_en()));
  // ModalWindow::_clear_modal (core/) -> the same lobby function
  m.lobby._chat_maximized = true;
  m.lobby.btn_chat_expand->set_text("▼ MIN");
  m.modal._clear_modal("Shop", SHOP_MODAL);
  EXPECT_FALSE(m.lobby._chat_maximized);
  EXPECT_EQ(m.lobby.btn_chat_expand->text(), chat_unmaximized_label(m.text_helpers._is_en()));
}

TEST(GameLink, LobbyFunctionRunsWhenRaceFrameSectionCallsIt) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  ui::Control& root = *m.kit.root_ctrl;
  m.lobby.world_marquee_panel = root.add<ui::Panel>();
  m.lobby.world_marquee_clip = m.lobby.world_marquee_panel->add<ui::Control>();
  m.lobby.world_marquee_lbl = m.lobby.world_marquee_clip->add<ui::Label>("first");
  m.lobby._marquee_queue = {"first", "second"};
  m.screens._set_ui_state(UiState::lobby);
  // FrameUpdate::update_news_ticker (race/) -> Lobby::_show_next_marquee_entry (lobby/) once the
  // text has left the strip: at 82 px/s past -(260 + 36) px, a little over 3.6 s.
  for (int i = 0; i < 60 * 4; ++i) rig.step(1.0 / 60);
  EXPECT_EQ(m.lobby._marquee_idx, 1);
  EXPECT_EQ(m.lobby.world_marquee_lbl->text(), "second");
  EXPECT_GT(m.lobby._marquee_scroll_x, 200.0f);  // restarted from the right edge
}

}  // namespace
}  // namespace zv::maintest

// The game is one link unit: core calls into the feature folders and they call each other. Here
// functions defined in lobby/ (lobby/chat.cpp) run when core's screen switch and modal call them,
// and when core's per-frame update runs the chat's news-ticker section. With the features as a
// stack of static libraries the core call would not link, or would bind an empty stand-in.
#include <gtest/gtest.h>

#include "store/store_modals.h"
#include "support/game_rig.h"

namespace zv::maintest {
namespace {

TEST(GameLink, LobbyFunctionRunsWhenCoreCallsIt) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  m.chat.btn_chat_expand = m.kit.root_ctrl->add<ui::Button>("▼ MIN");
  // ScreenStates::_set_ui_state (core/) -> Chat::_unmaximize_chat (lobby/)
  m.chat._chat_maximized = true;
  m.screens._set_ui_state(UiState::racing);
  EXPECT_FALSE(m.chat._chat_maximized);
  EXPECT_EQ(m.chat.btn_chat_expand->text(), chat_unmaximized_label(m.text_helpers._is_en()));
  // ModalWindow::_clear_modal (core/) -> the same lobby function
  m.chat._chat_maximized = true;
  m.chat.btn_chat_expand->set_text("▼ MIN");
  m.modal._clear_modal("Shop", SHOP_MODAL);
  EXPECT_FALSE(m.chat._chat_maximized);
  EXPECT_EQ(m.chat.btn_chat_expand->text(), chat_unmaximized_label(m.text_helpers._is_en()));
}

TEST(GameLink, LobbyFrameSectionRunsWhenCoresFrameUpdateCallsIt) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  ui::Control& root = *m.kit.root_ctrl;
  m.chat.world_marquee_panel = root.add<ui::Panel>();
  m.chat.world_marquee_clip = m.chat.world_marquee_panel->add<ui::Control>();
  m.chat.world_marquee_lbl = m.chat.world_marquee_clip->add<ui::Label>("first");
  m.chat._marquee_queue = {"first", "second"};
  m.screens._set_ui_state(UiState::lobby);
  // Main::update_frame (core/) -> Chat::update_news_ticker -> Chat::_show_next_marquee_entry
  // (lobby/) once the text has left the strip: at 82 px/s past -(260 + 36) px, a little over 3.6 s.
  for (int i = 0; i < 60 * 4; ++i) rig.step(1.0 / 60);
  EXPECT_EQ(m.chat._marquee_idx, 1);
  EXPECT_EQ(m.chat.world_marquee_lbl->text(), "second");
  EXPECT_GT(m.chat.marquee_scroll_x(), 200.0f);  // restarted from the right edge
}

}  // namespace
}  // namespace zv::maintest

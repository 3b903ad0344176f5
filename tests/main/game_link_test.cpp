// The game is one link unit: core calls into the feature folders and they call each other. Here
// functions defined in lobby/ (lobby/chat.cpp) run when core's screen switch and modal call them,
// and when core's per-frame update runs the chat's news-ticker section. With the features as a
// stack of static libraries the core call would not link, or would bind an empty stand-in.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "lobby/chat.h"
#include "store/store_modals.h"
#include "support/game_rig.h"

namespace zv::maintest {
namespace {

TEST(GameLink, LobbyFunctionRunsWhenCoreCallsIt) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  auto* expand = m.find_widget<ui::Button>("btn_chat_expand");
  ASSERT_TRUE(expand);
  const std::string restored = chat_unmaximized_label(m.text_helpers._is_en());
  // ScreenStates::_set_ui_state (core/) -> Chat::_unmaximize_chat (lobby/)
  m.chat._toggle_chat_maximize();
  ASSERT_TRUE(m.chat.chat_maximized());
  ASSERT_NE(expand->text(), restored);
  m.screens._set_ui_state(UiState::racing);
  EXPECT_FALSE(m.chat.chat_maximized());
  EXPECT_EQ(expand->text(), restored);
  // ModalWindow::_clear_modal (core/) -> the same lobby function
  m.chat._toggle_chat_maximize();
  ASSERT_TRUE(m.chat.chat_maximized());
  ASSERT_NE(expand->text(), restored);
  m.modal._clear_modal("Shop", SHOP_MODAL);
  EXPECT_FALSE(m.chat.chat_maximized());
  EXPECT_EQ(expand->text(), restored);
}

TEST(GameLink, LobbyFrameSectionRunsWhenCoresFrameUpdateCallsIt) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  auto* lbl = m.find_widget<ui::Label>("world_marquee_lbl");
  ASSERT_TRUE(lbl);
  m.screens._set_ui_state(UiState::lobby);
  rig.step(1.0 / 60);  // the strip laid out
  m.chat._show_world_marquee("second");
  m.chat._show_world_marquee("first");  // first in the queue, shown from the right edge
  ASSERT_EQ(m.chat.marquee_queue(), (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(lbl->text(), "first");
  // Main::update_frame (core/) -> Chat::update_news_ticker -> Chat::_show_next_marquee_entry
  // (lobby/) once the text has left the strip: at 82 px/s past -(260 + 36) px.
  const double gone_sec = (m.chat.marquee_scroll_x() + 260.0 + 36.0) / 82.0;
  const double t0 = m.now();
  while (m.chat.marquee_idx() == 0 && m.now() - t0 < gone_sec + 1.0) rig.step(1.0 / 60);
  EXPECT_NEAR(m.now() - t0, gone_sec, 0.1);
  EXPECT_EQ(m.chat.marquee_idx(), 1);
  EXPECT_EQ(lbl->text(), "second");
  EXPECT_GT(m.chat.marquee_scroll_x(), 200.0f);  // restarted from the right edge
}

}  // namespace
}  // namespace zv::maintest

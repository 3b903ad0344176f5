// The leave-race prompt: staying changes nothing, leaving sends C2S_ROOM_LEAVE and goes to the
// lobby at once, reopening rebuilds one card, and the finish screen keeps the quit button usable.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "hud/hud_fixture.h"
#include "presentation/finish_screen.h"
#include "presentation/race_quit_prompt.h"

namespace zv::testrig {
namespace {

int cards(Main& m) {
  int n = 0;
  for (auto& c : m.modal.modal_body->children()) n += c->name == "quit_race_card";
  return n;
}

TEST(QuitPrompt, StayClosesItAndTheRaceGoesOn) {
  HudRig r;
  r.race();
  Main& m = r.m();
  ASSERT_TRUE(r.rig->click(*r.hud().btn_quit_race));
  EXPECT_TRUE(m.modal.shows(QUIT_CONFIRM_MODAL));
  EXPECT_EQ(m.modal.modal_title_lbl->text(),
            m.text_helpers._is_en() ? "LEAVE RACE?" : "RỜI TRẬN ĐUA?");
  ASSERT_TRUE(r.rig->click("btn_quit_race_stay"));
  EXPECT_FALSE(m.modal.is_open());
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_TRUE(r.hud().race_hud->visible());
  EXPECT_TRUE(r.sent("C2S_ROOM_LEAVE").empty());
  // The window's own close button works the same way.
  r.rig->click(*r.hud().btn_quit_race);
  ASSERT_TRUE(r.rig->click(*m.modal.modal_close_btn));
  EXPECT_FALSE(m.modal.is_open());
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_TRUE(r.sent("C2S_ROOM_LEAVE").empty());
}

TEST(QuitPrompt, LeaveSendsTheOpAndGoesToTheLobbyWithoutWaiting) {
  HudRig r;
  r.race();
  Main& m = r.m();
  r.rig->click(*r.hud().btn_quit_race);
  ASSERT_TRUE(r.rig->click("btn_quit_race_leave"));
  auto sent = r.sent("C2S_ROOM_LEAVE");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].d, Json::object());
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);  // no S2C_ROOM_LEFT came
  EXPECT_FALSE(m.modal.is_open());
  EXPECT_FALSE(r.hud().race_hud->visible());
}

TEST(QuitPrompt, ReopeningRebuildsOneCardAndWorksOnTheFinishScreen) {
  HudRig r;
  r.race();
  Main& m = r.m();
  for (int i = 0; i < 2; ++i) {
    r.rig->click(*r.hud().btn_quit_race);
    r.rig->step(1.0 / 60);  // the old body is freed at the end of the frame
    EXPECT_EQ(cards(m), 1);
  }
  m.modal.close();
  // On the finish screen the gauges hide but the top-right row stays.
  r.hud().race_slot_frame->hide();
  r.hud().minimap_widget->hide();
  m.finish.finish_panel->show();
  ASSERT_TRUE(r.rig->click(*r.hud().btn_quit_race));
  EXPECT_TRUE(m.modal.shows(QUIT_CONFIRM_MODAL));
  ASSERT_TRUE(r.rig->click("btn_quit_race_leave"));
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
}

}  // namespace
}  // namespace zv::testrig

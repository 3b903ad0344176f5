// The tutorial entry: the help badge with a dialog open closes it, marks the guide seen and asks
// for the tutorial race, changing nothing else until the race load; in a race it does nothing.
#include <gtest/gtest.h>

#include "core/app_shell.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/screen_states.h"
#include "presentation/coach.h"
#include "progression/bug_report.h"
#include "progression/progression.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

int count_sent(const RaceRig& r, const std::string& op) {
  int n = 0;
  for (const auto& s : r.rig->sent_ops()) n += s.op == op;
  return n;
}

TEST(TutorialEntry, HelpBadgeClosesTheDialogAndAsksForTheRace) {
  RaceRig r;
  Main& m = r.m();
  m.screens._set_ui_state(UiState::lobby);
  m.bug_report._open_bug_report_modal();
  ASSERT_TRUE(m.modal.is_open());
  ASSERT_FALSE(m.shell._has_seen_v13_guide());
  ASSERT_TRUE(r.rig->click("btn_top_tut"));
  EXPECT_FALSE(m.modal.is_open());
  EXPECT_TRUE(m.shell._has_seen_v13_guide());  // before any answer: a lost one is not retried
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_START"), 1);
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  EXPECT_FALSE(m.coach.tutorial_active);
}

TEST(TutorialEntry, DoesNothingInARace) {
  RaceRig r;
  Main& m = r.m();
  r.load(race_load());
  m.progression._open_tutorial_welcome_modal();
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_START"), 0);
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
}

}  // namespace
}  // namespace zv::racetest

// The HUD's alerts and pulses stepped on the driven clock: the W-Jet pulse, the missile and curse
// warnings with their precedence and timer, the finish countdown's gating, the blink and pulse of
// the wrong-way and turn labels, and the speed lines' feed and reset.
#include <gtest/gtest.h>

#include "core/i18n.h"
#include "core/screen_states.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"
#include "hud/hud_fixture.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_widgets.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"

namespace zv::testrig {
namespace {

class HudAlerts : public ::testing::Test {
 protected:
  void SetUp() override { r.race(); }
  void frames(double sec) { r.rig->step(sec); }
  // `me() = record` makes the record the own racer's, read as a snapshot's own record is.
  struct OwnRecord {
    Racers& racers;
    void operator=(const Json& j) {
      RacerSnap rec;
      const std::string text = json_dump(j);
      ASSERT_TRUE(decode_racer_record(text, rec));
      racers.keep_own_record(rec);
    }
  };
  OwnRecord me() { return {r.m().racers}; }
  HudRig r;
  RaceHud& h = r.hud();
};

TEST_F(HudAlerts, WJetPadPulsesFasterAndLargerInTheRocketStartWindow) {
  ui::Button& pad = *h.btn_pad_wjet;
  frames(0.1);
  EXPECT_FLOAT_EQ(pad.scale().x, 1.0f);
  me() = {{"wjetReady", 1}};
  float lo = 2, hi = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1.0 / 60);
    EXPECT_FLOAT_EQ(pad.scale().x, wjet_pulse_scale(false, 1, r.m().now() * 1000.0));
    lo = std::min(lo, pad.scale().x), hi = std::max(hi, pad.scale().x);
  }
  EXPECT_NEAR(hi, 1.10f, 0.01f);
  EXPECT_NEAR(lo, 0.90f, 0.01f);
  me() = {{"wjetReady", 1}, {"startQte", true}};
  hi = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1.0 / 60);
    hi = std::max(hi, pad.scale().x);
  }
  EXPECT_NEAR(hi, 1.14f, 0.01f);
  me() = Json::object();
  frames(1.0 / 60);
  EXPECT_FLOAT_EQ(pad.scale().x, 1.0f);
}

TEST_F(HudAlerts, AMissileAtACursedPlayerShowsForItsTimeThenTheCurseAgain) {
  ui::Label& l = *h.lbl_hazard_warn;
  frames(0.1);
  EXPECT_FALSE(l.visible());
  me() = {{"cursed", true}};
  frames(1.0 / 60);
  EXPECT_TRUE(l.visible());
  EXPECT_EQ(l.text(), r.m().i18n.t("warn_devil"));
  EXPECT_EQ(l.font_color(), (Color{0.92f, 0.32f, 1.0f}));
  h.warn_missile(0.65);  // an item event fired a missile at us
  frames(1.0 / 60);
  EXPECT_EQ(l.text(), r.m().i18n.t("warn_missile"));
  EXPECT_EQ(l.font_color(), (Color{1.0f, 0.20f, 0.20f}));
  frames(0.55);
  EXPECT_EQ(l.text(), r.m().i18n.t("warn_missile"));
  frames(0.1);
  EXPECT_EQ(l.text(), r.m().i18n.t("warn_devil"));
  EXPECT_DOUBLE_EQ(h.missile_warn_timer(), 0.0);
  me() = Json::object();
  frames(1.0 / 60);
  EXPECT_FALSE(l.visible());
  // The blink follows the frame clock.
  me() = {{"cursed", true}};
  frames(1.0 / 60);
  EXPECT_NEAR(l.modulate().a, 0.55 + 0.45 * std::fabs(std::sin(12 * r.m().now())), 1e-5);
}

TEST_F(HudAlerts, FinishCountdownOnlyBetweenTheGoAndTheOwnFinish) {
  ui::Label& l = *h.lbl_finish_countdown;
  h._finish_countdown_sec = 7;
  r.m().race_load.stop_karts();
  frames(0.1);
  EXPECT_FALSE(l.visible());
  r.m().race_load.release_karts();
  frames(1.0 / 60);
  EXPECT_TRUE(l.visible());
  EXPECT_EQ(l.text(), "7");
  const double now = r.m().now();
  EXPECT_NEAR(l.scale().x, 1 + 0.14 * std::fabs(std::sin(8 * now)), 1e-5);
  EXPECT_NEAR(l.modulate().a, 0.65 + 0.35 * std::fabs(std::sin(9 * now)), 1e-5);
  h._finish_countdown_sec = 12;  // any positive count that arrives
  frames(1.0 / 60);
  EXPECT_EQ(l.text(), "12");
  me() = {{"finished", true}};
  frames(1.0 / 60);
  EXPECT_FALSE(l.visible());
  me() = Json::object();
  h._finish_countdown_sec = 0;
  frames(1.0 / 60);
  EXPECT_FALSE(l.visible());
}

TEST_F(HudAlerts, WrongWayBlinksAndTurnWarningPulses) {
  h.lbl_wrong_way->show();
  h.lbl_turn_warn->show();
  for (int i = 0; i < 20; ++i) {
    frames(1.0 / 60);
    const double now = r.m().now();
    EXPECT_FLOAT_EQ(h.lbl_wrong_way->modulate().a, wrong_way_alpha(now));
    EXPECT_EQ(h.lbl_turn_warn->modulate(), turn_warn_tint(now));
  }
}

TEST_F(HudAlerts, AlertsRestOutsideTheRaceSection) {
  me() = {{"cursed", true}, {"wjetReady", 2}};
  r.m().podium.podium_active = true;
  frames(0.2);
  EXPECT_FALSE(h.lbl_hazard_warn->visible());
  EXPECT_FLOAT_EQ(h.btn_pad_wjet->scale().x, 1.0f);
  r.m().podium.podium_active = false;
  frames(1.0 / 60);
  EXPECT_TRUE(h.lbl_hazard_warn->visible());
}

TEST_F(HudAlerts, SpeedLinesFeedAndResetWhenTheRaceIsLeft) {
  SpeedLinesOverlay& lines = *h.speed_lines();
  // The race frame feeds the own racer's speed and boost: nothing here calls the setter.
  me() = {{"speedKmh", 240}};
  frames(0.5);
  EXPECT_GT(lines.intensity, 0.2f);
  EXPECT_LT(lines.intensity, 0.28f + 1e-4f);
  EXPECT_EQ(lines.boost_mode, "");
  const int asked = lines.redraw_requests();
  me() = {{"speedKmh", 0}, {"boostActive", "NITRO"}};
  frames(1.0 / 60);
  EXPECT_EQ(lines.boost_mode, "NITRO");
  EXPECT_GT(lines.redraw_requests(), asked);
  r.m().screens._set_ui_state(UiState::lobby);
  EXPECT_FLOAT_EQ(lines.intensity, 0.0f);
  EXPECT_EQ(lines.boost_mode, "");
}

}  // namespace
}  // namespace zv::testrig

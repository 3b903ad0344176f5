// The race controls on the main scene: the tutorial coach ticked by the input stream, the AUTO
// button's face in both states, and the phone's tilt read from the host page into the stream.
#include "race/race_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/main.h"
#include "core/widget_kit.h"
#include "engine/platform/host_page.h"
#include "engine/platform/keys.h"
#include "engine/ui/widgets.h"
#include "presentation/coach.h"
#include "presentation/race_hud.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

namespace keys = platform::keys;

void hold(Main& m, platform::KeyCode key, bool down) {
  platform::Event e;
  e.type = down ? platform::EventType::key_down : platform::EventType::key_up;
  e.key = key;
  m.window.push_event(e);
}

int count_sent(const RaceRig& r, const std::string& op) {
  int n = 0;
  for (const auto& s : r.rig->sent_ops()) n += s.op == op;
  return n;
}

Json last_input(const RaceRig& r) {
  Json last = Json::object();
  for (const auto& s : r.rig->sent_ops())
    if (s.op == "C2S_RACE_INPUT") last = s.d;
  return last;
}

Json tutorial_load() {
  Json load = race_load();
  load["isTutorial"] = true;
  return load;
}

void own_snapshot(RaceRig& r, Json extra) {
  r.feed("S2C_RACE_SNAPSHOT", {{"racers", Json::array({racer(ME, std::move(extra))})}});
}

std::string callout(RaceRig& r) { return r.m().hud.lbl_callout->text(); }

TEST(Coach, StepsAdvanceByTheDriversInputAndEndOnceAfterTwoSeconds) {
  RaceRig r;
  Main& m = r.m();
  Coach& c = m.coach;
  r.load(tutorial_load());
  ASSERT_TRUE(c.tutorial_active);
  ASSERT_EQ(c.tutorial_step, 1);
  // The countdown: inputs stream, the coach is not ticked.
  hold(m, keys::KEY_A, true);
  r.step(0.2);
  EXPECT_FALSE(c._tut_steered_left);
  r.feed("S2C_RACE_GO");

  // Step 1: one side only never completes it.
  r.step(0.3);
  EXPECT_TRUE(c._tut_steered_left);
  EXPECT_EQ(c.tutorial_step, 1);
  // The left and right pads pulse about their centres at each send; the others rest.
  for (size_t sent = r.rig->sent_ops().size(); r.rig->sent_ops().size() == sent;) r.step(1.0 / 60);
  const float p = 1.0f + 0.14f * std::sin(float(m.clock.ticks_msec()) * 0.018f);
  EXPECT_NEAR(m.hud.btn_pad_left->scale().x, p, 1e-4);
  EXPECT_NEAR(m.hud.btn_pad_right->scale().x, p, 1e-4);
  EXPECT_FLOAT_EQ(m.hud.btn_pad_drift->scale().x, 1.0f);
  hold(m, keys::KEY_A, false);
  hold(m, keys::KEY_D, true);
  testrig::RigMark sounds = r.rig->mark();
  r.step(0.1);
  hold(m, keys::KEY_D, false);
  EXPECT_EQ(c.tutorial_step, 2);
  ASSERT_FALSE(r.rig->sounds_since(sounds).empty());
  EXPECT_EQ(r.rig->sounds_since(sounds).back(), "sfx_item_get.ogg");
  EXPECT_EQ(callout(r), "OK! STEP 2: HOLD DRIFT!");

  // Step 2: drifting straight charges nothing; drifting while steering does, by send times.
  hold(m, keys::KEY_LSHIFT, true);
  r.step(1.0);
  EXPECT_EQ(c.tut_drift_accum(), 0.0);
  hold(m, keys::KEY_A, true);
  r.step(0.2);
  EXPECT_EQ(c.tutorial_step, 2);
  EXPECT_GT(c.tut_drift_accum(), 0.15);
  r.step(0.2);
  EXPECT_EQ(c.tutorial_step, 3);
  EXPECT_EQ(callout(r), "OK! STEP 3: TAP BOOST!");
  hold(m, keys::KEY_LSHIFT, false);
  hold(m, keys::KEY_A, false);
  r.step(0.1);
  EXPECT_EQ(c.tutorial_step, 3);

  // Step 3: a W-Jet tap (the W key going down).
  sounds = r.rig->mark();
  hold(m, keys::KEY_W, true);
  r.step(0.05);
  hold(m, keys::KEY_W, false);
  EXPECT_EQ(c.tutorial_step, 4);
  ASSERT_FALSE(r.rig->sounds_since(sounds).empty());
  EXPECT_EQ(r.rig->sounds_since(sounds).back(), "sfx_nitro.ogg");

  // Step 4: nitro asked for by the Space key.
  hold(m, keys::KEY_SPACE, true);
  r.step(0.05);
  hold(m, keys::KEY_SPACE, false);
  EXPECT_EQ(c.tutorial_step, 5);
  EXPECT_EQ(callout(r), "AWESOME! ALMOST GRADUATED!");

  // Step 5: 2 s of summed send times, then the op once; the banner keeps step 5.
  r.step(1.8);
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), 0);
  r.step(0.4);
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), 1);
  EXPECT_FALSE(c.tutorial_active);
  EXPECT_EQ(c.tutorial_step, 5);
  for (ui::Button* pad : {m.hud.btn_pad_left.get(), m.hud.btn_pad_right.get(),
                          m.hud.btn_pad_drift.get(), m.hud.btn_pad_nitro.get()})
    EXPECT_FLOAT_EQ(pad->scale().x, 1.0f);
  r.step(3.0);
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), 1);
}

TEST(Coach, TheServersStateCompletesStepsWithoutATap) {
  struct Row {
    int step;
    Json own;
    bool advances;
  } rows[] = {
      {2, {{"wjetReady", 1}}, true},         {2, {{"wjetReady", 0}}, false},
      {3, {{"boostActive", "MINI"}}, true},  {3, {{"boostActive", "NITRO"}}, false},
      {4, {{"boostActive", "NITRO"}}, true}, {4, {{"boostActive", "CWW"}}, true},
      {4, {{"boostActive", "MINI"}}, false},
  };
  for (const Row& row : rows) {
    RaceRig r;
    Main& m = r.m();
    r.load(tutorial_load());
    r.feed("S2C_RACE_GO");
    m.coach._set_tutorial_step(row.step);
    own_snapshot(r, row.own);
    r.step(0.1);
    EXPECT_EQ(m.coach.tutorial_step, row.step + (row.advances ? 1 : 0))
        << row.step << " " << row.own.dump();
  }
}

TEST(Coach, EachTickCountsAtLeastAFrame) {
  RaceRig r;
  Main& m = r.m();
  r.load(tutorial_load());
  r.feed("S2C_RACE_GO");
  m.coach._set_tutorial_step(5);
  // Steering flipped every 4 ms changes the input each frame, so every frame sends; each send
  // still counts a frame's 0.016 s towards the step's timer.
  auto flip = [&](int i) {
    hold(m, keys::KEY_A, i % 2 == 0);
    hold(m, keys::KEY_D, i % 2 == 1);
    r.step(0.004);
  };
  flip(0);
  const double t0 = m.coach.tut_finish_timer();
  const size_t before = r.rig->sent_ops().size();
  for (int i = 1; i <= 20; ++i) flip(i);
  EXPECT_EQ(r.rig->sent_ops().size() - before, 20u);
  EXPECT_NEAR(m.coach.tut_finish_timer() - t0, 0.016 * 20, 1e-9);
}

TEST(AutoHud, TheButtonCarriesTheAutoIconAndItsFaceInBothStates) {
  RaceRig r;
  Main& m = r.m();
  r.load(race_load());
  ui::Button* b = m.hud.btn_auto_hud.get();
  ASSERT_TRUE(b);
  const ui::TextureRef icon = m.kit.ui_texture("assets/ui/pro_icons/hud_auto.png");
  ASSERT_TRUE(icon.valid());
  for (bool on : {true, false}) {
    m.controls._toggle_auto_drive();
    EXPECT_EQ(m.controls.auto_drive_enabled, on);
    EXPECT_EQ(b->icon().id, icon.id) << on;
    EXPECT_EQ(b->icon().gen, icon.gen) << on;
    EXPECT_TRUE(b->expand_icon()) << on;
    EXPECT_GE(b->custom_minimum_size().x, 92) << on;
    EXPECT_GE(b->custom_minimum_size().y, 40) << on;
    EXPECT_EQ(b->text(), on ? "ON" : "AUTO");
  }
}

// The phone's tilt from the host page, through the frame's gather into the stream.
TEST(Tilt, PageValuesReachTheStreamOnlyAsFiniteNumbersWithinRange) {
  struct Row {
    const char* name;
    Json steer, throttle;
    bool press_a;
    double want_steer, want_throttle;
  } rows[] = {
      {"numbers", -0.4, 0.7, false, -0.4, 0.7},
      {"reverse by tilt", 0.0, -0.4, false, 0.0, -0.4},
      {"keys beat tilt steer", -0.9, 0.5, true, 1.0, 0.5},
      {"clamped", 7.0, 5.0, false, 1.0, 1.0},
      {"clamped below", -9.0, -3.0, false, -1.0, -1.0},
      {"text is ignored", "0.5", "0.5", false, 0.0, 1.0},
      {"unset", Json(), Json(), false, 0.0, 1.0},
      {"not finite", std::numeric_limits<double>::infinity(),
       -std::numeric_limits<double>::infinity(), false, 0.0, 1.0},
  };
  for (const Row& row : rows) {
    platform::FakeHostPage page;
    RaceRig r("en", false, &page);
    Main& m = r.m();
    r.load(race_load());
    r.feed("S2C_RACE_GO");
    m.controls.tilt_steer_enabled = true;
    m.controls.auto_gas_latched = true;  // a phone: the gas is latched by the first touch
    page.globals["__TILT_STEER__"] = row.steer;
    page.globals["__TILT_THROTTLE__"] = row.throttle;
    if (row.press_a) hold(m, keys::KEY_A, true);
    r.step(0.05);
    const Json in = last_input(r);
    EXPECT_DOUBLE_EQ(jfloat(in, "steer", 99), row.want_steer) << row.name;
    EXPECT_DOUBLE_EQ(jfloat(in, "throttle", 99), row.want_throttle) << row.name;
    EXPECT_DOUBLE_EQ(m.controls._last_local_steer, float(row.want_steer)) << row.name;
  }
  // Tilt switched off: the page's values are not read.
  platform::FakeHostPage page;
  RaceRig r("en", false, &page);
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  r.m().controls.auto_gas_latched = true;
  page.globals["__TILT_STEER__"] = -0.8;
  page.globals["__TILT_THROTTLE__"] = -0.5;
  r.step(0.05);
  EXPECT_DOUBLE_EQ(jfloat(last_input(r), "steer", 99), 0.0);
  EXPECT_DOUBLE_EQ(jfloat(last_input(r), "throttle", 99), 1.0);
}

}  // namespace
}  // namespace zv::racetest

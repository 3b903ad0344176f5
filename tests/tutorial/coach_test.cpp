// The driving coach on the headless game: each step's goal by the tick's inputs and the server's
// own-racer state, the 0.016 s floor of the input stream, the captions in both languages on the
// HUD's own labels, the pointer bubble over its pad, the "Done" button (in the countdown too, and
// after step 5 without a second completion), the end of the coach on every path with the pads'
// scales, and the reward with and without rooms, from the tutorial race, a room, another race
// and the lobby.
#include "presentation/coach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/main.h"
#include "core/screen_states.h"
#include "engine/platform/keys.h"
#include "engine/ui/widgets.h"
#include "lobby/rooms.h"
#include "presentation/coach_rules.h"
#include "presentation/race_hud.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "support/hostile_payloads.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

namespace keys = platform::keys;

// The default race_load with the one key added that makes it a tutorial.
Json tutorial_load() {
  Json load = race_load();
  load["isTutorial"] = true;
  return load;
}

int count_sent(const RaceRig& r, const std::string& op) {
  int n = 0;
  for (const auto& s : r.rig->sent_ops()) n += s.op == op;
  return n;
}

// Only queues the event: a step must follow for the game to take it in, and a second call with
// `down` false lets the key go.
void hold(Main& m, platform::KeyCode key, bool down) {
  platform::Event e;
  e.type = down ? platform::EventType::key_down : platform::EventType::key_up;
  e.key = key;
  m.window.push_event(e);
}

// A missing label gives a text of its own, so a failed lookup shows as a mismatch and not as a
// crash.
std::string text_of(Main& m, const std::string& key) {
  ui::Label* l = m.find_widget<ui::Label>(key);
  return l ? l->text() : "<missing>";
}

// False for a missing control as well as for a hidden one, so a false result alone doesn't prove
// that the widget exists.
bool shown(Main& m, const std::string& key) {
  ui::Control* c = m.find_widget(key);
  return c && c->visible();
}

// A tutorial race that can move, at `step`.
void start_at(RaceRig& r, int step) {
  // The order matters: a tutorial load starts the coach at step 1, so the wanted step is set last,
  // after the race has been let go and has run a frame.
  r.load(tutorial_load());
  r.feed("S2C_RACE_GO");
  r.step(0.05);
  r.m().coach._set_tutorial_step(step);
}

// The snapshot holds the own racer alone, and `extra` overrides or adds to the defaults of
// racer(). It goes in through Net, so the coach meets it as race state and not as an argument of
// its tick.
void own_state(RaceRig& r, Json extra) {
  r.feed("S2C_RACE_SNAPSHOT", {{"racers", Json::array({racer(ME, std::move(extra))})}});
}

// One tick of the coach: dt, steer, drift, W-Jet tap, nitro.
struct Tick {
  // Positive steer is left and negative is right.
  double dt, steer;
  bool drift = false, wjet = false, nitro = false;
};

struct GoalCase {
  const char* name;
  int step;
  Json own;  // the own racer's snapshot keys before the ticks
  std::vector<Tick> ticks;
  int want_step;
};

// Rows stand on both sides of a limit: seven steered drift ticks of 0.05 s make 0.35 s and pass,
// six make 0.30 s and don't. Others meet the goal of a different step, such as nitro in step 3,
// and must stay where they are.
TEST(CoachGoals, EachStepAdvancesOnlyByItsOwnGoal) {
  // Twenty ticks of 0.03 s hold the wheel one way for 0.6 s. One side alone must not pass step 1;
  // both must, in either order.
  const std::vector<Tick> left(20, {0.03, 1.0}), right(20, {0.03, -1.0});
  std::vector<Tick> left_then_right = left, right_then_left = right;
  left_then_right.insert(left_then_right.end(), right.begin(), right.end());
  right_then_left.insert(right_then_left.end(), left.begin(), left.end());
  // Two seconds of drift, far more than the 0.35 s that is enough when steered, so what these rows
  // lack is the steering and not the time.
  const std::vector<Tick> drift_straight(40, {0.05, 0.0, true});
  const std::vector<Tick> drift_barely(40, {0.05, 0.1, true});
  const std::vector<Tick> idle(3, {0.03, 0.0});
  const GoalCase cases[] = {
      {"left_only", 1, {}, left, 1},
      {"right_only", 1, {}, right, 1},
      {"barely_left_and_right", 1, {}, {{0.03, 0.2}, {0.03, -0.2}}, 1},
      {"left_then_right", 1, {}, left_then_right, 2},
      {"right_then_left", 1, {}, right_then_left, 2},
      {"drift_straight", 2, {}, drift_straight, 2},
      {"drift_steer_0.1", 2, {}, drift_barely, 2},
      {"steer_without_drift", 2, {}, std::vector<Tick>(40, {0.05, 1.0}), 2},
      {"drift_steered_0.35s", 2, {}, std::vector<Tick>(7, {0.05, -0.6, true}), 3},
      {"drift_steered_0.30s", 2, {}, std::vector<Tick>(6, {0.05, -0.6, true}), 2},
      {"server_wjet_ready", 2, {{"wjetReady", 1}}, {{0.016, 0.0}}, 3},
      {"wjet_tap", 3, {}, {{0.03, 0.0, false, true}}, 4},
      {"nitro_in_step_3", 3, {}, {{0.03, 0.0, false, false, true}}, 3},
      {"server_mini", 3, {{"boostActive", "MINI"}}, {{0.016, 0.0}}, 4},
      {"server_nitro_in_step_3", 3, {{"boostActive", "NITRO"}}, idle, 3},
      {"nitro_press", 4, {}, {{0.03, 0.0, false, false, true}}, 5},
      {"server_nitro", 4, {{"boostActive", "NITRO"}}, {{0.016, 0.0}}, 5},
      {"server_cww", 4, {{"boostActive", "CWW"}}, {{0.016, 0.0}}, 5},
      {"server_team_nitro", 4, {{"boostActive", "TEAM_NITRO"}}, idle, 4},
      {"wjet_in_step_4", 4, {}, {{0.03, 0.0, false, true}}, 4},
  };
  for (const GoalCase& c : cases) {
    // A new rig for each row, so no timer or steered flag carries over from the row before.
    RaceRig r;
    start_at(r, c.step);
    // A row with {} has a null document, which counts as empty: no snapshot is fed and the ticks
    // alone decide.
    if (!c.own.empty()) own_state(r, c.own);
    Coach& coach = r.m().coach;
    // One step per tick at most: a goal met advances once, and the next step's goal starts over.
    for (const Tick& t : c.ticks)
      coach._tick_tutorial_coach(t.dt, t.steer, t.drift, t.wjet, t.nitro);
    // Checked after the last tick, so ticks left over once the goal is met must not have moved the
    // coach on again.
    EXPECT_EQ(coach.tutorial_step, c.want_step) << c.name;
    // The unchanged step could also come from a timer just short of its goal; an exact 0 shows
    // that drift without enough steering adds no time at all.
    if (std::string(c.name) == "drift_straight" || std::string(c.name) == "drift_steer_0.1") {
      EXPECT_DOUBLE_EQ(coach.tut_drift_accum(), 0.0) << c.name;
    }
  }
}

TEST(CoachGoals, SendsCloserThanAFrameStillCountSixteenMilliseconds) {
  RaceRig r;
  Main& m = r.m();
  // Step 5 is used because its finish timer adds up the time of the ticks, and the 0.32 s expected
  // here is well short of the end of the step.
  start_at(r, 5);
  // Frames of 5 ms with the steering flipping each frame: a send every frame.
  for (int i = 0; i < 20; ++i) {
    // Even frames press A and release D, odd frames do the reverse, so the steering input changes
    // on each frame.
    hold(m, keys::KEY_A, i % 2 == 0);
    hold(m, keys::KEY_D, i % 2 == 1);
    r.step(0.005);
  }
  // The frames last 20 x 0.005 = 0.1 s, but at 0.016 s a send the timer must read about 0.32 s.
  // One send may be missing, hence the lower bound of 19 x 0.016 = 0.304 s.
  EXPECT_NEAR(m.coach.tut_finish_timer(), 20 * 0.016, 0.016 + 1e-9);
  EXPECT_GE(m.coach.tut_finish_timer(), 19 * 0.016);
}

struct CaptionCase {
  const char* lang;
  int step;
  const char* title;
  const char* desc;
  const char* pointer;  // null: the bubble is hidden
};

TEST(CoachCaptions, EveryStepInBothLanguagesOnTheHudLabels) {
  const CaptionCase cases[] = {
      {"en", 1, "STEP 1 / 5 • STEERING", "Auto-Gas is ON! Tap BOTH Left [◄] and Right [►]!",
       "► TAP [►] OR [◄]! ►"},
      {"en", 2, "STEP 2 / 5 • DRIFT & CHARGE N2O",
       "Hold [DRIFT] + [◄ or ►] to slide and charge N2O!", "► HOLD [DRIFT] + STEER! ►"},
      {"en", 3, "STEP 3 / 5 • MINI-BOOST (W-JET)",
       "Release Drift and tap the orange [BOOST!] button!", "► TAP [BOOST!] NOW! ►"},
      {"en", 4, "STEP 4 / 5 • TWIN-FLAME NITRO N2O",
       "Tap the red [N2O] bottle to fire twin exhaust jets!", "► TAP RED [N2O]! ►"},
      {"en", 5, "STEP 5 / 5 • GRADUATION SPRINT!",
       "Awesome! Hold full speed for 2 seconds to claim +15,000 Gold & +100 Coupons!", nullptr},
      {"vi", 1, "♦ BƯỚC 1 / 5 • LÀM QUEN TAY LÁI",
       "Xe tự động chạy! Hãy bấm thử cả 2 phím Rẽ Trái [◄] và Rẽ Phải [►]!",
       "► CHẠM GIỮ [►] HOẶC [◄]! ►"},
      {"vi", 2, "♦ BƯỚC 2 / 5 • KÉO DRIFT NẠP NITRO",
       "Giữ nút [DRIFT] + nút rẽ [◄/►] để trượt bánh nạp đầy bình Nitro!",
       "► GIỮ [DRIFT] + PHÍM LÁI! ►"},
      {"vi", 3, "♦ BƯỚC 3 / 5 • KỸ THUẬT TIỂU PHUN",
       "Nhả nút Drift rồi bấm ngay nút tròn [PHUN!] màu cam để bứt tốc!",
       "► BẤM NÚT [PHUN!] NGAY! ►"},
      {"vi", 4, "♦ BƯỚC 4 / 5 • ĐẠI PHUN NITRO 300+ KM/H",
       "Bấm bình [N2O] đỏ để phóng max tốc 300+ KM/H!", "► BẤM BÌNH ĐỎ [N2O]! ►"},
      {"vi", 5, "♦ BƯỚC 5 / 5 • VỀ ĐÍCH NHẬN QUÀ TÂN THỦ!",
       "Xuất sắc! Giữ tốc độ thêm 2 giây để nhận Cúp Vàng + 15.000 Vàng & 100 Xu!", nullptr},
  };
  for (const CaptionCase& c : cases) {
    // The language is given to the constructor, which sets it before the HUD is built.
    RaceRig r(c.lang);
    Main& m = r.m();
    r.load(tutorial_load());
    // Step 4's bubble text stays under step 5's hidden bubble.
    if (c.step == 5) m.coach._set_tutorial_step(4);
    // Read after the detour through step 4, so for step 5 this is step 4's text, and the last
    // check proves that hiding the bubble left its label alone.
    const std::string before = text_of(m, "lbl_tut_pointer");
    m.coach._set_tutorial_step(c.step);
    const std::string at = std::string(c.lang) + " step " + std::to_string(c.step);
    EXPECT_TRUE(shown(m, "coach_panel")) << at;
    EXPECT_EQ(text_of(m, "lbl_coach_step"), c.title) << at;
    EXPECT_EQ(text_of(m, "lbl_coach_desc"), c.desc) << at;
    EXPECT_EQ(shown(m, "tut_pointer_panel"), c.pointer != nullptr) << at;
    // With no pointer text expected, the label must still hold what it held before the step was
    // set.
    EXPECT_EQ(text_of(m, "lbl_tut_pointer"), c.pointer ? c.pointer : before) << at;
  }
}

TEST(CoachCaptions, InactiveCoachHidesBothAndKeepsTheTexts) {
  RaceRig r;
  Main& m = r.m();
  r.load(tutorial_load());
  m.coach._set_tutorial_step(3);
  // From here the step number still changes but the labels don't: step 4 is stored while both
  // panels hide and keep the texts of step 3.
  m.coach.tutorial_active = false;
  m.coach._set_tutorial_step(4);
  EXPECT_EQ(m.coach.tutorial_step, 4);
  EXPECT_FALSE(shown(m, "coach_panel"));
  EXPECT_FALSE(shown(m, "tut_pointer_panel"));
  EXPECT_EQ(text_of(m, "lbl_coach_step"), "STEP 3 / 5 • MINI-BOOST (W-JET)");
  EXPECT_EQ(text_of(m, "lbl_tut_pointer"), "► TAP [BOOST!] NOW! ►");
  // A step outside 1..5 while the coach runs changes no caption.
  m.coach.tutorial_active = true;
  m.coach._set_tutorial_step(9);
  // The banner comes back for the active coach even though step 9 has no caption, and so it still
  // reads step 3.
  EXPECT_TRUE(shown(m, "coach_panel"));
  EXPECT_FALSE(shown(m, "tut_pointer_panel"));
  EXPECT_EQ(text_of(m, "lbl_coach_step"), "STEP 3 / 5 • MINI-BOOST (W-JET)");
}

TEST(CoachCaptions, BeforeTheHudIsBuiltTheStepIsOnlyStored) {
  // GameRig is used directly because the RaceRig constructor calls init_main_scene, which builds
  // the HUD.
  testrig::GameRig rig;  // no start-up: no HUD
  rig.main->coach.tutorial_active = true;
  rig.main->coach._set_tutorial_step(2);
  EXPECT_EQ(rig.main->coach.tutorial_step, 2);
  EXPECT_EQ(rig.main->find_widget("coach_panel"), nullptr);
}

// The bubble over its pad after a few frames, at the rig's screen size.
void expect_bubble_over_pads(RaceRig& r, const char* at) {
  Main& m = r.m();
  RaceHud& h = m.hud;
  // The expected places are worked out from the HUD's laid-out width, not from the size the rig
  // was asked for.
  const float screen_w = h.race_hud->size().x;
  struct Want {
    int step;
    bool steered_right;
    ui::Button* pad;
  };
  // Step 1 is listed twice because its target depends on the steering: the right pad until right
  // has been steered, then the left one.
  const Want wants[] = {{1, false, h.btn_pad_right.get()},
                        {1, true, h.btn_pad_left.get()},
                        {2, false, h.btn_pad_drift.get()},
                        {3, false, h.btn_pad_wjet.get()},
                        {4, false, h.btn_pad_nitro.get()}};
  for (const Want& w : wants) {
    m.coach._set_tutorial_step(w.step);
    // Written after the step and before the frame, so the frame that places the bubble sees both.
    m.coach._tut_steered_right = w.steered_right;
    r.step(1.0 / 60);
    ui::Control* bubble = m.find_widget("tut_pointer_panel");
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(bubble && bubble->visible() && w.pad);
    // The pad as laid out (its pulse scales it about its centre).
    const ui::Rect2 b = bubble->global_rect();
    // global_rect() would include the pulse: a 100 px pad at scale 1.14 has its top 7 px higher,
    // far outside the 0.5 px allowed below.
    const ui::Rect2 p{w.pad->parent()->global_transform().apply(w.pad->position()), w.pad->size()};
    const std::string where = std::string(at) + " step " + std::to_string(w.step);
    // The bob depends on the time, so the expected place uses the clock as the last frame left it;
    // another step in between would move it.
    const Vec2 want = tutorial_pointer_position(p.center().x, p.top(), b.size.x, screen_w,
                                                static_cast<double>(m.clock.ticks_msec()));
    EXPECT_NEAR(b.pos.x, want.x, 0.5) << where;
    EXPECT_NEAR(b.pos.y, want.y, 0.5) << where;
    EXPECT_GE(b.left(), 10.0f) << where;
    // At least 220 px are reserved for the bubble: on a 1280 px screen a 180 px one may start at
    // 1050 at most, as 1050 + 220 = 1270.
    EXPECT_LE(b.left() + std::max(220.0f, b.size.x), screen_w - 10.0f + 0.5f) << where;
    EXPECT_GE(b.top(), 72.0f) << where;
    // Above its pad (the bob never brings it down onto the pad).
    EXPECT_LT(b.bottom(), p.top() + 1.0f) << where;
  }
}

TEST(CoachPointer, HoversOverEachStepsPadAt1280x720And900x480) {
  {
    // The block destroys this rig before the small one is built.
    RaceRig r;
    start_at(r, 1);
    expect_bubble_over_pads(r, "1280x720");
  }
  // The rig of RaceRig, on a 900 x 480 screen.
  RaceRig small("en");
  // RaceRig takes no screen size, so its rig is replaced and the constructor's set-up is repeated
  // below in the same order. The assignment destroys the first game, so no reference from
  // small.m() may be taken before it.
  small.rig = std::make_unique<testrig::GameRig>(
      testrig::RigOptions{.width = 900, .height = 480, .echo_log = false});
  small.rig->clock.set_ticks_msec(100000);
  small.rig->i18n->set_lang("en", false);
  small.m().init_main_scene();
  small.rig->open_session();
  small.rig->net->profile = {{"id", ME}, {"nickname", "Me"}};
  start_at(small, 1);
  // Makes sure the small layout is really in use; at another width the checks that follow would
  // say nothing about this screen.
  ASSERT_NEAR(small.m().hud.race_hud->size().x, 900, 1);
  expect_bubble_over_pads(small, "900x480");
}

TEST(CoachPointer, PlacedInTheCountdownTooAndFollowsTheSteeringOfStepOne) {
  RaceRig r;
  Main& m = r.m();
  Coach& c = m.coach;
  r.load(tutorial_load());
  r.step(0.1);
  // No S2C_RACE_GO has been fed yet, so this is still the countdown.
  ASSERT_FALSE(m.race_load.race_can_move());
  ui::Control* bubble = m.find_widget("tut_pointer_panel");
  const ui::Rect2 right = m.hud.btn_pad_right->global_rect();
  // The bubble is placed as if it were at least 220 px wide, so a narrower one sits left of the
  // pad's centre by half the difference: 20 px for a width of 180. The tolerance allows for that
  // and 0.5 px more.
  EXPECT_NEAR(bubble->global_rect().center().x, right.center().x,
              std::max(0.0f, (220 - bubble->size().x) / 2) + 0.5f);
  r.feed("S2C_RACE_GO");
  // D steers right. Held for one step it sets the flag that moves the bubble to the left pad,
  // while the coach stays in step 1 because left has not been steered.
  hold(m, keys::KEY_D, true);
  r.step(0.1);
  hold(m, keys::KEY_D, false);
  ASSERT_TRUE(c._tut_steered_right);
  ASSERT_EQ(c.tutorial_step, 1);
  const ui::Rect2 left = m.hud.btn_pad_left->global_rect();
  // At the left edge the bubble stops 10 px in, so the expected centre is at least 10 + 110 = 120
  // for a bubble of up to 220 px. A pad further right keeps its own centre.
  EXPECT_NEAR(bubble->global_rect().center().x,
              std::max(10 + std::max(220.0f, bubble->size().x) / 2, left.center().x),
              std::max(0.0f, (220 - bubble->size().x) / 2) + 0.5f);
}

// Gives all five pads a scale they don't have at rest, so that a later 1.0 must come from the
// coach's end and not from pads that never pulsed.
void pulse_all_pads(Main& m, float k) {
  for (ui::Button* pad :
       {m.hud.btn_pad_left.get(), m.hud.btn_pad_right.get(), m.hud.btn_pad_drift.get(),
        m.hud.btn_pad_nitro.get(), m.hud.btn_pad_wjet.get()})
    pad->set_scale({k, k});
}

TEST(CoachEnd, EveryPathRestoresThePads) {
  enum Path { step5, button, reward, leave };
  for (Path path : {step5, button, reward, leave}) {
    RaceRig r;
    Main& m = r.m();
    // Step 5 ends by its timer alone; the other paths start at step 3 to show that the coach can
    // end before its last step.
    start_at(r, path == step5 ? 5 : 3);
    pulse_all_pads(m, 1.3f);
    switch (path) {
      case step5:
        // 70 ticks of 0.03 s are 2.1 s, just over the 2 seconds that the caption of step 5 asks
        // for.
        for (int i = 0; i < 70; ++i) m.coach._tick_tutorial_coach(0.03, 0, false, false, false);
        break;
      case button: ASSERT_TRUE(r.rig->click("btn_coach_done")); break;
      case reward: r.feed("S2C_TUTORIAL_REWARD", {{"message", "Done!"}}); break;
      case leave:
        // Leaving takes two clicks, the quit button and then the one that confirms it.
        ASSERT_TRUE(r.rig->click("btn_quit_race"));
        ASSERT_TRUE(r.rig->click("btn_quit_race_leave"));
        break;
    }
    const std::string at = "path " + std::to_string(path);
    EXPECT_FALSE(m.coach.tutorial_active) << at;
    EXPECT_FALSE(shown(m, "tut_pointer_panel")) << at;
    // Only step 5's own end keeps the banner, until the reward.
    EXPECT_EQ(shown(m, "coach_panel"), path == step5) << at;
    for (ui::Button* pad : {m.hud.btn_pad_left.get(), m.hud.btn_pad_right.get(),
                            m.hud.btn_pad_drift.get(), m.hud.btn_pad_nitro.get()})
      EXPECT_FLOAT_EQ(pad->scale().x, 1.0f) << at;
    // The W-Jet pad is its own pulse's again: at rest with no charge.
    EXPECT_FLOAT_EQ(m.hud.btn_pad_wjet->scale().x, 1.0f) << at;
    // Only step 5's end and the button report a completion. A reward comes from the server and
    // leaving is no completion, so neither may send one.
    EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), path == step5 || path == button ? 1 : 0)
        << at;
  }
}

TEST(CoachEnd, DoneButtonWorksInTheCountdown) {
  RaceRig r;
  Main& m = r.m();
  r.load(tutorial_load());
  r.step(0.2);
  ASSERT_FALSE(m.race_load.race_can_move());
  ASSERT_TRUE(shown(m, "coach_panel"));
  ASSERT_TRUE(r.rig->click("btn_coach_done"));
  EXPECT_FALSE(m.coach.tutorial_active);
  EXPECT_FALSE(shown(m, "coach_panel"));
  EXPECT_FALSE(shown(m, "tut_pointer_panel"));
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), 1);
  // The button ends the coach and not the race, so the player stays on the race screen.
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
}

TEST(CoachEnd, CompletionGoesOncePerTutorialRace) {
  RaceRig r;
  Main& m = r.m();
  start_at(r, 5);
  // Long enough for step 5 to finish by itself and send the completion, with no click.
  r.step(2.3);
  ASSERT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), 1);
  ASSERT_FALSE(m.coach.tutorial_active);
  ASSERT_TRUE(shown(m, "coach_panel"));  // step 5 still shows, waiting for the reward
  // The button still ends the banner, but the server has heard the completion already.
  ASSERT_TRUE(r.rig->click("btn_coach_done"));
  EXPECT_FALSE(shown(m, "coach_panel"));
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), 1);
  // A hidden banner's button does nothing.
  m.coach.press_done();
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), 1);
  // A new tutorial race may complete again.
  start_at(r, 5);
  // Step 5 has only just been set again, so it is the button that sends this completion and not
  // the timer.
  ASSERT_TRUE(r.rig->click("btn_coach_done"));
  // The count runs over the rig's whole life: one from each of the two tutorial races.
  EXPECT_EQ(count_sent(r, "C2S_TUTORIAL_COMPLETE"), 2);
}

TEST(CoachStart, AnotherRaceLoadClearsTheCoach) {
  RaceRig r;
  Main& m = r.m();
  start_at(r, 1);
  // One tick leaves a trace for the next load to clear: steer 1.0 sets the left flag.
  m.coach._tick_tutorial_coach(0.03, 1.0, false, false, false);
  ASSERT_TRUE(m.coach._tut_steered_left);
  r.load(race_load());
  EXPECT_FALSE(m.coach.tutorial_active);
  // tutorial_race() is checked apart from tutorial_active because a coach that has ended can still
  // be in its tutorial race.
  EXPECT_FALSE(m.coach.tutorial_race());
  EXPECT_FALSE(m.coach._tut_steered_left);
  EXPECT_FALSE(shown(m, "coach_panel"));
  EXPECT_FALSE(shown(m, "tut_pointer_panel"));
  // The tutorial load itself: pads shown, gas latched, step 1 pointing at the right pad.
  r.load(tutorial_load());
  EXPECT_TRUE(m.controls.show_touch_controls);
  EXPECT_TRUE(m.controls.auto_gas_latched);
  EXPECT_TRUE(m.hud.left_touch_pad->visible() && m.hud.right_touch_pad->visible());
  EXPECT_EQ(m.coach.tutorial_step, 1);
  EXPECT_TRUE(shown(m, "tut_pointer_panel"));
}

Json two_rooms() {
  return Json::array({{{"id", 7}, {"name", "Seven"}}, {{"id", 8}, {"name", "Eight"}}});
}

TEST(CoachReward, FromTheTutorialRaceBackToTheLobby) {
  RaceRig r;
  Main& m = r.m();
  start_at(r, 5);
  r.step(2.3);
  // Taken after the race has run, so only the sounds and toasts that the reward causes are
  // counted.
  const testrig::RigMark from = r.rig->mark();
  r.feed("S2C_TUTORIAL_REWARD",
         {{"message", "♦ +15000 Gold"},
          {"rooms", two_rooms()},
          {"profile", {{"id", ME}, {"gold", 16000}, {"tutorialDone", true}}}});
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  EXPECT_EQ(m.assets.current_bgm(), "bgm_lobby_1.ogg");
  ASSERT_FALSE(r.rig->sounds_since(from).empty());
  // Only the first sound is fixed; others may follow it.
  EXPECT_EQ(r.rig->sounds_since(from).front(), "sfx_win.ogg");
  EXPECT_EQ(r.rig->toasts_since(from), std::vector<std::string>{"♦ +15000 Gold"});
  EXPECT_TRUE(m.shell._has_seen_v13_guide());
  EXPECT_EQ(m.rooms.rooms_cache(), two_rooms());
  EXPECT_FALSE(shown(m, "coach_panel"));
  EXPECT_FALSE(m.coach.tutorial_active);
}

TEST(CoachReward, WithoutRoomsTheCacheStays) {
  // Json() stands for a payload without the key, the other two for `rooms` of a wrong type. In
  // each case the list cached earlier must survive while the player still goes to the lobby.
  for (const Json& rooms : {Json(), Json("not a list"), Json::object()}) {
    RaceRig r;
    Main& m = r.m();
    r.feed("S2C_ROOM_LIST", {{"rooms", two_rooms()}});
    start_at(r, 5);
    Json d = {{"message", "ok"}};
    // The null row sends no `rooms` key at all, which is not the same as sending it as null.
    if (!rooms.is_null()) d["rooms"] = rooms;
    r.feed("S2C_TUTORIAL_REWARD", d);
    EXPECT_EQ(m.rooms.rooms_cache(), two_rooms()) << rooms.dump();
    EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  }
  // An empty list is a list: it replaces the cache.
  RaceRig r;
  r.feed("S2C_ROOM_LIST", {{"rooms", two_rooms()}});
  r.feed("S2C_TUTORIAL_REWARD", {{"rooms", Json::array()}});
  EXPECT_EQ(r.m().rooms.rooms_cache(), Json::array());
}

TEST(CoachReward, LateRewardCreditsButPullsNobodyOutOfARoomOrAnotherRace) {
  struct Case {
    const char* name;
    std::string_view state;  // where the reward finds the player
    bool other_race;
    std::string_view want;
  };
  const Case cases[] = {
      {"room", UiState::room, false, UiState::room},
      {"other_race", UiState::racing, true, UiState::racing},
      {"lobby", UiState::lobby, false, UiState::lobby},
  };
  for (const Case& c : cases) {
    RaceRig r;
    Main& m = r.m();
    // The other race comes from a real load without isTutorial, while the room and the lobby are
    // just screen states set by hand.
    if (c.other_race) {
      r.load(race_load());
    } else {
      m.screens._set_ui_state(c.state);
    }
    // Race music plays first in each row, so a change to the lobby's track can only come from the
    // reward.
    m.assets.play_bgm("bgm_race_1.ogg");
    const testrig::RigMark from = r.rig->mark();
    r.feed("S2C_TUTORIAL_REWARD",
           {{"message", "late"}, {"rooms", two_rooms()}, {"profile", {{"id", ME}, {"gold", 42}}}});
    EXPECT_EQ(m.screens.ui_state, c.want) << c.name;
    // Compares two truths: the lobby music plays exactly when the player is expected in the lobby.
    EXPECT_EQ(m.assets.current_bgm() == "bgm_lobby_1.ogg", c.want == UiState::lobby) << c.name;
    EXPECT_EQ(r.rig->toasts_since(from), std::vector<std::string>{"late"}) << c.name;
    EXPECT_EQ(m.rooms.rooms_cache(), two_rooms()) << c.name;
    EXPECT_TRUE(m.shell._has_seen_v13_guide()) << c.name;
    // The profile, like the toast and the rooms, is taken over wherever the player is; only the
    // screen and the music depend on the place.
    EXPECT_EQ(jint(r.rig->net->profile, "gold"), 42) << c.name;
  }
}

TEST(CoachReward, HostilePayloadsNeverCrash) {
  // Sorts the reward's keys by the type each should have, so that hostile_payloads knows what to
  // spoil.
  const testrig::HostileKeys keys{.numbers = {},
                                  .texts = {"message"},
                                  .flags = {},
                                  .arrays = {"rooms"},
                                  .objects = {"profile"}};
  for (const testrig::HostilePayload& p : testrig::hostile_payloads(keys)) {
    RaceRig r;
    // Step 2 can't run out by a timer in the 0.05 s below, so an inactive coach means that the
    // reward was still acted on despite its bad values.
    start_at(r, 2);
    r.rig->feed_text(p.frame("S2C_TUTORIAL_REWARD"));
    r.step(0.05);
    EXPECT_FALSE(r.m().coach.tutorial_active) << p.name;
    EXPECT_EQ(r.m().screens.ui_state, UiState::lobby) << p.name;
  }
}

}  // namespace
}  // namespace zv::racetest

// The race view on the main scene: snapshots applied (clock, racers, rank list, boxes, hazards,
// ghost, own HUD), karts placed smoothly and the own kart predicted, the chase camera behind
// the kart, the input stream from keys and pads (wire order, cadence, one-shots), input events.
#include <gtest/gtest.h>

#include "core/host_bridge.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/keys.h"
#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "presentation/race_hud.h"
#include "presentation/race_time.h"
#include "race/kart_anim_rules.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "store/store_modals.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

namespace keys = platform::keys;

// The race section's steps run in this order each race frame (the playback clock before the
// racers are placed, the chase camera after them, the keys before the input is sent): a
// reordered step fails here.
TEST(RaceSections, RunInTheirFixedOrder) {
  const std::vector<std::string> want = {"pipeline warm-up",
                                         "start countdown",
                                         "W-Jet pad pulse",
                                         "HUD alerts",
                                         "skid marks",
                                         "item boxes",
                                         "effect timers",
                                         "boost-pad wave",
                                         "particles",
                                         "flying missiles",
                                         "engine and speed lines",
                                         "drift timers",
                                         "playback clock",
                                         "racers and chase camera",
                                         "magnet beams",
                                         "chat bubbles",
                                         "effect timers reset",
                                         "keys and pads",
                                         "tutorial pointer",
                                         "race input"};
  EXPECT_EQ(Main::race_section_names(), want);
}

Json snapshot(double server_ms, Json racers, Json extra = Json::object()) {
  Json d = {{"serverMs", server_ms}, {"racers", std::move(racers)}};
  for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
  return d;
}

void hold(RaceRig& r, platform::KeyCode k, bool down) {
  platform::Event e;
  e.type = down ? platform::EventType::key_down : platform::EventType::key_up;
  e.key = k;
  r.m().window.push_event(e);
}

// The race input frames sent since `from`, raw.
std::vector<std::string> inputs_since(RaceRig& r, size_t from) {
  std::vector<std::string> out;
  const auto& frames = r.rig->sent_frames();
  for (size_t i = from; i < frames.size(); ++i)
    if (frames[i].find("\"C2S_RACE_INPUT\"") != std::string::npos) out.push_back(frames[i]);
  return out;
}

TEST(SnapshotApply, ClockRacersRankListBoxesAndHazards) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  EXPECT_FALSE(m.playback.srv_clock_inited());
  // Twenty racers, ranks tied in pairs: the list holds 16 rows in the server's order per rank.
  Json racers = Json::array();
  for (int i = 0; i < 20; ++i)
    racers.push_back(racer(300 + i, {{"rank", i / 2 + 1}, {"nickname", "R" + std::to_string(i)}}));
  racers[0] = racer(ME, {{"rank", 1}, {"n2oGauge", 40}});
  r.feed("S2C_RACE_SNAPSHOT",
         snapshot(500000, racers,
                  {{"activeBoxes", {3.0, 7}},
                   {"hazards", Json::array({{{"id", 4}, {"x", 1}}, {{"id", 5}}})}}));
  EXPECT_TRUE(m.playback.srv_clock_inited());
  EXPECT_NEAR(m.playback.srv_render_time_sec(), 499.895, 1e-6);
  EXPECT_NEAR(m.playback.srv_clock_offset_sec(), 500.0 - m.clock.now_sec(), 1e-6);
  EXPECT_FALSE(m.racers.racer_nodes.count(318));  // beyond 16
  ui::VBoxContainer* list = m.hud.rank_list_vbox.get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->child_count(), 16);
  auto row_text = [&](int i) { return static_cast<ui::Label*>(list->child(i)->child(0))->text(); };
  EXPECT_EQ(row_text(0), "1  Racer101");
  EXPECT_EQ(row_text(1), "1  R1");
  EXPECT_EQ(row_text(2), "2  R2");
  EXPECT_EQ(row_text(3), "2  R3");
  EXPECT_EQ(m.hud.lbl_rank->text(), "1 / 16");
  for (auto& [id, node] : m.race_load.prop_box_nodes)
    EXPECT_EQ(node->visible, id == 3 || id == 7) << id;
  EXPECT_EQ(m.race_load.hazard_nodes.size(), 2u);
  // Hazard 5 gone, 4 kept where it was; fewer racers hide the extra rows.
  gfx::Node3D* h4 = m.race_load.hazard_nodes[4].get();
  r.feed("S2C_RACE_SNAPSHOT", snapshot(500033, {racer(ME, {{"nitroGauge", 80}})},
                                       {{"hazards", Json::array({{{"id", 4}, {"x", 9}}})}}));
  EXPECT_EQ(m.race_load.hazard_nodes.size(), 1u);
  EXPECT_EQ(m.race_load.hazard_nodes[4].get(), h4);
  EXPECT_FALSE(list->child(1)->visible());
  EXPECT_EQ(m.hud.lbl_rank->text(), "1 / 1");
  // Without n2oGauge the own gauge reads nitroGauge.
  EXPECT_EQ(m.hud.n2o_gauge()->value(), 80);
  for (auto& [id, node] : m.race_load.prop_box_nodes) EXPECT_FALSE(node->visible) << id;
  EXPECT_EQ(m.racers.racer_nodes[ME].snap_buf.size(), 2u);
}

TEST(SnapshotApply, GhostNameIsFilteredAndBannerModes) {
  RaceRig r;
  r.load(race_load("ghost"));
  Main& m = r.m();
  r.feed("S2C_RACE_SNAPSHOT",
         snapshot(500000, {racer(ME)},
                  {{"mode", "ghost"},
                   {"ghost", {{"nickname", "Ace\xF0\x9F\x98\x80"}, {"bestMs", 65432}, {"x", 3}}}}));
  EXPECT_EQ(m.hud.lbl_mode_hud_banner->text(), "TOP 1 GHOST: Ace (65.43s)");
  ASSERT_TRUE(m.playback.ghost_car_node().get());
  EXPECT_EQ(m.playback.ghost_car_node()->position.x, 3.0f);
  // The 3D tag over the car filters the name as the banner does.
  const gfx::Node3D* tag = m.playback.ghost_car_node()->find_descendant("GhostTag");
  ASSERT_TRUE(tag);
  EXPECT_EQ(static_cast<const gfx::Label3D*>(tag)->text, "TOP 1 GHOST • Ace");
  const struct {
    Json extra;
    const char* text;
  } rows[] = {
      {{{"mode", "duel"}, {"stakeGold", 2000}}, "SOLO 1v1 • STAKE 2,000 Gold (WIN +3,800)"},
      {{{"mode", "duel"}, {"stakeAmount", 0}, {"stakeGold", 2000}}, "SOLO 1v1"},
      {{{"mode", "knockout"}, {"knockoutRemainSec", 5}}, "KNOCKOUT • ELIMINATION IN: 5s"},
  };
  double t = 500000;
  for (const auto& row : rows) {
    r.feed("S2C_RACE_SNAPSHOT", snapshot(t += 33, {racer(ME)}, row.extra));
    EXPECT_EQ(m.hud.lbl_mode_hud_banner->text(), row.text);
  }
  EXPECT_FALSE(m.playback.ghost_car_node()->visible);
  r.feed("S2C_RACE_SNAPSHOT", snapshot(t += 33, {racer(ME)}));
  EXPECT_FALSE(m.hud.lbl_mode_hud_banner->visible());
}

TEST(RaceView, RemoteKartsFollowTheDelayedPathAndTheCameraSitsBehind) {
  RaceRig r;
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  // The other racer drives along -z at 6 units/s; a snapshot every 33 ms, the server's clock
  // running with ours.
  const double base = 500000;
  double max_err = 0;
  for (int i = 0; i < 60; ++i) {
    const double t = i * 0.0333;
    const double srv_ms = base + t * 1000;
    r.feed("S2C_RACE_SNAPSHOT",
           snapshot(srv_ms,
                    {racer(ME, {{"z", 0}}), racer(202, {{"x", 2}, {"z", -6 * t}, {"vz", -6}})}));
    r.step(0.0333);
    if (i > 20) {
      // Drawn at about 0.1 s behind the newest state.
      const double drawn = m.racers.racer_nodes[202].root->position.z;
      const double expected = -6 * (m.playback.srv_render_time_sec() - base / 1000);
      max_err = std::max(max_err, std::fabs(drawn - expected));
    }
  }
  // The drawn kart trails its target by the smoothing lag, speed / 26 (0.23 units here).
  EXPECT_LT(max_err, 6.0 / 26 + 0.05);
  // The own kart is predicted (it sits still on the server) and the camera is behind it (+z).
  EXPECT_TRUE(m.placement.pred_inited());
  gfx::Camera3D* cam = m.main_cam.get();
  EXPECT_GT(cam->position.z, m.racers.racer_nodes[ME].root->position.z + 2.0f);
  EXPECT_GT(cam->position.y, 0.84f);
}

TEST(SnapshotApply, NetReadsTheSessionKeysOfASnapshotHoweverSpelt) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  const RacerNodeEntry& me = m.racers.racer_nodes.at(ME);
  // A nested "profile" is no key of Net's: the snapshot still applies.
  ASSERT_TRUE(r.rig->feed_text(
      R"({"op":"S2C_RACE_SNAPSHOT","d":{"serverMs":500000,"racers":[{"uid":101,"x":1,"z":2,)"
      R"("profile":{"username":"inner"}}]}})"));
  ASSERT_FALSE(me.snap_buf.empty());
  EXPECT_EQ(me.snap_buf.back().pos.z, 2.0f);
  const size_t samples = me.snap_buf.size();
  EXPECT_NE(jstr(m.net.profile, "username"), "inner");
  const struct {
    const char* what;
    const char* key;
  } rows[] = {{"plain", "profile"}, {"escaped", "prof\\u0069le"}, {"escaped", "\\u0070rofile"}};
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    const std::string name = "ann" + std::to_string(++n);
    const std::string frame = std::string(R"({"op":"S2C_RACE_SNAPSHOT","d":{"serverMs":)") +
                              std::to_string(500000 + 33 * n) + R"(,"racers":[{"uid":101}],")" +
                              row.key + R"(":{"username":")" + name +
                              R"("},"resum\u0065Token":"rt)" + std::to_string(n) + R"("}})";
    ASSERT_TRUE(r.rig->feed_text(frame));
    EXPECT_EQ(jstr(m.net.profile, "username"), name) << row.what;
    EXPECT_EQ(m.net.resume_token, "rt" + std::to_string(n));
  }
  // Still applied as a snapshot.
  EXPECT_EQ(me.snap_buf.size(), samples + 3);
}

TEST(RaceView, FarNameTagsFadeAndOnlyTheNearestFewShow) {
  RaceRig r;
  // Eight racers close behind the own kart, one far down the road.
  std::vector<int64_t> uids{ME};
  for (int i = 0; i < 9; ++i) uids.push_back(300 + i);
  r.load(race_load("speed", "MAP12", Json(), uids));
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  Json racers = Json::array({racer(ME, {{"z", 0}})});
  for (int i = 0; i < 8; ++i) racers.push_back(racer(300 + i, {{"x", 1}, {"z", 1.5 * i - 6}}));
  racers.push_back(racer(308, {{"z", -200}}));
  for (int i = 0; i < 20; ++i) {
    r.feed("S2C_RACE_SNAPSHOT", snapshot(500000 + 33 * i, racers));
    r.step(0.033);
  }
  auto shown = [&](int64_t uid) {
    const RacerNodeEntry& e = m.racers.racer_nodes.at(uid);
    return e.label->visible && e.title_lbl->visible && e.label->modulate.a > 0.99f;
  };
  EXPECT_TRUE(shown(ME));
  int near_shown = 0;
  for (int i = 0; i < 8; ++i) near_shown += shown(300 + i);
  EXPECT_EQ(near_shown, NAME_TAG_NEAREST);
  EXPECT_FALSE(m.racers.racer_nodes.at(308).label->visible) << "200 units away";
  EXPECT_FALSE(m.racers.racer_nodes.at(308).title_lbl->visible);
}

TEST(InputStream, KeysGiveTheWireOrderCadenceAndOneShotsOncePerTick) {
  RaceRig r;
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  r.step(0.1);
  size_t from = r.rig->sent_frames().size();
  hold(r, keys::KEY_A, true);
  r.step(1.0 / 60);
  std::vector<std::string> sent = inputs_since(r, from);
  ASSERT_EQ(sent.size(), 1u);  // a changed control goes at once
  EXPECT_NE(sent[0].find(R"("d":{"throttle":1.0,"steer":1.0,"drift":false,"useNitro":false,)"
                         R"("useProp":false,"tapWJet":false,"swapProp":false,"resetKart":false,)"
                         R"("autoDrive":false,"mobileAssist":false})"),
            std::string::npos)
      << sent[0];
  // Held steady: one op about every 33 ms at 60 frames a second.
  from = r.rig->sent_frames().size();
  r.step(1.0);
  const size_t steady = inputs_since(r, from).size();
  EXPECT_GE(steady, 28u);
  EXPECT_LE(steady, 34u);
  // A held nitro key rides at most once per input tick, at 120 frames a second too.
  hold(r, keys::KEY_LCTRL, true);
  from = r.rig->sent_frames().size();
  for (int i = 0; i < 120; ++i) r.step(1.0 / 120);
  int nitros = 0;
  for (const std::string& f : inputs_since(r, from))
    nitros += f.find(R"("useNitro":true)") != std::string::npos;
  EXPECT_GE(nitros, 25);
  EXPECT_LE(nitros, 34);
  hold(r, keys::KEY_LCTRL, false);
  hold(r, keys::KEY_A, false);
  // W going down taps the W-Jet once; the next send clears it.
  hold(r, keys::KEY_W, true);
  from = r.rig->sent_frames().size();
  r.step(0.2);
  int wjets = 0;
  for (const std::string& f : inputs_since(r, from))
    wjets += f.find(R"("tapWJet":true)") != std::string::npos;
  EXPECT_EQ(wjets, 1);
  EXPECT_FALSE(r.m().controls.touch_wjet);
  EXPECT_EQ(r.m().controls._last_local_steer, 0.0f);
}

TEST(InputStream, CountdownSendsNoThrottleAndAutoDriveSendsAtOnce) {
  RaceRig r;
  r.load(race_load());
  hold(r, keys::KEY_W, true);
  size_t from = r.rig->sent_frames().size();
  r.step(0.1);
  std::vector<std::string> sent = inputs_since(r, from);
  ASSERT_FALSE(sent.empty());
  EXPECT_NE(sent.back().find(R"("throttle":0.0)"), std::string::npos);
  from = r.rig->sent_frames().size();
  hold(r, keys::KEY_T, true);
  r.step(1.0 / 60);
  r.step(0.5);  // held: one toggle
  EXPECT_TRUE(r.m().controls.auto_drive_enabled);
  sent = inputs_since(r, from);
  ASSERT_FALSE(sent.empty());
  EXPECT_NE(sent[0].find(R"("throttle":1.0,"steer":0.0)"), std::string::npos) << sent[0];
  EXPECT_NE(sent[0].find(R"("autoDrive":true)"), std::string::npos);
}

TEST(InputEvents, TAndVKeysToggleAutoDriveAndCycleTheCameraButNotUnderADialog) {
  RaceRig r;
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  const int preset = m.placement._cam_preset_idx;
  // A tap: down and up between two frames.
  auto tap = [&](platform::KeyCode k) {
    hold(r, k, true);
    hold(r, k, false);
    r.step(1.0 / 60);
  };
  tap(keys::KEY_V);
  EXPECT_EQ(m.placement._cam_preset_idx, next_camera_preset(preset));
  tap(keys::KEY_T);
  EXPECT_TRUE(m.controls.auto_drive_enabled);
  // With a dialog open both keys are ignored.
  m.modal._clear_modal("Hi", SHOP_MODAL);
  tap(keys::KEY_V);
  tap(keys::KEY_T);
  EXPECT_EQ(m.placement._cam_preset_idx, next_camera_preset(preset));
  EXPECT_TRUE(m.controls.auto_drive_enabled);
  m.modal.close();
  tap(keys::KEY_T);
  EXPECT_FALSE(m.controls.auto_drive_enabled);
}

TEST(FrameSections, TheFpsLineIsTintedByTheRate) {
  RaceRig r;
  r.load(race_load());
  Main& m = r.m();
  const Color green{0.45f, 1.0f, 0.68f, 1}, yellow{1.0f, 0.85f, 0.25f, 1},
      red{1.0f, 0.36f, 0.32f, 1};
  // Frames in whole milliseconds, as the driven clock counts: 19 ms is 53 FPS, 20 ms 50,
  // 26 ms 38, 27 ms 37.
  const struct {
    uint64_t frame_ms;
    Color tint;
  } rows[] = {{19, green}, {20, yellow}, {26, yellow}, {27, red}, {16, green}};
  for (const auto& row : rows) {
    // One frame each, longer than the rig's steps of at most 1/60 s.
    for (uint64_t t = 0; t < 1200; t += row.frame_ms) {
      r.rig->clock.advance_msec(row.frame_ms);
      m.frame();
    }
    EXPECT_EQ(m.kit._lbl_fps_hud->font_color(), row.tint) << row.frame_ms;
  }
}

TEST(RaceView, AMagnetBeamLivesAsLongAsTheMagnet) {
  RaceRig r;
  r.load(race_load("item", "MAP12", Json(), {ME, 202, 303}));
  r.feed("S2C_RACE_GO");
  Main& m = r.m();
  double t = 500000;
  auto snap = [&](Json own_extra) {
    r.feed("S2C_RACE_SNAPSHOT",
           snapshot(t += 33, {racer(ME, own_extra), racer(202, {{"z", -6}}), racer(303)}));
    r.step(0.033);
  };
  snap({{"magnet", true}, {"magnetTargetUid", 202}});
  ASSERT_EQ(m.placement.magnet_beams.count(ME), 1u);
  const gfx::Node3D* beam = m.placement.magnet_beams.at(ME).get();
  ASSERT_TRUE(beam);
  for (int i = 0; i < 5; ++i) snap({{"magnet", true}, {"magnetTargetUid", 202}});
  EXPECT_EQ(m.placement.magnet_beams.at(ME).get(), beam) << "one beam for the whole magnet";
  EXPECT_EQ(m.placement.magnet_beams.size(), 1u);
  // The magnet ends: the beam goes at the frame's beam section.
  snap({{"magnet", false}, {"magnetTargetUid", 202}});
  EXPECT_EQ(m.placement.magnet_beams.count(ME), 0u);
  // A target that is no racer, or none, draws no beam.
  snap({{"magnet", true}, {"magnetTargetUid", 999}});
  snap({{"magnet", true}});
  EXPECT_TRUE(m.placement.magnet_beams.empty());
  // A new magnet builds a new beam; leaving the race frees it.
  snap({{"magnet", true}, {"magnetTargetUid", 303}});
  EXPECT_EQ(m.placement.magnet_beams.count(ME), 1u);
  m.screens._set_ui_state(UiState::lobby);
  r.step(0.033);
  EXPECT_TRUE(m.placement.magnet_beams.empty());
}

TEST(InputEvents, EscClosesTheDialogAndTheFirstTouchSwitchesToTouchMode) {
  RaceRig r;
  Main& m = r.m();
  m.modal._clear_modal("Hi", SHOP_MODAL);
  ASSERT_TRUE(m.modal.is_open());
  r.rig->key(keys::KEY_ESCAPE);
  EXPECT_FALSE(m.modal.is_open());
  r.rig->key(keys::KEY_ESCAPE);  // nothing open: nothing happens
  EXPECT_FALSE(m.device.is_mobile_device());
  platform::Event t;
  t.type = platform::EventType::touch_down;
  t.x = 5;
  t.y = 5;
  m.window.push_event(t);
  r.step(1.0 / 60);
  EXPECT_TRUE(m.device.is_mobile_device());
  EXPECT_TRUE(m.controls.auto_gas_latched);
  EXPECT_TRUE(m.controls.show_touch_controls);
}

TEST(InputEvents, FingersOnPadsSlideAndRelease) {
  RaceRig r;
  r.load(race_load());
  r.feed("S2C_RACE_GO");
  r.step(0.05);
  Main& m = r.m();
  RaceControls& c = m.controls;
  auto centre = [](ui::Button* b) {
    const ui::Rect2 g = b->global_rect();
    return Vec2{g.pos.x + g.size.x / 2, g.pos.y + g.size.y / 2};
  };
  auto touch = [&](platform::EventType type, int finger, Vec2 p) {
    platform::Event e;
    e.type = type;
    e.finger = finger;
    const float k = m.kit.canvas->content_scale();
    e.x = p.x * k;
    e.y = p.y * k;
    m.window.push_event(e);
    r.step(1.0 / 60);
  };
  ASSERT_TRUE(m.hud.btn_pad_drift.get() && m.hud.btn_pad_brake.get() && m.hud.btn_pad_left.get());
  EXPECT_EQ(c._hit_pad_action(centre(m.hud.btn_pad_drift.get())), "drift");
  touch(platform::EventType::touch_down, 0, centre(m.hud.btn_pad_drift.get()));
  EXPECT_TRUE(c._has_finger_action("drift"));
  EXPECT_TRUE(c._last_local_drift);
  touch(platform::EventType::touch_motion, 0, centre(m.hud.btn_pad_brake.get()));
  EXPECT_EQ(c.touch_fingers[0], "drift");  // drift onto brake keeps drifting
  touch(platform::EventType::touch_down, 1, centre(m.hud.btn_pad_left.get()));
  EXPECT_TRUE(c.touch_left);
  EXPECT_EQ(c._last_local_steer, 1.0f);
  const size_t before_nitro = r.rig->sent_frames().size();
  touch(platform::EventType::touch_motion, 1, centre(m.hud.btn_pad_nitro.get()));
  EXPECT_FALSE(c.touch_left);
  // Sliding onto the N2O pad fires it once: moves within the pad fire it no more.
  Vec2 on_nitro = centre(m.hud.btn_pad_nitro.get());
  for (int i = 0; i < 10; ++i) {
    on_nitro.x += i % 2 ? 1.0f : -1.0f;
    touch(platform::EventType::touch_motion, 1, on_nitro);
  }
  r.step(0.3);
  int fired = 0;
  for (const std::string& f : inputs_since(r, before_nitro))
    fired += f.find(R"("useNitro":true)") != std::string::npos;
  EXPECT_EQ(fired, 1);
  touch(platform::EventType::touch_up, 0, {});
  touch(platform::EventType::touch_up, 1, {});
  EXPECT_TRUE(c.touch_fingers.empty());
  EXPECT_FALSE(c._last_local_drift);
}

}  // namespace
}  // namespace zv::racetest

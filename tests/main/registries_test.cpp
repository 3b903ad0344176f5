// The main scene's registries: the op table (golden, no op handled twice, unknown ops ignored),
// the re-translation steps, session resets and lifecycle steps in their order, and the timer
// helper after().
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/screen_states.h"
#include "presentation/coach.h"
#include "race/race_load.h"
#include "support/game_rig.h"

namespace zv::maintest {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The whole dispatch table, op by op with its owner. After adding or moving a handler, rerun
// with ZV_UPDATE_GOLDEN=1 and review the diff of tests/data/op_table.golden.
TEST(Registries, OpTableMatchesGolden) {
  MainRig rig;
  rig.main->init_main_scene();
  const std::string table = rig.main->ops.describe();
  const std::string path = std::string(ZV_TEST_DATA_DIR) + "/op_table.golden";
  const std::string header = "# op  owner: every incoming op the main scene handles\n";
  if (std::getenv("ZV_UPDATE_GOLDEN")) std::ofstream(path) << header << table;
  EXPECT_EQ(header + table, read_file(path));
  EXPECT_TRUE(rig.main->ops.duplicates().empty())
      << "handled twice: " << ::testing::PrintToString(rig.main->ops.duplicates());
}

TEST(Registries, OpTableRefusesASecondHandlerAndIgnoresUnknownOps) {
  OpTable t;
  std::string seen;
  EXPECT_TRUE(t.add("S2C_A", "first", [&](const Json& d) { seen += "1" + jstr(d, "x"); }));
  EXPECT_FALSE(t.add("S2C_A", "second", [&](const Json&) { seen += "2"; }));
  EXPECT_TRUE(t.add("S2C_B", "other", [&](const Json&) { seen += "b"; }));
  EXPECT_TRUE(t.dispatch("S2C_A", Json{{"x", "y"}}));
  EXPECT_FALSE(t.dispatch("S2C_UNKNOWN", Json::object()));
  EXPECT_EQ(seen, "1y");
  EXPECT_EQ(t.duplicates(), std::vector<std::string>{"S2C_A (second)"});
  EXPECT_EQ(t.describe(), "S2C_A  first\nS2C_B  other\n");
}

TEST(Registries, IncomingOpsReachTheirHandlerThroughNet) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  Json got;
  ASSERT_TRUE(m.ops.add("S2C_TEST_PING", "test", [&](const Json& d) { got = d; }));
  rig.net->packet_received.emit("S2C_TEST_PING", Json{{"n", 3}});
  rig.net->packet_received.emit("S2C_NOBODY", Json{{"n", 4}});  // ignored
  EXPECT_EQ(jint(got, "n", 0), 3);
}

TEST(Registries, TranslationsAndSessionResetsRunInOrder) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  std::string trace;
  m.translations.add("first", [&] { trace += "1"; });
  m.translations.add("second", [&] { trace += "2"; });
  m.session_resets.add("cache", [&] { trace += "r"; });
  // A change of language re-translates through the I18n listener.
  rig.i18n->lang_changed.emit("en");
  m._reset_session_state();
  EXPECT_EQ(trace, "12r");
  EXPECT_EQ(m.translations.owners().back(), "second");
}

// Each lifecycle point runs its owners' steps in the features' order, and a step added later
// (a throwaway one here) runs at that point with what the point knows.
TEST(Registries, LifecycleStepsRunInTheirOwnersOrderAtEachPoint) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  using Owners = std::vector<std::string>;
  EXPECT_EQ(m.race_starts.owners(), (Owners{"playback", "placement", "controls", "race_hud",
                                            "coach", "vfx", "finish", "rooms"}));
  EXPECT_EQ(m.race_ends.owners(), (Owners{"frame", "playback", "controls", "race_load", "racers",
                                          "race_hud", "coach", "vfx", "finish", "trade"}));
  EXPECT_EQ(m.screen_changes.owners(), (Owners{"login_art", "controls", "race_hud", "showroom"}));

  std::string trace;
  m.race_starts.add("test", [&](const RaceStart& r) {
    // After every owner's step, before the race's sounds.
    trace += "start " + jstr(r.room, "trackId") + "/" + jstr(r.track, "id") + " tutorial " +
             (m.coach.tutorial_active ? "on" : "off") + " in " + m.screens.ui_state + " bgm " +
             m.assets.current_bgm() + "; ";
  });
  m.race_ends.add("test", [&] { trace += "end in " + m.screens.ui_state + "; "; });
  m.screen_changes.add("test",
                       [&](std::string_view st) { trace += "screen " + std::string(st) + "; "; });
  const std::string lobby_bgm = m.assets.current_bgm();
  m.race_load._start_3d_race_scene(
      Json{{"room", {{"id", 7}, {"trackId", "MAP12"}}}, {"isTutorial", true}});
  m.screens._set_ui_state(UiState::lobby);
  EXPECT_EQ(trace, "screen racing; start MAP12/MAP12 tutorial on in racing bgm " + lobby_bgm +
                       "; screen lobby; end in lobby; ");
}

TEST(Registries, AfterRunsOnceUnlessItsOwnerIsGone) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  int fired = 0, orphan = 0;
  Lifetime owner;
  m.after(
      0.5, [&] { ++fired; }, owner);
  {
    Lifetime gone;
    m.after(
        0.2, [&] { ++orphan; }, gone);
  }
  ui::TweenPtr cancelled = m.after(
      0.1, [&] { ++orphan; }, owner);
  cancelled->kill();
  for (int i = 0; i < 20; ++i) rig.step(0.02);  // 0.4 s
  EXPECT_EQ(fired, 0);
  for (int i = 0; i < 10; ++i) rig.step(0.02);
  EXPECT_EQ(fired, 1);
  for (int i = 0; i < 30; ++i) rig.step(0.05);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(orphan, 0);
}

TEST(Registries, LifetimeGuardsCallbacks) {
  int runs = 0;
  std::function<void(int)> cb;
  {
    Lifetime life;
    cb = life.guard([&](int n) { runs += n; });
    cb(2);
    life.renew();  // callbacks handed out before a renewal stop
    cb(5);
    std::function<void(int)> fresh = life.guard([&](int n) { runs += 10 * n; });
    fresh(1);
  }
  cb(7);
  EXPECT_EQ(runs, 12);
}

}  // namespace
}  // namespace zv::maintest

// Pictures of a running race from the chase camera under a display (xvfb-run), skipped without
// one: the race server's simulation drives four karts on the placeholder road, its snapshots fed
// through Net at 30 a second, and the view is taken after the start, in a turn and during the
// finish orbit. Look at them: the camera behind the own kart, the other karts on the road.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "race/kart_placement.h"
#include "race/race_controls.h"
#include "race/race_ops.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"
#include "tools/test_server/lib/race_sim.h"

namespace zv::racetest {
namespace {

constexpr int W = 1280, H = 720;

TEST(ChaseShots, StartTurnAndFinishOrbit) {
  RaceRig rig("en", /*gl=*/true);
  if (!rig.rig->window || !rig.rig->window->has_gl()) GTEST_SKIP() << "no GL display";
  auto renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  const auto sim_owned = four_racer_sim("MAP11_NEON");
  testsrv::RaceSim& sim = *sim_owned;
  rig.load(race_load_of(sim, "MAP11_NEON"));
  rig.feed("S2C_RACE_GO");
  Main& m = rig.m();
  m.controls._toggle_auto_drive();  // the server's driver; the camera follows the playback
  const double base = 1'700'000'000.0;
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      for (int k = 0; k < 4; ++k) sim.step(1.0 / 120);
      rig.feed("S2C_RACE_SNAPSHOT", {{"serverMs", (base + sim.race_time()) * 1000},
                                     {"elapsedMs", sim.race_time() * 1000},
                                     {"racers", sim.racer_states()}});
      rig.step(1.0 / 30);
    }
  };
  auto shot = [&](const std::string& name) {
    gfx::Image img = renderer->screenshot(m, W, H);
    EXPECT_TRUE(
        gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/race_chase_" + name + ".png", img));
    // The camera sits above and near the own kart, looking at it.
    const gfx::Vec3 kart = m.racers.racer_nodes.at(ME).root->position;
    const gfx::Vec3 cam = m.main_cam->position;
    EXPECT_GT(cam.y, kart.y + 0.8f) << name;
    EXPECT_LT(gfx::length(cam - kart), 5.0f) << name;
  };
  run(1.5);
  shot("start");
  // The first turn: a frame where the camera has swung off the start's heading.
  bool turned = false;
  for (int i = 0; i < 40 && !turned; ++i) {
    run(0.25);
    turned =
        m.racers.my_racer_state.turn_warn != 0 ||
        std::fabs(m.placement.cam_smooth_yaw() - m.racers.racer_nodes.at(ME).interp_yaw) > 0.05;
  }
  shot("turn");
  rig.feed("S2C_RACER_FINISHED", {{"uid", ME}, {"nickname", "Me"}, {"timeMs", 61000}, {"rank", 1}});
  run(1.2);
  EXPECT_GT(m.placement.chase.celebrate_t, 0.0);
  shot("finish_orbit");
}

}  // namespace
}  // namespace zv::racetest

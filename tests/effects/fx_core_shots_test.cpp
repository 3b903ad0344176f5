// Pictures of the race effects under a display (xvfb-run), skipped without one: the own kart
// drifting on the placeholder road with its smoke, sparks and skid marks behind it while the
// chase camera follows, and a shockwave ring spreading at its wheels. Look at them.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "effects/fx_core_fixture.h"
#include "presentation/race_vfx.h"
#include "race/racer_nodes.h"
#include "support/race_shot_test.h"

namespace zv::fxtest {
namespace {

constexpr int W = 1280, H = 720;

class FxShots : public racetest::RaceShotTest {
 protected:
  void SetUp() override {
    RaceShotTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    rig->load(race_load());
    rig->feed("S2C_RACE_GO");
  }
  // The own kart drifting hard to the left along the first straight, the frames run one by one.
  void drift(double seconds, bool boost) {
    double t = 0;
    for (int i = 0; t < seconds; ++i, t += 1.0 / 60) {
      if (i % 2 == 0) {
        const double z = -2.0 - 9.0 * t;
        Json me = racer(ME, {{"z", z},
                             {"vz", -9.0},
                             {"yaw", 0.35},
                             {"slipAngle", 0.42},
                             {"isDrifting", true},
                             {"speedKmh", 120},
                             {"wallScrape", true},
                             {"n2oGauge", 85},
                             {"boostActive", boost ? "NITRO" : ""}});
        rig->feed("S2C_RACE_SNAPSHOT", {{"serverMs", 1'700'000'000'000 + 1000 * t},
                                        {"elapsedMs", static_cast<int64_t>(1000 * t)},
                                        {"racers", Json::array({me})}});
      }
      rig->step(1.0 / 60);
    }
  }
  gfx::Image shot(const std::string& name) { return shot_file("fx_" + name, 0); }
};

TEST_F(FxShots, DriftWithSmokeSparksAndSkidMarks) {
  drift(1.2, false);
  RaceVfx& vfx = rig->m().vfx;
  EXPECT_FALSE(vfx.skid_marks.empty());
  EXPECT_FALSE(vfx.vfx_puffs.empty());
  shot("drift_smoke_sparks");
}

TEST_F(FxShots, ShockwaveRingAtTheKart) {
  drift(0.6, true);
  Main& m = rig->m();
  const gfx::Vec3 at = m.racers.racer_nodes.at(ME).root->global_position();
  m.vfx._spawn_shockwave_sphere(at);
  // The ring a third of the way through its life, about 1.24 times its built size.
  for (int i = 0; i < 5; ++i) rig->step(1.0 / 60);
  shot("shockwave_ring");
}

}  // namespace
}  // namespace zv::fxtest

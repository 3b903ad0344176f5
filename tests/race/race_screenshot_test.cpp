// Pictures of a loaded race under a display (xvfb-run), skipped without one: on the placeholder
// road while the track's pack downloads and on the downloaded pack's model, at the start line and
// mid-race. Mid-race is a race joined while it runs, its racers where the race server's
// simulation has them after 14 s. Look at them.
#include <gtest/gtest.h>

#include "core/main_render.h"
#include "race/race_rules.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"
#include "support/race_shot_test.h"

namespace zv::racetest {
namespace {

constexpr int W = 1280, H = 720;

class RaceShots : public racetest::RaceShotTest {
 protected:
  gfx::Image shot(const std::string& name) { return shot_file("race_" + name, 20); }
  // The road's colour or the track's under the kart: the lower middle is not sky.
  static void expect_ground(const gfx::Image& img, const char* what) {
    const gfx::Color sky = img.get_pixel(W / 2, 20);
    const gfx::Color ground = img.get_pixel(W / 2, H - 140);
    const float d =
        std::fabs(sky.r - ground.r) + std::fabs(sky.g - ground.g) + std::fabs(sky.b - ground.b);
    EXPECT_GT(d, 0.1f) << what;
  }
  // GO, and the camera where the chase camera rests behind the own kart. (The start camera
  // keeps to the start line's corridor; the chase camera, which follows the kart from the first
  // race frame, belongs to another feature.)
  void go_mid_race(const Json& load) {
    rig->feed("S2C_RACE_GO");
    rig->feed("S2C_RACE_SNAPSHOT",
              {{"serverMs", 1'700'000'014'000}, {"elapsedMs", 14000}, {"racers", load["racers"]}});
    const RacerNodeEntry& me = rig->m().racers.racer_nodes.at(ME);
    const StartCamera c = start_camera(me.root->position, me.target_yaw, 1.0f, 1.24f, {});
    rig->m().main_cam->look_at_from_position(c.position, c.look_at);
  }
};

TEST_F(RaceShots, PlaceholderRoadAtTheStartAndMidRace) {
  rig->load(sim_race_load("MAP11_NEON", 0));
  ASSERT_EQ(count_named(rig->holder(), "TempLoadingRoad"), 1);
  expect_ground(shot("placeholder_start"), "placeholder start");
  const Json mid = sim_race_load("MAP11_NEON", 14);
  rig->load(mid);
  go_mid_race(mid);
  ASSERT_EQ(count_named(rig->holder(), "TempLoadingRoad"), 1);
  expect_ground(shot("placeholder_mid"), "placeholder mid-race");
}

TEST_F(RaceShots, DownloadedPackAtTheStartAndMidRace) {
  rig->rig->http.route("/packs/MAP11_NEON.glb", [](const net::HttpRequest&) {
    return net::HttpResponse{net::HttpResult::ok, 200, served_pack("MAP11_NEON.glb")};
  });
  rig->load(sim_race_load("MAP11_NEON", 0));
  rig->step(0.1);
  ASSERT_EQ(count_named(rig->holder(), "TempLoadingRoad"), 0);
  expect_ground(shot("pack_start"), "pack start");
  const Json mid = sim_race_load("MAP11_NEON", 14);
  rig->load(mid);  // the pack is loaded now: built at once
  go_mid_race(mid);
  ASSERT_EQ(count_named(rig->holder(), "TempLoadingRoad"), 0);
  expect_ground(shot("pack_mid"), "pack mid-race");
}

}  // namespace
}  // namespace zv::racetest

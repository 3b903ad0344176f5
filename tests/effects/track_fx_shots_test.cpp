// Pictures under a display (xvfb-run), skipped without one: a race at the start line under each of
// the five atmospheres, a boost pad on the road ahead of the own kart, and a missile in flight
// seen from its side. Look at them.
#include <gtest/gtest.h>

#include <cmath>

#include "core/main_render.h"
#include "presentation/boost_pads.h"
#include "presentation/race_vfx.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"
#include "support/race_shot_test.h"

namespace zv::racetest {
namespace {

constexpr int W = 1280, H = 720;

float color_gap(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class TrackFxShots : public racetest::RaceShotTest {
 protected:
  void SetUp() override {
    RaceShotTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* pack : {"MAP11_NEON", "MAP13_SUNSET", "MAP47_STORM"}) {
      const std::string body = served_pack(std::string(pack) + ".glb");
      rig->rig->http.route("/packs/" + std::string(pack) + ".glb", [body](const net::HttpRequest&) {
        return net::HttpResponse{net::HttpResult::ok, 200, body};
      });
    }
  }
  void load(const Json& l) {
    rig->load(l);
    rig->step(0.1);  // the pack arrives and the track is built
  }
  gfx::Image shot(const std::string& name, int frames = 20) {
    return shot_file("fx_" + name, frames);
  }
  const RacerNodeEntry& me() { return rig->m().racers.racer_nodes.at(ME); }
};

TEST_F(TrackFxShots, EachAtmosphereOverARaceAtTheStart) {
  struct Case {
    const char* track;
    const char* atmosphere;
  };
  Color day_sky;
  for (const Case& c :
       {Case{"MAP12", "day"}, Case{"MAP12_NIGHT", "night"}, Case{"MAP11_NEON", "cyber"},
        Case{"MAP13_SUNSET", "sunset"}, Case{"MAP47_STORM", "storm"}}) {
    load(sim_race_load(c.track));
    ASSERT_EQ(rig->m().vfx._current_track_atmosphere, c.atmosphere);
    const gfx::Image img = shot(std::string("atmosphere_") + c.atmosphere);
    const Color sky = img.get_pixel(W / 2, 12);
    if (std::string(c.atmosphere) == "day")
      day_sky = sky;
    else
      EXPECT_GT(color_gap(sky, day_sky), 0.1f) << c.atmosphere << ": the sky differs from day's";
  }
}

TEST_F(TrackFxShots, ABoostPadOnTheRoadAheadOfTheKart) {
  Json l = sim_race_load("MAP12");
  const Json& mine = l["racers"][0];
  const double x = jfloat(mine, "x"), y = jfloat(mine, "y"), z = jfloat(mine, "z");
  const double yaw = jfloat(mine, "yaw");
  // 9 m ahead along the kart's heading, the pad's length along the road.
  l["boostPads"] = Json::array(
      {{{"x", x - 9.0 * std::sin(yaw)}, {"y", y}, {"z", z - 9.0 * std::cos(yaw)}, {"yaw", yaw}}});
  load(l);
  ASSERT_EQ(rig->m().boost_pads.boost_pad_nodes.size(), 1u);
  shot("boost_pad");
  // From above and behind: the chevrons' tips point down the road, the kart's way.
  const gfx::Vec3 pad = rig->m().boost_pads.boost_pad_nodes[0].root->global_position();
  const gfx::Vec3 back{static_cast<float>(std::sin(yaw)), 0, static_cast<float>(std::cos(yaw))};
  rig->m().main_cam->look_at_from_position(pad + back * 5.0f + gfx::Vec3{0, 5.5f, 0}, pad);
  shot("boost_pad_above", 0);
}

TEST_F(TrackFxShots, AMissileInFlight) {
  load(sim_race_load("MAP12"));
  const RacerNodeEntry& kim = rig->m().racers.racer_nodes.at(203);
  // The target 14 m down the road, so that the arc is long enough to see.
  const gfx::Vec3 from = me().root->global_position();
  const float yaw = me().root->rotation.y;
  kim.root->position = from + gfx::Vec3{-14.0f * std::sin(yaw), 0, -14.0f * std::cos(yaw)};
  rig->m().boost_pads._spawn_flying_missile(ME, 203);
  ASSERT_EQ(rig->m().boost_pads.flying_missiles.size(), 1u);
  // 0.2 s of flight, the racers held where they are.
  for (int i = 0; i < 12; ++i) {
    kim.root->position = from + gfx::Vec3{-14.0f * std::sin(yaw), 0, -14.0f * std::cos(yaw)};
    rig->step(1.0 / 60);
  }
  ASSERT_EQ(rig->m().boost_pads.flying_missiles.size(), 1u);
  const gfx::Vec3 at = rig->m().boost_pads.flying_missiles[0].node->global_position();
  // From the missile's right, a little above and behind.
  const gfx::Vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
  const gfx::Vec3 back{std::sin(yaw), 0, std::cos(yaw)};
  rig->m().main_cam->look_at_from_position(at + right * 2.2f + back * 1.2f + gfx::Vec3{0, 0.5f, 0},
                                           at);
  shot("missile", 0);
}

}  // namespace
}  // namespace zv::racetest

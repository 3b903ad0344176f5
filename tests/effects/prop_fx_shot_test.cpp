// A picture under a display (xvfb-run), skipped without one: an item race on the race server's
// simulation after a few seconds, boxes on the road, as my missile flies at the kart ahead whose
// pet guards it, and a banana has just hit me: the callout, the hit toast, the shield bubble and
// the missile in one frame. Look at it.
#include <gtest/gtest.h>

#include <cmath>

#include "core/main_render.h"
#include "presentation/boost_pads.h"
#include "presentation/race_hud.h"
#include "race/race_rules.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"
#include "tools/test_server/lib/race_sim.h"

namespace zv::racetest {
namespace {

constexpr int W = 1280, H = 720;

TEST(PropFxShot, AMissileAtAGuardedKartAndABananaOnMe) {
  RaceRig rig("en", /*gl=*/true);
  if (!rig.rig->window || !rig.rig->window->has_gl()) GTEST_SKIP() << "no GL display";
  std::unique_ptr<MainRenderer> renderer = MainRenderer::create();
  ASSERT_TRUE(renderer);
  const auto loop = testsrv::RaceSim::track_loop("MAP12");
  testsrv::RaceSim sim({.seed = 3,
                        .laps = 2,
                        .checkpoints = loop,
                        .racers = {{202, "Kim", true}, {ME, "Me"}, {203, "Linh", true}},
                        .props = true,
                        .items = true});
  sim.set_input(ME, {.throttle = 0.8f, .auto_drive = true});
  for (int i = 0; i < 6 * 120; ++i) sim.step(1.0 / 120);
  sim.give_item(ME, "SHIELD");  // what I still hold after the shot
  sim.give_item(ME, "BANANA");
  Json cps = Json::array();
  for (const auto& c : loop) cps.push_back(Json::array({c.x, c.y, c.z}));
  Json load = race_load("item", "MAP12", cps);
  load["racers"] = sim.racer_states();
  load["propBoxes"] = sim.box_specs();
  load["boostPads"] = sim.pad_specs();
  rig.load(load);
  rig.feed("S2C_RACE_GO");
  rig.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 1'700'000'006'000},
                                 {"elapsedMs", 6000},
                                 {"racers", sim.racer_states()},
                                 {"activeBoxes", sim.active_box_ids()}});
  Main& m = rig.m();
  // The camera where the chase camera rests behind my kart.
  const RacerNodeEntry& me = m.racers.racer_nodes.at(ME);
  const StartCamera c = start_camera(me.root->position, me.target_yaw, 1.0f, 1.24f, {});
  m.main_cam->look_at_from_position(c.position, c.look_at);
  for (int i = 0; i < 90; ++i) rig.step(1.0 / 60);  // past GO's banner
  // The kart one place ahead of mine is the missile's target.
  int64_t ahead = 0, mine = 0;
  for (const Json& r : sim.racer_states())
    if (jint(r, "uid") == ME) mine = jint(r, "rank");
  for (const Json& r : sim.racer_states())
    if (jint(r, "rank") == mine - 1) ahead = jint(r, "uid");
  ASSERT_NE(ahead, 0);

  rig.feed("S2C_PROP_EVENT", {{"type", "BANANA_HIT"}, {"sourceUid", 203}, {"targetUid", ME}});
  rig.feed("S2C_PROP_EVENT", {{"type", "MISSILE_FIRE"}, {"sourceUid", ME}, {"targetUid", ahead}});
  rig.step(0.2);
  rig.feed("S2C_PROP_EVENT", {{"type", "PET_BLOCK"}, {"sourceUid", ME}, {"targetUid", ahead}});
  rig.step(1.0 / 60);
  ASSERT_EQ(m.boost_pads.flying_missiles.size(), 1u);
  ASSERT_TRUE(m.racers.racer_nodes.at(ahead).shield->visible);
  EXPECT_EQ(rig.last_toast(), "!! Hit by BANANA!");
  EXPECT_EQ(m.hud.lbl_callout->text(), m.i18n.t("callout_pet_guard"));
  const gfx::Image img = renderer->screenshot(m, W, H);
  EXPECT_TRUE(
      gfx::write_png_file(std::string(ZV_SCREENSHOT_DIR) + "/prop_fx_guarded_missile.png", img));
}

}  // namespace
}  // namespace zv::racetest

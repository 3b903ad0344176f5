// The per-frame placement emits each racer's continuous effects through the spawners: skid
// marks, smoke and sparks while drifting on the ground (fewer under "perf"), wall sparks when
// scraping fast, nitro trails while boosting; the own high-charge sparks; and the effect steps
// age them in the race frame.
#include <gtest/gtest.h>

#include "core/gfx_profile.h"
#include "effects/fx_core_fixture.h"
#include "presentation/fx_resources.h"
#include "presentation/race_vfx.h"

namespace zv::fxtest {
namespace {

constexpr int64_t OTHER = 202;

struct Counts {
  int skids = 0, trails = 0, smoke = 0, sparks = 0;
  gfx::MaterialRef spark_mat, trail_mat;
};

Counts count(LoadedRace& race) {
  FxResources& fx = race.fx();
  Counts c;
  for (const SkidPiece& s : race.vfx().skid_marks) {
    if (s.node->mesh == fx._cached_skid_mesh) ++c.skids;
    if (s.node->mesh == fx._cached_trail_mesh) ++c.trails, c.trail_mat = s.node->material_override;
  }
  for (const VfxPuff& p : race.vfx().vfx_puffs) {
    if (p.node->mesh == fx._cached_smoke_mesh) ++c.smoke;
    if (p.node->mesh == fx._cached_spark_mesh) ++c.sparks, c.spark_mat = p.node->material_override;
  }
  return c;
}

TEST(FxEmitters, EachRacerEmitsWhatItsStateCallsFor) {
  struct Case {
    const char* name;
    int64_t uid;
    Json state;
    bool perf;
    bool skids, smoke, sparks, trails;
  } cases[] = {
      {"another's ground drift",
       OTHER,
       {{"isDrifting", true}, {"slipAngle", 0.3}},
       false,
       true,
       true,
       true,
       false},
      {"a drift with little slip throws no sparks",
       OTHER,
       {{"isDrifting", true}, {"slipAngle", 0.1}},
       false,
       true,
       true,
       false,
       false},
      {"an airborne drift draws nothing",
       OTHER,
       {{"isDrifting", true}, {"slipAngle", 0.3}, {"airborne", true}},
       false,
       false,
       false,
       false,
       false},
      {"perf: another's drift draws skid marks only",
       OTHER,
       {{"isDrifting", true}, {"slipAngle", 0.3}},
       true,
       true,
       false,
       false,
       false},
      {"perf: the own drift adds sparks but no smoke",
       ME,
       {{"isDrifting", true}, {"slipAngle", 0.3}},
       true,
       true,
       false,
       true,
       false},
      {"a fast wall scrape",
       OTHER,
       {{"wallScrape", true}, {"speedKmh", 70}},
       false,
       false,
       false,
       true,
       false},
      {"a slow wall scrape",
       OTHER,
       {{"wallScrape", true}, {"speedKmh", 60}},
       false,
       false,
       false,
       false,
       false},
      {"a nitro boost", OTHER, {{"boostActive", "NITRO"}}, false, false, false, false, true},
      {"a team nitro boost",
       OTHER,
       {{"boostActive", "TEAM_NITRO"}},
       false,
       false,
       false,
       false,
       true},
      {"a mini boost trails nothing",
       OTHER,
       {{"boostActive", "MINI"}},
       false,
       false,
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    LoadedRace race;
    race.m().graphics._high_graphics = !c.perf;
    Json racers = Json::array({racer(ME, {{"x", 0.0}}), racer(OTHER, {{"x", 2.0}})});
    for (Json& r : racers)
      if (jint(r, "uid", 0) == c.uid)
        for (auto it = c.state.begin(); it != c.state.end(); ++it) r[it.key()] = it.value();
    for (int i = 0; i < 3; ++i)
      race.r.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 1000000 + 33 * i}, {"racers", racers}});
    race.r.step(0.1);
    const Counts n = count(race);
    EXPECT_EQ(n.skids > 0, c.skids) << c.name;
    EXPECT_EQ(n.smoke > 0, c.smoke) << c.name;
    EXPECT_EQ(n.sparks > 0, c.sparks) << c.name;
    EXPECT_EQ(n.trails > 0, c.trails) << c.name;
    // Pairs: never half a pair from one emission.
    EXPECT_EQ(n.skids % 2, 0) << c.name;
    EXPECT_EQ(n.trails % 2, 0) << c.name;
  }
}

TEST(FxEmitters, ColoursFollowTheChargeTheBoostAndTheDriftItem) {
  struct Case {
    const char* name;
    Json own;  // the own racer's state; the own racer drifts, boosts or both
    bool cyan_sparks, purple_trails, drift_colour;
  } cases[] = {
      {"low charge",
       {{"isDrifting", true}, {"slipAngle", 0.3}, {"n2oGauge", 40}},
       false,
       false,
       false},
      {"high charge",
       {{"isDrifting", true}, {"slipAngle", 0.3}, {"n2oGauge", 70}},
       true,
       false,
       false},
      {"high charge read from nitroGauge",
       {{"isDrifting", true}, {"slipAngle", 0.3}, {"nitroGauge", 90}},
       true,
       false,
       false},
      {"CWW trail", {{"boostActive", "CWW"}}, false, true, false},
      {"the drift item wins over both",
       {{"isDrifting", true}, {"slipAngle", 0.3}, {"n2oGauge", 90}, {"boostActive", "CWW"}},
       false,
       false,
       true},
  };
  for (const Case& c : cases) {
    LoadedRace race;
    FxResources& fx = race.fx();
    if (c.drift_colour) {
      // The drift item comes with the racer's build: load again with it.
      Json load = race_load();
      load["racers"][0]["driftId"] = 10262;  // gold (1.0, 0.84, 0.18, 0.64)
      race.r.load(load);
      race.r.step(0.05);
    }
    Json me = racer(ME);
    for (auto it = c.own.begin(); it != c.own.end(); ++it) me[it.key()] = it.value();
    for (int i = 0; i < 3; ++i)
      race.r.feed("S2C_RACE_SNAPSHOT",
                  {{"serverMs", 1000000 + 33 * i}, {"racers", Json::array({me})}});
    race.r.step(0.1);
    const Counts n = count(race);
    if (n.sparks) {
      if (c.drift_colour)
        EXPECT_EQ(n.spark_mat->albedo, (Color{1.0f, 0.84f, 0.18f, 0.96f})) << c.name;
      else
        EXPECT_EQ(n.spark_mat, c.cyan_sparks ? fx._mat_spark_purple : fx._mat_spark_gold) << c.name;
    }
    if (n.trails) {
      if (c.drift_colour)
        EXPECT_EQ(n.trail_mat->albedo, (Color{1.0f, 0.84f, 0.18f, 0.64f})) << c.name;
      else
        EXPECT_EQ(n.trail_mat, c.purple_trails ? fx._mat_trail_purple : fx._mat_trail_cyan)
            << c.name;
    }
    EXPECT_TRUE(n.sparks || n.trails) << c.name;
  }
}

TEST(FxEmitters, TheGatesLimitEmissionsAndTheRaceFrameAgesThem) {
  LoadedRace race;
  Json racers = Json::array(
      {racer(ME),
       racer(OTHER,
             {{"x", 2.0}, {"isDrifting", true}, {"slipAngle", 0.3}, {"boostActive", "NITRO"}})});
  for (int i = 0; i < 3; ++i)
    race.r.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 1000000 + 33 * i}, {"racers", racers}});
  // One second at 60 frames: skid pairs every 0.06 s at most, trail pairs every 0.05 s at most.
  race.r.step(1.0);
  const Counts n = count(race);
  EXPECT_GE(n.skids, 2 * 14);
  EXPECT_LE(n.skids, 2 * 17);
  // Trails live 0.22 s: only the last few pairs are still there.
  EXPECT_GE(n.trails, 2 * 3);
  EXPECT_LE(n.trails, 2 * 5);
  // Smoke lives 0.28 s and sparks 0.18 s: the list holds the last few emissions only.
  EXPECT_LE(n.smoke, 2 * 5);
  EXPECT_LE(n.sparks, 2 * 4);
  // The drift ends: after 2 s the marks have all run out and gone back to the pool.
  racers[1] = racer(OTHER, {{"x", 2.0}});
  race.r.feed("S2C_RACE_SNAPSHOT", {{"serverMs", 1000200}, {"racers", racers}});
  race.r.step(2.1);
  EXPECT_TRUE(race.vfx().skid_marks.empty());
  EXPECT_TRUE(race.vfx().vfx_puffs.empty());
  EXPECT_GE(race.fx()._vfx_pool.size(), 24u);
}

}  // namespace
}  // namespace zv::fxtest

// Track atmospheres: the five looks on the world, what a look leaves from the one before, the
// text kept as it came (headlights compare it exactly), and the looks through real race loads.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "presentation/race_vfx.h"
#include "support/race_rig.h"

namespace zv::racetest {
namespace {

// Compares red, green and blue only; alpha is not looked at. The what label ends up in the failure
// message, which is how a failed loop pass tells which look and which field were wrong.
void expect_color(const Color& got, const Color& want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
}

Json track_with(const std::string& atmosphere) { return {{"id", "T"}, {"atmosphere", atmosphere}}; }

// One expected look. The rows of LOOKS fill the fields by position, so a Color moved or inserted
// here would shift the others with no compile error; change the struct and the table together.
struct LookCase {
  const char* atmosphere;
  Color sky_top, sky_horizon, ground_horizon, ground_bottom;
  float ambient_energy;
  Color ambient;
  bool fog;
  Color fog_color;  // for the looks with fog
  float fog_density;
  float sun_energy;
  Color sun;
  bool adjustment;
};

// The order matters: the test of missing or unknown text takes LOOKS[4] as the day look, so a new
// row goes after it or that index has to change too.
const LookCase LOOKS[] = {
    {"night",
     {0.02f, 0.05f, 0.16f},
     {0.10f, 0.18f, 0.38f},
     {0.08f, 0.13f, 0.24f},
     {0.03f, 0.05f, 0.11f},
     0.78f,
     {0.64f, 0.78f, 1.0f},
     true,
     {0.10f, 0.18f, 0.36f},
     0.0012f,
     0.84f,
     {0.78f, 0.88f, 1.0f},
     false},
    {"cyber",
     {0.06f, 0.02f, 0.20f},
     {0.32f, 0.10f, 0.54f},
     {0.10f, 0.18f, 0.36f},
     {0.03f, 0.05f, 0.12f},
     0.84f,
     {0.76f, 0.68f, 1.0f},
     true,
     {0.24f, 0.12f, 0.44f},
     0.0014f,
     0.88f,
     {0.88f, 0.80f, 1.0f},
     false},
    {"sunset",
     {0.24f, 0.16f, 0.40f},
     {0.98f, 0.54f, 0.22f},
     {0.58f, 0.34f, 0.24f},
     {0.20f, 0.14f, 0.18f},
     0.90f,
     {1.0f, 0.78f, 0.56f},
     true,
     {0.94f, 0.54f, 0.28f},
     0.0011f,
     1.15f,
     {1.0f, 0.72f, 0.44f},
     false},
    {"storm",
     {0.04f, 0.07f, 0.13f},
     {0.16f, 0.21f, 0.30f},
     {0.11f, 0.15f, 0.22f},
     {0.05f, 0.07f, 0.11f},
     0.78f,
     {0.66f, 0.76f, 0.90f},
     true,
     {0.16f, 0.22f, 0.32f},
     0.0022f,
     0.72f,
     {0.76f, 0.85f, 0.98f},
     false},
    {"day",
     {0.10f, 0.36f, 0.82f},
     {0.56f, 0.80f, 0.98f},
     {0.32f, 0.42f, 0.56f},
     {0.14f, 0.20f, 0.30f},
     0.64f,
     {0.82f, 0.90f, 1.0f},
     false,
     {},
     0.0f,
     1.04f,
     {1.0f, 0.96f, 0.90f},
     true},
};

// Each TEST_F gets a new fixture and so its own rig; freed nodes and changed environment values do
// not reach the next test.
class Atmosphere : public ::testing::Test {
 protected:
  // Goes through the world_env node on each call, so a test that frees that node can't use env()
  // afterwards.
  gfx::Environment& env() { return r.m().world_env->environment; }
  gfx::Light3D& sun() { return *r.m().sun_light.get(); }
  void apply(const Json& track) { r.m().vfx._apply_track_atmosphere(track); }
  // Checks the live environment and sun against one table row. The ASSERT on the sky returns from
  // this helper only, so the calling test goes on with its next look after such a failure.
  void expect_look(const LookCase& c, const std::string& what) {
    const gfx::Environment& e = env();
    ASSERT_TRUE(e.sky.has_value());
    expect_color(e.sky->top, c.sky_top, what + " sky top");
    expect_color(e.sky->horizon, c.sky_horizon, what + " sky horizon");
    expect_color(e.sky->ground_horizon, c.ground_horizon, what + " ground horizon");
    expect_color(e.sky->ground_bottom, c.ground_bottom, what + " ground bottom");
    EXPECT_FLOAT_EQ(e.ambient_energy, c.ambient_energy) << what;
    expect_color(e.ambient_color, c.ambient, what + " ambient");
    EXPECT_EQ(e.fog_enabled, c.fog) << what;
    // A look without fog leaves the colour and density of the look before. Day's row says 0.0 for
    // density, but after night the environment still holds 0.0012, so comparing them here would
    // fail.
    if (c.fog) {
      expect_color(e.fog_color, c.fog_color, what + " fog");
      EXPECT_FLOAT_EQ(e.fog_density, c.fog_density) << what;
    }
    EXPECT_FLOAT_EQ(sun().energy, c.sun_energy) << what;
    expect_color(sun().color, c.sun, what + " sun");
    EXPECT_EQ(e.adjustment_enabled, c.adjustment) << what;
    // Checked only where the adjustment is on, because the dark looks don't set these values:
    // after day, the exposure stays at 0.95 under storm.
    if (c.adjustment) {
      EXPECT_FLOAT_EQ(e.brightness, 1.0f);
      EXPECT_FLOAT_EQ(e.contrast, 1.06f);
      EXPECT_FLOAT_EQ(e.saturation, 1.10f);
      EXPECT_FLOAT_EQ(e.exposure, 0.95f);
    }
  }
  RaceRig r;
};

TEST_F(Atmosphere, EachLookSetsSkyAmbientFogSunAndAdjustment) {
  for (const LookCase& c : LOOKS) {
    apply(track_with(c.atmosphere));
    EXPECT_EQ(r.m().vfx._current_track_atmosphere, c.atmosphere);
    expect_look(c, c.atmosphere);
  }
  // Whatever came before, every look is whole: run them again in the other order.
  for (size_t i = std::size(LOOKS); i-- > 0;) {
    // The reverse run gives the looks other predecessors: storm follows sunset in the first pass
    // and day in this one. A field that a look forgot to set would show up as a leftover.
    apply(track_with(LOOKS[i].atmosphere));
    expect_look(LOOKS[i], std::string("again ") + LOOKS[i].atmosphere);
  }
}

TEST_F(Atmosphere, MissingOrUnknownTextGetsTheDayLookButIsKeptAsItCame) {
  const LookCase& day = LOOKS[4];
  // Starts from a dark look, so that the day values checked next must have been set by the call
  // without a key and can't be what the rig began with.
  apply(track_with("storm"));
  apply(Json::object());
  EXPECT_EQ(r.m().vfx._current_track_atmosphere, "day");
  expect_look(day, "no key");
  for (const Json& bad : {Json("Night"), Json("fog"), Json(""), Json(3), Json::array()}) {
    // Night goes on before each bad value for the same reason: its fog has to be switched off and
    // its sky replaced each time.
    apply(track_with("night"));
    apply({{"atmosphere", bad}});
    expect_look(day, bad.dump());
  }
  // The match is by exact case: "Night" gets the day look, yet the stored text stays "Night". The
  // number below is replaced by "day" in the stored text as well.
  apply(track_with("Night"));
  EXPECT_EQ(r.m().vfx._current_track_atmosphere, "Night");
  apply({{"atmosphere", 3}});  // not a text: the default
  EXPECT_EQ(r.m().vfx._current_track_atmosphere, "day");
}

TEST_F(Atmosphere, DayKeepsTheFogOfTheNightBeforeAndDarkLooksKeepTheDayExposure) {
  apply(track_with("night"));
  apply(track_with("day"));
  EXPECT_FALSE(env().fog_enabled);
  expect_color(env().fog_color, {0.10f, 0.18f, 0.36f}, "night's fog colour kept");
  EXPECT_FLOAT_EQ(env().fog_density, 0.0012f);
  // The day's exposure stays for the dark looks, which run without the colour adjustment.
  env().exposure = 1.0f;
  // Exposure was just set to 1.0 by hand, so the 0.95 read after the storm must come from this
  // call and have passed through the storm look unchanged.
  apply(track_with("day"));
  apply(track_with("storm"));
  EXPECT_FLOAT_EQ(env().exposure, 0.95f);
  EXPECT_FALSE(env().adjustment_enabled);
  EXPECT_TRUE(env().fog_enabled);
}

TEST_F(Atmosphere, GlowToneMappingAndShadowsAreLeftAlone) {
  env().glow_enabled = true;
  env().glow_intensity = 0.5f;
  env().tonemap = gfx::ToneMap::aces;
  sun().shadow_enabled = true;
  // The values set above are ones the test chose, so if any of the five looks wrote to glow, tone
  // mapping or shadows, the checks below would catch it.
  for (const LookCase& c : LOOKS) apply(track_with(c.atmosphere));
  EXPECT_TRUE(env().glow_enabled);
  EXPECT_FLOAT_EQ(env().glow_intensity, 0.5f);
  EXPECT_EQ(env().tonemap, gfx::ToneMap::aces);
  EXPECT_TRUE(sun().shadow_enabled);
}

TEST_F(Atmosphere, WithoutSkySunOrEnvironmentTheRestStillApplies) {
  env().sky.reset();
  r.m().sun_light->free();
  apply(track_with("night"));
  EXPECT_TRUE(env().fog_enabled);
  // The look must skip an absent sky and not create one.
  EXPECT_FALSE(env().sky.has_value());
  r.m().world_env->free();
  // With the environment gone too, the stored text is the only result left to check.
  apply(track_with("cyber"));
  EXPECT_EQ(r.m().vfx._current_track_atmosphere, "cyber");
}

// Through the race load: the catalog's atmosphere, headlights on the dark tracks only (compared
// exactly, so "Night" gives none), and the lobby look back once the race is left.
TEST(AtmosphereRace, RaceLoadsPutOnTheTrackLookAndLeavingPutsBackTheLobby) {
  RaceRig r;
  // Both extra tracks go into the catalog before the first load, as the loads below look them up
  // there by id.
  r.m().assets.catalog["tracks"].push_back(
      {{"id", "CAPS"}, {"nameEn", "Caps"}, {"isCore", true}, {"atmosphere", "Night"}});
  r.m().assets.catalog["tracks"].push_back({{"id", "BARE"}, {"nameEn", "Bare"}, {"isCore", true}});
  struct Case {
    const char* track;
    const char* stored;
    bool fog;
    int headlights;  // two racers, two lamps each
  };
  // All six loads run in one rig, bright tracks between dark ones, so fog or lamps left over from
  // the race before would fail the next case. The last track must stay a cyber one: the check
  // after the lobby expects its text.
  for (const Case& c : {Case{"MAP12_NIGHT", "night", true, 4}, Case{"MAP12", "day", false, 0},
                        Case{"MAP47_STORM", "storm", true, 4}, Case{"CAPS", "Night", false, 0},
                        Case{"BARE", "day", false, 0}, Case{"MAP11_NEON", "cyber", true, 4}}) {
    r.load(race_load("speed", c.track));
    EXPECT_EQ(r.m().vfx._current_track_atmosphere, c.stored) << c.track;
    EXPECT_EQ(r.m().world_env->environment.fog_enabled, c.fog) << c.track;
    EXPECT_EQ(count_named(r.m().race_root.get(), "HeadLight"), c.headlights) << c.track;
  }
  r.m().screens._set_ui_state(UiState::lobby);
  EXPECT_FALSE(r.m().world_env->environment.fog_enabled);
  EXPECT_FALSE(r.m().world_env->environment.adjustment_enabled);
  EXPECT_EQ(r.m().vfx._current_track_atmosphere, "cyber");  // kept after the race
}

}  // namespace
}  // namespace zv::racetest

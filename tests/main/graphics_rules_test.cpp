// The graphics profile table (each profile on desktop and mobile, in and out of races) and the
// material table of every model kind.
#include "core/graphics_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The profile asked for, the device and the screen state, followed by the settings expected back.
// asked and profile differ where a name falls back: "ultra" and the empty string both come back as
// "quality".
struct ProfileCase {
  const char* asked;
  bool mobile;
  const char* state;
  const char* profile;
  bool high;
  float scale;
  int msaa;
  float far;
  bool glow, shadows, exhaust;
};

class ProfileTable : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileTable, Settings) {
  const ProfileCase& c = GetParam();
  GraphicsSettings s = graphics_profile_settings(c.asked, c.mobile, c.state);
  EXPECT_EQ(s.profile, c.profile);
  EXPECT_EQ(s.high_graphics, c.high);
  EXPECT_FLOAT_EQ(s.render_scale, c.scale);
  EXPECT_EQ(s.msaa, c.msaa);
  EXPECT_FLOAT_EQ(s.cam_far, c.far);
  // Tone mapping has no column in the table because it is expected on in every row.
  EXPECT_TRUE(s.tonemap_aces);
  EXPECT_EQ(s.glow_enabled, c.glow);
  EXPECT_EQ(s.sun_shadows, c.shadows);
  EXPECT_EQ(s.own_exhaust_light, c.exhaust);
  // The glow parameters are set whether glow is on or not.
  EXPECT_FLOAT_EQ(s.glow.intensity, 0.38f);
  EXPECT_FLOAT_EQ(s.glow.strength, 0.85f);
  EXPECT_FLOAT_EQ(s.glow.bloom, 0.10f);
  EXPECT_FLOAT_EQ(s.glow.hdr_threshold, 1.08f);
}

// The view distance grows with the profile, 520 then 900 then 1600, and perf alone renders below
// full scale, at 0.9. Rows that differ in one input show what that input decides: the two quality
// lobby rows differ only in msaa (2 on desktop, 0 on mobile), and the quality racing row differs
// from the desktop lobby row only in sun shadows.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileTable,
    ::testing::Values(
        ProfileCase{"perf", false, "lobby", "perf", false, 0.9f, 0, 520, false, false, false},
        ProfileCase{"perf", true, "lobby", "perf", false, 0.9f, 0, 520, false, false, false},
        ProfileCase{"balanced", false, "lobby", "balanced", true, 1, 0, 900, false, false, false},
        ProfileCase{"balanced", true, "room", "balanced", true, 1, 0, 900, false, false, false},
        ProfileCase{"quality", false, "lobby", "quality", true, 1, 2, 1600, true, true, true},
        // Mobile keeps multisampling off but glows and sees as far.
        ProfileCase{"quality", true, "lobby", "quality", true, 1, 0, 1600, true, true, true},
        // During a race the sun stays without shadows.
        ProfileCase{"quality", false, "racing", "quality", true, 1, 2, 1600, true, false, true},
        ProfileCase{"ultra", false, "login", "quality", true, 1, 2, 1600, true, true, true},
        ProfileCase{"", true, "login", "quality", true, 1, 0, 1600, true, true, true}),
    [](const ::testing::TestParamInfo<ProfileCase>& i) {
      // The empty request needs a word of its own to give a readable name, here
      // empty_mobile_login. The state is part of the name because gtest rejects duplicates, and
      // quality on desktop appears in both lobby and racing.
      std::string a = i.param.asked[0] ? i.param.asked : "empty";
      return a + (i.param.mobile ? "_mobile_" : "_desktop_") + i.param.state;
    });

// The light needs both the quality profile and two equal ids. Each of the first two refusals
// breaks one condition, and the last breaks both: perf, with -999 against -998.
TEST(Profiles, ExhaustLightOnlyOwnKartUnderQuality) {
  EXPECT_TRUE(exhaust_light_visible("quality", 7, 7));
  EXPECT_FALSE(exhaust_light_visible("quality", 8, 7));
  EXPECT_FALSE(exhaust_light_visible("balanced", 7, 7));
  EXPECT_FALSE(exhaust_light_visible("perf", -999, -999 + 1));
}

// A material before and after tuning in the given mode. name serves only as the test's name.
struct MatCase {
  const char* name;
  const char* mode;
  MaterialTuning in;
  MaterialTuning out;
};

// Fields not named here keep the defaults of MaterialTuning. Since whole structs are compared, a
// mode that changed an unlisted field would fail its row.
MaterialTuning mat(float metallic, float roughness, bool metal_tex = false) {
  MaterialTuning m;
  m.metallic = metallic;
  m.roughness = roughness;
  m.has_metallic_texture = metal_tex;
  return m;
}

// The expected kart material: metallic and roughness vary by row, while the clearcoat, rim and
// specular values are the same for every kart.
MaterialTuning kart_out(float metallic, float roughness, bool metal_tex = false) {
  MaterialTuning m = mat(metallic, roughness, metal_tex);
  m.specular = 0.72f;
  m.clearcoat_enabled = true;
  m.clearcoat = 0.88f;
  m.clearcoat_roughness = 0.12f;
  m.rim_enabled = true;
  m.rim = 0.34f;
  m.rim_tint = 0.45f;
  m.linear_mipmap_aniso = true;
  return m;
}

// Expected result for the char and wing modes. Specular and clearcoat stay as they came in, so the
// row also proves that those modes leave them alone. m is a copy, so a row can build it in place
// from mat().
MaterialTuning rim_out(MaterialTuning m, float rim, float tint) {
  m.rim_enabled = true;
  m.rim = rim;
  m.rim_tint = tint;
  m.linear_mipmap_aniso = true;
  return m;
}

// Expected result for the two track modes, which change specular and leave rim and clearcoat as
// they were.
MaterialTuning spec_out(MaterialTuning m, float spec) {
  m.specular = spec;
  m.linear_mipmap_aniso = true;
  return m;
}

class MaterialTable : public ::testing::TestWithParam<MatCase> {};

TEST_P(MaterialTable, TunedOnceAndStable) {
  const MatCase& c = GetParam();
  // Tuning works in place, so it runs on a copy and the shared table row stays as written.
  MaterialTuning m = c.in;
  tune_material(m, c.mode);
  EXPECT_EQ(m, c.out);
  // Raising, lowering and clamping only: a second pass changes nothing.
  MaterialTuning again = m;
  // With char_smooth, roughness 0.2 becomes 0.46 on the first pass and must still be 0.46 after
  // this one. A rule that scaled or blended would drift each time a material was tuned again.
  tune_material(again, c.mode);
  EXPECT_EQ(again, m);
}

// Expected result for a mode the tuner doesn't know: the texture filter is still switched on, and
// nothing else changes.
MaterialTuning filtered(MaterialTuning m) {
  m.linear_mipmap_aniso = true;
  return m;
}

// The rows sit on both sides of each limit. Kart raises metallic to at least 0.42 and lowers
// roughness to at most 0.22, so 0.8 and 0.1 pass through; with a metallic texture both become 1.
// Char holds roughness within 0.46 to 0.72, and track within 0.52 to 0.80. Wing works like kart,
// with limits 0.22 and 0.32.
INSTANTIATE_TEST_SUITE_P(
    Modes, MaterialTable,
    ::testing::Values(
        MatCase{"kart_plain", "kart", mat(0.1f, 0.6f), kart_out(0.42f, 0.22f)},
        MatCase{"kart_already_metal", "kart", mat(0.8f, 0.1f), kart_out(0.8f, 0.1f)},
        MatCase{"kart_metal_texture", "kart", mat(0.1f, 0.6f, true), kart_out(1.0f, 1.0f, true)},
        MatCase{"char_smooth", "char", mat(0.0f, 0.2f), rim_out(mat(0.0f, 0.46f), 0.22f, 0.35f)},
        MatCase{"char_rough", "char", mat(0.0f, 0.9f), rim_out(mat(0.0f, 0.72f), 0.22f, 0.35f)},
        MatCase{"char_mid", "char", mat(0.3f, 0.6f), rim_out(mat(0.3f, 0.6f), 0.22f, 0.35f)},
        MatCase{"wing", "wing", mat(0.0f, 0.9f), rim_out(mat(0.22f, 0.32f), 0.42f, 0.55f)},
        MatCase{"wing_shiny", "wing", mat(0.5f, 0.1f), rim_out(mat(0.5f, 0.1f), 0.42f, 0.55f)},
        MatCase{"track_dark", "track_dark", mat(0.0f, 0.9f), spec_out(mat(0.0f, 0.42f), 0.62f)},
        MatCase{"track_low", "track", mat(0.0f, 0.1f), spec_out(mat(0.0f, 0.52f), 0.48f)},
        MatCase{"track_high", "track", mat(0.0f, 1.0f), spec_out(mat(0.0f, 0.80f), 0.48f)},
        MatCase{"unknown_mode", "glass", mat(0.3f, 0.3f), filtered(mat(0.3f, 0.3f))}),
    [](const ::testing::TestParamInfo<MatCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zv

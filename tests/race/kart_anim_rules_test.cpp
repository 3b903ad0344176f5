// A placed kart's animation: pitch, the blink, the shadow in the air, wheels and steering, the
// rig and driver targets, pet and balloon, exhaust tiers, title glow and the magnet beam.
#include "race/kart_anim_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zv {
namespace {

using gfx::Vec3;

// Flight outranks the boost: the rising row carries NITRO yet wants 0.14 + 0.035 = 0.175, without
// the 0.07 that CWW adds on the road (0.1 to 0.17). A fall at -1.0 keeps the road's 0.1, while one
// at -2.6 tips the nose to -0.015.
TEST(KartAnim, BodyPitch) {
  const struct {
    const char* name;
    bool airborne;
    float vy;
    const char* boost;
    bool rocket;
    float want;
  } rows[] = {
      {"road", false, 0, "", false, 0.1f},
      {"rising", true, 0.06f, "NITRO", false, 0.14f + 0.035f},
      {"falling fast", true, -2.6f, "", false, -0.05f + 0.035f},
      {"floating", true, -1.0f, "", false, 0.1f},
      {"nitro", false, 0, "CWW", false, 0.17f},
      {"mini is no nitro", false, 0, "MINI", false, 0.1f},
      {"own start boost", false, 0, "", true, 0.17f},
  };
  for (const auto& r : rows)
    EXPECT_NEAR(body_pitch_target(0.1f, r.airborne, r.vy, r.boost, r.rocket), r.want, 1e-6f)
        << r.name;
}

TEST(KartAnim, BlinkShadowWheelsAndSteering) {
  // Both sides of each edge: 75 ms shown, 75 ms hidden, and the cycle starts again at 150.
  const struct {
    int64_t ms;
    bool shown;
  } blink[] = {{0, true}, {74, true}, {75, false}, {149, false}, {150, true}};
  for (const auto& b : blink) EXPECT_EQ(blink_visible(true, b.ms), b.shown) << b.ms;
  // 75 ms is in the hidden half, so a kart that is not blinking must ignore the clock.
  EXPECT_TRUE(blink_visible(false, 75));

  const struct {
    // The rows fit a loss of 0.12 in size and 0.16 in alpha per unit of height. At 4.6 that would
    // give 0.448 and 0.214, just past the floors of 0.45 and 0.22, so the row shows that both
    // floors hold.
    float altitude, size, alpha;
  } shadows[] = {{0, 1.0f, 0.95f}, {1, 0.88f, 0.79f}, {4.6f, 0.45f, 0.22f}, {20, 0.45f, 0.22f}};
  for (const auto& s : shadows) {
    // The road lies at 2, not 0, so a shadow that used the kart's absolute height would fail.
    const ShadowPose p = contact_shadow(2.0f + s.altitude, 2.0f, 0.1f);
    EXPECT_NEAR(p.size, s.size, 1e-3f) << s.altitude;
    EXPECT_NEAR(p.alpha, s.alpha, 1e-3f) << s.altitude;
    EXPECT_NEAR(p.local_y, -s.altitude + 0.025f, 1e-5f);  // 0.025 over the road in the air
    EXPECT_NEAR(p.pitch, -gfx::PI / 2 + 0.1f, 1e-6f);
  }

  // 36 km/h is 10 m/s, or 2.6 world units/s; over 0.14 that is about 18.57 rad/s, so 0.1 s turns
  // the wheel by -1.857 rad.
  EXPECT_NEAR(wheel_spin_step(36.0f, 0.1), -(10 * 0.26f / 0.14f) * 0.1f, 1e-5f);
  // The own kart ignores the last argument and adds 0.45 of the third to the second: 0.8 + 0.27 =
  // 1.07 is clamped to 1, and -0.2 + 0.09 = -0.11. Another kart shows the last argument unchanged.
  EXPECT_NEAR(steer_display(true, 0.8f, 0.6f, -1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(steer_display(true, -0.2f, 0.2f, 1.0f), -0.11f, 1e-6f);
  EXPECT_EQ(steer_display(false, 1.0f, 0.5f, -0.3f), -0.3f);
  const RigTargets t = rig_targets(1.0f, 0.5f);
  EXPECT_NEAR(t.front_yaw, 0.48f, 1e-6f);
  EXPECT_NEAR(t.wheel_roll, 0.85f, 1e-6f);
  EXPECT_NEAR(t.driver_roll, 0.25f, 1e-6f);  // 0.31 clamped
  EXPECT_NEAR(t.head_yaw, 0.28f, 1e-6f);
  // Small enough to miss the 0.25 clamp, so this pins the steering share alone: 0.5 × 0.22 = 0.11.
  EXPECT_NEAR(rig_targets(0.5f, 0.0f).driver_roll, 0.11f, 1e-6f);
  EXPECT_EQ(booster_offset("TEAM_NITRO"), (Vec3{0, 0.03f, 0.07f}));
  EXPECT_EQ(booster_offset("MINI"), (Vec3{0, 0.015f, 0.04f}));
  EXPECT_EQ(booster_offset(""), (Vec3{}));
}

TEST(KartAnim, PetBalloonExhaustGlowAndBeam) {
  // At time 0 the phase comes from the uid alone. A negative uid makes the sign matter: sin(2.34)
  // is about 0.72, and a phase of -2.34 would put the pet about 0.09 lower.
  const BobPose p = pet_and_balloon(-2, 0.0, 1.0f, 560.0f);
  EXPECT_NEAR(p.pet_y, 0.62f + 0.06f * std::sin(2.34f), 1e-5f);  // |uid| × 1.17
  EXPECT_NEAR(p.balloon_roll, 0.11f * std::sin(2.34f) - 0.12f, 1e-5f);
  EXPECT_NEAR(p.balloon_pitch, -0.18f, 1e-6f);
  // The lowest uid has no positive twin in int64: its phase is still |uid| × 1.17 (UBSan sees
  // the overflow of a negation).
  const BobPose lowest = pet_and_balloon(std::numeric_limits<int64_t>::min(), 0.0, 0.0f, 0.0f);
  // Near 1.08e19 neighbouring doubles are 2048 apart, far more than a full turn, so the phase has
  // to be rounded exactly as it is here; a float product would give an unrelated sine.
  EXPECT_NEAR(lowest.pet_y, 0.62f + 0.06f * std::sin(9.223372036854775808e18 * 1.17), 1e-5f);

  const struct {
    const char* boost;
    float tier;
  } tiers[] = {{"CWW", 1.42f}, {"TEAM_NITRO", 1.28f}, {"NITRO", 1.14f}, {"MINI", 0.85f}};
  for (const auto& t : tiers) {
    const ExhaustLook e = exhaust_look(t.boost, 0.0, 0);  // pulse 0.88 at phase 0
    // Width takes a quarter of the tier's distance from 1, length the whole tier: CWW gives 1.105
    // wide and 1.42 × 0.88 = 1.25 long, while MINI, below 1, narrows to 0.9625.
    EXPECT_NEAR(e.scale.x, 1 + 0.25f * (t.tier - 1), 1e-5f) << t.boost;
    EXPECT_NEAR(e.scale.z, t.tier * 0.88f, 1e-5f) << t.boost;
    EXPECT_NEAR(e.light_energy, 1.65f * t.tier * 0.92f, 1e-5f) << t.boost;
  }
  EXPECT_NEAR(title_glow(0.0, 9), 0.16f + 0.16f * std::sin(1.0f), 1e-6f);  // 9 & 7 = 1

  const BeamPose b = magnet_beam({0, 0, 0}, {0, 0, -4}, 0.0);
  EXPECT_TRUE(b.shown);
  EXPECT_EQ(b.mid, (Vec3{0, 0.38f, -2}));
  EXPECT_EQ(b.axis, (Vec3{0, 0, -1}));
  EXPECT_NEAR(b.length, 4.0f, 1e-6f);
  // The pitch tips an upright beam from +y to +z, then the half turn of yaw points it along -z,
  // matching the axis above.
  EXPECT_NEAR(b.rotation.x, gfx::PI / 2, 1e-6f);
  EXPECT_NEAR(b.rotation.y, gfx::PI, 1e-6f);
  EXPECT_NEAR(b.radial, 0.82f, 1e-6f);
  // Ends only 0.2 apart draw no beam.
  EXPECT_FALSE(magnet_beam({0, 0, 0}, {0.2f, 0, 0}, 0.0).shown);
}

TEST(NameTags, TheOwnAlwaysTheNearestFewFadingWithDistance) {
  const float inf = std::numeric_limits<float>::infinity();
  // Full up to 24, then (36 - distance) / 12, so 30 gives 0.5. In the third row the own tag at 4
  // uses none of the five places: if it did, the one at 8 would vanish along with the one at 9.
  const struct {
    const char* what;
    std::vector<TagPlace> tags;
    std::vector<float> alpha;
  } rows[] = {
      {"near ones full, the fade band linear, beyond it hidden",
       {{5, false}, {24, false}, {30, false}, {36, false}, {80, false}},
       {1, 1, 0.5f, 0, 0}},
      {"the own tag shows at any distance, even with a bad one",
       {{500, true}, {inf, true}},
       {1, 1}},
      {"only the five nearest others, whatever their order",
       {{9, false}, {3, false}, {8, false}, {1, false}, {7, false}, {2, false}, {4, true}},
       {0, 1, 1, 1, 1, 1, 1}},
      {"a distance that is not finite hides the tag and takes no place",
       {{NAN, false}, {inf, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}},
       {0, 0, 1, 1, 1, 1, 1}},
      {"ties keep their order",
       {{10, false}, {10, false}, {10, false}, {10, false}, {10, false}, {10, false}},
       {1, 1, 1, 1, 1, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<float> got = name_tag_alphas(row.tags);
    // Stops the test on a wrong count, since the loop below indexes both vectors. Alphas are
    // matched by input position, not by nearness.
    ASSERT_EQ(got.size(), row.alpha.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], row.alpha[i], 1e-6f) << i;
  }
}

}  // namespace
}  // namespace zv

// The renderer's own rules: dynamic resolution from frame times, and multisampling by driver.
#include "engine/gfx/render_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace zv::gfx {
namespace {

// Feeds `frames` frames whose time is cost(scale in force); returns the scales after each.
std::vector<float> run(DynamicResolution& d, int frames, const std::function<float(float)>& cost) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) out.push_back(d.update(cost(d.scale())));
  return out;
}

// Changes of direction in a run of scales (down then up, or up then down).
int reversals(const std::vector<float>& s) {
  int dir = 0, n = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    const int d = s[i] > s[i - 1] ? 1 : s[i] < s[i - 1] ? -1 : 0;
    if (d == 0) continue;
    if (dir != 0 && d != dir) ++n;
    dir = d;
  }
  return n;
}

TEST(DynamicResolution, SlowFramesLowerTheScaleDownToHalfAndNoFurther) {
  DynamicResolution d;  // 33.3 ms budget
  const auto s = run(d, 600, [](float) { return 80.0f; });
  EXPECT_LT(s[20], 1.0f);
  EXPECT_FLOAT_EQ(s.back(), 0.5f);
  for (float v : s) EXPECT_GE(v, 0.5f);
  EXPECT_EQ(reversals(s), 0);
}

TEST(DynamicResolution, FastFramesRaiseTheScaleBackToTheTopAndNoFurther) {
  DynamicResolution d;
  run(d, 300, [](float) { return 80.0f; });
  ASSERT_FLOAT_EQ(d.scale(), 0.5f);
  const auto s = run(d, 2000, [](float scale) { return 2.0f + 10.0f * scale * scale; });
  EXPECT_FLOAT_EQ(s.back(), 1.0f);
  for (float v : s) EXPECT_LE(v, 1.0f);
  EXPECT_EQ(reversals(s), 0);
}

// A frame of a fixed part and a part by the pixels: the scale settles within the budget where
// it can, and then stays, noise or not.
TEST(DynamicResolution, SettlesOnASteadyCostAndStaysThere) {
  const struct {
    float fixed_ms, pixel_ms, noise;  // pixel_ms at full scale; noise: share of the frame
    float lo, hi;                     // where the scale must settle
  } cases[] = {
      {8, 60, 0.0f, 0.55f, 0.645f},  // 8 + 60 s^2 within 33.3 ms: s <= 0.65
      {8, 60, 0.08f, 0.5f, 0.645f},  // the same with +-8 % noise
      {2, 20, 0.05f, 1.0f, 1.0f},    // fits at full scale: never leaves it
      {30, 60, 0.0f, 0.5f, 0.5f},    // cannot fit: the floor, and no bouncing off it
      {5, 400, 0.03f, 0.5f, 0.5f},   // far over: the floor
  };
  for (const auto& c : cases) {
    DynamicResolution d;
    int i = 0;
    auto cost = [&](float s) {
      const float jitter = 1.0f + c.noise * std::sin(1.7f * (float)i++);
      return (c.fixed_ms + c.pixel_ms * s * s) * jitter;
    };
    const auto warm = run(d, 1500, cost);
    const float settled = d.scale();
    const auto after = run(d, 3000, cost);
    EXPECT_GE(settled, c.lo) << c.fixed_ms << " + " << c.pixel_ms;
    EXPECT_LE(settled, c.hi) << c.fixed_ms << " + " << c.pixel_ms;
    for (float v : after) EXPECT_FLOAT_EQ(v, settled) << c.fixed_ms << " + " << c.pixel_ms;
    EXPECT_LE(reversals(warm), 1) << c.fixed_ms << " + " << c.pixel_ms;
  }
}

// The same frame time whatever the scale (the GPU is not what limits): no flipping.
TEST(DynamicResolution, AFrameTimeThatIgnoresTheScaleNeverFlipsIt) {
  for (float ms : {20.0f, 30.0f, 33.0f, 34.0f, 50.0f}) {
    DynamicResolution d;
    const auto s = run(d, 3000, [&](float) { return ms; });
    EXPECT_EQ(reversals(s), 0) << ms;
  }
}

TEST(DynamicResolution, LoneSlowFramesAndBadTimesLeaveTheScale) {
  DynamicResolution d;
  int i = 0;
  const auto s = run(d, 1000, [&](float) { return ++i % 3 == 0 ? 200.0f : 12.0f; });
  for (float v : s) EXPECT_FLOAT_EQ(v, 1.0f);
  for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()})
    for (int k = 0; k < 50; ++k) EXPECT_FLOAT_EQ(d.update(bad), 1.0f);
}

TEST(DynamicResolution, ARangeOfTheProfileBoundsTheScale) {
  DynamicResolution d({.max_scale = 0.9f});
  EXPECT_FLOAT_EQ(d.scale(), 0.9f);
  run(d, 2000, [](float) { return 5.0f; });
  EXPECT_FLOAT_EQ(d.scale(), 0.9f);
  run(d, 2000, [](float) { return 90.0f; });
  EXPECT_FLOAT_EQ(d.scale(), 0.5f);
  d.set_range(0.6f, 0.8f);
  EXPECT_FLOAT_EQ(d.scale(), 0.6f);
}

TEST(SceneSamples, NoneWhereTheDriverShadesEverySample) {
  const struct {
    int requested, max_samples;
    bool per_sample;
    int samples;
  } cases[] = {
      {2, 4, false, 2}, {4, 8, false, 4}, {4, 2, false, 2}, {8, 16, false, 4}, {3, 4, false, 2},
      {0, 4, false, 0}, {2, 1, false, 0}, {2, 0, false, 0}, {2, 4, true, 0},   {4, 4, true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scene_samples(c.requested, c.max_samples, c.per_sample), c.samples)
        << c.requested << " of " << c.max_samples << (c.per_sample ? " per sample" : "");
}

TEST(SceneSamples, SoftwareRenderersShadePerSample) {
  const struct {
    const char* renderer;
    bool per_sample;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
       "driver)",
       true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(renderer_shades_per_sample(c.renderer), c.per_sample) << c.renderer;
}

TEST(UpscaleComposite, OnlyAWorldWellUnderTheFrameIsComposedSmallAndStretched) {
  const struct {
    int scene_w, scene_h, out_w, out_h;
    bool upscale;
  } cases[] = {
      {1280, 720, 1280, 720, false},   // full size: straight into the frame
      {640, 360, 1280, 720, true},     // half per axis
      {990, 557, 1280, 720, true},     // 0.77 per axis: 0.598 of the pixels
      {1000, 563, 1280, 720, false},   // 0.78 per axis: the blit would cost more than it saves
      {1216, 684, 1280, 720, false},   // 0.95 per axis
      {2560, 1440, 1280, 720, false},  // larger than the frame (a render scale of 2)
      {0, 0, 1280, 720, false},       {640, 360, 0, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(upscale_composite(c.scene_w, c.scene_h, c.out_w, c.out_h), c.upscale)
        << c.scene_w << "x" << c.scene_h << " for " << c.out_w << "x" << c.out_h;
}

TEST(ScaledShadowMap, TheMapFollowsTheWorldsScaleByPowersOfTwo) {
  const struct {
    int size;
    float scale;
    int px;
  } cases[] = {
      {2048, 1.0f, 2048},                       // full size: the profile's map
      {2048, 0.75f, 2048},                      // 1536 wanted: nearer 2048 by ratio
      {2048, 0.70f, 1024},                      // 1434 wanted: under 2048 by more than sqrt 2
      {2048, 0.5f, 1024},                       // dynamic resolution's floor
      {2048, 0.25f, 512},                       // a quarter: 512
      {2048, 0.1f, 512},                        // never under the least
      {1024, 0.5f, 512},   {512, 0.5f, 512},    // a small map stays
      {256, 0.5f, 256},    {2048, 2.0f, 2048},  // over full size: the profile's map
      {2048, 0.0f, 512},   {2048, -1.0f, 512},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scaled_shadow_map_size(c.size, c.scale), c.px) << c.size << " at " << c.scale;
}

TEST(ShadowCasterRect, TheCastersBoxInWholeTexelsPaddedWithinTheMap) {
  auto box = [](float x0, float y0, float x1, float y1) {
    Aabb b;
    b.add(Vec3{x0, y0, 0});
    b.add(Vec3{x1, y1, 0.5f});
    return b;
  };
  constexpr int P = SHADOW_RECT_PAD;
  const struct {
    const char* what;
    Aabb clip;
    TexelRect rect;
  } cases[] = {
      // -0.5..0.25 of 1024 texels: 256..640, and the pad round it.
      {"inside", box(-0.5f, -0.25f, 0.25f, 0.5f), {256 - P, 384 - P, 384 + 2 * P, 384 + 2 * P}},
      {"texel edges", box(-0.5001f, 0, -0.4999f, 0), {255 - P, 512 - P, 2 + 2 * P, 2 * P}},
      {"over the edges", box(-3, -0.99f, 0.999f, 4), {0, 5 - P, 1024, 1019 + P}},
      {"whole map", box(-1, -1, 1, 1), {0, 0, 1024, 1024}},
      {"beside the map", box(1.2f, -0.5f, 2, 0.5f), {}},
      {"below the map", box(-0.5f, -3, 0.5f, -1.01f), {}},
      {"no casters", Aabb{}, {}},
  };
  for (const auto& c : cases) {
    const TexelRect r = shadow_caster_rect(c.clip, 1024);
    EXPECT_EQ(r, c.rect) << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(FlatPath, LargeThinSurfacesWithoutReliefTakeIt) {
  const struct {
    Vec3 size;  // m, the box's sides in world units
    bool normal_map;
    bool flat;
  } cases[] = {
      {{26, 0.08f, 26}, false, true},       // the showroom's floor disc
      {{26, 0.08f, 26}, true, false},       // relief keeps the full path
      {{8, 0.16f, 8}, false, true},         // at both limits
      {{8, 0.17f, 8}, false, false},        // too thick for its size
      {{7.9f, 0.01f, 7.9f}, false, false},  // too small to fill the frame far off
      {{23.5f, 13.2f, 0}, false, true},     // a wall (a quad has no thickness)
      {{1.6f, 0.8f, 2.4f}, false, false},   // a kart
      {{40, 6, 40}, false, false},          // a room-sized box
      {{0, 0, 0}, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(takes_flat_path(c.size, c.normal_map), c.flat)
        << c.size.x << " x " << c.size.y << " x " << c.size.z << (c.normal_map ? " mapped" : "");
}

TEST(FourShadowTaps, FlatSurfacesAndEverySurfaceOfAWorldDrawnWellUnderFullSize) {
  const struct {
    bool flat;
    float scale;
    bool four;
  } cases[] = {
      {true, 1.0f, true},     // a floor at full size
      {false, 1.0f, false},   // a kart at full size: nine taps
      {false, 0.75f, false},  // three quarters: the map still full size, nine taps
      {false, 0.70f, true},   // under the map's halving
      {false, 0.5f, true},    // dynamic resolution's floor
      {true, 0.5f, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(four_shadow_taps(c.flat, c.scale), c.four)
        << (c.flat ? "flat at " : "not flat at ") << c.scale;
}

TEST(DiffuseLightPath, OnlySmallOmniLightsWithTheDefaultFalloffTakeIt) {
  const struct {
    bool omni;
    float range, attenuation;
    bool diffuse;
  } cases[] = {
      {true, 2.6f, 1, true},    // a kart's exhaust glow
      {true, 3.0f, 1, true},    // at the limit
      {true, 3.1f, 1, false},   // over it
      {true, 9.5f, 1, false},   // the showroom's gold light
      {false, 2.6f, 1, false},  // a spot light keeps its cone on the full path
      {true, 2.6f, 2, false},   // another falloff
      {true, 0, 1, false},      // no range: lights nothing
      {true, -1, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(takes_diffuse_light_path(c.omni, c.range, c.attenuation), c.diffuse)
        << (c.omni ? "omni " : "spot ") << c.range << " m, falloff " << c.attenuation;
}

}  // namespace
}  // namespace zv::gfx

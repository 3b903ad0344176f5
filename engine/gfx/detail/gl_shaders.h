// GLSL ES 3.00 sources of the renderer (the same text runs on WebGL2). Sources without a version
// line are compiled per feature set: with_features puts the version and one #define per switch
// in front.
#pragma once

#include <cstdint>
#include <string>

namespace zv::gfx::shaders {

extern const char* const SCENE_VS;   // meshes, billboards and labels
extern const char* const SCENE_FS;   // lit PBR, unshaded and label shading, fog; SCENE_FEATURES
extern const char* const SHADOW_VS;  // depth only
extern const char* const SHADOW_FS;
extern const char* const SHADOW_MASK_VS;  // depth of alpha-scissor casters, their holes cut
extern const char* const SHADOW_MASK_FS;
extern const char* const FULLSCREEN_VS;    // with the ray to the far plane, for the sky
extern const char* const BRIGHT_FS;        // glow source (over the HDR threshold), halving, sum
extern const char* const SKY_FS;           // the sky, drawn behind the opaque scene
extern const char* const BLUR_FS;          // separable gaussian
extern const char* const SAMPLE_PROBE_VS;  // a grid of small triangles (per-sample probe)
extern const char* const SAMPLE_PROBE_FS;  // a shader of some cost (per-sample probe)
extern const char* const COMPOSITE_FS;     // glow, tone mapping, sRGB, adjustments

// Bits of the scene program's switches, in the order of SCENE_FEATURES.
enum SceneFeature : uint32_t {
  UNSHADED = 1u << 0,
  ALBEDO_TEX = 1u << 1,
  LABEL = 1u << 2,  // the red channel of the glyph atlas is coverage
  VERTEX_COLOR = 1u << 3,
  ALPHA_SCISSOR = 1u << 4,
  NORMAL_MAP = 1u << 5,
  MR_TEX = 1u << 6,
  EMISSION = 1u << 7,
  EMISSION_TEX = 1u << 8,
  CLEARCOAT = 1u << 9,
  RIM = 1u << 10,
  SHADOW = 1u << 11,
  REFLECT_SKY = 1u << 12,
  FOG = 1u << 13,
  DIR_LIGHT = 1u << 14,
  SPOT_LIGHTS = 1u << 15,
  OCCLUSION_TEX = 1u << 16,
  FLAT = 1u << 17,         // a large flat surface (takes_flat_path): fewer shadow taps
  FALLOFF_ONE = 1u << 18,  // every light on the full path falls off over 1 / distance
  // Bits 19 to 22: the number of omni and spot lights on the full path (NUM_LIGHTS, 0 to 8);
  // bits 23 to 26: the small ones lit by their diffuse term alone (NUM_SMALL_LIGHTS,
  // takes_diffuse_light_path), after them in the light arrays. At most 8 in all.
  NUM_LIGHTS_SHIFT = 19,
  NUM_SMALL_LIGHTS_SHIFT = 23,
};
inline constexpr const char* SCENE_FEATURES[] = {
    "UNSHADED",    "ALBEDO_TEX",    "LABEL",       "VERTEX_COLOR", "ALPHA_SCISSOR",
    "NORMAL_MAP",  "MR_TEX",        "EMISSION",    "EMISSION_TEX", "CLEARCOAT",
    "RIM",         "SHADOW",        "REFLECT_SKY", "FOG",          "DIR_LIGHT",
    "SPOT_LIGHTS", "OCCLUSION_TEX", "FLAT",        "FALLOFF_ONE"};
inline constexpr int SCENE_SWITCHES = 19;  // switches before the light count
// SUM: the quarter-size glow plus the eighth-size one stretched over it, so that the composite
// reads one glow texture.
enum BrightFeature : uint32_t {
  FROM_SCENE = 1u << 0,
  FROM_SKY = 1u << 1,
  ONLY_OVER = 1u << 2,
  SUM = 1u << 3
};
inline constexpr const char* BRIGHT_FEATURES[] = {"FROM_SCENE", "FROM_SKY", "ONLY_OVER", "SUM"};
inline constexpr int BRIGHT_SWITCHES = 4;
// The composite's switches; FETCH: the scene's targets are the frame's size.
enum CompositeFeature : uint32_t {
  SCENE = 1u << 0,
  GLOW = 1u << 1,
  ADJUST = 1u << 2,
  FETCH = 1u << 3
};
inline constexpr const char* COMPOSITE_FEATURES[] = {"SCENE", "GLOW", "ADJUST", "FETCH"};

// The version line, "#define NAME 0|1" for each name by its bit, then body.
std::string with_features(const char* body, uint32_t bits, const char* const* names, int count);
// The scene program's source: its switches, NUM_LIGHTS and NUM_SMALL_LIGHTS.
std::string scene_fs(uint32_t bits);

}  // namespace zv::gfx::shaders

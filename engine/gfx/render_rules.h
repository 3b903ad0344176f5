// The renderer's own choices under a graphics profile, as plain arithmetic: the 3D world's
// resolution from measured frame times, whether multisampling is worth its cost on a driver, and
// which surfaces take the cheaper shading of large flat ones.
#pragma once

#include <string_view>

#include "engine/gfx/math.h"

namespace zv::gfx {

// Dynamic resolution: frame times in, the 3D world's scale per axis out. Judged on medians and
// percentiles of recent frames, so a lone slow frame moves nothing. A step down is sized to
// bring the frame back within the budget; a step up is taken only when the frame predicted at
// the higher scale still has room, the whole frame taken to grow with the pixels (the scale
// squared), which over-predicts it: a step up never lands over the budget, so a steady frame
// time never flips the scale back and forth.
struct DynamicResolutionOptions {
  float budget_ms = 1000.0f / 30;  // the frame time to stay within
  float min_scale = 0.5f;          // per axis
  float max_scale = 1.0f;          // per axis (the profile's render scale)
  int slow_frames = 6;    // a step down when the median of the last this many is over budget
  int fast_frames = 45;   // a step up judged on windows of this many frames (at most 64)
  float up_step = 0.05f;  // per axis, the most a step up adds
  float up_room = 0.85f;  // a step up only when the window's 90th-percentile frame, grown by
                          // the step's pixels, is within this share of the budget
  int settle_frames = 3;  // frames after a change that are not judged (still at the old scale)
};

class DynamicResolution {
 public:
  explicit DynamicResolution(const DynamicResolutionOptions& o = {});
  // One frame's time (ms) at the scale in force; returns the scale for the next frame. Frame
  // times that are not positive and finite (a paused clock) are ignored.
  float update(float frame_ms);
  float scale() const { return scale_; }
  // A new range (the profile changed): the scale is clamped into it and judging starts again.
  void set_range(float min_scale, float max_scale);
  const DynamicResolutionOptions& options() const { return o_; }

 private:
  static constexpr int WINDOW = 64;
  void change_to(float s);
  float recent(int count, float quantile) const;  // of the last count frames (count <= n_)
  DynamicResolutionOptions o_;
  float scale_ = 1.0f;     // per axis, within min_scale..max_scale
  float times_[WINDOW]{};  // ms of the frames judged since the last change or window, oldest first
  int n_ = 0;              // frames in times_
  int settle_ = 0;         // frames still to skip after a change
};

// Whether a renderer, by its GL_RENDERER string, runs the fragment shader once per covered
// sample when multisampling (software rasterisers do), so that N samples cost N times the
// shading.
bool renderer_shades_per_sample(std::string_view renderer);
// Samples for the scene's target: the profile's request within what the driver offers, and
// none where the driver shades per sample (the resolve-free path is used then).
int scene_samples(int requested, int max_samples, bool shades_per_sample);

// Whether the composite (tone mapping, glow) of a scene drawn at scene_w x scene_h for a frame
// of out_w x out_h runs at the scene's size and is stretched by a linear blit: when the scene
// has at most UPSCALE_MAX_SHARE of the frame's pixels, where the blit's own full-size pass costs
// less than the composite saves. At the frame's size it writes the frame directly.
inline constexpr float UPSCALE_MAX_SHARE = 0.6f;
bool upscale_composite(int scene_w, int scene_h, int out_w, int out_h);

// Shadow texels follow the world's pixels: a world drawn at scale per axis gets a shadow map of
// about scale times the size per side, a power of two (the nearest by ratio) between
// SHADOW_MAP_MIN_SIZE and size. A shadow's soft edge then spans as many of the world's pixels as
// at full size, and the map's clear and fill shrink with the world (a quarter at half scale).
inline constexpr int SHADOW_MAP_MIN_SIZE = 512;
int scaled_shadow_map_size(int size, float scale);

// The part of a square shadow map of map_size texels that casters whose boxes in the light's
// clip space are clip_bounds (x and y from -1 to 1) can darken: in whole texels, grown by
// SHADOW_RECT_PAD for the filter's taps, within the map (empty for no box). Only this part is
// cleared and drawn each frame, and the scene takes everything outside it as lit: the map's
// clear and the rasteriser's work on it shrink to what the casters cover.
inline constexpr int SHADOW_RECT_PAD = 4;
struct TexelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TexelRect&) const = default;
};
TexelRect shadow_caster_rect(const Aabb& clip_bounds, int map_size);

// Large flat surfaces (a floor, a ground plate, a wall) fill much of the frame, mostly far off
// and at grazing angles, where a soft shadow's width is a pixel or two: they take four filtered
// shadow taps instead of nine. Flat: the world-space box's thinnest side at most
// FLAT_MAX_THICKNESS of its largest, which is at least FLAT_MIN_SIZE (m); a normal map's relief
// keeps the full path.
inline constexpr float FLAT_MAX_THICKNESS = 0.02f;
inline constexpr float FLAT_MIN_SIZE = 8.0f;
bool takes_flat_path(const Vec3& world_size, bool normal_map);
// Which surfaces take the four shadow taps: the flat ones, and every one while the world is drawn
// under FOUR_TAPS_MAX_SCALE per axis (where its shadow map is halved by scaled_shadow_map_size):
// at half the pixels per axis a shadow's edge spans as many pixels as at full size and the nine
// taps' finer steps across it do not show.
inline constexpr float FOUR_TAPS_MAX_SCALE = 0.7071f;
bool four_shadow_taps(bool flat, float render_scale);

// Targets a frame did not use (the shadow map once the sun stops shading, the glow targets once
// nothing glows): each counts the frames since it was last used and is released when that
// reaches TARGET_IDLE_FRAMES (two seconds at 60 fps), so a scene that stops using one gives its
// memory back and a scene that switches it on and off does not remake it every frame.
inline constexpr int TARGET_IDLE_FRAMES = 120;
// Counts one frame for a target that is allocated; true when it is due for release (the count
// then starts again).
bool target_idle(int& idle_frames, bool used);

// A small omni light (an exhaust's glow: a few metres of range, the default falloff over the
// distance) lights what it reaches with its diffuse term alone: its highlight on a surface that
// near is a faint smear under the sun's and the sky's, and the full term (half-vector, two
// square roots, Fresnel, a pow for the falloff) cost as much per pixel as the rest of the
// shading. Larger lights, spot lights and other falloffs take the full path.
inline constexpr float SMALL_LIGHT_MAX_RANGE = 3.0f;  // m
bool takes_diffuse_light_path(bool omni, float range, float attenuation);

}  // namespace zv::gfx

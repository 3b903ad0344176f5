/*
 * Decides how much rendering work a frame gets, from measured times, sizes and driver facts,
 * without calling the graphics API. DynamicResolution is the one stateful part: update() gathers
 * frame times in a window, recent() reads a quantile from it, and change_to() applies a new scale
 * and empties the window. The free functions depend only on their arguments and the header's
 * constants, with target_idle() keeping its count in the caller's variable.
 */
#include "engine/gfx/render_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace zv::gfx {

namespace {

// The smallest step down, per axis, so that a slow run always gets somewhere.
constexpr float MIN_DOWN_STEP = 0.02f;
// A step down aims this far under the budget, for the frames' own noise.
constexpr float DOWN_AIM = 0.9f;

}  // namespace

DynamicResolution::DynamicResolution(const DynamicResolutionOptions& o) : o_(o) {
  // The minimum is settled first because it is the lower bound for the maximum, and std::clamp
  // needs its bounds in order.
  o_.min_scale = std::clamp(o_.min_scale, 0.1f, 1.0f);
  o_.max_scale = std::clamp(o_.max_scale, o_.min_scale, 2.0f);
  scale_ = o_.max_scale;
}

void DynamicResolution::set_range(float min_scale, float max_scale) {
  o_.min_scale = std::clamp(min_scale, 0.1f, 1.0f);
  o_.max_scale = std::clamp(max_scale, o_.min_scale, 2.0f);
  change_to(std::clamp(scale_, o_.min_scale, o_.max_scale));
}

// Stored times belong to the old scale, so they are dropped even when clamping leaves the scale as
// it was.
void DynamicResolution::change_to(float s) {
  scale_ = std::clamp(s, o_.min_scale, o_.max_scale);
  n_ = 0;
  settle_ = o_.settle_frames;
}

float DynamicResolution::recent(int count, float quantile) const {
  float v[WINDOW];
  // Works on a copy, as nth_element reorders its input and times_ must stay oldest first. With 6
  // frames and quantile 0.5, k rounds from 2.5 to 3, the upper of the two middle values.
  std::copy(times_ + n_ - count, times_ + n_, v);
  const int k = std::clamp((int)std::lround(quantile * (float)(count - 1)), 0, count - 1);
  std::nth_element(v, v + k, v + count);
  return v[k];
}

float DynamicResolution::update(float frame_ms) {
  // Written as a negated test so that NaN is rejected too.
  if (!(frame_ms > 0) || !std::isfinite(frame_ms)) return scale_;
  if (settle_ > 0) {
    --settle_;
    return scale_;
  }
  const int slow_n = std::clamp(o_.slow_frames, 1, WINDOW);
  const int fast_n = std::clamp(o_.fast_frames, slow_n, WINDOW);
  if (n_ == WINDOW) {
    std::copy(times_ + 1, times_ + WINDOW, times_);
    --n_;
  }
  times_[n_++] = frame_ms;
  if (n_ >= slow_n && scale_ > o_.min_scale) {
    const float median = recent(slow_n, 0.5f);
    if (median > o_.budget_ms) {
      // Sized as if the whole frame grew with the pixels; a fixed part leaves it short, and
      // the next slow run takes another step.
      const float aim = scale_ * std::sqrt(o_.budget_ms * DOWN_AIM / median);
      // At scale 1 with a 33.3 ms budget and a 40 ms median, aim is sqrt(30 / 40), about 0.87.
      change_to(std::min(aim, scale_ - MIN_DOWN_STEP));
      return scale_;
    }
  }
  if (n_ < fast_n) return scale_;
  const float up = std::min(scale_ + o_.up_step, o_.max_scale);
  // Going from 0.8 to 0.85 multiplies the time by about 1.13, so with a 33.3 ms budget and up_room
  // 0.85 the 90th percentile must be at most about 25.1 ms.
  const float predicted = recent(fast_n, 0.9f) * (up * up) / (scale_ * scale_);
  if (up > scale_ && predicted <= o_.budget_ms * o_.up_room)
    change_to(up);
  else
    n_ = 0;  // a new window
  return scale_;
}

bool renderer_shades_per_sample(std::string_view renderer) {
  std::string r(renderer);
  for (char& c : r) c = (char)std::tolower((unsigned char)c);
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
    if (r.find(soft) != std::string::npos) return true;
  return false;
}

bool upscale_composite(int scene_w, int scene_h, int out_w, int out_h) {
  if (scene_w <= 0 || scene_h <= 0 || out_w <= 0 || out_h <= 0) return false;
  if (scene_w >= out_w && scene_h >= out_h) return false;
  // Multiplied as doubles, since a product of two int sizes could overflow. 1280x720 for 1920x1080
  // is a share of 0.44 and passes.
  return (double)scene_w * scene_h <= UPSCALE_MAX_SHARE * (double)out_w * out_h;
}

// For size 2048, scale 0.5 gives 1024, while 0.75 wants 1536 and stays at 2048.
int scaled_shadow_map_size(int size, float scale) {
  if (size <= SHADOW_MAP_MIN_SIZE || !(scale < 1.0f)) return size;
  const float want = (float)size * std::max(scale, 0.0f);
  int px = size;
  // Halved while the half is nearer the wanted size by ratio (under it by more than sqrt 2).
  while (px / 2 >= SHADOW_MAP_MIN_SIZE && want * std::sqrt(2.0f) < (float)px) px /= 2;
  return px;
}

TexelRect shadow_caster_rect(const Aabb& clip_bounds, int map_size) {
  if (clip_bounds.empty() || map_size <= 0) return {};
  if (clip_bounds.max.x < -1 || clip_bounds.min.x > 1 || clip_bounds.max.y < -1 ||
      clip_bounds.min.y > 1)
    return {};
  const float half = 0.5f * (float)map_size;
  // Rounds outwards before padding: on a 1024 map, -0.5 to 0.5 becomes texels 252 to 772.
  auto texel = [&](float ndc, bool up) {
    const float t = (std::clamp(ndc, -1.0f, 1.0f) + 1.0f) * half;
    return std::clamp(
        (int)(up ? std::ceil(t) : std::floor(t)) + (up ? SHADOW_RECT_PAD : -SHADOW_RECT_PAD), 0,
        map_size);
  };
  const int x0 = texel(clip_bounds.min.x, false), x1 = texel(clip_bounds.max.x, true);
  const int y0 = texel(clip_bounds.min.y, false), y1 = texel(clip_bounds.max.y, true);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool takes_flat_path(const Vec3& world_size, bool normal_map) {
  const float lo = std::min({world_size.x, world_size.y, world_size.z});
  const float hi = std::max({world_size.x, world_size.y, world_size.z});
  return !normal_map && hi >= FLAT_MIN_SIZE && lo <= hi * FLAT_MAX_THICKNESS;
}

bool four_shadow_taps(bool flat, float render_scale) {
  return flat || render_scale < FOUR_TAPS_MAX_SCALE;
}

bool takes_diffuse_light_path(bool omni, float range, float attenuation) {
  return omni && range > 0 && range <= SMALL_LIGHT_MAX_RANGE && attenuation == 1.0f;
}

int scene_samples(int requested, int max_samples, bool shades_per_sample) {
  if (shades_per_sample) return 0;
  // Both counts round down to 4, 2 or 0, so a request for 8 with a driver limit of 2 gives 2.
  const int r = requested >= 4 ? 4 : requested >= 2 ? 2 : 0;
  const int m = max_samples >= 4 ? 4 : max_samples >= 2 ? 2 : 0;
  return std::min(r, m);
}

bool target_idle(int& idle_frames, bool used) {
  if (used) {
    idle_frames = 0;
    return false;
  }
  // Only consecutive unused frames count, as a single use restarts the tally.
  if (++idle_frames < TARGET_IDLE_FRAMES) return false;
  idle_frames = 0;
  return true;
}

}  // namespace zv::gfx

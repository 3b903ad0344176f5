/*
 * Works out a kart's pose numbers for one frame from plain values. The functions hold no state:
 * bobs and pulses come from the clock passed in, and the caller eases toward the targets and adds
 * up the wheel steps. is_nitro_boost is the shared test behind body pitch and booster offset, and
 * the steer from steer_display feeds the rig targets and the balloon's lean.
 */
#include "race/kart_anim_rules.h"

#include <algorithm>
#include <cmath>

namespace zv {

using gfx::Vec3;

bool is_nitro_boost(const std::string& b) {
  return b == "NITRO" || b == "TEAM_NITRO" || b == "CWW";
}

// The air cases come first and keep 0.35 of the road pitch: rising on a 0.2 slope gives 0.21. With
// vy from -2.5 to 0.05 an airborne kart falls through to the boost and road cases.
float body_pitch_target(float road_pitch, bool airborne, float vy, const std::string& boost,
                        bool rocket) {
  if (airborne && vy > 0.05f) return 0.14f + 0.35f * road_pitch;
  if (airborne && vy < -2.5f) return -0.05f + 0.35f * road_pitch;
  if (is_nitro_boost(boost) || rocket) return road_pitch + 0.07f;
  return road_pitch;
}

bool blink_visible(bool invuln, int64_t ms) {
  if (!invuln) return true;
  // Rounds down for negative times too: -1 gives phase -1, hidden. Plain division would give 0 on
  // both sides of zero and one long visible stretch.
  const int64_t phase = ms >= 0 ? ms / 75 : (ms - 74) / 75;
  return phase % 2 == 0;
}

ShadowPose contact_shadow(float root_y, float ground_y, float road_pitch) {
  ShadowPose s;
  const float altitude = std::max(0.0f, root_y - ground_y);
  // Takes the unclamped height, so the shadow stays 0.025 above the road even with the root below
  // it. At 2 units up local_y is -1.975, size 0.76 and alpha 0.63.
  s.local_y = (ground_y - root_y) + 0.025f;
  s.pitch = -gfx::PI / 2 + road_pitch;
  s.size = std::clamp(1.0f - 0.12f * altitude, 0.45f, 1.0f);
  s.alpha = std::clamp(0.95f - 0.16f * altitude, 0.22f, 0.95f);
  return s;
}

float wheel_spin_step(float speed_kmh, double dt) {
  // At 100 km/h this is 7.22 units/s, or 51.6 rad/s on the 0.14 radius: about -0.86 rad in a 1/60
  // s frame.
  const float world_speed = speed_kmh / 3.6f * 0.26f;
  return -(world_speed / 0.14f) * static_cast<float>(dt);
}

float steer_display(bool own, float last_local_steer, float slip, float steer_vis) {
  return std::clamp(own ? last_local_steer + 0.45f * slip : steer_vis, -1.0f, 1.0f);
}

RigTargets rig_targets(float svis, float slip) {
  RigTargets t;
  t.front_yaw = std::clamp(0.48f * svis, -0.48f, 0.48f);
  t.wheel_roll = std::clamp(0.85f * svis, -0.85f, 0.85f);
  // Steer and slip can add up past the limit: both at 1 give 0.40, cut to 0.25.
  t.driver_roll = std::clamp(0.22f * svis + 0.18f * slip, -0.25f, 0.25f);
  t.head_yaw = std::clamp(0.26f * svis + 0.22f * slip, -0.28f, 0.28f);
  return t;
}

Vec3 booster_offset(const std::string& boost) {
  if (is_nitro_boost(boost)) return {0, 0.03f, 0.07f};
  if (boost == "MINI") return {0, 0.015f, 0.04f};
  return {};
}

BobPose pet_and_balloon(int64_t uid, double now, float svis, float speed_kmh) {
  // As a double: the negation of the lowest int64 overflows.
  const double phase = std::fabs(static_cast<double>(uid)) * 1.17;
  BobPose p;
  p.pet_y = static_cast<float>(0.62 + 0.06 * std::sin(now * 4.5 + phase));
  p.pet_roll = static_cast<float>(0.10 * std::sin(now * 3.5 + phase));
  p.pet_pitch = static_cast<float>(0.07 * std::cos(now * 4.5 + phase));
  p.balloon_y = static_cast<float>(0.32 + 0.055 * std::sin(now * 3.8 + phase));
  p.balloon_roll = static_cast<float>(0.11 * std::sin(now * 2.8 + phase)) - 0.12f * svis;
  p.balloon_pitch = -0.18f * std::clamp(speed_kmh / 280.0f, 0.0f, 1.0f);
  return p;
}

ExhaustLook exhaust_look(const std::string& boost, double now, int64_t uid) {
  const float tier = boost == "CWW"          ? 1.42f
                     : boost == "TEAM_NITRO" ? 1.28f
                     : boost == "NITRO"      ? 1.14f
                                             : 0.85f;
  const double u = static_cast<double>(uid);
  const float pulse = 0.88f + 0.24f * static_cast<float>(std::fabs(std::sin(now * 46.0 + u)));
  ExhaustLook e;
  // The flame widens by a quarter of what it gains in length: CWW is 1.42 long before the pulse
  // but 1.105 wide.
  const float across = 1.0f + 0.25f * (tier - 1.0f);
  e.scale = {across, across, tier * pulse};
  e.light_energy = 1.65f * tier * (0.92f + 0.16f * static_cast<float>(std::sin(now * 42.0 + u)));
  return e;
}

float title_glow(double now, int64_t uid) {
  return 0.16f + 0.16f * static_cast<float>(std::sin(now * 4.5 + static_cast<double>(uid & 7)));
}

BeamPose magnet_beam(const Vec3& from_root, const Vec3& to_root, double now) {
  BeamPose b;
  const Vec3 a = from_root + Vec3{0, 0.38f, 0};
  const Vec3 c = to_root + Vec3{0, 0.38f, 0};
  const float d = gfx::length(c - a);
  // Written as a negation so that a NaN distance also returns hidden, before the division by d.
  if (!(d > 0.25f)) return b;
  b.shown = true;
  b.mid = (a + c) * 0.5f;
  b.axis = (c - a) / d;
  b.length = d;
  // Ry·Rx carries +y to (sin x sin y, cos x, sin x cos y).
  b.rotation = {std::acos(std::clamp(b.axis.y, -1.0f, 1.0f)), std::atan2(b.axis.x, b.axis.z), 0};
  b.radial = 0.82f + 0.35f * static_cast<float>(std::fabs(std::sin(now * 24.0)));
  return b;
}

std::vector<float> name_tag_alphas(const std::vector<TagPlace>& tags) {
  std::vector<float> alpha(tags.size(), 0.0f);
  std::vector<size_t> others;
  for (size_t i = 0; i < tags.size(); ++i) {
    // Own tags take none of the nearest places, and non-finite distances stay out of the sort,
    // where a NaN would break the ordering.
    if (tags[i].own)
      alpha[i] = 1.0f;
    else if (std::isfinite(tags[i].distance))
      others.push_back(i);
  }
  // The nearest first; equal distances keep their order, so a tie never flickers.
  std::stable_sort(others.begin(), others.end(),
                   [&](size_t a, size_t b) { return tags[a].distance < tags[b].distance; });
  const size_t shown = std::min(others.size(), static_cast<size_t>(NAME_TAG_NEAREST));
  for (size_t k = 0; k < shown; ++k) {
    // At 30 units the alpha is (36 - 30) / 12 = 0.5; from 24 inward it is 1.
    const float d = tags[others[k]].distance;
    alpha[others[k]] =
        std::clamp((NAME_TAG_FADE_END - d) / (NAME_TAG_FADE_END - NAME_TAG_FADE_START), 0.0f, 1.0f);
  }
  return alpha;
}

}  // namespace zv

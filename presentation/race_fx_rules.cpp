/*
 * Works out where race particles and marks sit, launch, move and shrink, from plain values. The
 * axes from kart_frame serve kart_point and, as the back direction, spark_velocity. The one
 * lasting state is the FxRandom generator's, advanced by each draw.
 */
#include "presentation/race_fx_rules.h"

#include <algorithm>
#include <cmath>

namespace zv {

using gfx::Vec3;

KartFrame kart_frame(const gfx::Mat4& global) {
  KartFrame k;
  k.origin = global.origin();
  k.right = gfx::normalize(global.col3(0));
  k.back = gfx::normalize(global.col3(2));
  // A yaw turns the back axis (0, 0, 1) to (sin yaw, 0, cos yaw).
  k.yaw = std::atan2(k.back.x, k.back.z);
  return k;
}

Vec3 kart_point(const KartFrame& k, float right, float back, float up) {
  // Up follows the world's y, so on a tilted kart the point still rises vertically.
  return k.origin + k.right * right + k.back * back + Vec3{0, up, 0};
}

float FxRandom::range(float lo, float hi) {
  // xorshift32: cheap, and every run of a test draws the same values.
  state_ ^= state_ << 13;
  // A state of 0 would stay 0 through these shifts, so the constructor never lets one in.
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  const float u = static_cast<float>(state_ >> 8) * (1.0f / 16777215.0f);
  return lo + (hi - lo) * u;
}

bool FxRandom::coin() { return range(0.0f, 1.0f) < 0.5f; }

Vec3 spark_velocity(const SparkEmitter& s, const Vec3& back, FxRandom& rnd) {
  const Vec3 along = back * rnd.range(s.back_speed_min, s.back_speed_max);
  const float x = rnd.range(-s.spread, s.spread);
  const float y = rnd.range(s.up_min, s.up_max);
  const float z = rnd.range(-s.spread, s.spread);
  return along + Vec3{x, y, z};
}

PuffMotion advance_puff(const PuffMotion& p, float grav, float grow, double dt) {
  const float t = static_cast<float>(dt);
  PuffMotion out = p;
  // Velocity changes before the move: vel.y 2, grav 10 and dt 0.1 give 1, a rise of 0.1.
  out.vel.y -= grav * t;
  out.pos = p.pos + out.vel * t;
  out.scale = std::max(MIN_PUFF_SCALE, p.scale + grow * t);
  return out;
}

float mark_ratio(double life, double max_life) {
  // With 0.1 s left of 0.4 the ratio is 0.25; the 0.05 floor keeps a zero max_life from dividing.
  return static_cast<float>(std::clamp(life / std::max(0.05, max_life), 0.15, 1.0));
}

}  // namespace zv

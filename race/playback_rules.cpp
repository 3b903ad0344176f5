/*
 * Turns snapshot arrivals and frame times into the pose a racer is drawn at. Arrival gaps feed a
 * jitter figure, which sets how far the render time is held behind the estimated server time.
 * After its first call sync_server_clock moves only the offset, and advance_server_clock then
 * moves the render time. That time picks the segment in interpolate_samples, and follow_target
 * eases the drawn position toward the result. No state is kept here: the caller holds the clock
 * and the jitter between calls.
 */
#include "race/playback_rules.h"

#include <algorithm>
#include <cmath>

namespace zv {

using gfx::Vec3;

float approach_factor(float rate, double dt) {
  return static_cast<float>(1.0 - std::exp(-static_cast<double>(rate) * dt));
}

float ease_factor(float rate, double dt) {
  return static_cast<float>(std::min(1.0, static_cast<double>(rate) * dt));
}

float approach_angle(float from, float to, float f) { return from + wrap_angle(to - from) * f; }

double jitter_after_arrival(double jitter, double last_t, double now) {
  if (last_t <= 0.0) return jitter;
  const double gap = now - last_t;
  // The range is negated as a whole so that a NaN gap also leaves the estimate unchanged.
  if (!(gap > 0.002 && gap < 0.8)) return jitter;
  // Moves 18 % of the way to the gap's distance from 0.0333 s: from jitter 0, a gap of 0.0533 s
  // gives 0.02 × 0.18 = 0.0036.
  return jitter + (std::fabs(gap - 0.0333) - jitter) * 0.18;
}

void sync_server_clock(ServerClock& c, double server_t, double now) {
  const double raw = server_t - now;
  if (!c.inited) {
    c.offset = raw;
    c.render_time = server_t - 0.105;
    c.inited = true;
  } else if (std::fabs(raw - c.offset) > 1.0) {
    c.offset = raw;  // the playback catches up through the advance's jump
  } else {
    c.offset += (raw - c.offset) * 0.04;
  }
}

double playback_delay(double jitter) { return std::clamp(0.095 + 0.75 * jitter, 0.095, 0.165); }

void advance_server_clock(ServerClock& c, double now, double jitter, double dt) {
  if (!c.inited) return;
  const double desired = now + c.offset - playback_delay(jitter);
  const double error = desired - c.render_time;
  // With an error of 0.1 s the bend 0.22 is clamped to 0.06, so a frame of 0.016 s adds 0.01696 s.
  // Small errors are thus worked off without the time ever running backwards; only the jump can do
  // that.
  if (std::fabs(error) > 0.38)
    c.render_time = desired;
  else
    c.render_time += dt * (1.0 + std::clamp(2.2 * error, -0.06, 0.06));
}

PlaybackPose interpolate_samples(const std::vector<SnapSample>& buf, double r) {
  PlaybackPose p;
  p.interpolated = true;
  if (buf.empty()) return p;
  const SnapSample& a = buf.front();
  const SnapSample& b = buf.back();
  if (buf.size() < 2 || r <= a.t) {
    p.target = a.pos;
    p.yaw = a.yaw;
    p.slip = a.slip;
    return p;
  }
  if (r >= b.t) {
    const double late = std::max(0.0, r - b.t);
    // The first 90 ms count in full and the next 75 ms at 65 %: 0.12 s late gives 0.09 + 0.65 ×
    // 0.03 = 0.1095 s.
    const float eff =
        static_cast<float>(std::min(late, 0.090) + 0.65 * std::clamp(late - 0.090, 0.0, 0.075));
    p.target = b.pos + Vec3{b.vel.x, 0.4f * b.vel.y, b.vel.z} * eff;
    p.yaw = b.yaw;
    p.slip = b.slip;
    return p;
  }
  for (size_t i = 0; i + 1 < buf.size(); ++i) {
    const SnapSample& s0 = buf[i];
    const SnapSample& s1 = buf[i + 1];
    if (!(s0.t <= r && r <= s1.t)) continue;
    const double dt = std::max(0.001, s1.t - s0.t);
    const float u = static_cast<float>(std::clamp((r - s0.t) / dt, 0.0, 1.0));
    const Vec3 d = s1.pos - s0.pos;
    if (gfx::dot(d, d) > 36.0f) {
      p.target = s1.pos;  // a teleport is never curved through
    } else {
      const float u2 = u * u, u3 = u2 * u;
      const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
                  h11 = u3 - u2;
      // The Hermite tangents are per unit of u, so velocities per second are scaled by the
      // segment's duration.
      const float fdt = static_cast<float>(dt);
      p.target = s0.pos * h00 + s0.vel * (h10 * fdt) + s1.pos * h01 + s1.vel * (h11 * fdt);
    }
    p.yaw = approach_angle(s0.yaw, s1.yaw, u);
    p.slip = s0.slip + u * (s1.slip - s0.slip);
    return p;
  }
  // Out-of-order times cannot pass the buffer's guard; hold the newest if they ever do.
  p.target = b.pos;
  p.yaw = b.yaw;
  p.slip = b.slip;
  return p;
}

PlaybackPose fallback_pose(const Vec3& target_pos, float target_yaw, float slip, const Vec3& vel,
                           double since) {
  PlaybackPose p;
  const float eff = static_cast<float>(std::min(std::max(0.0, since), 0.090));
  p.target = target_pos + Vec3{vel.x, 0, vel.z} * eff;
  p.yaw = target_yaw;
  p.slip = slip;
  return p;
}

Vec3 follow_target(const Vec3& drawn, const Vec3& target, float f) {
  const Vec3 d = target - drawn;
  if (gfx::dot(d, d) > 36.0f) return target;
  return drawn + d * f;
}

}  // namespace zv

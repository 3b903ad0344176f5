/*
 * Computes one camera frame from the kart's state, the camera's present place and the smoothed
 * values in ChaseState. The yaw is smoothed first, because the position behind the kart is built
 * from it; then height, corridor clamp, final easing, shake and look point follow. The caller
 * keeps the state between frames and feeds the resulting position and field of view back in as the
 * next input.
 */
#include "race/chase_camera_rules.h"

#include <algorithm>
#include <cmath>

#include "race/camera_presets.h"
#include "race/playback_rules.h"

namespace zv {

using gfx::Vec3;

float chase_fov(const std::string& boost, float speed_kmh) {
  if (boost == "CWW") return 69.5f;
  if (boost == "TEAM_NITRO") return 67.5f;
  if (boost == "NITRO") return 66.5f;
  if (boost == "MINI") return 64.5f;
  // Any other boost goes by speed: 62 up to 80 km/h, 63.75 at 175, and 65.5 from 270 on.
  return 62.0f + 3.5f * std::clamp((speed_kmh - 80.0f) / 190.0f, 0.0f, 1.0f);
}

float chase_distance(const std::string& boost) {
  if (boost == "CWW") return 3.16f;
  if (boost == "TEAM_NITRO") return 3.12f;
  if (boost == "NITRO") return 3.08f;
  return 2.95f;
}

Vec3 clamp_to_corridor(const Vec3& desired, const CamClamp& c) {
  // The server means a unit direction; a longer one would scale the offset, a zero one has none.
  const float len = std::sqrt(c.tx * c.tx + c.tz * c.tz);
  // Written as a negation so that a NaN length also returns here instead of spreading into the
  // position.
  if (!(len > 1e-6f)) return desired;
  const float tx = c.tx / len, tz = c.tz / len;
  const float nx = -tz, nz = tx;  // right of the direction of travel
  const float offset = (desired.x - c.rx) * nx + (desired.z - c.rz) * nz;
  // With `rw` 5 the limit is 4.15, so an offset of 6 is pulled back by 1.85. The lower bound of
  // 0.85 keeps left below right on a very narrow road.
  const float right = std::max(0.85f, c.rw - 0.85f);
  const float left = -std::max(0.85f, c.lw - 0.85f);
  Vec3 out = desired;
  if (offset > right) {
    out.x -= nx * (offset - right);
    out.z -= nz * (offset - right);
  } else if (offset < left) {
    out.x += nx * (left - offset);
    out.z += nz * (left - offset);
  }
  return out;
}

ChaseOutput chase_camera_step(ChaseState& st, const ChaseInput& in, double dt) {
  const CameraFraming& preset = camera_preset(in.preset);
  ChaseOutput out;
  out.fov = in.cam_fov + (chase_fov(in.boost, in.speed_kmh) + preset.fov_add_deg - in.cam_fov) *
                             ease_factor(7.5f, dt);

  const float target_yaw = in.heading + 0.14f * in.slip;
  // The first frame takes the target as it is; easing from the default 0 would swing the camera
  // round.
  if (!st.yaw_inited) {
    st.yaw = target_yaw;
    st.yaw_inited = true;
  } else {
    st.yaw = approach_angle(st.yaw, target_yaw, approach_factor(14.0f, dt));
  }
  const Vec3 back{std::sin(st.yaw), 0, std::cos(st.yaw)};
  const bool sharp = in.turn_warn || std::fabs(in.slip) > 0.18f;
  // In a sharp turn at mid without boost the distance is 2.95 * 0.86 = 2.537 and the height 1.24 +
  // 0.16 = 1.40.
  const float dist = chase_distance(in.boost) * preset.distance_factor * (sharp ? 0.86f : 1.0f);
  Vec3 desired = in.root + back * dist + Vec3{0, preset.height + (sharp ? 0.16f : 0.0f), 0};
  if (!st.y_inited) {
    st.y = desired.y;
    st.y_inited = true;
  } else {
    st.y += (desired.y - st.y) * approach_factor(12.5f, dt);
  }
  // The floor applies to this frame's position only; the smoothed `st.y` goes on without it.
  desired.y = std::max(st.y, in.root.y + 0.84f);
  if (in.clamp) desired = clamp_to_corridor(desired, *in.clamp);
  out.desired = desired;

  if (st.celebrate_t > 0) {
    st.celebrate_t = std::max(0.0, st.celebrate_t - dt);
    // Progress starts from 0 only when the timer was set to 2.6. With 1.6 s left it is 1, and the
    // angle is yaw + PI + 0.07, in front of the kart.
    const float progress = static_cast<float>(2.6 - st.celebrate_t);
    const float orbit = st.yaw + gfx::PI - 0.55f + 0.62f * progress;
    const Vec3 point =
        in.root + Vec3{std::sin(orbit), 0, std::cos(orbit)} * 3.85f + Vec3{0, 1.48f, 0};
    out.position = in.cam_pos + (point - in.cam_pos) * approach_factor(5.5f, dt);
  } else {
    out.position = in.cam_pos + (desired - in.cam_pos) * approach_factor(14.0f, dt);
  }

  if (st.shake_timer > 0) {
    st.shake_timer = std::max(0.0, st.shake_timer - dt);
    // Full strength until the last 0.2 s, then a linear fade to 0.
    const float amp =
        static_cast<float>(0.07 * st.shake_intensity * std::clamp(st.shake_timer / 0.20, 0.0, 1.0));
    out.position += Vec3{static_cast<float>(std::sin(in.now * 78.0)) * amp,
                         static_cast<float>(std::cos(in.now * 88.0)) * amp * 0.65f, 0};
    if (st.shake_timer <= 0) st.shake_intensity = 0;
  }

  const Vec3 look_target = in.root + Vec3{0, 0.52f, 0};
  const Vec3 dl = look_target - st.look;
  // Compares squares, so a look point more than 6 units off jumps to its target instead of gliding
  // there.
  if (!st.look_inited || gfx::dot(dl, dl) > 36.0f) {
    st.look = look_target;
    st.look_inited = true;
  } else {
    st.look += dl * approach_factor(22.0f, dt);
  }
  out.look_at = st.look;
  return out;
}

}  // namespace zv

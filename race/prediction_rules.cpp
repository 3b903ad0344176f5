#include "race/prediction_rules.h"

#include <algorithm>
#include <cmath>

#include "race/playback_rules.h"

namespace zv {

using gfx::Vec3;

namespace {
constexpr float TURN_RATE = 1.92f * 0.85f;  // rad/s at full steer
constexpr float WORLD_SCALE = 0.26f;        // world units per metre
}  // namespace

float prediction_lead(int ping_ms) {
  return std::clamp(static_cast<float>(ping_ms) * 0.0005f, 0.025f, 0.13f);
}

float mobile_steer(float s) {
  const float a = std::fabs(s);
  const float curved = 0.38f * a + 0.62f * a * a;
  return s < 0 ? -curved : curved;
}

PredictionResult predict_own_kart(PredictionState& st, const PredictionInput& in, double dt) {
  const float fdt = static_cast<float>(dt);
  const float v = in.speed_kmh / 3.6f;
  if (!st.inited) {
    st.pos = in.drawn_pos;
    st.yaw = in.interp_yaw;
    st.slip = in.slip;
    st.speed = v;
    st.inited = true;
  }
  st.speed += (v - st.speed) * approach_factor(10.0f, dt);
  const float s = in.mobile ? mobile_steer(in.steer) : in.steer;
  const float ratio = std::min(1.0f, std::fabs(st.speed) / 9.0f);
  if (in.drift && st.speed > 12.5f && (std::fabs(s) > 0.04f || std::fabs(st.slip) > 0.04f)) {
    // A drift held with the stick centred keeps turning into its slide.
    const float d = std::fabs(s) > 0.04f ? s : (st.slip >= 0 ? 0.55f : -0.55f);
    st.yaw += d * TURN_RATE * 1.65f * fdt;
    st.slip = std::clamp(st.slip + d * 2.40f * fdt, -0.58f, 0.58f);
  } else {
    const float decay = s * st.slip < -0.02f ? 18.5f : 7.2f;
    st.slip *= std::max(0.0f, 1.0f - decay * fdt);
    if (std::fabs(s) > 0.01f) {
      const float direction = st.speed >= -0.2f ? 1.0f : -1.0f;
      st.yaw += s * TURN_RATE * ratio * direction * fdt;
    }
  }
  const float m = st.yaw - 0.48f * st.slip;
  st.pos.x += -std::sin(m) * st.speed * WORLD_SCALE * fdt;
  st.pos.z += -std::cos(m) * st.speed * WORLD_SCALE * fdt;

  const float lead = prediction_lead(in.ping_ms);
  const Vec3 auth = in.target_pos + Vec3{in.snap_vel.x, 0, in.snap_vel.z} * lead;
  const float ex = auth.x - st.pos.x, ez = auth.z - st.pos.z;
  const float err = std::sqrt(ex * ex + ez * ez);
  PredictionResult out;
  // A non-finite error (a pose or speed gone NaN or infinite) resets as a far one does, so the
  // prediction is whole again at the next server pose.
  if (!(err <= 5.5f)) {
    st.pos = auth;
    st.yaw = in.target_yaw;
    st.slip = in.slip;
    if (!std::isfinite(st.speed)) st.speed = std::isfinite(v) ? v : 0.0f;
    out.snapped = true;
  } else {
    const float f = approach_factor(err < 1.8f ? 4.2f : 9.5f, dt);
    st.pos.x += ex * f;
    st.pos.z += ez * f;
    st.pos.y += (in.target_pos.y - st.pos.y) * approach_factor(22.0f, dt);
    // While the player steers the server's heading lags behind: pull gently.
    const float yaw_rate = std::fabs(in.steer) > 0.1f ? 1.6f : 4.5f;
    st.yaw = approach_angle(st.yaw, in.target_yaw, approach_factor(yaw_rate, dt));
  }
  out.root_pos = st.pos;
  out.root_yaw = visual_yaw(st.yaw, st.slip);
  out.heading = st.yaw;
  out.slip = st.slip;
  return out;
}

}  // namespace zv

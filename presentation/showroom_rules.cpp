/*
 * Computes the showroom's camera, turntable and drag motion, the fit of screen-sized tags and the
 * profile's driver variant. Nothing is remembered between calls, so the caller must carry each
 * returned pose or spin into the next frame's step.
 */
#include "presentation/showroom_rules.h"

#include <algorithm>
#include <cmath>

namespace zv {

ShowroomCamTarget showroom_cam_target(bool tuning_open, int preset) {
  if (tuning_open) return {{-0.58f, 0.86f, 2.08f}, {-0.22f, 0.36f, 0.0f}, 50.0f};
  if (preset == 1) return {{-0.46f, 0.88f, 2.25f}, {-0.18f, 0.38f, 0.0f}, 58.0f};
  if (preset == 2) return {{-1.05f, 0.72f, 2.75f}, {-0.10f, 0.44f, 0.0f}, 58.0f};
  return SHOWROOM_STANDARD_POSE;
}

CamPose ease_showroom_cam(CamPose from, const ShowroomCamTarget& to, double dt) {
  // The cap at 1 makes a long frame land on the target instead of overshooting: at dt = 0.5 the
  // product is 2.4, but the whole gap is closed once.
  const float kf = static_cast<float>(std::min(1.0, 4.8 * dt));
  const float kp = static_cast<float>(std::min(1.0, 5.2 * dt));
  return {from.pos + (to.pos - from.pos) * kp, from.fov_deg + (to.fov_deg - from.fov_deg) * kf};
}

TurntableSpin step_turntable(TurntableSpin s, double dt, bool drag_active) {
  if (drag_active) return s;
  // The turn uses the spin from before this frame's decay. With vel 2 and dt 0.1, yaw gains 0.234
  // and vel then drops to 1.1.
  s.yaw += static_cast<float>(dt * (0.34 + s.vel));
  s.vel -= s.vel * static_cast<float>(std::min(1.0, 4.5 * dt));
  return s;
}

float tag_shift_left(const gfx::Mat4& view, float fov_deg, float view_w, float view_h,
                     gfx::Vec3 anchor, float half_w_px, float limit_px) {
  const gfx::Vec3 v = gfx::transform_point(view, anchor);
  // The camera looks down its negative z, so points in front get a positive depth; the check below
  // also keeps the divisions from meeting zero.
  const float depth = -v.z;
  if (depth <= 1e-3f || view_w <= 0 || view_h <= 0) return 0.0f;
  const float half_h = depth * std::tan(gfx::deg_to_rad(fov_deg) * 0.5f);  // world units
  const float half_w = half_h * view_w / view_h;
  const float x_px = (v.x / half_w * 0.5f + 0.5f) * view_w;
  const float over = x_px + half_w_px - limit_px;
  // Turns the overhang from pixels back into world units at the anchor's depth. With half_w 2 and
  // view_w 1000, 50 px over the limit gives a shift of 0.2.
  return over > 0 ? over / view_w * 2.0f * half_w : 0.0f;
}

float fixed_label_half_width(float text_w, float pixel_size, float fov_deg, float view_h) {
  // The 4 joins two halvings: half the text's width, and half the view's height in the projection.
  return text_w * pixel_size * view_h / (4.0f * std::tan(gfx::deg_to_rad(fov_deg) * 0.5f));
}

bool on_showroom_stage(float x, float y, float w, float h, bool touch) {
  const float left = (touch ? 0.22f : 0.24f) * w, right = (touch ? 0.72f : 0.68f) * w;
  return x > left && x < right && y > 90.0f && y < h - 120.0f;
}

DragTurn showroom_drag(float dx, bool touch) {
  if (touch) return {0.010f * dx, std::clamp(0.06f * dx, -3.5f, 3.5f)};
  return {0.0085f * dx, std::clamp(0.05f * dx, -3.5f, 3.5f)};
}

std::string showroom_variant_key(const std::string& gender, int64_t top_id, int64_t hair_id,
                                 int64_t bottom_id) {
  struct Row {
    const char* variant;
    int64_t top, hair, bottom;
  };
  static constexpr Row GIRLS[] = {{"girl_4", 10280, 10254, 10281},
                                  {"girl_3", 10215, 10217, 10216},
                                  {"girl_2", 10047, 10156, 10048}};
  static constexpr Row BOYS[] = {{"boy_4", 10272, 10227, 10213},
                                 {"boy_3", 10368, 10257, 10369},
                                 {"boy_2", 10418, 10027, 10184}};
  const bool girl = gender == "F";
  // One matching id is enough and row order settles mixed outfits: for "F", top 10047 with hair
  // 10254 gives girl_4, since that row is tried first.
  for (const Row& r : girl ? GIRLS : BOYS)
    if (top_id == r.top || hair_id == r.hair || bottom_id == r.bottom) return r.variant;
  return girl ? "girl_1" : "boy_1";
}

}  // namespace zv

// The showroom's arithmetic: the camera target of a frame, the camera's easing, the turntable's
// idle turn and spin decay, and the drag on the stage. Pure functions over plain values; the
// showroom reads its members, calls these and writes its nodes.
#pragma once

#include <cstdint>
#include <string>

#include "core/world_rules.h"
#include "engine/gfx/math.h"

namespace zv {

// Where the showroom camera heads in a frame.
struct ShowroomCamTarget {
  gfx::Vec3 pos, look_at;
  float fov_deg = 58.0f;
};
// The standard pose is the lobby's camera, which the screen states restore outside races.
inline constexpr ShowroomCamTarget SHOWROOM_STANDARD_POSE{LOBBY_LOOK.cam_pos, LOBBY_LOOK.cam_target,
                                                          LOBBY_LOOK.cam_fov_deg};

// The tuning close-up while the kart-tuning window shows, else the preset (1 close-up, 2 low
// angle, anything else the standard pose).
ShowroomCamTarget showroom_cam_target(bool tuning_open, int preset);

struct CamPose {
  gfx::Vec3 pos;
  float fov_deg = 58.0f;
};
// One frame of easing toward the target: the field of view by min(1, 4.8 dt) of its gap, the
// position by min(1, 5.2 dt). The look-at point is not eased.
CamPose ease_showroom_cam(CamPose from, const ShowroomCamTarget& to, double dt);

struct TurntableSpin {
  float yaw = 0.0f;  // rad, the turntable's turn
  float vel = 0.0f;  // rad/s of extra spin
};
// One frame of the idle turn: unless a drag holds it, yaw += dt (0.34 + vel), then vel loses
// min(1, 4.5 dt) of itself. A held turntable changes neither.
TurntableSpin step_turntable(TurntableSpin s, double dt, bool drag_active);

// The drag stage, in window pixels: the mouse's narrower band or the touch's wider one.
bool on_showroom_stage(float x, float y, float w, float h, bool touch);
// A horizontal drag of dx pixels: the turn it adds and the spin it leaves (clamped to ±3.5).
struct DragTurn {
  float dyaw = 0.0f, vel = 0.0f;
};
DragTurn showroom_drag(float dx, bool touch);

// The title and name tag's place beside the racer, in the showroom root's frame (the title's
// height is animated).
inline constexpr gfx::Vec3 SHOWROOM_TITLE_POS{0.76f, 1.56f, 0.16f};
inline constexpr gfx::Vec3 SHOWROOM_NAME_POS{0.76f, 1.40f, 0.16f};
// How far (world units, along the camera's right, to the left) a screen-sized tag standing at
// `anchor` moves so that its right edge ends at `limit_px` from the view's left, the view being
// `view_w` x `view_h` px; 0 when it already ends there, or stands behind the camera.
float tag_shift_left(const gfx::Mat4& view, float fov_deg, float view_w, float view_h,
                     gfx::Vec3 anchor, float half_w_px, float limit_px);
// Half the width on screen, in px, of a constant-size label: `text_w` atlas px at `pixel_size`
// (per screen-height unit) under a camera of `fov_deg`, in a view `view_h` px high.
float fixed_label_half_width(float text_w, float pixel_size, float fov_deg, float view_h);

// The driver variant the profile header shows: "F" picks a girl, anything else a boy; within
// each, the first outfit row whose top, hair or bottom id is equipped wins, else variant 1.
std::string showroom_variant_key(const std::string& gender, int64_t top_id, int64_t hair_id,
                                 int64_t bottom_id);

}  // namespace zv

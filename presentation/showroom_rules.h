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

// The driver variant the profile header shows: "F" picks a girl, anything else a boy; within
// each, the first outfit row whose top, hair or bottom id is equipped wins, else variant 1.
std::string showroom_variant_key(const std::string& gender, int64_t top_id, int64_t hair_id,
                                 int64_t bottom_id);

}  // namespace zv

// race/chase_camera_rules.h: the chase camera's arithmetic, pure functions over plain values:
// field of view and distance by boost and preset, the pull-in at sharp turns, the height floor,
// the road-corridor clamp, the finish orbit, the wall shake and the look point. The placement
// feature reads the camera node and the own racer, calls `chase_camera_step` and writes the node.
#pragma once

#include <optional>
#include <string>

#include "engine/gfx/math.h"
#include "race/snapshot_decode.h"

namespace zv {

// Field of view for a BoostMode and speed (km/h), before the preset's addition.
float chase_fov(const std::string& boost, float speed_kmh);
// Follow distance for a BoostMode, before the preset's factor.
float chase_distance(const std::string& boost);
// The desired position moved back inside the corridor, 0.85 units from each edge. The direction
// is normalised first; a zero direction leaves the position as it is.
gfx::Vec3 clamp_to_corridor(const gfx::Vec3& desired, const CamClamp& c);

// The camera's smoothed values, kept across frames; the flags say a value is valid.
struct ChaseState {
  float yaw = 0.0f;
  bool yaw_inited = false;
  float y = 0.0f;
  bool y_inited = false;
  gfx::Vec3 look;
  bool look_inited = false;
  double celebrate_t = 0.0;  // s of the finish orbit left
  double shake_timer = 0.0;
  double shake_intensity = 0.0;
};

// What one frame reads.
struct ChaseInput {
  gfx::Vec3 root;  // the own kart's root
  float heading = 0.0f, slip = 0.0f;
  bool turn_warn = false;  // the record's turnWarn is not 0
  std::string boost;
  float speed_kmh = 0.0f;
  int preset = 1;
  std::optional<CamClamp> clamp;
  gfx::Vec3 cam_pos;  // where the camera is now
  float cam_fov = 62.0f;
  double now = 0.0;  // the frame clock, for the shake
};

struct ChaseOutput {
  gfx::Vec3 position, look_at;
  float fov = 62.0f;
  gfx::Vec3 desired;  // the chase position before smoothing (clamped to the corridor)
};

// One frame of the chase camera.
ChaseOutput chase_camera_step(ChaseState& st, const ChaseInput& in, double dt);

}  // namespace zv

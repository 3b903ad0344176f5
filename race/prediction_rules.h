// race/prediction_rules.h: the own kart's kinematic prediction and its reconciliation with the
// server, pure functions over plain values. The speed is the server's; turning and drift slip
// answer the local controls at once; each step the pose is pulled toward the server's pose
// projected half a round trip ahead, and reset when more than 5.5 units away.
#pragma once

#include "engine/gfx/math.h"

namespace zv {

// The predicted pose, kept across frames; `inited` false starts it again from the drawn pose.
struct PredictionState {
  bool inited = false;
  gfx::Vec3 pos;
  float yaw = 0.0f;    // heading without slip, rad
  float slip = 0.0f;   // drift angle, rad; within ±0.58 while drifting
  float speed = 0.0f;  // m/s
};

// What one step reads: the controls gathered last frame and the own entry's server state.
struct PredictionInput {
  float steer = 0.0f;  // -1..1, + left
  bool drift = false;
  bool mobile = false;  // tilt-softened steer curve
  int ping_ms = 0;
  float speed_kmh = 0.0f;
  gfx::Vec3 target_pos, snap_vel;  // server pose and velocity (world units, per s)
  float target_yaw = 0.0f, slip = 0.0f;
  gfx::Vec3 drawn_pos;  // the root node's position, where a new prediction starts
  float interp_yaw = 0.0f;
};

// The pose to draw this frame.
struct PredictionResult {
  gfx::Vec3 root_pos;
  float root_yaw = 0.0f;  // heading + 0.62 × slip
  float heading = 0.0f;   // written as the entry's interp_yaw
  float slip = 0.0f;      // the frame's slip for the own racer
  bool snapped = false;   // reset to the server pose this step
};

// Half the round trip, within 25..130 ms.
float prediction_lead(int ping_ms);
// The softened steer of a tilted phone: sign(s) × (0.38|s| + 0.62s²).
float mobile_steer(float s);
// One frame of prediction and reconciliation.
PredictionResult predict_own_kart(PredictionState& st, const PredictionInput& in, double dt);

}  // namespace zv

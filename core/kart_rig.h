// The movable parts of a kart model, found by node name once the model is placed.
#pragma once

#include <vector>

#include "engine/gfx/node.h"

namespace zv {

struct KartRig {
  gfx::NodeRef<> steer_fl, steer_fr;  // "SteerFL", "SteerFR": turned about their vertical axis
  gfx::NodeRef<> wheel_fl, wheel_fr, wheel_rl, wheel_rr;  // "WheelFL" ... "WheelRR"
  std::vector<gfx::NodeRef<>> wheels;  // the found wheels, FL, FR, RL, RR order; spun about x
  gfx::NodeRef<> steer_wheel;          // "SteeringWheel": rolled about z
  gfx::NodeRef<> rear_booster;         // "RearBooster": pushed out while boosting
  gfx::Vec3 rear_booster_rest;         // the booster's local position when taken, else zero
};

// Searches the model's descendants (any depth, first match by exact name); an empty record for
// no model. Readers check each entry before moving it.
KartRig extract_kart_rig(const gfx::Node3D* model);

}  // namespace zv

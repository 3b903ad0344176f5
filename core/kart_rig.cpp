/*
 * Collects a kart model's movable nodes into one record, leaving the entry of a node that is not
 * found empty.
 */
#include "core/kart_rig.h"

namespace zv {

KartRig extract_kart_rig(const gfx::Node3D* model) {
  KartRig rig;
  if (!model) return rig;
  auto find = [model](const char* name) { return gfx::NodeRef<>(model->find_descendant(name)); };
  rig.steer_fl = find("SteerFL");
  rig.steer_fr = find("SteerFR");
  rig.wheel_fl = find("WheelFL");
  rig.wheel_fr = find("WheelFR");
  rig.wheel_rl = find("WheelRL");
  rig.wheel_rr = find("WheelRR");
  rig.steer_wheel = find("SteeringWheel");
  rig.rear_booster = find("RearBooster");
  for (const auto* w : {&rig.wheel_fl, &rig.wheel_fr, &rig.wheel_rl, &rig.wheel_rr})
    if (*w) rig.wheels.push_back(*w);
  // Must be read before anything moves the booster, or the pushed-out position would be taken as
  // its rest.
  if (rig.rear_booster) rig.rear_booster_rest = rig.rear_booster->position;
  return rig;
}

}  // namespace zv

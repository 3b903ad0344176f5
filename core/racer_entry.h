// The scene entry of one racer in `racer_nodes`. The race view fills it; the core reads the parts
// it tunes (the exhaust light under the graphics profile).
#pragma once

#include "core/kart_rig.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/util/json.h"

namespace zv {

struct RacerNodeEntry {
  gfx::NodeRef<> root;                  // the racer's group under race_root
  gfx::NodeRef<gfx::Light3D> ex_light;  // the exhaust's omni light, when the kart has one
  KartRig rig;
  Json state = Json::object();  // the racer's latest RacerState
};

}  // namespace zv

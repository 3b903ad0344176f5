// The showroom as the lobby shows it: the hangar (floor, backdrop, turntable and its rings, three
// lights) under the night sky, with the generated kart, a winged racer and a pet on the
// turntable. Shared by the showroom render test and the render benchmark.
#pragma once

#include "core/asset_mgr.h"
#include "engine/gfx/scene_nodes.h"

namespace zv::testing_assets {

struct ShowroomScene {
  gfx::Camera3D* cam = nullptr;      // null when a model or the backdrop failed to load
  gfx::Node3D* turntable = nullptr;  // the models' parent, turned about y
  gfx::Light3D* sun = nullptr;
};

// Adds the showroom under world, its models loaded through assets.
ShowroomScene build_showroom_scene(gfx::Node3D& world, AssetMgr& assets);

}  // namespace zv::testing_assets

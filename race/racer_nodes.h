// race/racer_nodes.h: the racers' scene entries, by uid.
#pragma once

#include <cstdint>
#include <map>

#include "engine/gfx/scene_nodes.h"
#include "engine/util/json.h"

namespace zv {

class Main;

// The scene entry of one racer in `racer_nodes`.
struct RacerNodeEntry {
  gfx::NodeRef<gfx::Light3D> ex_light;  // the exhaust's omni light, when the kart has one
};

class Racers {
 public:
  explicit Racers(Main& m) : m_(m) {}

  std::map<int64_t, RacerNodeEntry> racer_nodes;  // by uid
  Json my_racer_state = Json::object();  // the own RacerState of the last snapshot; {} before

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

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

  // Shared with the showroom
  // The height at which a kart model of that id stands on its wheels, times scale; measured once
  // per kart id for the run (0.18 for a model without meshes, else 0.11..0.26).
  double _compute_kart_ground_offset(const gfx::Node3D* model, int64_t kart_id, double scale);
  // The soft round contact-shadow texture, built on first use and shared.
  gfx::TextureId _get_contact_shadow_tex();

  std::map<int64_t, RacerNodeEntry> racer_nodes;  // by uid
  Json my_racer_state = Json::object();  // the own RacerState of the last snapshot; {} before
  std::map<int64_t, double> _kart_ground_offset_cache;  // kart id -> unscaled lift, for the run
  gfx::TextureId _tex_contact_shadow;                   // invalid until first asked for

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

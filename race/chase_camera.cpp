// The chase camera on the main scene: reads the own racer and the camera node, runs one step
// of the chase arithmetic and writes the node; and the start camera a race load places.
#include <cmath>

#include "core/main.h"
#include "race/camera_presets.h"
#include "race/kart_placement.h"
#include "race/race_rules.h"
#include "race/racer_nodes.h"

namespace zv {

void KartPlacement::update_chase_camera(RacerNodeEntry& e, float slip, double dt) {
  gfx::Camera3D* cam = m_.main_cam.get();
  gfx::Node3D* root = e.root.get();
  if (!cam || !root) return;
  const RacerSnap& me = m_.racers.my_racer_state;
  ChaseInput in;
  in.root = root->position;
  in.heading = e.interp_yaw;
  in.slip = slip;
  in.turn_warn = me.turn_warn != 0;
  in.boost = me.boost;
  in.speed_kmh = finite_f32(me.speed_kmh);
  in.preset = _cam_preset_idx;
  in.clamp = me.cam_clamp;
  in.cam_pos = cam->position;
  in.cam_fov = cam->fov;
  in.now = m_.now();
  const ChaseOutput out = chase_camera_step(chase, in, dt);
  auto finite = [](const gfx::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  if (!finite(out.position) || !finite(out.look_at) || !std::isfinite(out.fov)) {
    // A step gone non-finite leaves the camera where it stands and starts its smoothing again.
    chase.yaw_inited = chase.y_inited = chase.look_inited = false;
    return;
  }
  cam->fov = out.fov;
  cam->position = out.position;
  cam->look_at(out.look_at);
}

void KartPlacement::place_start_camera(const std::vector<gfx::Vec3>& cps) {
  auto it = m_.racers.racer_nodes.find(m_.racers.own_uid());
  gfx::Camera3D* cam = m_.main_cam.get();
  if (it == m_.racers.racer_nodes.end() || !cam) return;
  const gfx::Node3D* root = it->second.root.get();
  if (!root) return;
  const float yaw = it->second.target_yaw;
  chase.yaw = yaw;
  chase.yaw_inited = true;
  const CameraFraming& f = camera_preset(_cam_preset_idx);
  const StartCamera sc = start_camera(root->position, yaw, f.distance_factor, f.height, cps);
  cam->fov = 62.0f;
  cam->look_at_from_position(sc.position, sc.look_at);
  chase.y = sc.position.y;
  chase.y_inited = true;
  chase.look = sc.look_at;
  chase.look_inited = true;
}

}  // namespace zv

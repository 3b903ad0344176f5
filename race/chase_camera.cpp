// The chase camera on the main scene: reads the own racer and the camera node, runs one step
// of the chase arithmetic and writes the node; and the start camera a race load places.
#include <cmath>

#include "core/main.h"
#include "presentation/race_hud.h"
#include "presentation/race_time.h"
#include "race/kart_placement.h"
#include "race/race_ops.h"
#include "race/race_rules.h"
#include "race/racer_nodes.h"

namespace zv {

void KartPlacement::update_chase_camera(RacerNodeEntry& e, float slip, double dt) {
  gfx::Camera3D* cam = m_.main_cam.get();
  gfx::Node3D* root = e.root.get();
  if (!cam || !root) return;
  const Json& me = m_.racers.my_racer_state;
  ChaseState st{_cam_smooth_yaw,
                _cam_yaw_inited,
                _cam_smooth_y,
                _cam_y_inited,
                _cam_look_smooth,
                _cam_look_inited,
                m_.race_ops.finish_celebrate_t(),
                _wall_shake_timer,
                _wall_shake_intensity};
  ChaseInput in;
  in.root = root->position;
  in.heading = e.interp_yaw;
  in.slip = slip;
  in.turn_warn = finite_f32(jfloat(me, "turnWarn", 0)) != 0;
  in.boost = jstr(me, "boostActive");
  in.speed_kmh = finite_f32(jfloat(me, "speedKmh", 0));
  in.preset = m_.hud._cam_preset_idx;
  in.clamp = read_cam_clamp(me);
  in.cam_pos = cam->position;
  in.cam_fov = cam->fov;
  in.now = m_.now();
  const ChaseOutput out = chase_camera_step(st, in, dt);
  auto finite = [](const gfx::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  if (!finite(out.position) || !finite(out.look_at) || !std::isfinite(out.fov)) {
    // A step gone non-finite leaves the camera where it stands and starts its smoothing again.
    _cam_yaw_inited = _cam_y_inited = _cam_look_inited = false;
    return;
  }
  _cam_smooth_yaw = st.yaw;
  _cam_yaw_inited = st.yaw_inited;
  _cam_smooth_y = st.y;
  _cam_y_inited = st.y_inited;
  _cam_look_smooth = st.look;
  _cam_look_inited = st.look_inited;
  m_.race_ops.set_finish_celebrate_left(st.celebrate_t);
  _wall_shake_timer = st.shake_timer;
  _wall_shake_intensity = st.shake_intensity;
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
  _cam_smooth_yaw = yaw;
  _cam_yaw_inited = true;
  const CameraFraming& f = camera_preset(m_.hud._cam_preset_idx);
  const StartCamera sc = start_camera(root->position, yaw, f.distance_factor, f.height, cps);
  cam->fov = 62.0f;
  cam->look_at_from_position(sc.position, sc.look_at);
  _cam_smooth_y = sc.position.y;
  _cam_y_inited = true;
  _cam_look_smooth = sc.look_at;
  _cam_look_inited = true;
}

}  // namespace zv

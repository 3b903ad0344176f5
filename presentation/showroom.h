// presentation/showroom.h: the lobby showroom of the equipped kart, racer and pet. Owns the idle
// camera step outside races, which runs the login camera on the "login" state and the showroom
// and tuning cameras otherwise.
#pragma once

#include "engine/gfx/node.h"
#include "engine/gfx/scene_nodes.h"

namespace zv {

class Main;

class Showroom {
 public:
  explicit Showroom(Main& m) : m_(m) {}
  // Building
  void _setup_showroom();  // once, at start-up, before the screens
  // Title
  // Shows the floating title badge and name in "lobby" and "room" with a profile; hides them
  // otherwise. Nothing while the labels are not built.
  void _update_showroom_title();  // on every screen switch and profile change
  // Frame sections outside races, in this order
  void update_turntable(double dt);
  void update_cameras(double dt);
  void update_idle_animation(double dt);

  gfx::NodeRef<> showroom_root;                                        // hidden in "racing"
  gfx::NodeRef<gfx::Label3D> _showroom_title_lbl, _showroom_name_lbl;  // over the racer
  gfx::Color _showroom_title_base_col{1.0f, 0.88f, 0.22f, 1};  // the title's colour; glows to white
  float _showroom_yaw_vel = 0.0f;  // rad/s of extra turntable spin, eased back to 0

 private:
  Main& m_;
};

}  // namespace zv

// presentation/showroom.h: the lobby showroom of the equipped kart, racer and pet. Owns the idle
// camera step outside races, which runs the login camera on the "login" state and the showroom
// and tuning cameras otherwise.
#pragma once

#include "engine/gfx/node.h"

namespace zv {

class Main;

class Showroom {
 public:
  explicit Showroom(Main& m) : m_(m) {}
  // Building
  void _setup_showroom();  // once, at start-up, before the screens
  // Title
  void _update_showroom_title();  // on every screen switch
  // Frame sections outside races, in this order
  void update_turntable(double dt);
  void update_cameras(double dt);
  void update_idle_animation(double dt);

  gfx::NodeRef<> showroom_root;  // hidden in "racing"

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

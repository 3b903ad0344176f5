// presentation/podium.h: the victory podium shown behind the finish screen while the state is
// still "racing": the stage, three pedestals with the racers who took them, and confetti.
#pragma once

#include <vector>

#include "core/kart_rig.h"
#include "engine/gfx/node.h"
#include "engine/util/json.h"
#include "presentation/finish_rules.h"

namespace zv {

class Main;

// One racer standing on the podium; every node may be missing (its model did not load).
struct PodiumActor {
  int rank = 1;  // 1, 2 or 3
  gfx::NodeRef<> racer, head, pet, balloon;
  KartRig rig;  // empty when the kart did not load
};
struct ConfettiPiece {
  gfx::NodeRef<> node;
  double vy = 0.8;     // falling speed, m/s
  double phase = 0.0;  // sway phase, rad
};

class Podium {
 public:
  explicit Podium(Main& m) : m_(m) {}
  // The scene from the standings under podium_root, the sky recoloured, the camera on it; the
  // old podium goes first.
  void _build_3d_victory_podium(const Json& standings);
  // While the podium shows (instead of the race section): actors, confetti, camera, then the
  // finish screen's timers.
  void update_podium(double dt);
  // Ends the podium (every screen switch, a new podium, the time trial): its actors and
  // confetti dropped, its root emptied and hidden, the finish cards' timers stopped and the HUD
  // parts the finish screen hid shown again.
  void _clear_podium_3d();

  bool podium_active = false;  // the podium is up; the race section stands still
  float podium_aim_y() const { return _podium_aim_y; }
  std::vector<PodiumActor> _podium_actors;
  std::vector<ConfettiPiece> _podium_confetti;

 private:
  void build_stage(gfx::Node3D& root);
  void build_pedestal(gfx::Node3D& root, int place, const Json* standing);
  void build_actor(gfx::Node3D& holder, int place, const Json& s, gfx::Color tint);
  void build_confetti(gfx::Node3D& root);
  float _podium_aim_y = PODIUM_AIM_CARDS;  // m: the height the camera looks at, eased
  Main& m_;
};

}  // namespace zv

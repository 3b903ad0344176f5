// presentation/podium.h: the victory podium shown while the state is still "racing".
#pragma once

#include <vector>

#include "core/kart_rig.h"
#include "engine/gfx/node.h"

namespace zv {

class Main;

// One racer standing on the podium.
struct PodiumActor {
  gfx::NodeRef<> root;
  KartRig rig;
};
struct ConfettiPiece {
  gfx::NodeRef<> node;
};

class Podium {
 public:
  explicit Podium(Main& m) : m_(m) {}
  // While the podium shows (instead of the race section): actors, confetti, camera, finish
  // timers and the return to the room.
  void update_podium(double dt);

  bool podium_active = false;  // the podium is up; the race section stands still
  std::vector<PodiumActor> _podium_actors;
  std::vector<ConfettiPiece> _podium_confetti;

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

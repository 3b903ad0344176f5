// presentation/boost_pads.h: boost pads and flying missiles.
#pragma once

#include <cstdint>

#include "engine/util/json.h"

namespace zv {

class Main;

class BoostPads {
 public:
  explicit BoostPads(Main& m) : m_(m) {}
  // Builds one pad of a race load's `boostPads`.
  void _spawn_boost_pad_3d(const Json& spec);
  // Launches one missile from the racer src_uid at the racer dst_uid; "MISSILE_FIRE".
  void _spawn_flying_missile(int64_t src_uid, int64_t dst_uid);
  // Race frame sections
  void update_boost_pad_wave(double dt);   // the pads' chevron wave
  void update_flying_missiles(double dt);  // missiles in flight

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

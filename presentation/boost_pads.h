// presentation/boost_pads.h: boost pads and flying missiles.
#pragma once

namespace zv {

class Main;

class BoostPads {
 public:
  explicit BoostPads(Main& m) : m_(m) {}
  // Race frame sections
  void update_boost_pad_wave(double dt);   // the pads' chevron wave
  void update_flying_missiles(double dt);  // missiles in flight

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

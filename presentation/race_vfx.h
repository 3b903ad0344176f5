// presentation/race_vfx.h: race effect particles, skid marks, trails and callouts.
#pragma once

namespace zv {

class Main;

class RaceVfx {
 public:
  explicit RaceVfx(Main& m) : m_(m) {}
  // Frees the race's transient effects; when a race is left.
  void _cleanup_transient_race_fx();
  // Race frame sections
  void update_skid_marks(double dt);  // age, shrink and recycle marks and trails
  void update_particles(double dt);   // smoke, spark and shockwave particles

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

// race/track_prep.h: preparing a loaded track model for the race.
#pragma once

#include <string>

namespace zv {

class Main;

class TrackPrep {
 public:
  explicit TrackPrep(Main& m) : m_(m) {}

  std::string _track_chunk_stats;  // statistics of the last preparation; "" before one

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

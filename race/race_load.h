// race/race_load.h: the race load: track, road, arch, pads, boxes, racers and the start camera.
#pragma once

#include <cstdint>

namespace zv {

class Main;

class RaceLoad {
 public:
  explicit RaceLoad(Main& m) : m_(m) {}

  int active_exam_tier = 0;           // a LicenseTier; 0 outside licence exams
  int64_t active_exam_limit_ms = 0;   // the exam's time limit, 0 outside exams

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

// race/race_load.h: the race load: track, road, arch, pads, boxes, racers and the start camera.
#pragma once

#include <cstdint>

#include "engine/util/json.h"

namespace zv {

class Main;

class RaceLoad {
 public:
  explicit RaceLoad(Main& m) : m_(m) {}
  // Starts the race a RaceLoad describes: its room becomes current_room, the state "racing".
  void _start_3d_race_scene(const Json& load);
  // A race rejoined while it runs: the karts may move at once and the countdown is over.
  void _release_running_race();

  int active_exam_tier = 0;          // a LicenseTier; 0 outside licence exams
  int64_t active_exam_limit_ms = 0;  // the exam's time limit, 0 outside exams
  bool race_can_move = false;        // the karts are released (S2C_RACE_GO, or a running race)
  double race_countdown_left = 0.0;  // s of the start countdown left, 0 once it ran out

 private:
  Main& m_;
};

}  // namespace zv

// progression/progression.h: evolution, quests, leaderboards, clans, trade, trials, the racer
// profile, the tutorial entry, settings and the bug report.
#pragma once

namespace zv {

class Main;

class Progression {
 public:
  explicit Progression(Main& m) : m_(m) {}

  // Settings
  bool _show_fps_hud = true;  // the FPS and ping line is shown

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

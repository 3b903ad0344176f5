// race/playback_clock.h: the server-timeline playback clock and the interpolation of remote karts.
#pragma once

namespace zv {

class Main;

class PlaybackClock {
 public:
  explicit PlaybackClock(Main& m) : m_(m) {}
  // Each race frame, before the racers are placed: advances the draw time on the server timeline.
  void update_playback_clock(double dt);

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv

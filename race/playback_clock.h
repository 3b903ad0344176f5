// race/playback_clock.h: the server-timeline playback clock and the interpolation of remote karts.
#pragma once

namespace zv {

class Main;

class PlaybackClock {
 public:
  explicit PlaybackClock(Main& m) : m_(m) {}
  // Each race frame, before the racers are placed: advances the draw time on the server timeline.
  void update_playback_clock(double dt);
  // Every incoming snapshot, before it is applied: the arrival jitter estimate.
  void _on_snapshot_arrival();

  double _net_snap_last_t = 0.0;  // client clock of the last snapshot arrival, s; 0 none yet
  double _net_jitter_sec = 0.0;   // smoothed deviation of the arrival gaps from 1/30 s

  bool _srv_clock_inited = false;  // started by the first timed snapshot of a race

 private:
  Main& m_;
};

}  // namespace zv

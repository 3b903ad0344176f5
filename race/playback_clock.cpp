#include "race/playback_clock.h"

#include <cmath>

#include "core/main.h"

namespace zv {

void PlaybackClock::update_playback_clock(double) {}

void PlaybackClock::_on_snapshot_arrival() {
  const double now = m_.clock.now_sec();
  if (_net_snap_last_t > 0.0) {
    const double gap = now - _net_snap_last_t;
    // Two snapshots of one batch, or a pause between races, say nothing about the stream.
    if (gap > 0.002 && gap < 0.8)
      _net_jitter_sec += (std::fabs(gap - 0.0333) - _net_jitter_sec) * 0.18;
  }
  _net_snap_last_t = now;
}

}  // namespace zv

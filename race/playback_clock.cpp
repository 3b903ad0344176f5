#include "race/playback_clock.h"

namespace zv {

void PlaybackClock::update_playback_clock(double) {}

}  // namespace zv

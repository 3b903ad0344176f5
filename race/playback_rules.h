// race/playback_rules.h: the playback clock's arithmetic, pure functions over plain values: the
// arrival-jitter estimate, the server clock synchronisation, the clock advance with its adaptive
// delay and bounded bend, and the pose of a racer at the playback time (Hermite between samples,
// bounded extrapolation past the newest, the fallback for racers without two samples). The
// playback feature reads members, calls these and writes nodes.
#pragma once

#include <vector>

#include "engine/gfx/math.h"
#include "race/race_rules.h"

namespace zv {

// Smoothing factors of one frame: approach = 1 - e^(-rate·dt); ease = min(1, rate·dt).
float approach_factor(float rate, double dt);
float ease_factor(float rate, double dt);
// The angle moved the fraction f of the shortest arc toward the target.
float approach_angle(float from, float to, float f);

// The jitter after an arrival at `now` following one at `last_t` (0: none yet). Gaps of 2 ms or
// less (one batch) and of 0.8 s or more (a pause) leave it unchanged.
double jitter_after_arrival(double jitter, double last_t, double now);

// The server clock estimate: playback time and offset (server minus client time), in s.
struct ServerClock {
  bool inited = false;
  double offset = 0.0;
  double render_time = 0.0;
};
// A snapshot of server time `server_t` handled at client time `now`: the first starts the
// playback 0.105 s behind it; a jump over 1 s is taken over; else the offset drifts 4 % toward it.
void sync_server_clock(ServerClock& c, double server_t, double now);
// The playback delay for a jitter: 0.095 s on a steady stream, at most 0.165 s.
double playback_delay(double jitter);
// One frame: the playback time runs at most 6 % fast or slow toward the delayed server time,
// and jumps when it is more than 0.38 s off. Nothing happens before the clock started.
void advance_server_clock(ServerClock& c, double now, double jitter, double dt);

// Where a racer is drawn at the playback time, before the node's own smoothing.
struct PlaybackPose {
  gfx::Vec3 target;
  float yaw = 0.0f;           // heading without slip
  float slip = 0.0f;          // rad
  bool interpolated = false;  // from the sample buffer (else the fallback)
};
// From at least 2 samples: the oldest held before it, a bounded extrapolation (at most
// 0.13875 s, vertical speed at 40 %) past the newest, else the Hermite curve of the segment
// around it (a segment longer than 6 units jumps to its end).
PlaybackPose interpolate_samples(const std::vector<SnapSample>& buf, double render_time);
// Without two samples: the latest pose moved along its ground speed for at most 90 ms since it
// arrived.
PlaybackPose fallback_pose(const gfx::Vec3& target_pos, float target_yaw, float slip,
                           const gfx::Vec3& vel, double since);
// The drawn position: put on the target when farther than 6 units, else moved the fraction f.
gfx::Vec3 follow_target(const gfx::Vec3& drawn, const gfx::Vec3& target, float f);
// The body is drawn turned into its slide: heading + 0.62 × slip.
inline float visual_yaw(float yaw, float slip) { return yaw + 0.62f * slip; }

}  // namespace zv

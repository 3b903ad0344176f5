// race/race_rules.h: the arithmetic of a race's set-up, pure functions over plain values: reading
// checkpoints, the placeholder road's segments, the turn boards at sharp bends, the start camera,
// the countdown's sounds, track cells, the racers' variant keys, flame looks and sample buffers.
// The race load, the racer nodes and the track preparation read members, call these and write
// nodes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/math.h"
#include "engine/util/json.h"

namespace zv {

// Checkpoints
// [x, y, z] arrays in driving order; a missing or non-number element reads as 0 and an entry
// that is no array reads as (0, 0, 0), so the count always matches the server's list.
std::vector<gfx::Vec3> read_checkpoints(const Json& list);
// An [x, y, z] array with the same rule (`pos` of an item box).
gfx::Vec3 read_vec3(const Json& arr);
// The first `cap` entries of the record's array `key` ([] when it is none); `cut` is set when a
// longer list (a server's fault) was cut, for the caller's one log line.
Json capped_list(const Json& d, const char* key, size_t cap, bool& cut);

// A server number as the scene keeps it: `def` when the float is not finite (a double beyond a
// float's range is finite, its float is not).
float finite_f32(double v, float def = 0.0f);
// The same for a position: `def` unless all three are finite.
gfx::Vec3 finite_or(const gfx::Vec3& v, const gfx::Vec3& def);

// Placeholder road
// One box of the loading road between two checkpoints: centre, length along the segment and the
// rotation that lays it along the segment with its up axis toward world up.
struct RoadSegment {
  gfx::Vec3 center;
  float length = 0.0f;  // the box's length: the segment plus 0.6 m
  gfx::Vec3 rotation;   // Euler angles (z, then x, then y)
};
// One box per checkpoint i joining it to checkpoint (i + 1) mod n, both ends lowered by 0.12 m;
// segments under 0.2 m or over 65 m get none. Two or fewer checkpoints give no segment.
std::vector<RoadSegment> placeholder_road_segments(const std::vector<gfx::Vec3>& cps);

// Turn boards
struct TurnBoard {
  int checkpoint = 0;  // the bend's middle checkpoint
  bool left = false;   // a left turn (positive bend)
  gfx::Vec3 position;  // the board's root: 3.6 m out on the outer side, 1.45 m up
  float yaw = 0.0f;    // faces the karts that approach along the first leg
};
// Sharp bends (38 degrees or more) at every second checkpoint, with legs of 1.5-50 m, at least
// 22 m from the last board; only with 6 or more checkpoints, never across the start.
std::vector<TurnBoard> turn_boards(const std::vector<gfx::Vec3>& cps);

// Start camera
struct StartCamera {
  gfx::Vec3 position;
  gfx::Vec3 look_at;  // the kart root + 0.58 m
};
// Behind the kart at its yaw for a preset's distance factor and height, then pulled into the
// 2.2 m corridor of the start line when two distinct checkpoints give it a direction (coincident
// checkpoints skip the clamp: they have no direction to divide by).
StartCamera start_camera(const gfx::Vec3& root, float yaw, float distance_factor, float height,
                         const std::vector<gfx::Vec3>& cps);

// Countdown
struct CountdownSound {
  const char* file;  // null: silent
  float pitch = 1.0f, volume = 1.0f;
};
// The sound of a newly shown countdown second: 3, 2, 1 tick higher each time, 0 is the nitro.
CountdownSound countdown_sound(int sec);

// Track cells
// The cell key of a surface's sampled extent: "global" for a diagonal of 160 m or more, else the
// 55 m cell indices of its centre joined by "_" ("-2_3").
std::string track_cell_key(float min_x, float max_x, float min_z, float max_z);
// The sampled extent of a surface: every k-th position, k = max(1, count / 48).
void sampled_extent(const std::vector<gfx::Vec3>& positions, float& min_x, float& max_x,
                    float& min_z, float& max_z);

// Racers
// The driver variant as it may enter an asset path: [A-Za-z0-9_]{1,32}, else "boy_1".
std::string safe_variant_key(const std::string& raw);

// The exhaust look of a BoostMode ("" and "MINI" take the default cyan row).
struct FlameLook {
  bool orange_sprite = false;  // the orange flame texture, else the blue one
  gfx::Color sprite, core, emission, light;
  gfx::Vec3 scale;
};
FlameLook flame_look(const std::string& boost_mode);

// One timed sample of a racer.
struct SnapSample {
  double t = 0.0;  // s: the snapshot's server time, or the client's clock when it had none
  gfx::Vec3 pos;
  float yaw = 0.0f;
  gfx::Vec3 vel;
  float slip = 0.0f;
  bool server_timed = false;  // t is on the server's timeline
};
constexpr size_t MAX_SNAP_SAMPLES = 16;
// Appends when the buffer is empty or the sample is more than 1 ms after the newest; drops the
// oldest beyond 16. The first server-timed sample clears the client-timed ones, so the two time
// bases never mix; a sample more than 1 s older than the newest (the clock jumped back) clears
// the buffer and starts it again. False when the sample was dropped.
bool push_snap_sample(std::vector<SnapSample>& buf, const SnapSample& s);

// Smallest signed difference a - b of two angles, in [-pi, pi).
float wrap_angle(float a);

}  // namespace zv

// race/playback_clock.h: the server-timeline playback clock, the interpolation of remote karts
// and the snapshot application (clock, racers, ghost car, boxes and hazards, then the HUD's part).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/gfx/scene_nodes.h"
#include "engine/util/json.h"
#include "race/playback_rules.h"
#include "race/snapshot_decode.h"

namespace zv {

class Main;
struct RacerNodeEntry;

class PlaybackClock {
 public:
  explicit PlaybackClock(Main& m);  // registers its race-start and race-end steps
  // Each race frame, before the racers are placed: advances the draw time on the server timeline;
  // and a race whose snapshots stopped for DEAD_RACE_SEC while its room is no longer racing (a
  // session that resumed after a drop) ends for the player: back to the room, one toast.
  void update_playback_clock(double dt);
  static constexpr double DEAD_RACE_SEC = 10.0;
  // Every incoming snapshot, before it is applied: the arrival jitter estimate.
  void _on_snapshot_arrival();
  // A snapshot's server time (s, positive): starts the clock, or steers its offset.
  void _sync_server_clock(double server_t);
  // Places a racer that is not predicted at the playback time and returns the slip its frame
  // uses. `f` holds the frame's shared smoothing factors.
  struct FrameFactors {
    float pos_interp = 0.0f, pos_fallback = 0.0f, yaw = 0.0f;
  };
  float place_racer(RacerNodeEntry& e, bool own, const FrameFactors& f);

  // S2C_RACE_SNAPSHOT, after the jitter estimate: the clock, every racer (16 at most), the ghost
  // car, the rocket-start highlight, the boxes and hazards, then the HUD's writes.
  void _apply_race_snapshot(const Json& d);
  void _apply_race_snapshot(const RaceSnapshot& snap);
  // The same from the payload's text in two steps: the decode without a document (false for a
  // text the decoder does not take), then the application of what it decoded, which must
  // follow before the text goes.
  bool _decode_race_snapshot_text(std::string_view d);
  void _apply_decoded_snapshot() { _apply_race_snapshot(snap_); }
  // The record holder's ghost freed (the race's effects clean-up).
  void free_ghost_car();
  void end_dead_race();  // the check of update_playback_clock
  // The arrivals and the clock as they stand
  double net_snap_last_t() const { return _net_snap_last_t; }
  double net_jitter_sec() const { return _net_jitter_sec; }
  bool srv_clock_inited() const { return _srv_clock_inited; }
  double srv_clock_offset_sec() const { return _srv_clock_offset_sec; }
  double srv_render_time_sec() const { return _srv_render_time_sec; }

  const gfx::NodeRef<>& ghost_car_node() const { return ghost_car_node_; }

 private:
  ServerClock clock_state() const;
  void store_clock(const ServerClock& c);
  // Snapshot steps
  void apply_ghost(const GhostSnap& g);
  // Arrivals and the server clock
  double _net_snap_last_t = 0.0;       // client clock of the last snapshot arrival, s; 0 none yet
  double race_start_t_ = 0.0;          // client clock of the race load, s
  bool race_loaded_ = false;           // a load started the race on screen; false once it ends
  double _net_jitter_sec = 0.0;        // smoothed deviation of the arrival gaps from 1/30 s
  bool _srv_clock_inited = false;      // set by a race's first timed snapshot, cleared at its start
  double _srv_clock_offset_sec = 0.0;  // estimated server time minus client time, s
  double _srv_render_time_sec = 0.0;   // the playback time racers are drawn at, server s
  gfx::NodeRef<> ghost_car_node_;      // the record holder's ghost; freed with the race's effects
  Main& m_;
  RaceSnapshot snap_;  // the last decoded snapshot, its room reused; its racers' texts point
                       // into the frame being handled and are stale after it
};

}  // namespace zv

// The playback clock's steps on the main scene: arrivals, synchronisation, the per-frame advance
// and the placement of racers that are not predicted.
#include "race/playback_clock.h"

#include <cmath>

#include "core/main.h"
#include "race/kart_placement.h"
#include "race/racer_nodes.h"

namespace zv {

PlaybackClock::PlaybackClock(Main& m) : m_(m) {
  // A new race's first timed snapshot starts the clock again.
  m_.race_starts.add("playback", [this](const RaceStart&) { _srv_clock_inited = false; });
}

void PlaybackClock::free_ghost_car() {
  if (gfx::Node3D* ghost = ghost_car_node_.get()) ghost->free();
  ghost_car_node_.reset();
}

ServerClock PlaybackClock::clock_state() const {
  return {_srv_clock_inited, _srv_clock_offset_sec, _srv_render_time_sec};
}

void PlaybackClock::store_clock(const ServerClock& c) {
  _srv_clock_inited = c.inited;
  _srv_clock_offset_sec = c.offset;
  _srv_render_time_sec = c.render_time;
}

void PlaybackClock::_on_snapshot_arrival() {
  const double now = m_.clock.now_sec();
  _net_jitter_sec = jitter_after_arrival(_net_jitter_sec, _net_snap_last_t, now);
  _net_snap_last_t = now;
}

void PlaybackClock::_sync_server_clock(double server_t) {
  ServerClock c = clock_state();
  sync_server_clock(c, server_t, m_.clock.now_sec());
  store_clock(c);
}

void PlaybackClock::update_playback_clock(double dt) {
  ServerClock c = clock_state();
  advance_server_clock(c, m_.now(), _net_jitter_sec, dt);
  store_clock(c);
}

float PlaybackClock::place_racer(RacerNodeEntry& e, bool own, const FrameFactors& f) {
  gfx::Node3D* root = e.root.get();
  PlaybackPose pose;
  if (_srv_clock_inited && e.snap_buf.size() >= 2) {
    if (own) m_.placement.restart_prediction();
    pose = interpolate_samples(e.snap_buf, _srv_render_time_sec);
  } else {
    const double since = e.snap_time > 0 ? m_.now() - e.snap_time : 0.0;
    pose = fallback_pose(e.target_pos, e.target_yaw, e.slip, e.snap_vel, since);
  }
  e.interp_yaw = pose.yaw;
  if (root) {
    root->position = follow_target(root->position, pose.target,
                                   pose.interpolated ? f.pos_interp : f.pos_fallback);
    root->rotation.y = approach_angle(root->rotation.y, visual_yaw(pose.yaw, pose.slip), f.yaw);
  }
  return pose.slip;
}

}  // namespace zv

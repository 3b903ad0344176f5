// The playback clock's steps on the main scene: arrivals, synchronisation, the per-frame advance
// and the placement of racers that are not predicted.
#include "race/playback_clock.h"

#include <algorithm>
#include <cmath>

#include "core/asset_mgr.h"
#include "core/main.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/rooms.h"
#include "race/kart_placement.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"

namespace zv {

PlaybackClock::PlaybackClock(Main& m) : m_(m) {
  // A new race's first timed snapshot starts the clock again.
  m_.race_starts.add("playback", [this](const RaceStart&) {
    _srv_clock_inited = false;
    race_start_t_ = m_.clock.now_sec();
    race_loaded_ = true;
  });
  m_.race_ends.add("playback", [this] { race_loaded_ = false; });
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
  end_dead_race();
}

void PlaybackClock::end_dead_race() {
  if (!race_loaded_ || m_.race_load.race_over()) return;
  const double last = std::max(_net_snap_last_t, race_start_t_);
  // A room without a status is taken as still racing: only the server's word ends the race.
  if (m_.clock.now_sec() - last < DEAD_RACE_SEC ||
      jstr(m_.rooms.current_room, "status", "racing") == "racing")
    return;
  // As a leave ends it for the player, into the room the server still holds.
  const bool en = m_.text_helpers._is_en();
  m_.kit._show_toast(
      en_vi(en, "The race ended: the connection was lost.", "Cuộc đua đã kết thúc: mất kết nối."));
  m_.rooms._rebuild_waiting_room();
  m_.screens._set_ui_state(UiState::room);
  m_.assets.play_bgm("bgm_lobby_1.ogg");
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

// The per-frame placement of every racer: the effect timers, prediction of the own kart or the
// playback placement, then its animation, and the magnet beams of ended magnets removed.
#include "race/kart_placement.h"

#include <algorithm>
#include <cmath>

#include "core/host_bridge.h"
#include "core/main.h"
#include "core/net.h"
#include "race/kart_anim_rules.h"
#include "race/playback_clock.h"
#include "race/playback_rules.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"

namespace zv {

KartPlacement::KartPlacement(Main& m) : m_(m) {
  // A new race: the camera and the prediction start again from the first frame's pose (the
  // start camera seeds the camera), and no start boost, wall shake or finish orbit carries over.
  m_.race_starts.add("placement", [this](const RaceStart&) {
    chase.yaw_inited = chase.y_inited = chase.look_inited = false;
    chase.celebrate_t = 0.0;
    pred_.inited = false;
    _rocket_pitch_timer = 0.0;
    chase.shake_timer = 0.0;
    chase.shake_intensity = 0.0;
  });
}

void KartPlacement::update_effect_timers(double dt) {
  _rocket_pitch_timer = std::max(0.0, _rocket_pitch_timer - dt);
  _vfx_emit_timer += dt;
}

void KartPlacement::update_drift_timers(double dt) {
  _skid_timer += dt;
  _prev_drift_sfx_timer = std::max(0.0, _prev_drift_sfx_timer - dt);
}

void KartPlacement::shake_camera(double intensity, double sec) {
  // Only ever raised: a weaker hit during a stronger shake shortens and weakens nothing.
  chase.shake_intensity = std::max(chase.shake_intensity, intensity);
  chase.shake_timer = std::max(chase.shake_timer, sec);
}

void KartPlacement::pitch_rocket(double sec) { _rocket_pitch_timer = sec; }

void KartPlacement::reset_effect_timers(double) {
  if (_vfx_emit_timer >= 0.05) _vfx_emit_timer = 0;
  if (_skid_timer >= 0.06) _skid_timer = 0;
}

bool KartPlacement::prediction_applies() const {
  const RacerSnap& me = m_.racers.my_racer_state;
  return m_.race_load.race_can_move() && !m_.controls.auto_drive_enabled && !me.finished &&
         !me.stunned;
}

float KartPlacement::predict_own(RacerNodeEntry& e, double dt) {
  PredictionInput in;
  in.steer = m_.controls._last_local_steer;
  in.drift = m_.controls._last_local_drift;
  in.mobile = m_.device.is_mobile_device();
  in.ping_ms = m_.net.ping_ms;
  in.speed_kmh = e.speed_kmh;
  in.target_pos = e.target_pos;
  in.snap_vel = e.snap_vel;
  in.target_yaw = e.target_yaw;
  in.slip = e.slip;
  gfx::Node3D* root = e.root.get();
  in.drawn_pos = root ? root->position : e.target_pos;
  in.interp_yaw = e.interp_yaw;
  const PredictionResult out = predict_own_kart(pred_, in, dt);
  if (root) {
    root->position = out.root_pos;
    root->rotation.y = out.root_yaw;
  }
  e.interp_yaw = out.heading;
  return out.slip;
}

void KartPlacement::update_racers_and_chase_camera(double dt) {
  // The shared smoothing factors of the frame, once for every racer.
  const PlaybackClock::FrameFactors f{approach_factor(26.0f, dt), approach_factor(14.5f, dt),
                                      approach_factor(16.0f, dt)};
  const int64_t me = m_.racers.own_uid();
  beams_active_.clear();
  for (int64_t uid : m_.racers.racer_order) {
    auto it = m_.racers.racer_nodes.find(uid);
    if (it == m_.racers.racer_nodes.end()) continue;
    RacerNodeEntry& e = it->second;
    const bool own = uid == me;
    const float slip =
        own && prediction_applies() ? predict_own(e, dt) : m_.playback.place_racer(e, own, f);
    // Nothing non-finite reaches the scene's depth sort: such a pose stands at the server's.
    if (gfx::Node3D* root = e.root.get()) root->position = finite_or(root->position, e.target_pos);
    animate_racer(uid, e, slip, own, dt);
    if (own) update_chase_camera(e, slip, dt);
  }
  fade_far_name_tags();
}

void KartPlacement::fade_far_name_tags() {
  const gfx::Camera3D* cam = m_.main_cam.get();
  if (!cam) return;
  const int64_t me = m_.racers.own_uid();
  std::vector<RacerNodeEntry*> entries;
  std::vector<TagPlace> places;
  for (auto& [uid, e] : m_.racers.racer_nodes) {
    const gfx::Node3D* root = e.root.get();
    if (!root) continue;
    entries.push_back(&e);
    places.push_back({gfx::length(root->position - cam->position), uid == me});
  }
  const std::vector<float> alpha = name_tag_alphas(places);
  for (size_t i = 0; i < entries.size(); ++i) {
    RacerNodeEntry& e = *entries[i];
    const float a = alpha[i];
    if (gfx::Label3D* l = e.label.get()) {
      l->visible = a > 0.0f;
      l->modulate.a = a;
      l->outline_modulate.a = e.name_outline_a * a;
    }
    if (gfx::Label3D* t = e.title_lbl.get()) {
      t->visible = a > 0.0f;
      t->modulate.a = a;
      t->outline_modulate.a = e.title_outline_a * a;
    }
  }
}

void KartPlacement::free_magnet_beams() {
  for (auto& [uid, beam] : magnet_beams)
    if (gfx::Node3D* n = beam.get()) n->free();
  magnet_beams.clear();
}

void KartPlacement::update_magnet_beams(double) {
  for (auto it = magnet_beams.begin(); it != magnet_beams.end();) {
    if (beams_active_.count(it->first)) {
      ++it;
      continue;
    }
    if (gfx::Node3D* n = it->second.get()) n->free();
    it = magnet_beams.erase(it);
  }
}

}  // namespace zv

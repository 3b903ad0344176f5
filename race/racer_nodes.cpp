// The racers' entries: creation on first sight, the update from each record, the kart lift and
// the contact-shadow texture. The 3D pieces of a new racer are built in racer_build.cpp.
#include "race/racer_nodes.h"

#include <algorithm>
#include <cmath>

#include "core/main.h"
#include "core/net.h"
#include "engine/util/log.h"
#include "presentation/race_hud.h"

namespace zv {

using gfx::Vec3;

namespace {

// A decoded number as the entries keep it (the decoder already took non-finite values out).
float f32(double v) { return static_cast<float>(v); }

void set_shown(const gfx::NodeRef<>& n, bool on) {
  if (auto* p = n.get()) p->visible = on;
}

}  // namespace

Racers::Racers(Main& m) : m_(m) {
  m_.race_ends.add("racers", [this] { clear_racers(); });
}

int64_t Racers::own_uid() const { return jint(m_.net.profile, "id", -999); }

bool Racers::room_for(int64_t uid) const {
  if (racer_nodes.size() < MAX_RACERS || racer_nodes.count(uid)) return true;
  log_warn_once(
      "race", "racers:cap",
      "more racers than a race holds: those beyond " + std::to_string(MAX_RACERS) + " are dropped");
  return false;
}

void Racers::_spawn_or_update_racer_3d(const Json& r, bool snap_immediately, double snap_srv_t) {
  if (!r.is_object()) return;
  // A racer the race has no room for is dropped before its record is read.
  if (!room_for(jint(r, "uid", 0))) return;
  // One reading of a record for both paths: the document's text through the snapshot decoder.
  const std::string text = json_dump(r);
  RacerSnap rec;
  if (!decode_racer_record(text, rec)) return;
  _spawn_or_update_racer_3d(rec, snap_immediately, snap_srv_t);
}

void Racers::_spawn_or_update_racer_3d(const RacerSnap& r, bool snap_immediately,
                                       double snap_srv_t) {
  const int64_t uid = r.uid;
  if (!room_for(uid)) return;
  auto it = racer_nodes.find(uid);
  const bool own = uid == own_uid();
  if (it == racer_nodes.end()) {
    // Only a new racer needs the document: its looks are read once, at its building.
    const Json doc = json_parse(r.raw);
    if (!doc.is_object()) return;
    const bool server_timed = snap_srv_t > 0;
    build_racer(uid, doc, server_timed ? snap_srv_t : m_.clock.now_sec(), server_timed);
  } else {
    update_racer(it->second, r, snap_immediately, snap_srv_t);
  }
  if (own) keep_own_record(r);
}

void Racers::keep_own_record(const RacerSnap& r) {
  my_racer_state = r;
  my_racer_state.raw = {};
  my_racer_seen = true;
}

void Racers::update_racer(RacerNodeEntry& e, const RacerSnap& r, bool snap_immediately,
                          double snap_srv_t) {
  const float yaw = f32(r.yaw);
  const float slip = f32(r.slip);
  const float dyaw = wrap_angle(yaw - e.target_yaw);
  if (r.uid != own_uid()) e.steer_vis = std::clamp(8.5f * dyaw + 0.65f * slip, -1.0f, 1.0f);
  e.prev_yaw = e.target_yaw;
  e.target_pos = {f32(r.x), f32(r.y), f32(r.z)};
  e.target_yaw = yaw;
  const double now = m_.clock.now_sec();
  const bool server_timed = snap_srv_t > 0;
  e.snap_vel = {f32(r.vx), f32(r.vy), f32(r.vz)};
  e.snap_time = now;
  push_snap_sample(e.snap_buf, {server_timed ? snap_srv_t : now, e.target_pos, yaw, e.snap_vel,
                                slip, server_timed});
  e.slip = slip;
  e.drifting = r.drifting;
  e.vy = e.snap_vel.y;
  e.ground_y = f32(r.ground_y.or_(e.target_pos.y));
  e.road_pitch = f32(r.road_pitch);
  e.airborne = r.airborne;
  e.wall_scrape = r.wall_scrape;
  e.invuln = r.invuln;
  e.slipstream = r.slipstream;
  e.speed_kmh = f32(r.speed_kmh);
  e.magnet = r.magnet;
  e.magnet_target = r.magnet_target;
  e.boost = r.boost;
  apply_boost_look(e);
  e.shield_server = r.shield;
  set_shown(e.shield, e.shield_server || e.pet_shield_timer > 0);
  set_shown(e.ufo, r.slowed);
  set_shown(e.devil, r.cursed || r.devil);
  // A pose gone non-finite (whatever put it there) is the server's again from this record on.
  if (!std::isfinite(e.interp_yaw)) e.interp_yaw = yaw;
  if (auto* root = e.root.get()) root->position = finite_or(root->position, e.target_pos);
  if (snap_immediately)
    if (auto* root = e.root.get()) {
      root->position = e.target_pos;
      root->rotation = {0, yaw, 0};
    }
}

void Racers::apply_boost_look(RacerNodeEntry& e) {
  set_shown(e.flame, !e.boost.empty());
  const FlameLook look = flame_look(e.boost);
  if (auto* f = e.flame.get()) f->scale = look.scale;
  if (e.sprite_mat) {
    e.sprite_mat->albedo = look.sprite;
    const gfx::TextureId tex = look.orange_sprite ? m_.hud.tex_flame_orange : m_.hud.tex_flame_blue;
    e.sprite_mat->albedo_texture = tex;
  }
  if (e.fmat) {
    e.fmat->albedo = look.core;
    e.fmat->emission = look.emission;
  }
  if (auto* l = e.ex_light.get()) l->color = look.light;
}

void Racers::clear_racers() {
  for (auto& [uid, e] : racer_nodes)
    if (auto* root = e.root.get()) root->free();
  racer_nodes.clear();
  racer_order.clear();
  my_racer_state = {};
  my_racer_seen = false;
}

}  // namespace zv

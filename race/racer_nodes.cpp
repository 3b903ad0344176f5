// The racers' entries: creation on first sight, the update from each record, the kart lift and
// the contact-shadow texture. The 3D pieces of a new racer are built in racer_build.cpp.
#include "race/racer_nodes.h"

#include <algorithm>
#include <cmath>

#include "core/main.h"
#include "core/net.h"

namespace zv {

using gfx::Vec3;

namespace {

float jf(const Json& r, const char* key, double def = 0.0) {
  const double v = jfloat(r, key, def);
  // Infinite or NaN-like numbers from the server would poison every pose that uses them.
  return std::isfinite(v) ? static_cast<float>(v) : static_cast<float>(def);
}

Vec3 record_pos(const Json& r) { return {jf(r, "x"), jf(r, "y"), jf(r, "z")}; }
Vec3 record_vel(const Json& r) { return {jf(r, "vx"), jf(r, "vy"), jf(r, "vz")}; }

void set_shown(const gfx::NodeRef<>& n, bool on) {
  if (auto* p = n.get()) p->visible = on;
}

}  // namespace

int64_t Racers::own_uid() const { return jint(m_.net.profile, "id", -999); }

void Racers::_spawn_or_update_racer_3d(const Json& r, bool snap_immediately, double snap_srv_t) {
  if (!r.is_object()) return;
  const int64_t uid = jint(r, "uid", 0);
  auto it = racer_nodes.find(uid);
  if (it == racer_nodes.end()) {
    const bool server_timed = snap_srv_t > 0;
    build_racer(uid, r, server_timed ? snap_srv_t : m_.clock.now_sec(), server_timed);
  } else {
    update_racer(it->second, uid, r, snap_immediately, snap_srv_t);
  }
  if (uid == own_uid()) my_racer_state = r;
}

void Racers::update_racer(RacerNodeEntry& e, int64_t uid, const Json& r, bool snap_immediately,
                          double snap_srv_t) {
  const float yaw = jf(r, "yaw");
  const float slip = jf(r, "slipAngle");
  const float dyaw = wrap_angle(yaw - e.target_yaw);
  if (uid != own_uid()) e.steer_vis = std::clamp(8.5f * dyaw + 0.65f * slip, -1.0f, 1.0f);
  e.prev_yaw = e.target_yaw;
  e.target_pos = record_pos(r);
  e.target_yaw = yaw;
  const double now = m_.clock.now_sec();
  const bool server_timed = snap_srv_t > 0;
  e.snap_vel = record_vel(r);
  e.snap_time = now;
  push_snap_sample(e.snap_buf, {server_timed ? snap_srv_t : now, e.target_pos, yaw, e.snap_vel,
                                slip, server_timed});
  e.slip = slip;
  e.drifting = jbool(r, "isDrifting");
  e.vy = e.snap_vel.y;
  e.ground_y = jf(r, "groundY", e.target_pos.y);
  e.road_pitch = jf(r, "roadPitch");
  e.airborne = jbool(r, "airborne");
  e.wall_scrape = jbool(r, "wallScrape");
  e.invuln = jbool(r, "invuln");
  e.slipstream = jbool(r, "slipstream");
  e.speed_kmh = jf(r, "speedKmh");
  e.magnet = jbool(r, "magnet");
  e.magnet_target = jint(r, "magnetTargetUid", 0);
  e.boost = jstr(r, "boostActive");
  apply_boost_look(e);
  e.shield_server = jbool(r, "shield");
  set_shown(e.shield, e.shield_server || e.pet_shield_timer > 0);
  set_shown(e.ufo, jbool(r, "slowed"));
  set_shown(e.devil, jbool(r, "cursed") || jbool(r, "devil"));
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
}

}  // namespace zv

// A placed kart's animation for the frame: title glow, pitch and roll, the blink, the contact
// shadow, slipstream streaks, wheels and steering, the driver, pet and balloon, the pet shield,
// the exhaust, the saucer and curse ring, the magnet beam, tail lights, and the emission of the
// skid marks, drift smoke and sparks, wall sparks, nitro trails and the drift sound.
#include <algorithm>
#include <cmath>

#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/main.h"
#include "engine/gfx/primitives.h"
#include "presentation/race_vfx.h"
#include "race/kart_anim_rules.h"
#include "race/kart_placement.h"
#include "race/playback_rules.h"
#include "race/race_controls.h"
#include "race/racer_nodes.h"

namespace zv {

using gfx::Vec3;

namespace {

// Moves v the fraction f of the way to target: from 0 toward 0.48 with f 0.25 gives 0.12, then
// 0.21.
float eased(float v, float target, float f) { return v + (target - v) * f; }

}  // namespace

// Poses one racer's nodes from its entry, then emits its effects. Each node is tested on its own,
// so a kart without a pet or driver still animates the rest. Turning parts add up by dt, while
// bobs and pulses are computed afresh from the clock and gather no error.
void KartPlacement::animate_racer(int64_t uid, RacerNodeEntry& e, float slip, bool own, double dt) {
  const double now = m_.now();
  // Blends from the stored base colour, not the shown one, so the white never builds up.
  if (gfx::Label3D* t = e.title_lbl.get())
    t->modulate = gfx::lerp(e.title_base_col, {1, 1, 1, 1}, title_glow(now, uid));
  gfx::Node3D* root = e.root.get();
  if (gfx::Node3D* c = e.chassis.get()) {
    const float pitch =
        body_pitch_target(e.road_pitch, e.airborne, e.vy, e.boost, own && _rocket_pitch_timer > 0);
    c->rotation.x = eased(c->rotation.x, pitch, ease_factor(10.0f, dt));
    c->rotation.z = eased(c->rotation.z, -0.22f * slip, ease_factor(11.0f, dt));
    c->visible = blink_visible(e.invuln, static_cast<int64_t>(m_.clock.ticks_msec()));
  }
  if (root)
    if (gfx::MeshInstance3D* sh = e.shadow.get()) {
      const float g = e.ground_y;
      const ShadowPose p = contact_shadow(root->position.y, g, e.road_pitch);
      sh->position.y = p.local_y;
      sh->rotation.x = p.pitch;
      sh->scale = {p.size, p.size, 1.0f};  // the quad lies in its own x-y plane
      if (e.shadow_mat) e.shadow_mat->albedo.a = p.alpha;
    }
  if (gfx::Node3D* s = e.slip_vfx.get()) {
    s->visible = e.slipstream;
    if (e.slipstream)
      s->scale.z = 0.92f + 0.18f * static_cast<float>(std::sin(now * 36.0 + double(uid)));
  }
  // Computed once for the rig and the balloon, so wheels, driver and balloon lean by the same
  // steer.
  const float svis = steer_display(own, m_.controls._last_local_steer, slip, e.steer_vis);
  animate_rig(e, svis, slip, dt);
  const BobPose bob = pet_and_balloon(uid, now, svis, e.speed_kmh);
  if (gfx::Node3D* p = e.pet.get()) {
    p->position.y = bob.pet_y;
    p->rotation = {bob.pet_pitch, p->rotation.y, bob.pet_roll};
  }
  if (gfx::Node3D* b = e.balloon.get()) {
    b->position.y = bob.balloon_y;
    b->rotation = {bob.balloon_pitch, b->rotation.y, bob.balloon_roll};
  }
  // The local timer and the server's flag each suffice to show the shield; the timer stops at 0.
  if (e.pet_shield_timer > 0) e.pet_shield_timer = std::max(0.0, e.pet_shield_timer - dt);
  if (gfx::Node3D* s = e.shield.get()) s->visible = e.pet_shield_timer > 0 || e.shield_server;
  // Scale and light change only while the flame is shown; this method never shows or hides it, nor
  // the saucer or ring below.
  if (gfx::Node3D* fl = e.flame.get(); fl && fl->visible) {
    const ExhaustLook x = exhaust_look(e.boost, now, uid);
    fl->scale = x.scale;
    if (gfx::Light3D* l = e.ex_light.get(); l && l->visible) l->energy = x.light_energy;
  }
  if (gfx::Node3D* u = e.ufo.get(); u && u->visible) {
    u->rotation.y += 3.8f * static_cast<float>(dt);
    u->position.y = 1.60f + 0.07f * static_cast<float>(std::sin(now * 6.5));
  }
  if (gfx::Node3D* d = e.devil.get(); d && d->visible) {
    d->rotation.y += 4.8f * static_cast<float>(dt);
    d->rotation.z = 0.16f * static_cast<float>(std::sin(now * 5.0));
  }
  update_magnet_beam(uid, e);
  if (e.tail_mat) {
    // For other racers only drifting lights the tail, as the touch flags belong to the own kart.
    const bool braking =
        e.drifting || (own && (m_.controls.touch_brake || m_.controls.touch_reverse));
    e.tail_mat->albedo =
        braking ? gfx::Color{1.0f, 0.14f, 0.18f, 1.0f} : gfx::Color{0.48f, 0.05f, 0.08f, 0.85f};
  }
  emit_effects(e, slip, own);
}

// _skid_timer gates the drift effects, _vfx_emit_timer the wall sparks and nitro trails. Neither
// is reset here, since that would shut the gate for racers handled later in the frame.
void KartPlacement::emit_effects(RacerNodeEntry& e, float slip, bool own) {
  RaceVfx& vfx = m_.vfx;
  // Every racer that qualifies emits in the frame the gate opens, at most once per period.
  if (e.drifting && _skid_timer >= 0.06) {
    // An airborne kart leaves no marks, smoke or sparks, yet the drift sound below can still play.
    if (!e.airborne) {
      vfx._spawn_skid_pair(e.root);
      const bool high = m_.graphics._high_graphics;
      // The "perf" profile keeps other racers' drifts to skid marks, and the own one unsmoked.
      if (high || own) {
        if (high) vfx._spawn_drift_smoke_pair(e.root);
        if (std::fabs(slip) > 0.14f)
          vfx._spawn_drift_sparks(e.root, own && m_.racers.my_racer_state.n2o() >= 70, e.drift_id);
      }
    }
    if (own && _prev_drift_sfx_timer <= 0) {
      // The added term grows with slip and stops at 0.18: slip 0.5 gives 1.07, and from about 0.82
      // it stays 1.14.
      m_.assets.play_sfx("sfx_drift.ogg", 0.96f + std::clamp(0.22f * std::fabs(slip), 0.0f, 0.18f),
                         0.90f);
      // Keeps the sound from restarting at every opening of the skid gate.
      _prev_drift_sfx_timer = 0.95;
    }
  }
  if (e.wall_scrape && e.speed_kmh >= 65 && _vfx_emit_timer >= 0.05) vfx._spawn_wall_sparks(e.root);
  if (is_nitro_boost(e.boost) && _vfx_emit_timer >= 0.05)
    vfx._spawn_nitro_trail_pair(e.root, e.boost == "CWW", e.drift_id);
}

void KartPlacement::animate_rig(RacerNodeEntry& e, float svis, float slip, double dt) {
  const RigTargets t = rig_targets(svis, slip);
  const KartRig& rig = e.rig;
  // A turn to add, not a target, so the wheels take it whole while the angles below are eased.
  const float spin = wheel_spin_step(e.speed_kmh, dt);
  for (const auto& w : rig.wheels)
    if (gfx::Node3D* n = w.get()) n->rotation.x += spin;
  const float f14 = ease_factor(14.0f, dt);
  for (const auto* pivot : {&rig.steer_fl, &rig.steer_fr})
    if (gfx::Node3D* n = pivot->get()) n->rotation.y = eased(n->rotation.y, t.front_yaw, f14);
  if (gfx::Node3D* n = rig.steer_wheel.get())
    n->rotation.z = eased(n->rotation.z, t.wheel_roll, f14);
  if (gfx::Node3D* n = rig.rear_booster.get()) {
    // The goal starts from the rest position, not the current one, so the booster settles back
    // when the boost ends and offsets never add up.
    const Vec3 goal = rig.rear_booster_rest + booster_offset(e.boost);
    n->position += (goal - n->position) * ease_factor(12.0f, dt);
  }
  const float f11 = ease_factor(11.0f, dt);
  if (gfx::Node3D* d = e.driver.get()) d->rotation.z = eased(d->rotation.z, t.driver_roll, f11);
  if (gfx::Node3D* h = e.head_grp.get()) h->rotation.y = eased(h->rotation.y, t.head_yaw, f11);
}

void KartPlacement::update_magnet_beam(int64_t uid, RacerNodeEntry& e) {
  // Target 0 means none. A return before the insert leaves this racer out of beams_active_, so its
  // beam is marked only when both karts and the race root are present.
  if (!e.magnet || e.magnet_target == 0) return;
  auto target = m_.racers.racer_nodes.find(e.magnet_target);
  if (target == m_.racers.racer_nodes.end()) return;
  gfx::Node3D* a = e.root.get();
  gfx::Node3D* b = target->second.root.get();
  gfx::Node3D* race_root = m_.race_root.get();
  if (!a || !b || !race_root) return;
  beams_active_.insert(uid);
  // The count comes first because indexing would add an empty entry. A null reference, like a
  // missing entry, leads to a new mesh below.
  gfx::Node3D* beam = magnet_beams.count(uid) ? magnet_beams[uid].get() : nullptr;
  if (!beam) {
    auto* mesh = race_root->add_child(gfx::make_node<gfx::MeshInstance3D>("MagnetBeam"));
    // Height 1 lets the scale set the length: karts 8 units apart give scale.y 8, while x and z
    // pulse the radius.
    mesh->mesh = gfx::make_cylinder({.top_radius = 0.065f, .bottom_radius = 0.065f, .height = 1});
    mesh->material_override = gfx::make_material({.albedo = {0.22f, 0.96f, 1.0f, 0.85f},
                                                  .shading = gfx::Shading::unshaded,
                                                  .transparency = gfx::Transparency::alpha,
                                                  .blend = gfx::BlendMode::add});
    magnet_beams[uid] = mesh;
    beam = mesh;
  }
  const BeamPose p = magnet_beam(a->position, b->position, m_.now());
  beam->visible = p.shown;
  // At 0.25 apart or less the beam is only hidden; its node stays for when the karts part.
  if (!p.shown) return;
  beam->position = p.mid;
  beam->rotation = p.rotation;
  beam->scale = {p.radial, p.length, p.radial};
}

}  // namespace zv

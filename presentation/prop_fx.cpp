// The client's side of an item event: the server's S2C_PROP_EVENT is played here as vibration,
// sounds, a missile flight, rings and sparks, a camera shake, the pet's shield bubble, a callout
// and a toast. What each type does is decided by plan_prop_fx; this reads the event and carries
// the plan out on the racers' karts.

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/text_helpers.h"
#include "core/widget_kit.h"
#include "presentation/boost_pads.h"
#include "presentation/prop_fx_rules.h"
#include "presentation/race_hud.h"
#include "presentation/race_vfx.h"
#include "race/kart_placement.h"
#include "race/racer_nodes.h"

namespace zv {

void RaceVfx::_handle_prop_fx(const Json& d) {
  const std::string type = jstr(d, "type");
  if (!is_prop_event_type(type)) return;
  const int64_t me = m_.racers.own_uid();
  const int64_t src = jint(d, "sourceUid", 0), dst = jint(d, "targetUid", 0);
  const bool mine = src == me, aimed = dst == me;
  const double intensity = type == "WALL_HIT" ? jfloat(d, "intensity", 0.72) : 0.72;
  const bool my_team = type == "COOPER_FULL" && jstr(d, "team") == m_.racers.my_racer_state.team;
  const PropFxPlan p = plan_prop_fx(type, mine, aimed, intensity, my_team);

  // A uid of 0 or of a racer not in the race has no kart: its ring, sparks and shield are left
  // out, and the rest of the event still plays.
  auto kart_of = [&](FxSpot spot) -> RacerNodeEntry* {
    const int64_t uid = spot == FxSpot::target ? dst : me;
    auto it = m_.racers.racer_nodes.find(uid);
    return spot == FxSpot::none || it == m_.racers.racer_nodes.end() ? nullptr : &it->second;
  };

  if (!p.haptic.empty()) m_.text_helpers._haptic(p.haptic);
  if (p.missile) m_.boost_pads._spawn_flying_missile(src, dst);
  if (p.missile_warn_sec > 0) m_.hud.warn_missile(p.missile_warn_sec);
  if (RacerNodeEntry* e = kart_of(p.ring))
    if (gfx::Node3D* root = e->root.get()) _spawn_shockwave_sphere(root->global_position());
  if (RacerNodeEntry* e = kart_of(p.sparks)) _spawn_wall_sparks(e->root);
  if (p.shake_sec > 0) m_.placement.shake_camera(p.shake_intensity, p.shake_sec);
  if (p.pet_shield_sec > 0)
    if (RacerNodeEntry* e = kart_of(FxSpot::target)) {
      e->pet_shield_timer = p.pet_shield_sec;
      if (gfx::Node3D* s = e->shield.get()) s->visible = true;
    }
  if (p.rocket_pitch_sec > 0) m_.placement.pitch_rocket(p.rocket_pitch_sec);
  for (const PropFxSound& s : p.sounds) m_.assets.play_sfx(s.file, s.pitch, s.volume);
  if (!p.callout_key.empty()) _flash_callout(m_.i18n.t(p.callout_key), p.callout_color);
  if (p.hit_toast) m_.kit._show_toast(prop_hit_toast(type, m_.text_helpers._is_en()));
}

}  // namespace zv

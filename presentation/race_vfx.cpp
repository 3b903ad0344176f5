// The race's transient effects as a whole: the clean-up when a race is loaded or left, and the
// checks every spawner makes before it adds anything. The particles are in race_particles.cpp,
// the marks and trails in race_marks.cpp and the callouts in race_callouts.cpp.
#include "presentation/race_vfx.h"

#include "core/main.h"
#include "presentation/boost_pads.h"
#include "presentation/fx_resources.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"

namespace zv {

RaceVfx::RaceVfx(Main& m) : m_(m) {
  m_.race_starts.add("vfx", [this](const RaceStart& r) {
    _cleanup_transient_race_fx();
    _apply_track_atmosphere(r.track);
  });
  m_.race_ends.add("vfx", [this] { _cleanup_transient_race_fx(); });
}

void RaceVfx::_cleanup_transient_race_fx() {
  m_.playback.free_ghost_car();
  m_.boost_pads._clear_race_objects();
  FxResources& fx = m_.fx_res;
  for (const VfxPuff& p : vfx_puffs) fx._release_vfx_mesh(p.node);
  vfx_puffs.clear();
  for (const SkidPiece& s : skid_marks) fx._release_vfx_mesh(s.node);
  skid_marks.clear();
  m_.placement.free_magnet_beams();
}

bool RaceVfx::spawn_frame(const gfx::NodeRef<>& kart, bool marks, KartFrame& out) const {
  const gfx::Node3D* scene = m_.scene_root();
  if (!scene || !m_.race_root.get()) return false;
  const gfx::Node3D* k = kart.get();
  if (!k) return false;
  if (marks) {
    // A mark is laid on the road under the kart: a kart taken out of the scene lays none.
    const gfx::Node3D* n = k;
    while (n && n != scene) n = n->parent();
    if (!n) return false;
  }
  out = kart_frame(k->global_transform());
  return true;
}

}  // namespace zv

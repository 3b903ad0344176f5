// The snapshot application: the server clock, the racers, the ghost car, the rocket-start
// highlight, the item boxes and the hazards, then the HUD's part (minimap, banner, rank list and
// the own racer's HUD).
#include <algorithm>
#include <cmath>

#include "core/main.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "engine/gfx/primitives.h"
#include "engine/ui/widgets.h"
#include "engine/util/log.h"
#include "presentation/race_hud.h"
#include "race/playback_clock.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"

namespace zv {

bool PlaybackClock::_decode_race_snapshot_text(std::string_view d) {
  return decode_race_snapshot(d, snap_);
}

void PlaybackClock::_apply_race_snapshot(const Json& d) {
  std::string text;
  // A document always dumps to a text the decoder takes, unless it nests beyond any record.
  if (!decode_race_snapshot(d, snap_, text)) {
    log_warn_once("race", "snapshot:deep", "a race snapshot nested too deep was dropped");
    return;
  }
  _apply_race_snapshot(snap_);
}

void PlaybackClock::_apply_race_snapshot(const RaceSnapshot& snap) {
  const double s = snap.server_ms > 0 ? snap.server_ms / 1000.0 : -1.0;
  if (s > 0) _sync_server_clock(s);
  for (const RacerSnap& r : snap.racers) m_.racers._spawn_or_update_racer_3d(r, false, s);
  apply_ghost(snap.ghost);
  if (const RacerSnap* mine = snap.find(m_.racers.own_uid()))
    if (ui::Button* wjet = m_.hud.btn_pad_wjet.get()) {
      if (mine->start_qte) {
        wjet->set_pivot_offset(wjet->size() * 0.5f);
        const float k = 1.0f + 0.14f * std::sin(0.025f * float(m_.clock.ticks_msec()));
        wjet->set_scale({k, k});
      } else {
        wjet->set_scale({1, 1});
      }
    }
  m_.race_load.apply_boxes_and_hazards(snap);
  // The minimap, banner, rank list and own HUD see the same racers as the entries; after the
  // finish the HUD stays as the finish left it (no warning or gauge back over the podium).
  if (!m_.race_load.race_over()) m_.hud._write_snapshot_hud(snap);
}

void PlaybackClock::apply_ghost(const GhostSnap& g) {
  gfx::Node3D* car = ghost_car_node_.get();
  if (!g.present) {
    if (car) car->visible = false;
    return;
  }
  if (!car) {
    gfx::Node3D* race_root = m_.race_root.get();
    if (!race_root) return;
    car = race_root->add_child(gfx::make_node<gfx::Node3D>("GhostCar"));
    auto* body = car->add_child(gfx::make_node<gfx::MeshInstance3D>("GhostBody"));
    body->mesh = gfx::make_box({1.5f, 0.68f, 2.75f});
    body->material_override = gfx::make_material({.albedo = {0.18f, 0.95f, 1.0f, 0.42f},
                                                  .emission_enabled = true,
                                                  .emission = {0.15f, 0.92f, 1.0f, 1},
                                                  .emission_energy = 2.2f,
                                                  .transparency = gfx::Transparency::alpha});
    body->position = {0, 0.42f, 0};
    auto* lbl = car->add_child(gfx::make_node<gfx::Label3D>("GhostTag"));
    // Another player's name: only glyphs the label font can draw.
    lbl->text = std::string(en_vi(m_.text_helpers._is_en(), "TOP 1 GHOST • ", "BÓNG MA TOP 1 • ")) +
                strip_unsupported_glyphs(g.nickname);
    lbl->position = {0, 1.55f, 0};
    lbl->font_size = 38;
    lbl->modulate = {0.32f, 0.98f, 1.0f, 1};
    lbl->billboard = gfx::Billboard::enabled;
    ghost_car_node_ = car;
  }
  car->visible = true;
  car->position = {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.z)};
  car->rotation = {0, static_cast<float>(g.yaw), 0};
}

}  // namespace zv

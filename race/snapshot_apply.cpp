// The snapshot application: the server clock, the racers, the ghost car, the rocket-start
// highlight, the item boxes and the hazards, then the HUD's part (minimap, banner, rank list and
// the own racer's HUD).
#include <cmath>
#include <set>

#include "core/main.h"
#include "core/text_filter.h"
#include "engine/gfx/primitives.h"
#include "race/playback_clock.h"

namespace zv {

namespace {

// A snapshot never sizes more rows or racers than a full grid can hold.
constexpr size_t MAX_SNAPSHOT_RACERS = 16;

double finite(double v, double def = 0.0) { return std::isfinite(v) ? v : def; }

// The first record with the uid, or null.
const Json* find_racer(const Json& racers, int64_t uid) {
  for (const Json& r : racers)
    if (r.is_object() && jint(r, "uid", 0) == uid) return &r;
  return nullptr;
}

}  // namespace

void PlaybackClock::_apply_race_snapshot(const Json& d) {
  const double server_ms = finite(jfloat(d, "serverMs", 0.0));
  const double s = server_ms > 0 ? server_ms / 1000.0 : -1.0;
  if (s > 0) _sync_server_clock(s);
  const Json& all = jarr(d, "racers");
  // A longer list than any grid is cut, so nothing below grows with what the server sends.
  Json racers = Json::array();
  for (const Json& r : all) {
    if (racers.size() >= MAX_SNAPSHOT_RACERS) break;
    if (r.is_object()) racers.push_back(r);
  }
  for (const Json& r : racers) m_.racers._spawn_or_update_racer_3d(r, false, s);
  const int64_t me = m_.racers.own_uid();
  apply_ghost(d);
  if (const Json* mine = find_racer(racers, me))
    if (ui::Button* wjet = m_.hud.btn_pad_wjet.get()) {
      if (jbool(*mine, "startQte")) {
        wjet->set_pivot_offset(wjet->size() * 0.5f);
        const float k = 1.0f + 0.14f * std::sin(0.025f * float(m_.clock.ticks_msec()));
        wjet->set_scale({k, k});
      } else {
        wjet->set_scale({1, 1});
      }
    }
  apply_boxes_and_hazards(d);
  // The minimap, banner, rank list and own HUD see the same racers as the entries.
  if (racers.size() == all.size()) {
    m_.hud._write_snapshot_hud(d);
  } else {
    Json cut = d;
    cut["racers"] = std::move(racers);
    m_.hud._write_snapshot_hud(cut);
  }
}

void PlaybackClock::apply_ghost(const Json& d) {
  const Json& g = jobj(d, "ghost");
  gfx::Node3D* car = ghost_car_node.get();
  if (g.empty()) {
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
    lbl->text = std::string(m_.text_helpers._is_en() ? "TOP 1 GHOST • " : "BÓNG MA TOP 1 • ") +
                strip_unsupported_glyphs(jstr(g, "nickname", "ZV"));
    lbl->position = {0, 1.55f, 0};
    lbl->font_size = 38;
    lbl->modulate = {0.32f, 0.98f, 1.0f, 1};
    lbl->billboard = gfx::Billboard::enabled;
    ghost_car_node = car;
  }
  car->visible = true;
  car->position = {static_cast<float>(finite(jfloat(g, "x", 0))),
                   static_cast<float>(finite(jfloat(g, "y", 0))),
                   static_cast<float>(finite(jfloat(g, "z", 0)))};
  car->rotation = {0, static_cast<float>(finite(jfloat(g, "yaw", 0))), 0};
}

void PlaybackClock::apply_boxes_and_hazards(const Json& d) {
  std::set<int64_t> active;
  for (const Json& id : jarr(d, "activeBoxes"))
    if (id.is_number()) {
      const double v = id.get<double>();
      if (std::isfinite(v) && std::fabs(v) < 9e15) active.insert(static_cast<int64_t>(v));
    }
  for (auto& [id, node] : m_.race_load.prop_box_nodes)
    if (gfx::Node3D* n = node.get()) n->visible = active.count(id) > 0;

  auto& hazards = m_.race_load.hazard_nodes;
  std::set<int64_t> seen;
  gfx::Node3D* race_root = m_.race_root.get();
  for (const Json& h : jarr(d, "hazards")) {
    if (!h.is_object()) continue;
    const int64_t id = jint(h, "id", 0);
    seen.insert(id);
    if (hazards.count(id) && hazards[id].get()) continue;
    if (!race_root || hazards.size() >= 64) continue;  // a road holds a handful at most
    auto* cone = race_root->add_child(gfx::make_node<gfx::MeshInstance3D>("Hazard"));
    cone->mesh = gfx::make_cylinder({.top_radius = 0.08f, .bottom_radius = 0.38f, .height = 0.65f});
    cone->material_override = gfx::make_material({.albedo = {1.0f, 0.88f, 0.1f, 1},
                                                  .emission_enabled = true,
                                                  .emission = {0.95f, 0.75f, 0.05f, 1}});
    cone->position = {static_cast<float>(finite(jfloat(h, "x", 0))),
                      static_cast<float>(finite(jfloat(h, "y", 0))) + 0.32f,
                      static_cast<float>(finite(jfloat(h, "z", 0)))};
    hazards[id] = cone;
  }
  for (auto it = hazards.begin(); it != hazards.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    if (gfx::Node3D* n = it->second.get()) n->free();
    it = hazards.erase(it);
  }
}

}  // namespace zv

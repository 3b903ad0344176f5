// The snapshot application: the server clock, the racers, the minimap, the special-mode banner,
// the ghost car, the rocket-start highlight, the rank list, the item boxes and the hazards. The
// own HUD's part is in snapshot_hud.cpp.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/main.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "engine/gfx/primitives.h"
#include "presentation/race_hud_rules.h"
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
  if (auto* map = m_.hud.minimap()) map->update_racers(racers, static_cast<int>(me));
  apply_mode_banner(d, racers, me);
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
  apply_rank_list(racers, me);
  apply_boxes_and_hazards(d);
  if (!m_.racers.my_racer_state.empty()) apply_own_hud(d);
}

void PlaybackClock::apply_mode_banner(const Json& d, const Json& racers, int64_t me) {
  ui::Label* banner = m_.hud.lbl_mode_hud_banner.get();
  if (!banner) return;
  const bool en = m_.text_helpers._is_en();
  const std::string mode = jstr(d, "mode", "speed");
  std::string text;
  Color col;
  if (mode == "knockout") {
    const int64_t left = jint(d, "knockoutRemainSec", 0);
    text = std::string(en ? "KNOCKOUT • ELIMINATION IN: " : "SINH TỒN • LOẠI XE CHÓT SAU: ") +
           std::to_string(left) + "s";
    col = left <= 5 ? Color{1.0f, 0.28f, 0.22f} : Color{1.0f, 0.86f, 0.26f};
  } else if (mode == "drift_king") {
    const Json* mine = find_racer(racers, me);
    const int64_t score = mine ? jint(*mine, "driftScore", 0) : 0;
    const int64_t combo = mine ? jint(*mine, "driftCombo", 1) : 1;
    text = std::string(en ? "DRIFT KING: " : "VUA DRIFT: ") + WidgetKit::_fmt_num(score) +
           (en ? " PTS  •  COMBO x" : " ĐIỂM  •  COMBO x") + std::to_string(combo);
    col = {0.72f, 0.48f, 1.0f};
  } else if (mode == "duel") {
    const int64_t stake =
        jhas(d, "stakeAmount") ? jint(d, "stakeAmount", 0) : jint(d, "stakeGold", 0);
    const bool coupons = jstr(d, "stakeCurrency", "gold") == "coupons";
    text = "SOLO 1v1";
    if (stake > 0) {
      const char* unit = coupons ? (en ? "CP" : "Xu") : (en ? "Gold" : "Vàng");
      // The stake is at most what an account holds; the win is shown rounded half away from 0.
      const int64_t win = static_cast<int64_t>(std::llround(static_cast<double>(stake) * 1.9));
      text += std::string(en ? " • STAKE " : " • CƯỢC ") + WidgetKit::_fmt_num(stake) + " " + unit +
              (en ? " (WIN +" : " (THẮNG +") + WidgetKit::_fmt_num(win) + ")";
    }
    col = coupons ? Color{0.32f, 0.90f, 1.0f} : Color{1.0f, 0.78f, 0.22f};
  } else if (mode == "ghost") {
    const Json& g = jobj(d, "ghost");
    if (!g.empty()) {
      char best[32];
      std::snprintf(best, sizeof best, "%.2f", finite(jfloat(g, "bestMs", 72000)) / 1000.0);
      text = std::string(en ? "TOP 1 GHOST: " : "BÓNG MA TOP 1: ") +
             strip_unsupported_glyphs(jstr(g, "nickname", "ZV")) + " (" + best + "s)";
    } else {
      text = en ? "BEAT THE TRACK GHOST (+100 CP)" : "ĐUA BÓNG MA PHÁ KỶ LỤC (+100 Xu)";
    }
    col = {0.28f, 0.96f, 1.0f};
  } else {
    banner->hide();
    return;
  }
  banner->set_text(text);
  banner->set_font_color(col);
  banner->show();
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

void PlaybackClock::apply_rank_list(const Json& racers, int64_t me) {
  if (ui::Label* l = m_.hud.lbl_rank.get())
    l->set_text(std::to_string(jint(m_.racers.my_racer_state, "rank", 1)) + " / " +
                std::to_string(std::max<size_t>(1, racers.size())));
  ui::VBoxContainer* list = m_.hud.rank_list_vbox.get();
  if (!list) return;
  std::vector<const Json*> sorted;
  for (const Json& r : racers) sorted.push_back(&r);
  // Equal ranks keep the server's order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Json* a, const Json* b) {
    return jint(*a, "rank", 9) < jint(*b, "rank", 9);
  });
  auto plain = [this] {
    return m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.62f}, {1, 1, 1, 0.10f}, 6, 8, 2);
  };
  while (list->child_count() < static_cast<int>(sorted.size())) {
    auto* row = list->add<ui::PanelContainer>(
        {.style = plain(), .min_size = {148, 22}, .mouse_filter = ui::MouseFilter::ignore});
    row->add<ui::Label>({.size = 12, .outline = {3, {0, 0, 0, 0.90f}}});
    rank_row_was_me_.push_back(false);
  }
  rank_row_was_me_.resize(static_cast<size_t>(list->child_count()), false);
  for (int i = 0; i < list->child_count(); ++i) {
    auto* row = dynamic_cast<ui::PanelContainer*>(list->child(i));
    if (!row) continue;
    if (i >= static_cast<int>(sorted.size())) {
      row->hide();
      continue;
    }
    row->show();
    const Json& r = *sorted[i];
    auto* lbl = row->child_count() > 0 ? dynamic_cast<ui::Label*>(row->child(0)) : nullptr;
    const std::string text =
        rank_row_text(jint(r, "rank", i + 1), m_.text_helpers._racer_display_name(r));
    if (lbl && lbl->text() != text) lbl->set_text(text);
    const bool mine = jint(r, "uid", 0) == me;
    if (rank_row_was_me_[i] != mine) {
      rank_row_was_me_[i] = mine;
      row->set_style(mine ? m_.kit._make_panel_style({0.06f, 0.56f, 0.94f, 0.92f},
                                                     {0.55f, 0.96f, 1.0f, 0.96f}, 6, 8, 2)
                          : plain());
      if (lbl) lbl->set_font_color(mine ? Color{1.0f, 0.98f, 0.72f} : Color{0.86f, 0.95f, 1.0f});
    }
  }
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

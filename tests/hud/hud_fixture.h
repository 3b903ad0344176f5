// A started Main with its HUD on the desktop or the mobile profile (the page says mobile), with
// pointer helpers in UI units, and a stand-in for the snapshot's writes onto the HUD so that the
// HUD can be seen over a race before any snapshot code drives it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "engine/platform/host_page.h"
#include "presentation/race_hud_rules.h"
#include "support/game_rig.h"

namespace zv::testrig {

struct HudRig {
  explicit HudRig(bool mobile = false, bool gl = false, const std::string& lang = "en",
                  int w = 1280, int h = 720) {
    if (mobile) page.globals = {{"__KESTROM_IS_MOBILE__", true}};
    rig = std::make_unique<GameRig>(
        RigOptions{.width = w, .height = h, .page = mobile ? &page : nullptr, .hidden_gl = gl});
    rig->i18n->set_lang(lang, false);
    rig->main->init_main_scene();
    // An open session, so that sent ops reach the socket.
    Net& net = *rig->net;
    net.auth_token = "tok_test";
    net.resume_token = "res_test";
    net.connect_ws(false);
    rig->step(0.016);
  }
  Main& m() { return *rig->main; }
  RaceHud& hud() { return rig->main->hud; }
  // The state "racing" with the karts free to move.
  void race() {
    m().controls.show_touch_controls = true;
    m().race_load.race_can_move = true;
    m().screens._set_ui_state(UiState::racing);
    rig->step(1.0 / 60);
  }
  // Pointer events at a control's centre, in window pixels.
  void mouse(platform::EventType t, ui::Control& c) {
    m().kit.canvas->update_layout();
    const ui::Vec2 p = c.global_rect().center() * m().kit.canvas->content_scale();
    platform::Event e;
    e.type = t;
    e.button = platform::MouseButton::left;
    e.x = p.x;
    e.y = p.y;
    m().handle_input(e);
  }
  void press(ui::Control& c) {
    mouse(platform::EventType::mouse_motion, c);
    mouse(platform::EventType::mouse_down, c);
  }
  void release(ui::Control& c) { mouse(platform::EventType::mouse_up, c); }
  ui::Rect2 rect(ui::Control* c) {
    m().kit.canvas->update_layout();
    return c->global_rect();
  }
  std::vector<SentOp> sent(const std::string& op) const {
    std::vector<SentOp> out;
    for (auto& s : rig->sent_ops())
      if (s.op == op) out.push_back(s);
    return out;
  }

  platform::FakeHostPage page;
  std::unique_ptr<GameRig> rig;
};

// What the snapshot application writes onto the HUD for the own racer and the rank list,
// reduced to what the pictures and the follow test need.
inline void write_hud_from_snapshot(Main& m, const Json& snap, int64_t my_uid) {
  RaceHud& h = m.hud;
  const Json& racers = jarr(snap, "racers");
  for (const Json& r : racers)
    if (jint(r, "uid", 0) == my_uid) m.racers.my_racer_state = r;
  const Json& me = m.racers.my_racer_state;
  if (auto* map = h.minimap()) map->update_racers(racers, static_cast<int>(my_uid));
  const bool en = m.text_helpers._is_en();
  if (auto* l = h.lbl_rank.get())
    l->set_text(std::to_string(jint(me, "rank", 1)) + " / " +
                std::to_string(std::max<size_t>(1, racers.size())));
  std::vector<Json> sorted(racers.begin(), racers.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const Json& a, const Json& b) {
    return jint(a, "rank", 9) < jint(b, "rank", 9);
  });
  ui::VBoxContainer* list = h.rank_list_vbox.get();
  while (list && list->child_count() < static_cast<int>(sorted.size())) {
    auto* row = list->add<ui::PanelContainer>({.min_size = {148, 22}});
    row->add<ui::Label>({.size = 12, .outline = {3, {0, 0, 0, 0.9f}}});
  }
  for (int i = 0; list && i < list->child_count(); ++i) {
    auto* row = static_cast<ui::PanelContainer*>(list->child(i));
    row->set_visible(i < static_cast<int>(sorted.size()));
    if (!row->visible()) continue;
    const Json& r = sorted[i];
    const bool mine = jint(r, "uid", 0) == my_uid;
    row->set_style(
        mine ? m.kit._make_panel_style({0.06f, 0.56f, 0.94f, 0.92f}, {0.55f, 0.96f, 1.0f, 0.96f}, 6,
                                       8, 2)
             : m.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.62f}, {1, 1, 1, 0.10f}, 6, 8, 2));
    auto* lbl = static_cast<ui::Label*>(row->child(0));
    lbl->set_font_color(mine ? Color{1.0f, 0.98f, 0.72f} : Color{0.86f, 0.95f, 1.0f});
    lbl->set_text(rank_row_text(jint(r, "rank", i + 1), m.text_helpers._racer_display_name(r)));
  }
  if (me.empty()) return;
  if (auto* l = h.lbl_lap.get())
    l->set_text(m.i18n.t("hud_lap") + std::to_string(jint(me, "lap", 1)) + " / " +
                std::to_string(jint(snap, "totalLaps", 2)));
  if (auto* l = h.lbl_timer.get()) l->set_text(h._fmt_ms(jint(snap, "elapsedMs", 0)));
  const double kmh = jfloat(me, "speedKmh", 0);
  const std::string boost = jstr(me, "boostActive");
  if (auto* l = h.lbl_speed.get()) l->set_text(speed_digits(kmh));
  if (auto* l = h.lbl_boost_badge.get()) l->set_text(boost_badge_text(boost, en));
  if (auto* t = h.tacho()) t->set_telemetry(static_cast<float>(static_cast<int>(kmh)), boost);
  const double n2o = jfloat(me, "n2oGauge", 0);
  if (auto* g = h.n2o_gauge()) g->set_value(n2o);
  if (auto* g = h.tex_n2o_full_glow.get()) g->set_visible(n2o >= 99 || !boost.empty());
  const Json& slots = jarr(me, "propSlots");
  const std::string s1 = slots.size() > 0 ? jstr_v(slots[0]) : "";
  const std::string s2 = slots.size() > 1 ? jstr_v(slots[1]) : "";
  if (auto* t = h.tex_slot_1.get()) t->set_texture(h.prop_icon(s1));
  if (auto* t = h.tex_slot_2.get()) t->set_texture(h.prop_icon(s2));
  if (auto* t = h.tex_pad_nitro_icon.get()) t->set_texture(h.prop_icon(s1.empty() ? "NITRO" : s1));
  if (auto* l = h.lbl_wrong_way.get()) l->set_visible(jbool(me, "wrongWay"));
  if (auto* l = h.lbl_turn_warn.get()) {
    const int64_t turn = jint(me, "turnWarn", 0);
    l->set_visible(turn != 0);
    l->set_text(turn > 0 ? "◄ ◄ ◄" : "► ► ►");
  }
  h._finish_countdown_sec = jint(snap, "finishCountdownSec", 0);
}

// A six-racer snapshot around a loop of checkpoints, the own racer (uid 1) second.
inline Json six_racer_snapshot(int64_t elapsed_ms, double speed, const std::string& boost = "") {
  Json racers = Json::array();
  const char* names[] = {"Ace", "Bé Na", "Racer", "Kim Đua Xe Siêu Tốc", "Bot 5", "Zed"};
  for (int i = 0; i < 6; ++i) {
    const double a = 0.9 * i + elapsed_ms / 4000.0;
    racers.push_back({{"uid", i + 1},
                      {"nickname", names[i]},
                      {"rank", i == 0 ? 2 : (i == 1 ? 1 : i + 1)},
                      {"x", 120 * std::cos(a)},
                      {"z", 70 * std::sin(a)},
                      {"lap", 2},
                      {"speedKmh", speed - i},
                      {"boostActive", i == 0 ? boost : ""},
                      {"n2oGauge", 64},
                      {"propSlots", Json::array({"MISSILE", "SHIELD"})}});
  }
  return {{"racers", racers}, {"elapsedMs", elapsed_ms}, {"totalLaps", 3}};
}

// An oval of checkpoints around the snapshot's loop.
inline Json oval_checkpoints() {
  Json cps = Json::array();
  for (int i = 0; i < 24; ++i) {
    const double a = 2 * 3.14159265 * i / 24;
    cps.push_back(Json::array({120 * std::cos(a) + 20 * std::sin(3 * a), 0, 70 * std::sin(a)}));
  }
  return cps;
}

}  // namespace zv::testrig

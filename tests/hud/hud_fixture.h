// A started Main with its HUD on the desktop or the mobile profile (the page says mobile), a
// session open over the scripted socket, pointer helpers, and a six-racer race to feed it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/host_page.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_rules.h"
#include "race/race_controls.h"
#include "race/race_load.h"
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
    rig->open_session();  // so that sent ops reach the socket
  }
  Main& m() { return *rig->main; }
  RaceHud& hud() { return rig->main->hud; }
  // The state "racing" with the karts free to move.
  void race() {
    m().controls.show_touch_controls = true;
    m().race_load.release_karts();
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
                      {"yaw", std::atan2(120 * std::sin(a), -70 * std::cos(a))},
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

// A race load of the six racers on the oval, the own one (uid 1) first on the grid.
inline Json six_racer_load(int laps = 3) {
  Json racers = Json::array();
  for (int i = 0; i < 6; ++i)
    racers.push_back({{"uid", i + 1}, {"x", 120.0 - 3.0 * (i % 2)}, {"z", -6.0 * (i / 2)}});
  return {{"room", {{"id", 7}, {"mode", "speed"}, {"trackId", "MAP12"}, {"laps", laps}}},
          {"checkpoints", oval_checkpoints()},
          {"racers", racers}};
}

}  // namespace zv::testrig

// presentation/race_hud_widgets.h: the four custom-drawn controls of the race HUD: the minimap,
// the segmented speed dial, the vector icons on the touch pads and the radial speed lines. They
// know nothing of the main scene: they are fed through their few operations and draw only from
// their own members, with the toolkit's vector drawing, into a list they keep between redraws.
//
//   auto* map = hud->add<MinimapWidget>();
//   map->set_checkpoints(jarr(load, "checkpoints"));  // once per race, after it has its size
//   map->update_racers(jarr(snap, "racers"), my_uid);  // per snapshot
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/util/json.h"

namespace zv {

// A control that draws itself only when asked: a redraw request (or a resize, or being shown)
// re-records its commands; every other frame replays the recorded ones.
class HudDrawnControl : public ui::Control {
 public:
  HudDrawnControl();
  void queue_redraw();  // the next frame records the drawing again
  // What the last redraw recorded, in the control's own pixels (tests read it).
  const ui::DrawList& drawn() const { return recorded_; }
  int redraw_requests() const { return redraw_requests_; }  // since construction
  int redraws() const { return redraws_; }                  // recordings made

 protected:
  virtual void draw_widget(ui::DrawList& dl) = 0;  // the widget's draw operation
  void draw(ui::DrawContext& ctx) final;
  void on_resized() override { dirty_ = true; }
  void on_visibility_changed() override { dirty_ = true; }

 private:
  ui::DrawList recorded_;
  bool dirty_ = true;
  int redraw_requests_ = 0, redraws_ = 0;
};

// One racer on the minimap: world x and z.
struct MinimapDot {
  int64_t uid = 0;
  float x = 0, z = 0;
};

// The track line and the racers' dots, fitted once per race into the widget.
class MinimapWidget final : public HudDrawnControl {
 public:
  MinimapWidget() { set_mouse_filter(ui::MouseFilter::ignore); }
  // Fits the checkpoints (arrays [x, y, z]; missing or non-number elements read as 0) into the
  // widget's current size and redraws; fewer than 2 leave the fit as it was and draw no line.
  void set_checkpoints(const Json& checkpoints);
  // Keeps the racers (records with uid, x, z) and the own uid, and redraws.
  void update_racers(const Json& racers, int64_t self_uid);
  // The same once racers_data holds the snapshot's dots.
  void update_racers(int64_t self_uid);
  ui::Vec2 _world_to_map(float world_x, float world_z) const;  // no rotation; +z goes down
  void draw_minimap(ui::DrawList& dl);

  std::vector<ui::Vec2> track_pts;      // the fitted track line, widget pixels
  ui::Vec2 min_xz{-100, -100};          // smallest world x and z of the checkpoints
  float scale_xz = 1.0f;                // pixels per world unit, uniform
  ui::Vec2 offset_px{0, 0};             // centres the fitted track in the widget
  std::vector<MinimapDot> racers_data;  // the racers of the last snapshot, in its order
  int64_t my_uid = -999;                // the own uid, its dot drawn apart; -999 none

 protected:
  void draw_widget(ui::DrawList& dl) override { draw_minimap(dl); }
};

// The speed dial: 20 segments over 160 degrees, coloured by speed zone or boost mode.
class TachometerWidget final : public HudDrawnControl {
 public:
  TachometerWidget() { set_mouse_filter(ui::MouseFilter::ignore); }
  // Stores and redraws unless the speed moved less than 0.8 km/h with the same BoostMode.
  void set_telemetry(float speed_kmh, const std::string& boost_mode);
  void draw_tachometer(ui::DrawList& dl);

  float speed_kmh = 0.0f;
  std::string boost_mode;  // a BoostMode

 protected:
  void draw_widget(ui::DrawList& dl) override { draw_tachometer(dl); }
};

// A vector icon over a touch pad: "left", "right", "drift", "wjet" or "brake"; any other kind
// draws nothing. Set once by the HUD build; it never asks for a redraw itself.
class CockpitIconOverlay final : public HudDrawnControl {
 public:
  CockpitIconOverlay() { set_mouse_filter(ui::MouseFilter::ignore); }
  void draw_cockpit_icon(ui::DrawList& dl);

  std::string icon_kind;
  ui::Color accent{0.16f, 0.88f, 1.0f};

 protected:
  void draw_widget(ui::DrawList& dl) override { draw_cockpit_icon(dl); }
};

// Radial speed lines over the whole screen, stronger with speed and boosts.
class SpeedLinesOverlay final : public HudDrawnControl {
 public:
  SpeedLinesOverlay() { set_mouse_filter(ui::MouseFilter::ignore); }
  // Eases the intensity toward the speed's or the mode's target over dt seconds and advances the
  // phase; redraws while the lines are (or were just) visible. (0, "", 1) drops them at once.
  void set_speed_state(float speed_kmh, const std::string& boost_mode, float dt);
  void draw_speed_lines(ui::DrawList& dl);

  float intensity = 0.0f;  // 0..1
  std::string boost_mode;  // a BoostMode
  float phase = 0.0f;      // grows 26 per second of frames

 protected:
  void draw_widget(ui::DrawList& dl) override { draw_speed_lines(dl); }
};

// The arithmetic behind the drawing, for the widgets and their tests.
namespace hud_draw {
// Lit segments of the dial for a speed: one per 16 km/h, halves up, 0..20.
int tacho_lit_segments(float speed_kmh);
// The colour of lit segment i (0..19) in a BoostMode.
ui::Color tacho_segment_color(int i, const std::string& boost_mode);
// The speed lines' target intensity for a speed and a BoostMode.
float speed_lines_target(float speed_kmh, const std::string& boost_mode);
// n points (n >= 2) of the arc from a0 to a1 degrees (clockwise on screen) around c.
std::vector<ui::Vec2> arc(ui::Vec2 c, float radius, float a0_deg, float a1_deg, int n);
}  // namespace hud_draw

}  // namespace zv

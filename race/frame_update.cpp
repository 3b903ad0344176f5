/*
 * Does the small per-frame jobs around a race: the performance line, the start countdown, turning
 * item boxes, engine sound with speed lines, and chat bubbles over the karts. Each update takes
 * the frame time in seconds and works on state held by other features; only the frame counters and
 * the bubble table are its own. Widgets and nodes are fetched through handles and checked for null
 * on each use, as they may be gone.
 */
#include "race/frame_update.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/util/utf8.h"
#include "lobby/duel_modals.h"
#include "presentation/race_hud.h"
#include "progression/settings.h"
#include "race/race_load.h"
#include "race/race_rules.h"
#include "race/racer_nodes.h"
#include "race/track_prep.h"

namespace zv {

FrameUpdate::FrameUpdate(Main& m) : m_(m) {
  // A kart's bubble may already be gone with its kart, so each handle is checked before the label
  // is freed. The table is cleared last, once no label needs it.
  m_.race_ends.add("frame", [this] {
    for (auto& [uid, b] : _kart_chat_bubbles)
      if (gfx::Label3D* lbl = b.lbl.get()) lbl->free();
    _kart_chat_bubbles.clear();
  });
}

void FrameUpdate::update_fps_line(double dt) {
  _fps_accum += dt;
  _fps_frames += 1;
  // Averages over at least half a second, so the text stays readable: 30 frames in 0.5 s give 60
  // FPS and 16.7 ms.
  if (_fps_accum < 0.5) return;
  const double acc = _fps_accum;
  const int frames = _fps_frames;
  // Reset before the visibility check, so a line switched on later does not average over the time
  // it was hidden.
  _fps_accum = 0.0;
  _fps_frames = 0;
  ui::Label* lbl = m_.kit._lbl_fps_hud.get();
  if (!lbl || !m_.settings._show_fps_hud) return;
  const int fps = static_cast<int>(std::lround(frames / std::max(0.001, acc)));
  const double ms = acc / std::max(1, frames) * 1000.0;
  char head[64];
  std::snprintf(head, sizeof head, "%d FPS • %.1fms", fps, ms);
  std::string text = head;
  if (m_.net.ping_ms > 0)
    text += " | Ping " + std::to_string(m_.net.ping_ms) + "ms" +
            (m_.net.using_direct_ws ? " DIRECT" : " CF");
  text += " [" + utf8_upper(m_.graphics._gfx_profile);
  if (m_.screens.ui_state == UiState::racing && !m_.track_prep._track_chunk_stats.empty())
    text += " | " + m_.track_prep._track_chunk_stats;
  text += "]";
  lbl->set_text(text);
  lbl->set_font_color(fps >= 52   ? ui::Color{0.45f, 1.0f, 0.68f, 1}
                      : fps >= 38 ? ui::Color{1.0f, 0.85f, 0.25f, 1}
                                  : ui::Color{1.0f, 0.36f, 0.32f, 1});
}

void FrameUpdate::update_start_countdown(double dt) {
  RaceLoad& race = m_.race_load;
  // Stops once the time left is 0, so the frame that reaches 0 is the last to set the text.
  if (race.race_can_move() || race.race_countdown_left() <= 0.0) return;
  race.count_down_start(dt);
  // Rounded up: 2.1 s left shows 3, and 0 appears only when the time has run out.
  const int sec = static_cast<int>(std::ceil(race.race_countdown_left()));
  if (ui::Label* lbl = m_.hud.lbl_countdown.get())
    lbl->set_text(sec == 0 ? "GO!!" : std::to_string(sec));
  // The text is set every frame, but the sound goes on only when the race accepts this second as
  // new.
  if (!race.note_countdown_sec(sec)) return;
  const CountdownSound s = countdown_sound(sec);
  if (s.file) m_.assets.play_sfx(s.file, s.pitch, s.volume);
}

void FrameUpdate::update_item_boxes(double dt) {
  for (auto& [id, box] : m_.race_load.prop_box_nodes)
    if (gfx::Node3D* n = box.get()) n->rotation.y += static_cast<float>(2.2 * dt);
}

void FrameUpdate::update_engine_sound_and_speed_lines(double dt) {
  // After the finish (the time trial's wait keeps the race view without its podium) the engine
  // stays silent and the speed lines gone.
  if (m_.race_load.race_over()) return;
  const RacerSnap& own = m_.racers.my_racer_state;
  const float kmh = finite_f32(own.speed_kmh);
  m_.assets.update_engine_rpm(kmh, own.boost, static_cast<float>(dt));
  m_.hud._set_speed_state(kmh, own.boost, static_cast<float>(dt));
}

void FrameUpdate::update_chat_bubbles(double dt) {
  // Erasing yields the next entry, so the iterator is advanced only for bubbles that stay.
  for (auto it = _kart_chat_bubbles.begin(); it != _kart_chat_bubbles.end();) {
    const double left = it->second.t - dt;
    gfx::Label3D* lbl = it->second.lbl.get();
    if (left <= 0.0 || !lbl) {
      if (lbl) lbl->free();
      it = _kart_chat_bubbles.erase(it);
      continue;
    }
    it->second.t = left;
    // Opaque until the last half second: with 0.25 s left the text has alpha 0.5 and the outline
    // 0.48.
    const float a = static_cast<float>(std::clamp(left / 0.5, 0.0, 1.0));
    lbl->modulate.a = a;
    lbl->outline_modulate.a = 0.96f * a;
    ++it;
  }
}

void FrameUpdate::place_kart_bubble(int64_t uid, const std::string& text, int font_size,
                                    int outline_size, gfx::Color color, gfx::Color outline,
                                    double life) {
  auto it = m_.racers.racer_nodes.find(uid);
  if (it == m_.racers.racer_nodes.end()) return;
  gfx::Node3D* root = it->second.root.get();
  if (!root) return;
  // One bubble per kart: a new text replaces the old label at once, whatever life it had left.
  // This comes after the kart checks, so a failed call leaves the old bubble alone.
  if (auto old = _kart_chat_bubbles.find(uid); old != _kart_chat_bubbles.end())
    if (auto* lbl = old->second.lbl.get()) lbl->free();
  // As a child of the kart's root the label moves with it and needs no placing per frame.
  auto* lbl = root->add_child(gfx::make_node<gfx::Label3D>("ChatBubble"));
  lbl->text = text;
  lbl->billboard = gfx::Billboard::enabled;
  lbl->no_depth_test = true;
  lbl->font_size = font_size;
  lbl->outline_size = outline_size;
  lbl->modulate = color;
  lbl->outline_modulate = outline;
  lbl->position = {0, 2.08f, 0};
  _kart_chat_bubbles[uid] = {lbl, life};
}

}  // namespace zv

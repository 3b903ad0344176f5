// race/frame_update.h: the per-frame update's own sections: the FPS and ping line in every frame,
// and in races the start countdown, the item boxes' spin, the engine sound feed and the chat
// bubbles. Main::update_frame calls them in their place among the other features' sections.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/gfx/scene_nodes.h"

namespace zv {

class Main;

// A text bubble over a kart (a quick-chat phrase or a voice chunk).
struct ChatBubble {
  gfx::NodeRef<gfx::Label3D> lbl;  // under the kart's root
  double t = 0.0;                  // s of life left; fades over the last 0.5 s
};

class FrameUpdate {
 public:
  explicit FrameUpdate(Main& m);  // registers its race-end step: the kart bubbles go
  // In every state
  void update_fps_line(double dt);  // rebuilt at most twice a second
  // In the race
  void update_start_countdown(double dt);
  void update_item_boxes(double dt);
  void update_engine_sound_and_speed_lines(double dt);
  void update_chat_bubbles(double dt);
  // Puts `text` over the racer's kart (2.08 m up, facing the camera, over everything) in place of
  // its bubble, living `life` s; nothing when the racer has no node.
  void place_kart_bubble(int64_t uid, const std::string& text, int font_size, int outline_size,
                         gfx::Color color, gfx::Color outline, double life);

  std::map<int64_t, ChatBubble> _kart_chat_bubbles;  // by racer uid; at most one each

 private:
  double _fps_accum = 0.0;  // s since the last FPS line update
  int _fps_frames = 0;      // frames counted since then
  Main& m_;
};

}  // namespace zv

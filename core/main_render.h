// Draws the main scene: the 3D world through the camera, then the UI layer over it. Needs the
// window's GL ES 3.0 context current for its whole life.
#pragma once

#include <memory>

#include "engine/gfx/image.h"
#include "engine/gfx/render_rules.h"
#include "engine/ui/frame_renderer.h"

namespace zv {

class Main;

class MainRenderer {
 public:
  // Null (with a warning) without a usable GL context.
  static std::unique_ptr<MainRenderer> create();
  // One frame into the window: the world at the profile's render scale and multisampling (the
  // scale lowered by dynamic resolution while frames run over budget, and the shadow map with it
  // by scaled_shadow_map_size), then the UI draw list the frame built, always at full size. The
  // frame time is the frame clock's step since the last draw.
  void draw(Main& m, int width, int height);
  // Dynamic resolution on (the default) or off (the world at the profile's scale alone).
  void set_dynamic_resolution(bool on) { dynamic_ = on; }
  float dynamic_scale() const { return dyn_.scale(); }  // per axis, 0.5 to 1
  // The same frame into an offscreen target, read back (top row first).
  gfx::Image screenshot(Main& m, int width, int height);
  // What draw shows (also brings the world's settings in line), and what draws it.
  ui::Frame frame_of(Main& m, int width, int height);
  ui::FrameRenderer& frame() { return *frame_; }

 private:
  MainRenderer() = default;
  std::unique_ptr<ui::FrameRenderer> frame_;
  gfx::DynamicResolution dyn_;  // its range: 0.5 to 1 per axis, times the profile's scale
  bool dynamic_ = true;
  double last_now_ = -1;  // s on the frame clock at the last draw; -1 before the first
};

}  // namespace zv

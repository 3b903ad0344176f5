// Draws the main scene: the 3D world through the camera, then the UI layer over it. Needs the
// window's GL ES 3.0 context current for its whole life.
#pragma once

#include <memory>

#include "engine/gfx/image.h"
#include "engine/ui/frame_renderer.h"

namespace zv {

class Main;

class MainRenderer {
 public:
  // Null (with a warning) without a usable GL context.
  static std::unique_ptr<MainRenderer> create();
  // One frame into the window: the world at the profile's render scale and multisampling, then
  // the UI draw list the frame built.
  void draw(Main& m, int width, int height);
  // The same frame into an offscreen target, read back (top row first).
  gfx::Image screenshot(Main& m, int width, int height);
  // What draw shows (also brings the world's settings in line), and what draws it.
  ui::Frame frame_of(Main& m, int width, int height);
  ui::FrameRenderer& frame() { return *frame_; }

 private:
  MainRenderer() = default;
  std::unique_ptr<ui::FrameRenderer> frame_;
};

}  // namespace zv

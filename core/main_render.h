// Draws the main scene: the 3D world through the camera, then the UI layer over it. Needs the
// window's GL ES 3.0 context current for its whole life.
#pragma once

#include <memory>

#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/image.h"
#include "engine/ui/gl_ui_renderer.h"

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

 private:
  MainRenderer() = default;
  void sync_settings(Main& m);
  std::unique_ptr<gfx::GlRenderer> world_;
  ui::GlUiRenderer ui_;
};

}  // namespace zv

// A whole frame, for the window or as a picture: the 3D world through a camera, then a UI draw
// list over it. Screenshots and off-screen pictures are taken here, so game code and tests make
// no GL call of their own. Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/image.h"
#include "engine/ui/gl_ui_renderer.h"

namespace zv::ui {

// An off-screen RGBA8 colour target of a fixed size.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);  // not ok() without GL or for a size out of 1..8192
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  bool ok() const { return fbo_ != 0; }
  int width() const { return w_; }
  int height() const { return h_; }
  void bind();                 // drawing goes here (whole target) until another is bound
  void clear(const Color& c);  // binds it and fills it
  gfx::Image read();           // what it holds, top row first; empty when not ok()

 private:
  uint32_t fbo_ = 0, rb_ = 0;
  int w_ = 0, h_ = 0;
};

// What one frame shows; missing parts are skipped.
struct Frame {
  const gfx::Node3D* scene = nullptr;
  const gfx::Camera3D* camera = nullptr;  // the world is drawn only with both
  const DrawList* ui = nullptr;
  float ui_scale = 1;         // UI units to pixels
  int width = 0, height = 0;  // pixels
};

class FrameRenderer {
 public:
  // Null (with a warning) without a usable GL ES 3.0 context.
  static std::unique_ptr<FrameRenderer> create();
  gfx::GlRenderer& world() { return *world_; }  // its settings: render scale, multisampling
  GlUiRenderer& ui() { return ui_; }
  // The frame into the window: the world at the world renderer's settings, then the UI. The
  // world is skipped while the UI covers the whole frame with something opaque (a full-screen
  // photo, say), so a hidden world costs neither time nor render targets; under opaque panels
  // it is not shaded.
  void draw(const Frame& f);
  // The same frame into an off-screen target, read back (top row first); black where nothing
  // is drawn. An empty image for a size out of 1..8192.
  gfx::Image capture(const Frame& f);
  // Whether the frame's UI hides the whole world (covers_view with the textures' opacity).
  bool world_hidden(const Frame& f) const;
  // The parts of the frame its UI paints opaque (opaque_regions), in pixels: the world is
  // neither drawn nor shaded there.
  std::vector<gfx::PixelRect> world_cover(const Frame& f) const;

 private:
  FrameRenderer() = default;
  std::unique_ptr<gfx::GlRenderer> world_;
  GlUiRenderer ui_;
};

}  // namespace zv::ui

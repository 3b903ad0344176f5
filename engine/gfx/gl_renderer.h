// The GL ES 3.0 backend: executes a DrawList into its own framebuffers and presents the result.
//
// Frame: shadow map (directional sun, PCF) -> HDR scene at the render scale, MSAA resolved by a
// blit -> sky -> glow (bright pass and blur) -> composite (exposure, tone mapping, colour
// adjustment, sRGB) into an 8-bit target at the output size -> blit to the window.
// Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include <memory>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"

namespace zv::gfx {

struct RenderSettings {
  float render_scale = 1.0f;  // 3D view drawn at this fraction of the output size, then upscaled
  int msaa = 0;               // 0, 2 or 4 samples
  int shadow_map_size = 2048;
};

struct GpuStats {
  uint32_t draw_calls = 0;
  uint32_t instances = 0;
  uint32_t triangles = 0;
  uint32_t uploads = 0;  // meshes and textures sent to the GPU this frame
};

class GlRenderer {
 public:
  // Null (with a warning) when there is no usable GL ES 3.0 context.
  static std::unique_ptr<GlRenderer> create();
  virtual ~GlRenderer() = default;

  virtual void set_settings(const RenderSettings& s) = 0;
  virtual const RenderSettings& settings() const = 0;

  // Builds the draw list for root seen by cam, draws it at width x height and, when present is
  // set, copies the result to the default framebuffer (the window). UI can be drawn after.
  virtual void render(const Node3D& root, const Camera3D& cam, int width, int height,
                      bool present = true) = 0;
  // Draws a list built elsewhere (its view size is the output size).
  virtual void draw(const DrawList& list, bool present = true) = 0;
  // The last drawn frame, read back from the resolved 8-bit target (top row first).
  virtual Image screenshot() = 0;

  virtual const DrawList& last_list() const = 0;
  virtual const GpuStats& stats() const = 0;
};

}  // namespace zv::gfx

// The GL ES 3.0 backend: executes a DrawList into its own framebuffers and presents the result.
//
// Frame: shadow map (directional sun, PCF; made with the first casters) -> opaque geometry into
// an HDR target at the render scale, then the sky at the far plane where nothing covers it,
// multisampled and resolved by a blit (where the driver shades once per pixel; else drawn
// straight into the resolved target) -> the blended queues at the resolved size -> glow at quarter
// and eighth size summed into one quarter-size texture, skipped when nothing can pass its
// threshold -> one composite (exposure, tone mapping and sRGB encoding, colour adjustment)
// straight into the window, or into an 8-bit target for screenshots. A world with nothing to draw
// is the composite alone. Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"

namespace zv::text {
class GlyphAtlas;
}

namespace zv::gfx {

struct RenderSettings {
  float render_scale = 1.0f;  // 3D view drawn at this fraction of the output size, then upscaled
  int msaa = 0;               // 0, 2 or 4 samples asked; none where the driver shades per sample
  int shadow_map_size = 2048;
  // Tests of the multisampled path: samples as asked even where the driver shades per sample.
  bool force_msaa = false;
  // Profiling only: a glFinish after each pass so its time can be told apart (stalls the GPU).
  bool time_passes = false;
};

// The passes of a frame, in order, as timed with time_passes.
enum class RenderPass { shadow, opaque, resolve, blended, glow, composite, count };

struct GpuStats {
  uint32_t draw_calls = 0;
  uint32_t instances = 0;
  uint32_t triangles = 0;
  uint32_t uploads = 0;            // meshes and textures sent to the GPU this frame
  uint64_t target_bytes = 0;       // held in render targets, the shadow map and tables after it
  int samples = 0;                 // of the scene's target this frame (0: not multisampled)
  uint32_t flat_items = 0;         // items shaded by the flat path (takes_flat_path) this frame
  uint32_t shadow_draw_calls = 0;  // of the shadow pass (counted in draw_calls too)
  // With time_passes: wall milliseconds of each pass, indexed by RenderPass (0 when it did not
  // run).
  float pass_ms[(int)RenderPass::count] = {};
};

// Once a frame, by what draws the whole frame: when no GL program has been made for
// TARGET_IDLE_FRAMES frames, lets the driver free its shader compiler's state (several MB on a
// software driver; made again by the next compile) and gives freed memory back to the system.
void release_idle_shader_compiler();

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
  // What something opaque drawn after the world (the UI) will cover, in output pixels from the
  // top left, for the frames from now on: a surface wholly under one rect is skipped, and no
  // pixel under one is shaded. Empty: nothing is covered.
  virtual void set_cover(std::vector<PixelRect> rects) = 0;
  // Draws a list built elsewhere (its view size is the output size).
  virtual void draw(const DrawList& list, bool present = true) = 0;
  // The last drawn frame, read back from the resolved 8-bit target (top row first).
  virtual Image screenshot() = 0;

  virtual const DrawList& last_list() const = 0;
  virtual const GpuStats& stats() const = 0;
  // Whether the driver runs the fragment shader once per sample (by its renderer string or the
  // probe drawn at creation): multisampling is then left off whatever the settings ask.
  virtual bool shades_per_sample() const = 0;
  // The GL texture of a glyph atlas, kept current by another renderer of the same context (the
  // UI's), so that each atlas is uploaded once; unset, the renderer uploads its own copy.
  virtual void share_glyph_textures(std::function<uint32_t(const text::GlyphAtlas&)> source) = 0;
};

}  // namespace zv::gfx

// The CPU half of the renderer: walks the scene, culls against the view (and the sun's shadow
// box), and sorts what is left into queues. No GL here, so scene building, culling and the draw
// list are testable without a GPU; the GL backend (gl_renderer.h) executes the list.
//
// Queues, drawn in this order: opaque (and alpha-scissor) grouped by material and mesh, the groups
// front to back by their nearest far side (floors and walls, far sides away, go last); transparent
// (alpha blend, and labels) back to front; additive, grouped by material and mesh (the sum does not
// depend on order); overlay (no depth test) back to front.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/scene_nodes.h"

namespace zv::gfx {

struct RenderView {
  Mat4 view, proj, view_proj;
  Vec3 position;  // camera in world space
  Vec3 forward;
  float fov = 75, near = 0.05f, far = 4000;
  int width = 1, height = 1;  // target size in pixels
};

struct DrawItem {
  const Mesh* mesh = nullptr;  // null for a label
  uint32_t surface = 0;
  const Material* material = nullptr;  // never null: the default material stands in
  const Label3D* label = nullptr;
  Mat4 world;
  float depth = 0;   // distance along the view direction
  uint64_t key = 0;  // transparent and overlay: scene order, which breaks depth ties
  float far = 0;     // opaque: the far side of its bounding box along the view direction
};

struct LightItem {
  LightType type = LightType::omni;
  Vec3 position;
  Vec3 direction;  // the way the light shines (the node's -z)
  Color color;     // linear
  float energy = 1, range = 5, attenuation = 1, spot_angle = 45, spot_attenuation = 1;
  bool shadow = false;
};

struct ShadowSetup {
  bool enabled = false;
  Mat4 view_proj;             // world to light clip space
  float texel_world = 0.05f;  // metres per shadow-map texel (for biasing)
};

// A part of the output, in pixels from the top left, that something opaque covers (the UI).
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct DrawStats {
  uint32_t nodes_visited = 0;
  uint32_t items_considered = 0;
  uint32_t items_culled = 0;
  uint32_t items_covered = 0;  // in view but wholly under a cover rect (among the culled)
  uint32_t shadow_casters = 0;
};

struct DrawList {
  RenderView view;
  const Environment* env = nullptr;  // the first visible world environment, or none
  std::vector<LightItem> lights;     // directional first, then omni and spot
  int directional = -1;              // index of the sun in lights, or -1
  ShadowSetup shadow;
  std::vector<DrawItem> opaque, transparent, additive, overlay, shadow_casters;
  DrawStats stats;
  void clear();
};

struct DrawListOptions {
  int shadow_map_size = 2048;
  size_t max_local_lights = 8;  // the nearest omni and spot lights are kept
  // Covered parts of the output: a surface wholly inside one is not drawn (it still casts its
  // shadow). Null or empty: none.
  const std::vector<PixelRect>* cover = nullptr;
};

// Builds the list for one camera and target size. Invisible subtrees are skipped.
void build_draw_list(const Node3D& root, const Camera3D& cam, int width, int height, DrawList& out,
                     const DrawListOptions& opts = {});
RenderView make_view(const Camera3D& cam, int width, int height);
// Whether the box, seen in view, lies wholly inside one of the rects (false when any corner is
// at or behind the eye).
bool box_covered(const Aabb& box, const RenderView& view, const std::vector<PixelRect>& rects);
// The renderer's default material (lit white, roughness 1).
const Material& default_material();

// Colour space helpers: colours are authored in sRGB and lit in linear space.
float srgb_to_linear(float c);
Color srgb_to_linear(const Color& c);  // alpha unchanged
float linear_to_srgb(float c);
Color linear_to_srgb(const Color& c);  // alpha unchanged

}  // namespace zv::gfx

// The GL ES 3.0 2D batcher: renders a DrawList into the bound framebuffer. The edges and
// corners of rounded boxes, borders and shadows come from signed-distance shaders; their flat
// middles, and lines, arcs and polygons (antialiased meshes), from a flat-colour program; glyphs
// sample the font atlas (R8) and images are textures resolved by id, both through a one-read
// image program. Batches break on a change of clip, and on a change of program or texture
// unless the command overlaps nothing drawn since that batch.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/vector_mesh.h"

namespace zv::ui {

class GlUiRenderer {
 public:
  GlUiRenderer() = default;
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // Compiles the shader and makes the buffers; false (and a log line) without a usable context.
  bool init();
  // Draws dl over the bound framebuffer of fb_w x fb_h pixels; UI units times scale are pixels.
  void render(const DrawList& dl, int fb_w, int fb_h, float scale);

  // Textures: ids the renderer made itself, or ones the resolver maps to a GL texture name.
  TextureRef upload_rgba(int w, int h, const uint8_t* rgba);  // invalid ref on bad input
  void free_texture(TextureRef t);
  // Maps other ids to GL names (0: skip the quad); unset, engine textures (ui_texture) resolve.
  std::function<uint32_t(const TextureRef&)> resolver;
  // Whether every pixel of the texture is opaque: known for engine textures (ui_texture) while
  // no resolver is set; false for the others.
  bool texture_opaque(const TextureRef& t) const;

  // The GL texture of a glyph atlas, uploaded or brought up to date (the rows changed since)
  // first; the 3D renderer of the same context draws its labels with these too.
  uint32_t atlas_texture(const text::GlyphAtlas* atlas);

  // Where boxes and shadows are at full strength, a flat quad by the flat program, and text at
  // its own size read by the nearest texel (off: every box by the distance shader alone and
  // every read filtered, the picture to compare with).
  bool shortcuts = true;

  int draw_calls() const { return draw_calls_; }  // of the last render
  int quads() const { return quads_; }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly, hw, hh;
    float rad[4];
    float bord[4];
    float br, bg, bb, ba;
    float mode, param;
  };
  enum Kind { IMAGE, SHAPE, SHADOW, FLAT, KINDS };  // the programs
  // The program of a rect command's edges: a box's, or a soft shadow's.
  static int edge_kind(const DrawCmd& c) { return c.shadow_blur > 0 ? SHADOW : SHAPE; }
  // Where a command of a batch draws (UI units): its bounds, less a part inside them it leaves
  // alone (the flat middle of a box drawn around it; empty for none).
  struct Bound {
    Rect2 outer, spared;
  };
  // A run of quads drawn in one call. A few stay open, drawn in order at the end: a command
  // joins the latest that draws it with its program and texture, when nothing of the batches
  // after that one lies under it (their order then does not show), so boxes, icons and labels
  // side by side draw in a few calls.
  struct Batch {
    int kind = SHAPE;
    uint32_t tex = 0;      // images
    bool nearest = false;  // images: read by the nearest texel (text at its own size)
    std::vector<Vertex> verts;
    std::vector<Bound> bounds;  // of its commands
    Rect2 spill;                // past the kept bounds, one box holding the rest
    bool spilled = false;
  };
  static constexpr int OPEN = 8;
  uint32_t texture_for(const TextureRef& t);
  Batch& batch_for(int kind, uint32_t tex, const Rect2& bounds, const Rect2& spared = {},
                   bool nearest = false);
  void make_room(Batch& b);  // draws what a full batch holds
  void push_quad(Batch& b, const Vec2 p[4], const Vec2 uv[4], const Vertex& proto,
                 const Vec2 local[4]);
  void push_path(const DrawList& dl, const DrawCmd& c);
  static Vertex rect_vertex(const DrawCmd& c);  // a box's or a shadow's
  // Part r of a rect command's quad (UI units, before its transform).
  void push_piece(Batch& b, const DrawCmd& c, const Vertex& proto, const Rect2& r);
  // A shadow and the box over it, their shared full-strength part drawn once; false (nothing
  // drawn) when the pair does not qualify.
  bool push_shadowed_box(const DrawCmd& shadow, const DrawCmd& box);
  void push_rect(const DrawCmd& c);
  bool is_plain_pixel_box(const DrawCmd& c) const;
  Rect2 push_flat(const DrawCmd& c, const Color& color, const Rect2& r);
  Rect2 flat_part(const Rect2& across, const Rect2& down, const Transform2D& xf) const;
  Rect2 on_pixel_blocks(const Rect2& r, const Transform2D& xf) const;
  void draw_batch(Batch& b);
  void flush();  // draws the open batches, in order, and closes them
  void set_scissor(const Rect2& r);
  bool ready() const { return vao_ != 0; }

  uint32_t programs_[KINDS] = {};
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  int u_scale_[KINDS] = {-1, -1, -1, -1};
  int u_tex_ = -1;
  int bound_kind_ = IMAGE;
  Batch batches_[OPEN];  // [0, open_) are open, in drawing order
  int open_ = 0;
  Rect2 visible_;                   // the clip in force within the view (UI units)
  std::vector<VectorVertex> mesh_;  // the path being batched
  uint32_t bound_tex_ = 0;
  uint32_t nearest_ = 0;  // the sampler of text at its own size
  bool bound_nearest_ = false;
  int fb_w_ = 0, fb_h_ = 0;
  float scale_ = 1;
  int draw_calls_ = 0, quads_ = 0;
  struct AtlasTex {
    uint32_t tex = 0, version = 0, generation = 0;
  };
  std::unordered_map<const text::GlyphAtlas*, AtlasTex> atlases_;
  std::unordered_map<uint32_t, uint32_t> own_textures_;  // id -> GL name
  uint32_t next_id_ = 1;
};

}  // namespace zv::ui

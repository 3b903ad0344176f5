// The GL ES 3.0 2D batcher: renders a DrawList into the bound framebuffer. Rounded boxes,
// borders and shadows come from one signed-distance shader; glyphs sample the font atlas (R8);
// images are textures resolved by id; lines, arcs and polygons are antialiased meshes drawn
// untextured. Batches break only on texture or clip changes.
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
  uint32_t texture_for(const TextureRef& t);
  uint32_t atlas_texture(const text::GlyphAtlas* atlas);
  void push_quad(const Vec2 p[4], const Vec2 uv[4], const Vertex& proto, const Vec2 local[4]);
  void push_path(const DrawList& dl, const DrawCmd& c);
  void flush();
  void set_scissor(const Rect2& r);

  uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  int u_scale_ = -1, u_tex_ = -1;
  uint32_t white_ = 0;
  std::vector<Vertex> verts_;
  std::vector<VectorVertex> mesh_;  // the path being batched
  uint32_t batch_tex_ = 0, bound_tex_ = 0;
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

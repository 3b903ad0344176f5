// Internal to the GL renderer: the implementation class shared by its files (frame in
// gl_renderer.cpp, targets, scene, label, shadow and post passes in gl_*_pass*.cpp).
// Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/gfx/gl_renderer.h"
#include "engine/text/font.h"

namespace zv::gfx::gl_impl {

// Locations belong to the linked program in id, so the cached list holds only as long as id stays
// the same.
struct Program {
  GLuint id = 0;
  // A few dozen names a program: a linear search by name allocates nothing per frame, where a
  // map keyed by std::string built a string (and for long names a heap block) per lookup.
  std::vector<std::pair<std::string, GLint>> locs;
  // A name that GL does not know gives -1, which is cached like any other. glUniform calls ignore
  // location -1, so callers may set uniforms that a shader variant lacks.
  GLint loc(const char* name) {
    for (const auto& [n, l] : locs)
      if (std::strcmp(n.c_str(), name) == 0) return l;
    GLint l = glGetUniformLocation(id, name);
    locs.emplace_back(name, l);
    return l;
  }
};

// Uniform locations of the scene program, looked up once.
struct SceneLocs {
  GLint view, proj, billboard, fixed_size;
  GLint albedo, vertex_color, tex_is_alpha, metallic, roughness, specular, mr_use, normal_scale,
      emission, clearcoat, rim, unshaded, alpha_scissor, additive;
};

// Owns its GL names but has no destructor: release() must be called before a Target is dropped or
// overwritten, and two copies name the same objects.
struct Target {
  GLuint fbo = 0, color_tex = 0, color_rb = 0, depth_rb = 0;
  int w = 0, h = 0, samples = 0;
  GLenum format = 0;
  // Zero names are skipped and every field is reset afterwards, so a second call does nothing and
  // a released target reads as absent (fbo 0).
  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color_tex) glDeleteTextures(1, &color_tex);
    if (color_rb) glDeleteRenderbuffers(1, &color_rb);
    if (depth_rb) glDeleteRenderbuffers(1, &depth_rb);
    *this = {};
  }
};

struct LabelEntry {
  MeshRef mesh;
  std::string text;
  // An untyped address: it keeps nothing alive and gives no access to a font.
  const void* font = nullptr;
  int size = 0, outline = 0;
  Color mod, outline_mod;
  float pixel_size = 0;
  uint32_t atlas_gen = 0;
  uint32_t frame = 0;
};

// Usable only after init() returns true. render() builds list_ and passes it to draw(), which runs
// the passes; draw() also accepts a list owned by the caller.
class GlRendererImpl : public GlRenderer {
 public:
  // On false the object is simply destroyed: names not yet generated are still 0, which the
  // glDelete calls ignore, apart from programs that did build.
  bool init();
  ~GlRendererImpl() override;

  // Stores a clamped copy, so settings() can differ from what was passed: msaa 3 becomes 2, 8
  // becomes 4 and 1 becomes 0.
  void set_settings(const RenderSettings& s) override;
  const RenderSettings& settings() const override { return settings_; }
  // The list of the last render(); draw() with an outside list leaves it unchanged.
  const DrawList& last_list() const override { return list_; }
  // Cleared at the start of each draw(), so the values describe one frame.
  const GpuStats& stats() const override { return stats_; }

  void render(const Node3D& root, const Camera3D& cam, int width, int height,
              bool present) override;
  void draw(const DrawList& list, bool present) override;
  Image screenshot() override;

 private:
  // --- resources -------------------------------------------------------------------------

  void lookup_scene_locs();
  static GLuint make_1x1(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  static void setup_sampler(GLuint s, GLint min_f, GLint mag_f, float aniso, GLint wrap);
  // Deletes the GL names queued by freed meshes and textures. Runs at the start of a frame and in
  // the destructor, where the context is current.
  void drain_releases();
  GLuint texture(TextureId id, bool& has_mips, bool& repeat);
  const Mesh::GpuSurface* surface_gpu(const Mesh& mesh, uint32_t s);
  void upload_instances(const DrawList& l);
  void bind_instances(size_t first);
  Target make_target(int w, int h, GLenum format, int samples, bool depth, bool texture);
  void ensure_targets(int w3, int h3);

  // --- passes ----------------------------------------------------------------------------

  void shadow_pass(const DrawList& l);
  void set_sky_uniforms(Program& p, const Environment& env);
  void set_frame_uniforms(const DrawList& l, const Environment& env, bool shadow);
  void bind_tex(int unit, TextureId id, GLuint fallback, TextureFilter f);
  void set_material(const Material& m);
  void set_cull(CullMode c);
  void set_blend(const Material& m);
  void draw_queue(const std::vector<DrawItem>& q, size_t first, bool overlay);
  GLuint atlas_texture(const text::GlyphAtlas& atlas);
  void draw_label(const Label3D& l, size_t instance, bool overlay);
  void purge_labels();
  void fullscreen(Target& dst);
  void draw_sky(const DrawList& l, const Environment& env);
  void glow_pass(const Environment& env);
  void blur(Target& a, Target& tmp);
  void composite(const Environment& env, bool glow);

  RenderSettings settings_;
  DrawList list_;
  GpuStats stats_;
  // Raised before a frame's passes run, so a stamp equal to it means "already done this frame".
  uint32_t frame_ = 0;
  int out_w_ = 1, out_h_ = 1;
  bool float_targets_ = false;
  // Stays 1 without the extension, and the samplers then set no anisotropy.
  float max_aniso_ = 1;
  GLint max_samples_ = 0;
  Program scene_, shadow_, sky_, bright_, blur_, composite_;
  SceneLocs sl_{};
  GLuint empty_vao_ = 0, instance_vbo_ = 0, white_ = 0, flat_normal_ = 0;
  GLuint samplers_[6] = {}, clamp_sampler_ = 0;
  Target scene_msaa_, scene_tex_, glow_[4], final_;
  GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
  int shadow_size_ = 0;
  GLuint atlas_tex_ = 0;
  const text::GlyphAtlas* atlas_src_ = nullptr;
  uint32_t atlas_version_ = 0;
  std::unordered_map<uint32_t, LabelEntry> labels_;
  // Scratch arrays, kept between uses so their capacity is reused.
  std::vector<float> inst_, verts_;
  std::vector<uint32_t> idx_;
  // First matrix of each queue in the instance buffer, counted in matrices, not bytes.
  size_t offset_[5] = {};
};

}  // namespace zv::gfx::gl_impl

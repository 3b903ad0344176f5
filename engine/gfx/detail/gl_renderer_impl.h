// Internal to the GL renderer: the implementation class shared by its files (frame in
// gl_renderer.cpp, targets, scene, label, shadow and post passes in gl_*_pass*.cpp).
// Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/gfx/detail/gpu_resources.h"
#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/render_rules.h"
#include "engine/text/font.h"

namespace zv::gfx::gl_impl {

struct Program {
  GLuint id = 0;
  // A few dozen names a program: a linear search by name allocates nothing per frame, where a
  // map keyed by std::string built a string (and for long names a heap block) per lookup.
  std::vector<std::pair<std::string, GLint>> locs;
  GLint loc(const char* name) {
    for (const auto& [n, l] : locs)
      if (std::strcmp(n.c_str(), name) == 0) return l;
    GLint l = glGetUniformLocation(id, name);
    locs.emplace_back(name, l);
    return l;
  }
};

// True when a transform mirrors (its basis has a negative determinant): its triangles wind the
// other way on screen.
bool mirrors(const Mat4& m);

// Uniform locations of a scene program, looked up once.
struct SceneLocs {
  GLint view, proj, billboard, fixed_size;
  GLint albedo, metallic, roughness, specular, mr_use, normal_scale, emission, clearcoat, rim,
      alpha_scissor, additive, occlusion_strength;
};

// One compiled feature set of the scene shader.
struct SceneProgram {
  Program p;
  SceneLocs sl{};
  uint32_t frame = 0;  // the frame its per-frame uniforms were last set for
};

// A framebuffer with a colour attachment (texture, or multisampled renderbuffer) and
// optionally a depth buffer.
struct Target {
  GLuint fbo = 0, color_tex = 0, color_rb = 0, depth_rb = 0;
  int w = 0, h = 0, samples = 0;
  GLenum format = 0;
  void release() {
    glDeleteFramebuffers(1, &fbo);
    GLuint rb[2] = {color_rb, depth_rb};
    glDeleteTextures(1, &color_tex);
    glDeleteRenderbuffers(2, rb);
    *this = {};
  }
};

struct LabelEntry {
  MeshRef mesh;
  std::string text;
  const void* font = nullptr;
  int size = 0, outline = 0;
  Color mod, outline_mod;
  float pixel_size = 0;
  uint32_t atlas_gen = 0;
  uint32_t frame = 0;
};

// What the composite needs to run again for a screenshot of a frame already presented.
struct FrameState {
  bool scene = false;  // the scene targets hold this frame (else the sky alone)
  bool glow = false;   // the glow targets hold this frame's glow
  float gain = 1.0f;   // the scene's factor for a glow folded into the composite
  Environment env;     // a copy: the list's environment may be gone by then
  Mat4 inv_view_proj;
  Vec3 cam_pos;
};

class GlRendererImpl : public GlRenderer {
 public:
  bool init();
  ~GlRendererImpl() override;

  void set_settings(const RenderSettings& s) override;
  const RenderSettings& settings() const override { return settings_; }
  const DrawList& last_list() const override { return list_; }
  const GpuStats& stats() const override { return stats_; }
  bool shades_per_sample() const override { return per_sample_; }
  void share_glyph_textures(std::function<uint32_t(const text::GlyphAtlas&)> source) override {
    atlas_source_ = std::move(source);
  }

  void render(const Node3D& root, const Camera3D& cam, int width, int height,
              bool present) override;
  void draw(const DrawList& list, bool present) override;
  void set_cover(std::vector<PixelRect> rects) override { cover_ = std::move(rects); }
  Image screenshot() override;

 private:
  // --- resources -------------------------------------------------------------------------

  static GLuint make_1x1(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  static void setup_sampler(GLuint s, GLint min_f, GLint mag_f, float aniso, GLint wrap_s,
                            GLint wrap_t);
  void drain_releases();
  bool probe_per_sample_shading();
  void start_pass_timer();
  void end_pass(RenderPass p);  // with time_passes: waits for the GPU and books the time to p
  GLuint texture(TextureId id, bool& has_mips, TextureOptions& opts);
  const Mesh::GpuSurface* surface_gpu(const Mesh& mesh, uint32_t s);
  void upload_instances(const DrawList& l);
  void bind_instances(size_t first);
  Target make_target(int w, int h, GLenum format, int samples, bool depth, bool texture);
  void ensure_scene_targets(int w3, int h3);
  void ensure_glow_targets(int w3, int h3);
  void ensure_shadow_map();
  void release_idle_targets();  // the shadow map and glow targets after frames without them
  uint64_t target_bytes() const;
  void update_sky_table(const Environment& env);
  Program& variant(std::unordered_map<uint32_t, Program>& cache, uint32_t bits, const char* fs,
                   const char* const* names, int count);

  // --- passes ----------------------------------------------------------------------------

  void shadow_pass(const DrawList& l);
  void draw_small_casters();
  void scene_pass(const DrawList& l, int w3, int h3);
  void mask_cover(int w3, int h3);
  void sky_behind(int w3, int h3);
  void resolve_scene(bool depth);
  uint32_t item_features(const DrawItem& it) const;
  bool use_scene_program(uint32_t material_features);
  void set_sky_uniforms(Program& p, const Environment& env);
  void set_frame_uniforms(SceneProgram& sp);
  void bind_tex(int unit, TextureId id, GLuint fallback, TextureFilter f);
  void set_material(const Material& m);
  void set_cull(CullMode c);
  void set_blend(const Material& m);
  void draw_queue(const std::vector<DrawItem>& q, size_t first, bool overlay);
  GLuint atlas_texture(const text::GlyphAtlas& atlas);
  void draw_label(const Label3D& l, size_t instance, bool overlay);
  void purge_labels();
  void fullscreen(GLuint fbo, int w, int h);
  void glow_pass(int w3, int h3);
  bool glow_query_says_dark();
  void blur(Target& a, Target& tmp, float step);
  void composite(Target* dst);
  void composite_into(GLuint fbo, int w, int h, bool same_size);

  RenderSettings settings_;
  DrawList list_;
  std::vector<PixelRect> cover_;  // output pixels, top left origin; what the UI will cover
  GpuStats stats_;
  uint32_t frame_ = 0;
  double pass_t0_ = 0;  // seconds on the steady clock when the running pass started
  int out_w_ = 1, out_h_ = 1;
  std::vector<GLenum> hdr_formats_;  // colour formats for HDR targets, best first
  float max_aniso_ = 1;
  GLint max_samples_ = 0;
  bool per_sample_ = false;  // the driver shades every sample (no multisampling then)
  std::unordered_map<uint32_t, SceneProgram> scene_progs_;
  std::unordered_map<uint32_t, Program> bright_progs_, composite_progs_;
  Program shadow_, shadow_mask_, blur_;
  SceneProgram* cur_ = nullptr;  // the scene program in use during the scene pass
  uint32_t frame_features_ = 0;  // scene features the frame sets (lights, shadow, fog, sky)
  const DrawList* frame_list_ = nullptr;
  FrameState fs_;
  bool final_current_ = false;  // final_ holds the last frame
  GLuint empty_vao_ = 0, instance_vbo_ = 0, white_ = 0, flat_normal_ = 0;
  // Nearest, linear and mipmapped-anisotropic, each with the nine pairs of wrap modes:
  // [filter * 9 + wrap_s * 3 + wrap_t].
  GLuint samplers_[27] = {}, clamp_sampler_ = 0;
  Target scene_msaa_, scene_tex_, glow_[4], final_;
  Target scaled_;  // the composite at the scene's size, when it is stretched to the frame
  GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
  TexelRect shadow_rect_{};  // of the map, this frame's casters' (shadow_caster_rect)
  // The small shadow casters of a frame placed in the world, one index list per cull mode
  // (indexed by CullMode), drawn from one buffer (shadow_pass).
  GLuint caster_vao_ = 0, caster_vbo_ = 0, caster_ibo_ = 0;
  std::vector<float> caster_pos_;
  std::vector<uint32_t> caster_idx_[3];
  int shadow_size_ = 0;
  bool shadow_used_ = false;             // this frame drew the shadow map
  int shadow_idle_ = 0, glow_idle_ = 0;  // frames since the shadow map or glow targets were used
  GLuint sky_tex_ = 0;
  using SkyKey = std::array<float, 23>;
  SkyKey sky_key_{};   // the inputs the tables were made from
  float sky_max_ = 0;  // brightest channel of the sky table
  GLuint glow_query_[2] = {};
  bool glow_query_pending_[2] = {};
  bool glow_dark_ = false;  // the last answered query saw nothing over the threshold
  std::function<uint32_t(const text::GlyphAtlas&)> atlas_source_;  // set: its textures are used
  GLuint atlas_tex_ = 0;
  const text::GlyphAtlas* atlas_src_ = nullptr;
  uint32_t atlas_version_ = 0;
  std::unordered_map<uint32_t, LabelEntry> labels_;
  std::vector<float> inst_, verts_, table_;
  std::vector<uint32_t> idx_;
  size_t offset_[5] = {};
};

}  // namespace zv::gfx::gl_impl

#include "engine/gfx/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/gfx/gl_program.h"
#include "engine/gfx/gl_shaders.h"
#include "engine/gfx/gl_textures.h"
#include "engine/gfx/label_geometry.h"
#include "engine/text/font.h"
#include "engine/util/log.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace zv::gfx {

namespace {

constexpr int MAX_LIGHTS = 8;
constexpr GLsizei VERTEX_STRIDE = 12 * sizeof(float);  // pos 3, normal 3, uv 2, colour 4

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

// Uniform locations of the scene program, looked up once.
struct SceneLocs {
  GLint view, proj, billboard, fixed_size;
  GLint albedo, vertex_color, tex_is_alpha, metallic, roughness, specular, mr_use, normal_scale,
      emission, clearcoat, rim, unshaded, alpha_scissor, additive;
};

struct Target {
  GLuint fbo = 0, color_tex = 0, color_rb = 0, depth_rb = 0;
  int w = 0, h = 0, samples = 0;
  GLenum format = 0;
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
  const void* font = nullptr;
  int size = 0, outline = 0;
  Color mod, outline_mod;
  float pixel_size = 0;
  uint32_t atlas_gen = 0;
  uint32_t frame = 0;
};

class GlRendererImpl : public GlRenderer {
 public:
  bool init() {
    std::string ext;
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
      ext += reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
      ext += ' ';
    }
    float_targets_ = ext.find("GL_EXT_color_buffer_float") != std::string::npos;
    if (ext.find("GL_EXT_texture_filter_anisotropic") != std::string::npos)
      glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT */, &max_aniso_);
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);

    scene_.id = make_gl_program(shaders::SCENE_VS, shaders::SCENE_FS, "gfx");
    shadow_.id = make_gl_program(shaders::SHADOW_VS, shaders::SHADOW_FS, "gfx");
    sky_.id = make_gl_program(shaders::FULLSCREEN_VS, shaders::SKY_FS, "gfx");
    bright_.id = make_gl_program(shaders::FULLSCREEN_VS, shaders::BRIGHT_FS, "gfx");
    blur_.id = make_gl_program(shaders::FULLSCREEN_VS, shaders::BLUR_FS, "gfx");
    composite_.id = make_gl_program(shaders::FULLSCREEN_VS, shaders::COMPOSITE_FS, "gfx");
    if (!scene_.id || !shadow_.id || !sky_.id || !bright_.id || !blur_.id || !composite_.id)
      return false;
    lookup_scene_locs();

    glGenVertexArrays(1, &empty_vao_);
    glGenBuffers(1, &instance_vbo_);
    white_ = make_1x1(255, 255, 255, 255);
    flat_normal_ = make_1x1(128, 128, 255, 255);
    // Nearest, linear and mipmapped-anisotropic; the second three clamp to the edge.
    glGenSamplers(6, samplers_);
    for (int w = 0; w < 2; ++w) {
      GLint wrap = w == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      setup_sampler(samplers_[w * 3 + 0], GL_NEAREST, GL_NEAREST, 1, wrap);
      setup_sampler(samplers_[w * 3 + 1], GL_LINEAR, GL_LINEAR, 1, wrap);
      setup_sampler(samplers_[w * 3 + 2], GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR,
                    std::min(8.0f, max_aniso_), wrap);
    }
    glGenSamplers(1, &clamp_sampler_);
    glSamplerParameteri(clamp_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clamp_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clamp_sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clamp_sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return glGetError() == GL_NO_ERROR;
  }

  ~GlRendererImpl() override {
    for (Target* t :
         {&scene_msaa_, &scene_tex_, &glow_[0], &glow_[1], &glow_[2], &glow_[3], &final_})
      t->release();
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_tex_) glDeleteTextures(1, &shadow_tex_);
    for (Program* p : {&scene_, &shadow_, &sky_, &bright_, &blur_, &composite_})
      if (p->id) glDeleteProgram(p->id);
    glDeleteVertexArrays(1, &empty_vao_);
    glDeleteBuffers(1, &instance_vbo_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &flat_normal_);
    if (atlas_tex_) glDeleteTextures(1, &atlas_tex_);
    glDeleteSamplers(6, samplers_);
    glDeleteSamplers(1, &clamp_sampler_);
    labels_.clear();
    drain_releases();
  }

  void set_settings(const RenderSettings& s) override {
    settings_ = s;
    settings_.render_scale = std::clamp(s.render_scale, 0.25f, 2.0f);
    settings_.msaa = s.msaa >= 4 ? 4 : s.msaa >= 2 ? 2 : 0;
    settings_.shadow_map_size = std::clamp(s.shadow_map_size, 256, 4096);
  }
  const RenderSettings& settings() const override { return settings_; }
  const DrawList& last_list() const override { return list_; }
  const GpuStats& stats() const override { return stats_; }

  void render(const Node3D& root, const Camera3D& cam, int width, int height,
              bool present) override {
    DrawListOptions o;
    o.shadow_map_size = settings_.shadow_map_size;
    build_draw_list(root, cam, width, height, list_, o);
    draw(list_, present);
  }

  void draw(const DrawList& list, bool present) override {
    stats_ = {};
    ++frame_;
    drain_releases();
    out_w_ = list.view.width;
    out_h_ = list.view.height;
    int w3 = std::max(1, (int)std::lround(out_w_ * settings_.render_scale));
    int h3 = std::max(1, (int)std::lround(out_h_ * settings_.render_scale));
    ensure_targets(w3, h3);
    upload_instances(list);
    const Environment* env = list.env;
    static const Environment no_env;
    if (!env) env = &no_env;

    bool shadow = list.shadow.enabled && !list.shadow_casters.empty();
    if (shadow) shadow_pass(list);

    glBindFramebuffer(GL_FRAMEBUFFER, scene_msaa_.fbo ? scene_msaa_.fbo : scene_tex_.fbo);
    glViewport(0, 0, w3, h3);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Color bg = srgb_to_linear(env->background_color);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    glUseProgram(scene_.id);
    set_frame_uniforms(list, *env, shadow);
    glDisable(GL_BLEND);
    draw_queue(list.opaque, offset_[0], false);
    draw_sky(list, *env);
    glUseProgram(scene_.id);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    draw_queue(list.transparent, offset_[1], false);
    draw_queue(list.additive, offset_[2], false);
    glDisable(GL_DEPTH_TEST);
    draw_queue(list.overlay, offset_[3], true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);

    if (scene_msaa_.fbo) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_msaa_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_tex_.fbo);
      glBlitFramebuffer(0, 0, w3, h3, 0, 0, w3, h3, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    bool glow = env->glow_enabled && env->glow_intensity > 0 && glow_[0].fbo;
    if (glow) glow_pass(*env);
    composite(*env, glow);
    if (present) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, out_w_, out_h_, 0, 0, out_w_, out_h_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    purge_labels();
  }

  Image screenshot() override {
    Image img;
    if (!final_.fbo) return img;
    img.width = final_.w;
    img.height = final_.h;
    img.rgba.resize((size_t)img.width * img.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom.
    size_t row = (size_t)img.width * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < img.height / 2; ++y) {
      uint8_t* a = &img.rgba[y * row];
      uint8_t* b = &img.rgba[(img.height - 1 - y) * row];
      std::memcpy(tmp.data(), a, row);
      std::memcpy(a, b, row);
      std::memcpy(b, tmp.data(), row);
    }
    return img;
  }

 private:
  // --- resources -------------------------------------------------------------------------

  void lookup_scene_locs() {
    Program& p = scene_;
    sl_ = {p.loc("u_view"),         p.loc("u_proj"),          p.loc("u_billboard"),
           p.loc("u_fixed_size"),   p.loc("u_albedo"),        p.loc("u_vertex_color"),
           p.loc("u_tex_is_alpha"), p.loc("u_metallic"),      p.loc("u_roughness"),
           p.loc("u_specular"),     p.loc("u_mr_use"),        p.loc("u_normal_scale"),
           p.loc("u_emission"),     p.loc("u_clearcoat"),     p.loc("u_rim"),
           p.loc("u_unshaded"),     p.loc("u_alpha_scissor"), p.loc("u_additive")};
    glUseProgram(p.id);
    glUniform1i(p.loc("u_albedo_tex"), 0);
    glUniform1i(p.loc("u_mr_tex"), 1);
    glUniform1i(p.loc("u_normal_tex"), 2);
    glUniform1i(p.loc("u_emission_tex"), 3);
    glUniform1i(p.loc("u_shadow_map"), 4);
    glUseProgram(0);
  }

  static GLuint make_1x1(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint t;
    uint8_t px[4] = {r, g, b, a};
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return t;
  }

  static void setup_sampler(GLuint s, GLint min_f, GLint mag_f, float aniso, GLint wrap) {
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min_f);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag_f);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    if (aniso > 1) glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
  }

  void drain_releases() {
    release_freed_gl_textures();
    auto& m = released_gpu_meshes();
    if (!m.vaos.empty()) glDeleteVertexArrays((GLsizei)m.vaos.size(), m.vaos.data());
    if (!m.buffers.empty()) glDeleteBuffers((GLsizei)m.buffers.size(), m.buffers.data());
    m.vaos.clear();
    m.buffers.clear();
  }

  GLuint texture(TextureId id, bool& has_mips, bool& repeat) {
    return ensure_gl_texture(id, &has_mips, &stats_.uploads, &repeat);
  }

  const Mesh::GpuSurface* surface_gpu(const Mesh& mesh, uint32_t s) {
    if (mesh.gpu.size() != mesh.surfaces.size()) mesh.gpu.resize(mesh.surfaces.size());
    Mesh::GpuSurface& g = mesh.gpu[s];
    if (g.vao && g.version == mesh.version()) return &g;
    const SurfaceArrays& a = mesh.surfaces[s].arrays;
    if (!a.is_consistent() || a.positions.empty()) return nullptr;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      const char* off = nullptr;
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off + 12);
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off + 24);
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, off + 32);
      for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
      }
    } else {
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    size_t n = a.positions.size();
    verts_.resize(n * 12);
    for (size_t i = 0; i < n; ++i) {
      float* v = &verts_[i * 12];
      const Vec3& p = a.positions[i];
      Vec3 nn = a.normals.empty() ? Vec3{0, 1, 0} : a.normals[i];
      Vec2 uv = a.uvs.empty() ? Vec2{} : a.uvs[i];
      Color c = a.colors.empty() ? Color{} : a.colors[i];
      float vals[12] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
      std::memcpy(v, vals, sizeof(vals));
    }
    glBufferData(GL_ARRAY_BUFFER, verts_.size() * sizeof(float), verts_.data(), GL_DYNAMIC_DRAW);
    idx_.clear();
    if (a.indices.empty()) {
      idx_.resize(n);
      for (size_t i = 0; i < n; ++i) idx_[i] = (uint32_t)i;
    } else {
      idx_ = a.indices;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx_.size() * 4, idx_.data(), GL_DYNAMIC_DRAW);
    g.count = (uint32_t)idx_.size();
    g.version = mesh.version();
    ++stats_.uploads;
    return &g;
  }

  // Every matrix of the frame in one buffer, in queue order: a batch is a run of items.
  void upload_instances(const DrawList& l) {
    inst_.clear();
    const std::vector<DrawItem>* qs[5] = {&l.opaque, &l.transparent, &l.additive, &l.overlay,
                                          &l.shadow_casters};
    for (int q = 0; q < 5; ++q) {
      offset_[q] = inst_.size() / 16;
      for (const DrawItem& it : *qs[q]) inst_.insert(inst_.end(), it.world.m, it.world.m + 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    glBufferData(GL_ARRAY_BUFFER, inst_.size() * sizeof(float), inst_.data(), GL_STREAM_DRAW);
  }

  void bind_instances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    const char* base = reinterpret_cast<const char*>(first * 64);
    for (int i = 0; i < 4; ++i)
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, 64, base + i * 16);
  }

  Target make_target(int w, int h, GLenum format, int samples, bool depth, bool texture) {
    Target t;
    t.w = w;
    t.h = h;
    t.samples = samples;
    t.format = format;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (texture) {
      glGenTextures(1, &t.color_tex);
      glBindTexture(GL_TEXTURE_2D, t.color_tex);
      glTexStorage2D(GL_TEXTURE_2D, 1, format, w, h);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color_tex, 0);
    } else {
      glGenRenderbuffers(1, &t.color_rb);
      glBindRenderbuffer(GL_RENDERBUFFER, t.color_rb);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color_rb);
    }
    if (depth) {
      glGenRenderbuffers(1, &t.depth_rb);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth_rb);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth_rb);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) t.release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
  }

  void ensure_targets(int w3, int h3) {
    int samples = std::min(settings_.msaa, max_samples_);
    GLenum hdr = float_targets_ ? GL_RGBA16F : GL_RGBA8;
    if (scene_tex_.w != w3 || scene_tex_.h != h3 || scene_msaa_.samples != samples ||
        (samples > 0) != (scene_msaa_.fbo != 0)) {
      scene_tex_.release();
      scene_msaa_.release();
      for (Target& g : glow_) g.release();
      scene_tex_ = make_target(w3, h3, hdr, 0, samples == 0, true);
      if (!scene_tex_.fbo && hdr != GL_RGBA8) {
        float_targets_ = false;
        hdr = GL_RGBA8;
        scene_tex_ = make_target(w3, h3, hdr, 0, samples == 0, true);
      }
      if (samples > 0) {
        scene_msaa_ = make_target(w3, h3, hdr, samples, true, false);
        // Without a multisampled target, draw straight into the texture (needs its own depth).
        if (!scene_msaa_.fbo) {
          scene_tex_.release();
          scene_tex_ = make_target(w3, h3, hdr, 0, true, true);
        }
      }
      int gw = std::max(1, w3 / 2), gh = std::max(1, h3 / 2);
      glow_[0] = make_target(gw, gh, hdr, 0, false, true);
      glow_[1] = make_target(gw, gh, hdr, 0, false, true);
      glow_[2] = make_target(std::max(1, gw / 2), std::max(1, gh / 2), hdr, 0, false, true);
      glow_[3] = make_target(std::max(1, gw / 2), std::max(1, gh / 2), hdr, 0, false, true);
    }
    if (final_.w != out_w_ || final_.h != out_h_) {
      final_.release();
      final_ = make_target(out_w_, out_h_, GL_RGBA8, 0, false, true);
    }
    int sm = settings_.shadow_map_size;
    if (shadow_size_ != sm) {
      if (!shadow_tex_) glGenTextures(1, &shadow_tex_);
      if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
      // A fresh texture object: storage made with glTexStorage2D cannot be resized.
      glDeleteTextures(1, &shadow_tex_);
      glGenTextures(1, &shadow_tex_);
      glBindTexture(GL_TEXTURE_2D, shadow_tex_);
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, sm, sm);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
      GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      shadow_size_ = sm;
    }
  }

  // --- passes ----------------------------------------------------------------------------

  void shadow_pass(const DrawList& l) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.loc("u_light_vp"), 1, GL_FALSE, l.shadow.view_proj.m);
    const auto& q = l.shadow_casters;
    for (size_t i = 0; i < q.size();) {
      size_t j = i + 1;
      while (j < q.size() && q[j].mesh == q[i].mesh && q[j].surface == q[i].surface) ++j;
      const Mesh::GpuSurface* g = surface_gpu(*q[i].mesh, q[i].surface);
      if (g && q[i].mesh->surfaces[q[i].surface].arrays.primitive == PrimitiveType::triangles) {
        glBindVertexArray(g->vao);
        bind_instances(offset_[4] + i);
        glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, (GLsizei)(j - i));
        ++stats_.draw_calls;
      }
      i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void set_sky_uniforms(Program& p, const Environment& env) {
    glUniform1i(p.loc("u_has_sky"), env.sky ? 1 : 0);
    if (env.sky) {
      const ProceduralSky& s = *env.sky;
      auto put = [&](const char* n, const Color& c) {
        Color l = srgb_to_linear(c);
        glUniform3f(p.loc(n), l.r * s.energy, l.g * s.energy, l.b * s.energy);
      };
      put("u_sky_top", s.top);
      put("u_sky_horizon", s.horizon);
      put("u_sky_ground_h", s.ground_horizon);
      put("u_sky_ground_b", s.ground_bottom);
      glUniform2f(p.loc("u_sky_curve"), std::max(0.001f, s.curve),
                  std::max(0.001f, s.ground_curve));
    }
    Color bg = srgb_to_linear(env.background_color);
    glUniform3f(p.loc("u_bg_color"), bg.r, bg.g, bg.b);
  }

  void set_frame_uniforms(const DrawList& l, const Environment& env, bool shadow) {
    Program& p = scene_;
    glUniformMatrix4fv(sl_.view, 1, GL_FALSE, l.view.view.m);
    glUniformMatrix4fv(sl_.proj, 1, GL_FALSE, l.view.proj.m);
    glUniform3f(p.loc("u_cam_pos"), l.view.position.x, l.view.position.y, l.view.position.z);
    set_sky_uniforms(p, env);
    Color amb = srgb_to_linear(env.ambient_color);
    float e = env.ambient_source == AmbientSource::disabled ? 0.0f : env.ambient_energy;
    glUniform3f(p.loc("u_amb_color"), amb.r * e, amb.g * e, amb.b * e);
    glUniform2f(p.loc("u_amb_sky"),
                env.ambient_source == AmbientSource::sky
                    ? std::clamp(env.ambient_sky_contribution, 0.0f, 1.0f)
                    : 0.0f,
                env.ambient_source == AmbientSource::disabled ? 0.0f : env.ambient_energy);
    glUniform1i(p.loc("u_reflect_sky"), env.reflection_source == ReflectionSource::sky ? 1 : 0);
    Color fog = srgb_to_linear(env.fog_color);
    glUniform4f(p.loc("u_fog"), fog.r, fog.g, fog.b, env.fog_enabled ? 1.0f : 0.0f);
    glUniform3f(p.loc("u_fog_params"), std::max(0.0f, env.fog_density), env.fog_depth_begin,
                env.fog_depth_end);

    int dir = l.directional;
    glUniform1i(p.loc("u_dir_on"), dir >= 0 ? 1 : 0);
    if (dir >= 0) {
      const LightItem& s = l.lights[dir];
      glUniform3f(p.loc("u_dir_dir"), s.direction.x, s.direction.y, s.direction.z);
      glUniform3f(p.loc("u_dir_color"), s.color.r * s.energy, s.color.g * s.energy,
                  s.color.b * s.energy);
    }
    float pos[MAX_LIGHTS * 4] = {}, col[MAX_LIGHTS * 4] = {}, spot[MAX_LIGHTS * 4] = {},
                           satt[MAX_LIGHTS] = {};
    int n = 0;
    for (size_t i = 0; i < l.lights.size() && n < MAX_LIGHTS; ++i) {
      const LightItem& li = l.lights[i];
      if (li.type == LightType::directional) continue;
      float* pp = &pos[n * 4];
      pp[0] = li.position.x, pp[1] = li.position.y, pp[2] = li.position.z, pp[3] = li.range;
      float* cc = &col[n * 4];
      cc[0] = li.color.r * li.energy, cc[1] = li.color.g * li.energy,
      cc[2] = li.color.b * li.energy;
      cc[3] = li.attenuation;
      float* ss = &spot[n * 4];
      ss[0] = li.direction.x, ss[1] = li.direction.y, ss[2] = li.direction.z;
      ss[3] = li.type == LightType::spot
                  ? std::cos(deg_to_rad(std::clamp(li.spot_angle, 0.1f, 90.0f)))
                  : -2.0f;
      satt[n] = std::max(0.01f, li.spot_attenuation);
      ++n;
    }
    glUniform1i(p.loc("u_num_lights"), n);
    glUniform4fv(p.loc("u_l_pos"), MAX_LIGHTS, pos);
    glUniform4fv(p.loc("u_l_color"), MAX_LIGHTS, col);
    glUniform4fv(p.loc("u_l_spot"), MAX_LIGHTS, spot);
    glUniform1fv(p.loc("u_l_spot_att"), MAX_LIGHTS, satt);
    glUniform1i(p.loc("u_shadow_on"), shadow ? 1 : 0);
    glUniformMatrix4fv(p.loc("u_shadow_vp"), 1, GL_FALSE, l.shadow.view_proj.m);
    glUniform1f(p.loc("u_shadow_texel"), l.shadow.texel_world);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glActiveTexture(GL_TEXTURE0);
  }

  void bind_tex(int unit, TextureId id, GLuint fallback, TextureFilter f) {
    bool mips = false, repeat = true;
    GLuint t = texture(id, mips, repeat);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, t ? t : fallback);
    int s = f == TextureFilter::nearest ? 0 : (f == TextureFilter::linear || !mips || !t) ? 1 : 2;
    glBindSampler(unit, samplers_[s + (repeat ? 0 : 3)]);
  }

  void set_material(const Material& m) {
    Color a = srgb_to_linear(m.albedo);
    glUniform4f(sl_.albedo, a.r, a.g, a.b, a.a);
    glUniform1i(sl_.vertex_color, m.vertex_color_use_as_albedo ? 1 : 0);
    glUniform1i(sl_.tex_is_alpha, 0);
    glUniform1f(sl_.metallic, m.metallic);
    glUniform1f(sl_.roughness, m.roughness);
    glUniform1f(sl_.specular, m.specular);
    glUniform2f(sl_.mr_use, is_valid(m.metallic_texture) ? 1.0f : 0.0f,
                is_valid(m.roughness_texture) ? 1.0f : 0.0f);
    glUniform1f(sl_.normal_scale,
                is_valid(m.normal_texture) ? std::max(0.001f, m.normal_scale) : 0.0f);
    Color e = srgb_to_linear(m.emission);
    float en = m.emission_enabled ? m.emission_energy : 0.0f;
    glUniform3f(sl_.emission, e.r * en, e.g * en, e.b * en);
    glUniform2f(sl_.clearcoat, m.clearcoat_enabled ? m.clearcoat : 0.0f, m.clearcoat_roughness);
    glUniform2f(sl_.rim, m.rim_enabled ? m.rim : 0.0f, m.rim_tint);
    glUniform1i(sl_.unshaded, m.shading == Shading::unshaded ? 1 : 0);
    glUniform1f(sl_.alpha_scissor,
                m.transparency == Transparency::alpha_scissor ? m.alpha_scissor : -1.0f);
    glUniform1i(sl_.additive, m.blend == BlendMode::add ? 1 : 0);
    glUniform1i(sl_.billboard, (int)m.billboard);
    glUniform1i(sl_.fixed_size, 0);
    bind_tex(0, m.albedo_texture, white_, m.filter);
    bind_tex(1, is_valid(m.metallic_texture) ? m.metallic_texture : m.roughness_texture, white_,
             m.filter);
    bind_tex(2, m.normal_texture, flat_normal_, m.filter);
    bind_tex(3, m.emission_texture, white_, m.filter);
    glActiveTexture(GL_TEXTURE0);
    set_cull(m.cull);
    set_blend(m);
  }

  void set_cull(CullMode c) {
    if (c == CullMode::disabled) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(c == CullMode::back ? GL_BACK : GL_FRONT);
    }
  }

  void set_blend(const Material& m) {
    if (!m.is_blended()) return;
    if (m.blend == BlendMode::add)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  void draw_queue(const std::vector<DrawItem>& q, size_t first, bool overlay) {
    const Material* bound = nullptr;
    for (size_t i = 0; i < q.size();) {
      const DrawItem& it = q[i];
      if (it.label) {
        draw_label(*it.label, first + i, overlay);
        bound = nullptr;
        ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < q.size() && !q[j].label && q[j].mesh == it.mesh && q[j].surface == it.surface &&
             q[j].material == it.material)
        ++j;
      const Mesh::GpuSurface* g = surface_gpu(*it.mesh, it.surface);
      if (g) {
        if (it.material != bound) {
          set_material(*it.material);
          bound = it.material;
          if (overlay && !it.material->is_blended())
            glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
        }
        glBindVertexArray(g->vao);
        bind_instances(first + i);
        GLenum mode = it.mesh->surfaces[it.surface].arrays.primitive == PrimitiveType::lines
                          ? GL_LINES
                          : GL_TRIANGLES;
        glDrawElementsInstanced(mode, g->count, GL_UNSIGNED_INT, nullptr, (GLsizei)(j - i));
        ++stats_.draw_calls;
        stats_.instances += (uint32_t)(j - i);
        if (mode == GL_TRIANGLES) stats_.triangles += g->count / 3 * (uint32_t)(j - i);
      }
      i = j;
    }
  }

  GLuint atlas_texture(const text::GlyphAtlas& atlas) {
    if (!atlas_tex_ || atlas_src_ != &atlas || atlas_version_ != atlas.version()) {
      if (!atlas_tex_) glGenTextures(1, &atlas_tex_);
      glBindTexture(GL_TEXTURE_2D, atlas_tex_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED,
                   GL_UNSIGNED_BYTE, atlas.pixels());
      atlas_src_ = &atlas;
      atlas_version_ = atlas.version();
      ++stats_.uploads;
    }
    return atlas_tex_;
  }

  void draw_label(const Label3D& l, size_t instance, bool overlay) {
    const std::shared_ptr<text::Font>& font = l.font ? l.font : default_label_font();
    if (!font) return;
    LabelEntry& e = labels_[l.id().index];
    uint32_t gen = font->atlas().generation();
    if (!e.mesh || e.text != l.text || e.font != font.get() || e.size != l.font_size ||
        e.outline != l.outline_size || !(e.mod == l.modulate) ||
        !(e.outline_mod == l.outline_modulate) || e.pixel_size != l.pixel_size ||
        e.atlas_gen != gen) {
      SurfaceArrays arrays;
      uint32_t used = 0;
      build_label_geometry(l, arrays, used);
      if (!e.mesh) e.mesh = std::make_shared<Mesh>();
      e.mesh->surfaces.clear();
      e.mesh->add_surface(std::move(arrays));
      e.text = l.text;
      e.font = font.get();
      e.size = l.font_size;
      e.outline = l.outline_size;
      e.mod = l.modulate;
      e.outline_mod = l.outline_modulate;
      e.pixel_size = l.pixel_size;
      e.atlas_gen = font->atlas().generation();
    }
    e.frame = frame_;
    if (e.mesh->surfaces.empty() || e.mesh->surfaces[0].arrays.positions.empty()) return;
    const Mesh::GpuSurface* g = surface_gpu(*e.mesh, 0);
    if (!g) return;
    GLuint atlas = atlas_texture(font->atlas());
    glUniform4f(sl_.albedo, 1, 1, 1, 1);
    glUniform1i(sl_.vertex_color, 1);
    glUniform1i(sl_.tex_is_alpha, 1);
    glUniform1i(sl_.unshaded, 1);
    glUniform1f(sl_.alpha_scissor, -1.0f);
    glUniform1i(sl_.additive, 0);
    glUniform1i(sl_.billboard, (int)l.billboard);
    glUniform1i(sl_.fixed_size, l.fixed_size ? 1 : 0);
    glUniform3f(sl_.emission, 0, 0, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindSampler(0, clamp_sampler_);
    set_cull(l.double_sided ? CullMode::disabled : CullMode::back);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (overlay) glDisable(GL_DEPTH_TEST);
    glBindVertexArray(g->vao);
    bind_instances(instance);
    glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, 1);
    ++stats_.draw_calls;
    ++stats_.instances;
  }

  void purge_labels() {
    if (frame_ % 120 != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
      if (frame_ - it->second.frame > 120)
        it = labels_.erase(it);
      else
        ++it;
    }
  }

  void fullscreen(Target& dst) {
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, dst.w, dst.h);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
  }

  void draw_sky(const DrawList& l, const Environment& env) {
    glUseProgram(sky_.id);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    Mat4 inv = inverse(l.view.view_proj);
    glUniformMatrix4fv(sky_.loc("u_inv_view_proj"), 1, GL_FALSE, inv.m);
    glUniform3f(sky_.loc("u_cam_pos"), l.view.position.x, l.view.position.y, l.view.position.z);
    set_sky_uniforms(sky_, env);
    Color fog = srgb_to_linear(env.fog_color);
    glUniform4f(sky_.loc("u_fog"), fog.r, fog.g, fog.b,
                env.fog_enabled ? std::clamp(env.fog_sky_affect, 0.0f, 1.0f) : 0.0f);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);  // at depth 1: only where nothing was drawn
    ++stats_.draw_calls;
    glDepthMask(GL_TRUE);
  }

  void glow_pass(const Environment& env) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clamp_sampler_);
    glUseProgram(bright_.id);
    glUniform1i(bright_.loc("u_src"), 0);
    glBindTexture(GL_TEXTURE_2D, scene_tex_.color_tex);
    glUniform2f(bright_.loc("u_texel"), 1.0f / scene_tex_.w, 1.0f / scene_tex_.h);
    glUniform3f(bright_.loc("u_glow"), env.glow_hdr_threshold, env.glow_strength, env.glow_bloom);
    fullscreen(glow_[0]);
    blur(glow_[0], glow_[1]);
    // Quarter size: a plain downsample of the blurred half-size glow, blurred again (wider).
    glUseProgram(bright_.id);
    glBindTexture(GL_TEXTURE_2D, glow_[0].color_tex);
    glUniform2f(bright_.loc("u_texel"), 1.0f / glow_[0].w, 1.0f / glow_[0].h);
    glUniform3f(bright_.loc("u_glow"), 1e9f, 1.0f, 1.0f);
    fullscreen(glow_[2]);
    blur(glow_[2], glow_[3]);
  }

  void blur(Target& a, Target& tmp) {
    glUseProgram(blur_.id);
    glUniform1i(blur_.loc("u_src"), 0);
    glBindTexture(GL_TEXTURE_2D, a.color_tex);
    glUniform2f(blur_.loc("u_step"), 1.0f / a.w, 0);
    fullscreen(tmp);
    glBindTexture(GL_TEXTURE_2D, tmp.color_tex);
    glUniform2f(blur_.loc("u_step"), 0, 1.0f / a.h);
    fullscreen(a);
  }

  void composite(const Environment& env, bool glow) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(composite_.id);
    glUniform1i(composite_.loc("u_scene"), 0);
    glUniform1i(composite_.loc("u_glow1"), 1);
    glUniform1i(composite_.loc("u_glow2"), 2);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_tex_.color_tex);
    glBindSampler(0, clamp_sampler_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow ? glow_[0].color_tex : white_);
    glBindSampler(1, clamp_sampler_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, glow ? glow_[2].color_tex : white_);
    glBindSampler(2, clamp_sampler_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1f(composite_.loc("u_glow_intensity"), glow ? env.glow_intensity : 0.0f);
    glUniform1f(composite_.loc("u_exposure"), env.exposure);
    glUniform1i(composite_.loc("u_tonemap"), env.tonemap == ToneMap::aces ? 1 : 0);
    glUniform1i(composite_.loc("u_adjust"), env.adjustment_enabled ? 1 : 0);
    glUniform3f(composite_.loc("u_bcs"), env.brightness, env.contrast, env.saturation);
    fullscreen(final_);
    for (int u = 0; u < 3; ++u) glBindSampler(u, 0);
  }

  RenderSettings settings_;
  DrawList list_;
  GpuStats stats_;
  uint32_t frame_ = 0;
  int out_w_ = 1, out_h_ = 1;
  bool float_targets_ = false;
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
  std::vector<float> inst_, verts_;
  std::vector<uint32_t> idx_;
  size_t offset_[5] = {};
};

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create() {
  const GLubyte* ver = glGetString(GL_VERSION);
  if (!ver) {
    log_warn("gfx", "no GL context: the renderer is not available");
    return nullptr;
  }
  auto r = std::make_unique<GlRendererImpl>();
  if (!r->init()) {
    log_warn("gfx", "renderer set-up failed on %s", reinterpret_cast<const char*>(ver));
    return nullptr;
  }
  return r;
}

}  // namespace zv::gfx

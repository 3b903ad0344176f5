#include "engine/gfx/gl_renderer.h"

#include <GLES3/gl3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/gfx/detail/gl_program.h"
#include "engine/gfx/detail/gl_renderer_impl.h"
#include "engine/gfx/detail/gl_shaders.h"
#include "engine/gfx/detail/gl_textures.h"
#include "engine/gfx/render_rules.h"
#include "engine/util/log.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace zv::gfx {

namespace gl_impl {

bool GlRendererImpl::init() {
  std::string ext;
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    ext += reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
    ext += ' ';
  }
  // Rendering to float formats is an extension in GL ES 3.0 and WebGL2; the packed 32-bit
  // format holds HDR light in half the memory and bandwidth of RGBA16F.
  if (ext.find("GL_EXT_color_buffer_float ") != std::string::npos)
    hdr_formats_ = {GL_R11F_G11F_B10F, GL_RGBA16F};
  else if (ext.find("GL_EXT_color_buffer_half_float ") != std::string::npos)
    hdr_formats_ = {GL_RGBA16F};
  hdr_formats_.push_back(GL_RGBA8);
  if (ext.find("GL_EXT_texture_filter_anisotropic") != std::string::npos)
    glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT */, &max_aniso_);
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);

  shadow_.id = make_gl_program(shaders::SHADOW_VS, shaders::SHADOW_FS, "gfx");
  shadow_mask_.id = make_gl_program(shaders::SHADOW_MASK_VS, shaders::SHADOW_MASK_FS, "gfx");
  blur_.id = make_gl_program(shaders::FULLSCREEN_VS, shaders::BLUR_FS, "gfx");
  if (!shadow_.id || !shadow_mask_.id || !blur_.id) return false;
  glUseProgram(shadow_mask_.id);
  glUniform1i(shadow_mask_.loc("u_albedo_tex"), 0);
  glUseProgram(blur_.id);
  glUniform1i(blur_.loc("u_src"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &empty_vao_);
  glGenVertexArrays(1, &caster_vao_);
  glGenBuffers(1, &caster_vbo_);
  glGenBuffers(1, &caster_ibo_);
  glBindVertexArray(caster_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, caster_vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, caster_ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glBindVertexArray(0);
  glGenBuffers(1, &instance_vbo_);
  white_ = make_1x1(255, 255, 255, 255);
  flat_normal_ = make_1x1(128, 128, 255, 255);
  glGenSamplers(27, samplers_);
  for (int w = 0; w < 9; ++w) {
    GLint ws = gl_wrap(TextureWrap(w / 3)), wt = gl_wrap(TextureWrap(w % 3));
    setup_sampler(samplers_[w], GL_NEAREST, GL_NEAREST, 1, ws, wt);
    setup_sampler(samplers_[9 + w], GL_LINEAR, GL_LINEAR, 1, ws, wt);
    setup_sampler(samplers_[18 + w], GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, std::min(8.0f, max_aniso_),
                  ws, wt);
  }
  glGenSamplers(1, &clamp_sampler_);
  setup_sampler(clamp_sampler_, GL_LINEAR, GL_LINEAR, 1, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  glGenQueries(2, glow_query_);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool by_name = renderer_shades_per_sample(renderer ? renderer : "");
  const bool by_probe = probe_per_sample_shading();
  per_sample_ = by_name || by_probe;
  if (per_sample_)
    log_info("gfx", "%s shades every sample (%s%s%s): no multisampling", renderer ? renderer : "GL",
             by_name ? "by name" : "", by_name && by_probe ? ", " : "", by_probe ? "probed" : "");
  // Every frame ends in a composite: a shader that does not build fails here, not mid-game.
  return variant(composite_progs_, 0, shaders::COMPOSITE_FS, shaders::COMPOSITE_FEATURES, 3).id &&
         glGetError() == GL_NO_ERROR;
}

GlRendererImpl::~GlRendererImpl() {
  for (Target* t :
       {&scene_msaa_, &scene_tex_, &glow_[0], &glow_[1], &glow_[2], &glow_[3], &final_, &scaled_})
    t->release();
  if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
  GLuint tex[] = {shadow_tex_, sky_tex_, white_, flat_normal_, atlas_tex_};
  glDeleteTextures(5, tex);
  for (auto& [bits, sp] : scene_progs_) glDeleteProgram(sp.p.id);
  for (auto* cache : {&bright_progs_, &composite_progs_})
    for (auto& [bits, p] : *cache) glDeleteProgram(p.id);
  glDeleteProgram(shadow_.id);
  glDeleteProgram(shadow_mask_.id);
  glDeleteProgram(blur_.id);
  glDeleteQueries(2, glow_query_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteVertexArrays(1, &caster_vao_);
  glDeleteBuffers(1, &caster_vbo_);
  glDeleteBuffers(1, &caster_ibo_);
  glDeleteBuffers(1, &instance_vbo_);
  glDeleteSamplers(27, samplers_);
  glDeleteSamplers(1, &clamp_sampler_);
  labels_.clear();
  drain_releases();
}

void GlRendererImpl::set_settings(const RenderSettings& s) {
  settings_ = s;
  settings_.render_scale = std::clamp(s.render_scale, 0.25f, 2.0f);
  settings_.msaa = s.msaa >= 4 ? 4 : s.msaa >= 2 ? 2 : 0;
  settings_.shadow_map_size = std::clamp(s.shadow_map_size, 256, 4096);
}

void GlRendererImpl::render(const Node3D& root, const Camera3D& cam, int width, int height,
                            bool present) {
  DrawListOptions o;
  o.shadow_map_size = settings_.shadow_map_size;
  o.cover = &cover_;
  build_draw_list(root, cam, width, height, list_, o);
  draw(list_, present);
}

// A frame: the scene (when there is any) into HDR targets with the sky behind it, the glow at
// quarter size, and one composite that writes the window (or final_).
// An empty world is the composite alone.
void GlRendererImpl::draw(const DrawList& list, bool present) {
  stats_ = {};
  ++frame_;
  drain_releases();
  shadow_used_ = false;
  out_w_ = list.view.width;
  out_h_ = list.view.height;
  int w3 = std::max(1, (int)std::lround(out_w_ * settings_.render_scale));
  int h3 = std::max(1, (int)std::lround(out_h_ * settings_.render_scale));
  static const Environment no_env;
  fs_.env = list.env ? *list.env : no_env;
  fs_.inv_view_proj = inverse(list.view.view_proj);
  fs_.cam_pos = list.view.position;
  update_sky_table(fs_.env);

  fs_.scene = !list.opaque.empty() || !list.transparent.empty() || !list.additive.empty() ||
              !list.overlay.empty();
  start_pass_timer();
  if (fs_.scene) scene_pass(list, w3, h3);
  glow_pass(w3, h3);
  end_pass(RenderPass::glow);
  if (present) {
    composite(nullptr);
    final_current_ = false;
  } else {
    if (final_.w != out_w_ || final_.h != out_h_) {
      final_.release();
      final_ = make_target(out_w_, out_h_, GL_RGBA8, 0, false, true);
    }
    composite(&final_);
    final_current_ = true;
  }
  end_pass(RenderPass::composite);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  purge_labels();
  release_idle_targets();
  stats_.target_bytes = target_bytes();
  stats_.samples = scene_msaa_.fbo ? scene_msaa_.samples : 0;
}

namespace {
double now_s() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// A tiny frame of small triangles and a costly shader into the scene's formats, timed with
// samples and without: a driver that pays per sample (shading, or depth and colour per sample
// on the CPU) takes markedly longer with them; a GPU's cost is too small to measure.
bool GlRendererImpl::probe_per_sample_shading() {
  if (max_samples_ < 2) return false;
  const int samples = std::min(4, (int)max_samples_);
  constexpr int W = 64, H = 64;
  const GLuint prog = make_gl_program(shaders::SAMPLE_PROBE_VS, shaders::SAMPLE_PROBE_FS, "gfx");
  if (!prog) return false;
  // Colour and depth, with samples and without, in the scene's formats.
  GLuint rb[4] = {}, fbo[2] = {};
  glGenRenderbuffers(4, rb);
  glGenFramebuffers(2, fbo);
  bool complete = true;
  for (int i = 0; i < 2; ++i) {
    const int n = i == 0 ? samples : 0;
    const GLenum formats[2] = {hdr_formats_.front(), GL_DEPTH_COMPONENT24};
    const GLenum points[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[i]);
    for (int a = 0; a < 2; ++a) {
      glBindRenderbuffer(GL_RENDERBUFFER, rb[i * 2 + a]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, formats[a], W, H);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, points[a], GL_RENDERBUFFER, rb[i * 2 + a]);
    }
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  double best[2] = {1e9, 1e9};  // s: the least of a few tries, with samples and without
  if (complete) {
    glViewport(0, 0, W, H);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(prog);
    glBindVertexArray(empty_vao_);
    for (int round = 0; round < 3; ++round)
      for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo[i]);
        glClear(GL_DEPTH_BUFFER_BIT);
        glFinish();
        const double t0 = now_s();
        glDrawArrays(GL_TRIANGLES, 0, 16 * 16 * 6);
        glFinish();
        // The first round warms the shader up.
        if (round > 0) best[i] = std::min(best[i], now_s() - t0);
      }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(2, fbo);
  glDeleteRenderbuffers(4, rb);
  glDeleteProgram(prog);
  if (complete)
    log_info("gfx", "multisampling probe: %.2f ms with %d samples, %.2f ms without", best[0] * 1e3,
             samples, best[1] * 1e3);
  // A third more for the samples: a software rasteriser's price (its whole frames pay over
  // twice that); a GPU's tiny frame stays under the floor, where times are only noise.
  return complete && best[0] > 2e-4 && best[0] > best[1] * 1.3;
}

// Work queued before the frame (uploads, a previous frame's swap) is not booked to its passes.
void GlRendererImpl::start_pass_timer() {
  if (!settings_.time_passes) return;
  glFinish();
  pass_t0_ = now_s();
}

void GlRendererImpl::end_pass(RenderPass p) {
  if (!settings_.time_passes) return;
  glFinish();
  const double t = now_s();
  stats_.pass_ms[(int)p] += (float)((t - pass_t0_) * 1e3);
  pass_t0_ = t;
}

// Compiled on first use and kept, a failed build too (it logged once; its id stays 0).
Program& GlRendererImpl::variant(std::unordered_map<uint32_t, Program>& cache, uint32_t bits,
                                 const char* fs, const char* const* names, int count) {
  auto it = cache.find(bits);
  if (it != cache.end()) return it->second;
  Program& p = cache[bits];
  p.id = make_gl_program(shaders::FULLSCREEN_VS,
                         shaders::with_features(fs, bits, names, count).c_str(), "gfx");
  return p;
}

GLuint GlRendererImpl::make_1x1(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  GLuint t;
  uint8_t px[4] = {r, g, b, a};
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return t;
}

void GlRendererImpl::setup_sampler(GLuint s, GLint min_f, GLint mag_f, float aniso, GLint wrap_s,
                                   GLint wrap_t) {
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min_f);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag_f);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap_s);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap_t);
  if (aniso > 1) glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
}

void GlRendererImpl::drain_releases() {
  release_freed_gl_textures();
  auto& m = released_gpu_meshes();
  if (!m.vaos.empty()) glDeleteVertexArrays((GLsizei)m.vaos.size(), m.vaos.data());
  if (!m.buffers.empty()) glDeleteBuffers((GLsizei)m.buffers.size(), m.buffers.data());
  m.vaos.clear();
  m.buffers.clear();
}

}  // namespace gl_impl

std::unique_ptr<GlRenderer> GlRenderer::create() {
  const GLubyte* ver = glGetString(GL_VERSION);
  if (!ver) {
    log_warn("gfx", "no GL context: the renderer is not available");
    return nullptr;
  }
#ifdef __GLIBC__
  // The driver's copies of textures, buffers and targets are large blocks: mapped on their own
  // at any size from 256 KB, each goes back to the system when freed. Left to itself, the
  // allocator raises that threshold after the first such free and later blocks stay resident in
  // the heap's free holes (about 10 MB in the lobby).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  auto r = std::make_unique<gl_impl::GlRendererImpl>();
  if (!r->init()) {
    log_warn("gfx", "renderer set-up failed on %s", reinterpret_cast<const char*>(ver));
    return nullptr;
  }
  return r;
}

}  // namespace zv::gfx

#include "engine/gfx/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gfx/gl_program.h"
#include "engine/gfx/gl_renderer_impl.h"
#include "engine/gfx/gl_shaders.h"
#include "engine/gfx/gl_textures.h"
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

GlRendererImpl::~GlRendererImpl() {
  for (Target* t : {&scene_msaa_, &scene_tex_, &glow_[0], &glow_[1], &glow_[2], &glow_[3], &final_})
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
  build_draw_list(root, cam, width, height, list_, o);
  draw(list_, present);
}

void GlRendererImpl::draw(const DrawList& list, bool present) {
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
    glBlitFramebuffer(0, 0, out_w_, out_h_, 0, 0, out_w_, out_h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  purge_labels();
}

void GlRendererImpl::lookup_scene_locs() {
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

GLuint GlRendererImpl::make_1x1(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  GLuint t;
  uint8_t px[4] = {r, g, b, a};
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return t;
}

void GlRendererImpl::setup_sampler(GLuint s, GLint min_f, GLint mag_f, float aniso, GLint wrap) {
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min_f);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag_f);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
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
  auto r = std::make_unique<gl_impl::GlRendererImpl>();
  if (!r->init()) {
    log_warn("gfx", "renderer set-up failed on %s", reinterpret_cast<const char*>(ver));
    return nullptr;
  }
  return r;
}

}  // namespace zv::gfx

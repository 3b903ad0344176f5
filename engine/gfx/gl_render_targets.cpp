// Render targets: the HDR scene (multisampled or not) at the render scale, the glow chain,
// the 8-bit output and the shadow map, remade when a size or setting changes.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gfx/gl_renderer_impl.h"

namespace zv::gfx::gl_impl {

Image GlRendererImpl::screenshot() {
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

Target GlRendererImpl::make_target(int w, int h, GLenum format, int samples, bool depth,
                                   bool texture) {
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

void GlRendererImpl::ensure_targets(int w3, int h3) {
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

}  // namespace zv::gfx::gl_impl

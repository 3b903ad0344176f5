// Render targets: the HDR scene (multisampled or not) with its depth at the render scale, the
// quarter- and eighth-size glow, the 8-bit target read by screenshots and the shadow map, each
// made when first needed and remade when a size or setting changes.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gfx/detail/gl_renderer_impl.h"
#include "engine/gfx/render_rules.h"

namespace zv::gfx::gl_impl {

Image GlRendererImpl::screenshot() {
  Image img;
  if (out_w_ < 1 || frame_ == 0) return img;
  // A presented frame went straight to the window: compose it again into the readable target.
  if (!final_current_) {
    if (final_.w != out_w_ || final_.h != out_h_) {
      final_.release();
      final_ = make_target(out_w_, out_h_, GL_RGBA8, 0, false, true);
    }
    composite(&final_);
    final_current_ = true;
  }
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

namespace {

GLuint make_texture_storage(int w, int h, GLenum format) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexStorage2D(GL_TEXTURE_2D, 1, format, w, h);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

GLuint make_renderbuffer(int w, int h, GLenum format, int samples) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  return rb;
}

}  // namespace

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
    t.color_tex = make_texture_storage(w, h, format);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color_tex, 0);
  } else {
    t.color_rb = make_renderbuffer(w, h, format, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color_rb);
  }
  if (depth) {
    t.depth_rb = make_renderbuffer(w, h, GL_DEPTH_COMPONENT24, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth_rb);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) t.release();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

// The scene's targets: opaque geometry and the sky behind it go into the multisampled one (when
// there is one); the resolved one has depth too, for what is blended after the resolve.
void GlRendererImpl::ensure_scene_targets(int w3, int h3) {
  const int samples =
      scene_samples(settings_.msaa, max_samples_, per_sample_ && !settings_.force_msaa);
  if (scene_tex_.fbo && scene_tex_.w == w3 && scene_tex_.h == h3 &&
      scene_msaa_.samples == samples && (samples > 0) == (scene_msaa_.fbo != 0))
    return;
  scene_tex_.release();
  scene_msaa_.release();
  // The first format that renders, with multisampling if the format allows it; without
  // multisampling at all, opaque geometry is drawn straight into the texture.
  for (int pass = 0; pass < 2 && !scene_tex_.fbo; ++pass) {
    const bool msaa = pass == 0 && samples > 0;
    if (pass == 1 && samples == 0) break;
    for (GLenum f : hdr_formats_) {
      if (msaa) {
        scene_msaa_ = make_target(w3, h3, f, samples, true, false);
        if (!scene_msaa_.fbo) continue;
      }
      scene_tex_ = make_target(w3, h3, f, 0, true, true);
      if (scene_tex_.fbo) break;
      scene_msaa_.release();
    }
  }
}

void GlRendererImpl::ensure_glow_targets(int w3, int h3) {
  const int gw = std::max(1, w3 / 4), gh = std::max(1, h3 / 4);
  if (glow_[0].fbo && glow_[0].w == gw && glow_[0].h == gh) return;
  for (Target& g : glow_) g.release();
  const GLenum f = scene_tex_.fbo ? scene_tex_.format : hdr_formats_.front();
  glow_[0] = make_target(gw, gh, f, 0, false, true);
  glow_[1] = make_target(gw, gh, f, 0, false, true);
  glow_[2] = make_target(std::max(1, gw / 2), std::max(1, gh / 2), f, 0, false, true);
  glow_[3] = make_target(std::max(1, gw / 2), std::max(1, gh / 2), f, 0, false, true);
}

namespace {

uint64_t format_bytes(GLenum f) { return f == GL_RGBA16F ? 8 : 4; }

// Colour and depth (4 bytes) per sample.
uint64_t bytes_of(const Target& t) {
  if (!t.fbo) return 0;
  uint64_t per = format_bytes(t.format) + (t.depth_rb ? 4 : 0);
  return per * (uint64_t)t.w * t.h * std::max(1, t.samples);
}

}  // namespace

uint64_t GlRendererImpl::target_bytes() const {
  uint64_t n = bytes_of(scene_msaa_) + bytes_of(scene_tex_) + bytes_of(final_) + bytes_of(scaled_);
  for (const Target& g : glow_) n += bytes_of(g);
  n += (uint64_t)shadow_size_ * shadow_size_ * 2;
  if (sky_tex_) n += 256 * 2 * 8;
  return n;
}

void GlRendererImpl::release_idle_targets() {
  if (shadow_tex_ && target_idle(shadow_idle_, shadow_used_)) {
    glDeleteTextures(1, &shadow_tex_);
    shadow_tex_ = 0;
    shadow_size_ = 0;
  }
  // A screenshot composes the last frame again: it reads the glow targets only when fs_.glow.
  if (glow_[0].fbo && target_idle(glow_idle_, fs_.glow))
    for (Target& g : glow_) g.release();
}

// 8 MB at 2048: made the first time the sun has something to shade, released two seconds after
// it stops. 16-bit depth: a step (1/65536 of the light's box) is fifty times finer than the
// depth bias the shading compares with.
void GlRendererImpl::ensure_shadow_map() {
  int sm = settings_.shadow_map_size;
  if (shadow_size_ == sm) return;
  if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
  // A fresh texture object: storage made with glTexStorage2D cannot be resized.
  if (shadow_tex_) glDeleteTextures(1, &shadow_tex_);
  shadow_tex_ = make_texture_storage(sm, sm, GL_DEPTH_COMPONENT16);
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

}  // namespace zv::gfx::gl_impl

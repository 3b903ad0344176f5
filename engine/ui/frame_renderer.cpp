/*
 * Composes a frame from the 3D world and a UI draw list, either into the window or into an image.
 * Both routes first ask whether the UI hides the world, then pass the opaque UI regions to the
 * world renderer, render the world and draw the UI on top. For an image, the world is taken as a
 * screenshot, uploaded as a texture and drawn under the UI in an OffscreenTarget, which is then
 * read back. The GL calls act on the current context, so the bound framebuffer is shared state
 * between the steps.
 */
#include "engine/ui/frame_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "engine/util/log.h"

namespace zv::ui {

OffscreenTarget::OffscreenTarget(int width, int height) {
  // Returning early leaves fbo_ at 0, the state that ok() and the other methods test.
  if (width < 1 || height < 1 || width > 8192 || height > 8192) return;
  GLuint fbo = 0, rb = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    log_warn("ui", "off-screen target %dx%d incomplete", width, height);
    // The members are still 0 here, so the destructor would not free these two objects.
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &rb);
    return;
  }
  fbo_ = fbo, rb_ = rb, w_ = width, h_ = height;
}

OffscreenTarget::~OffscreenTarget() {
  if (!fbo_) return;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &rb_);
}

// On a failed target this changes nothing, so drawing still goes to whatever was bound before.
void OffscreenTarget::bind() {
  if (!fbo_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w_, h_);
}

void OffscreenTarget::clear(const Color& c) {
  if (!fbo_) return;
  bind();
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

gfx::Image OffscreenTarget::read() {
  gfx::Image img;
  if (!fbo_) return img;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  img.width = w_, img.height = h_;
  const size_t row = static_cast<size_t>(w_) * 4;
  std::vector<uint8_t> px(row * static_cast<size_t>(h_));
  // Rows must be packed tightly to match `row`. With an alignment of 8 left by other code, a 3
  // pixel row of 12 bytes would be padded to 16 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's rows run bottom-up.
  img.rgba.resize(px.size());
  // With 3 rows, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < h_; ++y)
    std::copy_n(&px[static_cast<size_t>(h_ - 1 - y) * row], row,
                &img.rgba[static_cast<size_t>(y) * row]);
  return img;
}

std::unique_ptr<FrameRenderer> FrameRenderer::create() {
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<FrameRenderer> r(new FrameRenderer());
  r->world_ = gfx::GlRenderer::create();
  if (!r->world_ || !r->ui_.init()) {
    log_warn("ui", "no GL ES 3.0 context for the frame");
    return nullptr;
  }
  // One copy of each glyph atlas on the GPU for the UI and the world's labels.
  r->world_->share_glyph_textures(
      [ui = &r->ui_](const text::GlyphAtlas& a) { return ui->atlas_texture(&a); });
  // The callback above keeps a pointer to ui_ inside the heap object, whose address stays the same
  // when the unique_ptr is moved.
  return r;
}

bool FrameRenderer::world_hidden(const Frame& f) const {
  if (!f.ui) return false;
  const float scale = f.ui_scale > 0 ? f.ui_scale : 1.0f;
  // The view is compared in UI units: 1920 pixels at scale 2 are 960 units. A scale of 0 or less
  // counts as 1.
  return covers_view(*f.ui, {f.width / scale, f.height / scale},
                     [this](const TextureRef& t) { return ui_.texture_opaque(t); });
}

std::vector<gfx::PixelRect> FrameRenderer::world_cover(const Frame& f) const {
  std::vector<gfx::PixelRect> out;
  if (!f.ui) return out;
  const float scale = f.ui_scale > 0 ? f.ui_scale : 1.0f;
  for (const Rect2& r :
       opaque_regions(*f.ui, scale, [this](const TextureRef& t) { return ui_.texture_opaque(t); }))
    out.push_back({r.pos.x, r.pos.y, r.size.x, r.size.y});
  return out;
}

void FrameRenderer::draw(const Frame& f) {
  if (f.width <= 0 || f.height <= 0) return;
  gfx::release_idle_shader_compiler();
  if (f.scene && f.camera && !world_hidden(f)) {
    // Set anew before each render, even when empty, so that regions from an earlier frame's UI do
    // not leave holes in this one.
    world_->set_cover(world_cover(f));
    world_->render(*f.scene, *f.camera, f.width, f.height);
  }
  // The world pass may have bound targets and a viewport of its own, so both are set again for the
  // UI.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, f.width, f.height);
  if (f.ui) ui_.render(*f.ui, f.width, f.height, f.ui_scale);
}

gfx::Image FrameRenderer::capture(const Frame& f) {
  gfx::Image world;
  if (f.scene && f.camera && f.width > 0 && f.height > 0 && !world_hidden(f)) {
    world_->set_cover(world_cover(f));
    world_->render(*f.scene, *f.camera, f.width, f.height, false);
    world = world_->screenshot();
  }
  OffscreenTarget target(f.width, f.height);
  if (!target.ok()) return {};
  // This also binds the target, so the UI passes below draw into it.
  target.clear({0, 0, 0, 1});
  // The finished world picture goes under the UI as one full-screen quad.
  const float scale = f.ui_scale > 0 ? f.ui_scale : 1.0f;
  TextureRef world_tex;
  // A world that was skipped leaves an empty picture, which fails this test; the background then
  // stays black.
  if (world.width == f.width && world.height == f.height)
    world_tex = ui_.upload_rgba(f.width, f.height, world.rgba.data());
  if (world_tex.valid()) {
    DrawList bg;
    // The quad is sized in UI units because render applies the scale: 800 pixels at scale 2 are
    // 400 units.
    bg.add_texture({{0, 0}, {f.width / scale, f.height / scale}}, {}, world_tex, {{0, 0}, {1, 1}},
                   WHITE);
    ui_.render(bg, f.width, f.height, scale);
  }
  if (f.ui) ui_.render(*f.ui, f.width, f.height, scale);
  gfx::Image img = target.read();
  // The texture is made anew for each capture, so it has to be released here or it would leak.
  if (world_tex.valid()) ui_.free_texture(world_tex);
  // read() leaves the target bound; later drawing should reach the window again.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return img;
}

}  // namespace zv::ui

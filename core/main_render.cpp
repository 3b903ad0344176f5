#include "core/main_render.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "core/main.h"
#include "engine/gfx/gl_textures.h"
#include "engine/util/log.h"

namespace zv {

std::unique_ptr<MainRenderer> MainRenderer::create() {
  std::unique_ptr<MainRenderer> r(new MainRenderer());
  r->world_ = gfx::GlRenderer::create();
  if (!r->world_ || !r->ui_.init()) {
    log_warn("main", "no GL ES 3.0 context for the main scene");
    return nullptr;
  }
  r->ui_.resolver = [](const ui::TextureRef& t) {
    return gfx::ensure_gl_texture(gfx::TextureId{t.id, t.gen});
  };
  return r;
}

void MainRenderer::sync_settings(Main& m) {
  gfx::RenderSettings s = world_->settings();
  if (s.render_scale != m.graphics.viewport.render_scale || s.msaa != m.graphics.viewport.msaa) {
    s.render_scale = m.graphics.viewport.render_scale;
    s.msaa = m.graphics.viewport.msaa;
    world_->set_settings(s);
  }
}

void MainRenderer::draw(Main& m, int width, int height) {
  sync_settings(m);
  if (gfx::Camera3D* cam = m.main_cam.get()) world_->render(*m.scene_root(), *cam, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  if (ui::UiScreen* c = m.kit.canvas.get())
    ui_.render(c->draw_list(), width, height, c->content_scale());
}

gfx::Image MainRenderer::screenshot(Main& m, int width, int height) {
  sync_settings(m);
  gfx::Image world;
  if (gfx::Camera3D* cam = m.main_cam.get()) {
    world_->render(*m.scene_root(), *cam, width, height, false);
    world = world_->screenshot();
  }
  GLuint fbo = 0, rb = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The finished world image goes under the UI as one full-screen quad.
  ui::TextureRef world_tex;
  if (world.width == width && world.height == height)
    world_tex = ui_.upload_rgba(width, height, world.rgba.data());
  ui::UiScreen* c = m.kit.canvas.get();
  const float scale = c ? c->content_scale() : 1.0f;
  if (world_tex.valid()) {
    ui::DrawList bg;
    bg.add_texture({{0, 0}, {width / scale, height / scale}}, {}, world_tex, {{0, 0}, {1, 1}},
                   ui::WHITE);
    ui_.render(bg, width, height, scale);
  }
  if (c) ui_.render(c->draw_list(), width, height, scale);
  gfx::Image img;
  img.width = width;
  img.height = height;
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  img.rgba.resize(px.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&px[static_cast<size_t>(height - 1 - y) * row], row,
                &img.rgba[static_cast<size_t>(y) * row]);
  if (world_tex.valid()) ui_.free_texture(world_tex);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &rb);
  return img;
}

}  // namespace zv

#include "core/main_render.h"

#include "core/gfx_profile.h"
#include "core/main.h"
#include "core/widget_kit.h"
#include "engine/ui/screen.h"

namespace zv {

std::unique_ptr<MainRenderer> MainRenderer::create() {
  auto frame = ui::FrameRenderer::create();
  if (!frame) return nullptr;
  std::unique_ptr<MainRenderer> r(new MainRenderer());
  r->frame_ = std::move(frame);
  return r;
}

ui::Frame MainRenderer::frame_of(Main& m, int width, int height) {
  gfx::RenderSettings s = frame_->world().settings();
  if (s.render_scale != m.graphics.viewport.render_scale || s.msaa != m.graphics.viewport.msaa) {
    s.render_scale = m.graphics.viewport.render_scale;
    s.msaa = m.graphics.viewport.msaa;
    frame_->world().set_settings(s);
  }
  const ui::UiScreen* canvas = m.kit.canvas.get();
  return {.scene = m.scene_root(),
          .camera = m.main_cam.get(),
          .ui = canvas ? &canvas->draw_list() : nullptr,
          .ui_scale = canvas ? canvas->content_scale() : 1.0f,
          .width = width,
          .height = height};
}

void MainRenderer::draw(Main& m, int width, int height) {
  frame_->draw(frame_of(m, width, height));
}

gfx::Image MainRenderer::screenshot(Main& m, int width, int height) {
  return frame_->capture(frame_of(m, width, height));
}

}  // namespace zv

/*
 * Turns the main scene's state into a ui::Frame and hands it to the frame renderer. Both draw and
 * screenshot go through frame_of, so a capture uses the same camera, UI list and world settings as
 * the window. Only draw feeds the frame time to the dynamic scale.
 */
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
  const float profile_scale = m.graphics.viewport.render_scale;
  // The dynamic scale works under the profile's: its top is the profile's own scale.
  const float scale = dynamic_ ? profile_scale * dyn_.scale() : profile_scale;
  // The shadow map follows the dynamic scale: a world drawn smaller gets fewer shadow texels.
  const int shadow_px = gfx::scaled_shadow_map_size(gfx::RenderSettings{}.shadow_map_size,
                                                    dynamic_ ? dyn_.scale() : 1);
  if (s.render_scale != scale || s.msaa != m.graphics.viewport.msaa ||
      s.shadow_map_size != shadow_px) {
    s.render_scale = scale;
    s.msaa = m.graphics.viewport.msaa;
    s.shadow_map_size = shadow_px;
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
  const double now = m.now();
  // The first draw has no earlier time to measure from. Later steps go from seconds to
  // milliseconds: 0.016 s gives 16.
  if (dynamic_ && last_now_ >= 0) dyn_.update((float)((now - last_now_) * 1000.0));
  last_now_ = now;
  frame_->draw(frame_of(m, width, height));
}

gfx::Image MainRenderer::screenshot(Main& m, int width, int height) {
  return frame_->capture(frame_of(m, width, height));
}

}  // namespace zv

/*
 * Turns the kit's plain style records into toolkit boxes, each call returning a fresh one. The
 * button face starts as a panel box and then has its shadow replaced, so a change to the panel
 * mapping reaches the buttons too.
 */
#include "core/panel_styles.h"

namespace zv {

std::shared_ptr<ui::StyleBoxFlat> make_panel_style_box(const PanelStyle& s) {
  auto box = std::make_shared<ui::StyleBoxFlat>();
  box->bg_color = s.bg;
  box->border_color = s.border;
  box->set_border_width_all(static_cast<float>(s.border_width));
  box->set_corner_radius_all(static_cast<float>(s.corner_radius));
  box->shadow_color = s.shadow_color;
  box->shadow_size = static_cast<float>(s.shadow_size);
  box->shadow_offset = {s.shadow_offset_x, s.shadow_offset_y};
  box->anti_aliasing = s.anti_aliased;
  box->anti_aliasing_size = s.aa_size;
  box->set_content_margins(static_cast<float>(s.margin_h), static_cast<float>(s.margin_v));
  return box;
}

std::shared_ptr<ui::StyleBoxFlat> make_button_face_box(const ButtonStateLook& s) {
  auto box = make_panel_style_box(panel_style(s.fill, s.border, 14, 12, 6));
  // Only the shadow's size and drop come from the state; its colour stays the one panel_style
  // chose.
  box->shadow_size = static_cast<float>(s.shadow_size);
  box->shadow_offset = {0, s.shadow_offset_y};
  return box;
}

std::shared_ptr<ui::StyleBoxTexture> make_tex_style_box(ui::TextureRef tex, Color tint,
                                                        int margin_h, int margin_v) {
  auto box = std::make_shared<ui::StyleBoxTexture>();
  box->texture = tex;
  // These margins slice the texture and are the same for any image passed; the content margins
  // below are a separate inset the caller chooses.
  box->texture_margin[ui::SIDE_LEFT] = box->texture_margin[ui::SIDE_RIGHT] = 18;
  box->texture_margin[ui::SIDE_TOP] = box->texture_margin[ui::SIDE_BOTTOM] = 10;
  box->modulate_color = tint;
  box->set_content_margins(static_cast<float>(margin_h), static_cast<float>(margin_v));
  return box;
}

}  // namespace zv

/*
 * Loads one font set and shares it between two global defaults, the UI theme and the 3D label
 * font; null clears both again.
 */
#include "core/app_fonts.h"

#include "engine/gfx/scene_nodes.h"
#include "engine/ui/theme.h"

namespace zv {

text::FontSet wire_app_fonts(const std::string& asset_root) {
  text::FontSet fonts = text::load_font_set(asset_root + "/assets/fonts");
  ui::set_default_theme(ui::Theme::make_default(fonts));
  gfx::set_default_label_font(fonts.regular);
  return fonts;
}

void unwire_app_fonts() {
  ui::set_default_theme(nullptr);
  gfx::set_default_label_font(nullptr);
}

}  // namespace zv

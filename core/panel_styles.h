// Toolkit style boxes for the client's two style makers: the standard dark-glass panel and the
// nine-slice image face (with its orange fallback).
#pragma once

#include <memory>

#include "core/widget_rules.h"
#include "engine/ui/style_box.h"

namespace zv {

// A new flat box with every field of the panel style set.
std::shared_ptr<ui::StyleBoxFlat> make_panel_style_box(const PanelStyle& s);
// A nine-slice image face: texture margins 18 left and right, 10 top and bottom.
std::shared_ptr<ui::StyleBoxTexture> make_tex_style_box(ui::TextureRef tex, Color tint,
                                                        int margin_h, int margin_v);

}  // namespace zv

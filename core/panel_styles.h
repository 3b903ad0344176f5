// Toolkit style boxes for the client's style makers: the standard dark-glass panel, the standard
// button's faces and the nine-slice image face (with its orange fallback).
#pragma once

#include <memory>

#include "core/widget_rules.h"
#include "engine/ui/style_box.h"

namespace zv {

// A new flat box with every field of the panel style set.
std::shared_ptr<ui::StyleBoxFlat> make_panel_style_box(const PanelStyle& s);
// One state's face of the kit's standard button: the panel style (radius 14, margins 12 × 6) with
// the state's shadow.
std::shared_ptr<ui::StyleBoxFlat> make_button_face_box(const ButtonStateLook& s);
// A nine-slice image face: texture margins 18 left and right, 10 top and bottom.
std::shared_ptr<ui::StyleBoxTexture> make_tex_style_box(ui::TextureRef tex, Color tint,
                                                        int margin_h, int margin_v);

}  // namespace zv

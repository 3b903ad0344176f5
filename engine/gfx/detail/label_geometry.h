// Glyph quads of a 3D text label, in the label's own metres: centred on its origin, outline
// quads first (drawn behind) and then the fill, coloured through vertex colours (linear).
#pragma once

#include <cstdint>

#include "engine/gfx/mesh.h"
#include "engine/gfx/scene_nodes.h"

namespace zv::gfx {

// Fills out with the label's quads (UVs into the font's glyph atlas); false when the label has
// no font or no visible glyph. atlas_generation receives the atlas generation used.
bool build_label_geometry(const Label3D& label, SurfaceArrays& out, uint32_t& atlas_generation);

}  // namespace zv::gfx

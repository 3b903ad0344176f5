// Engine textures (gfx::TextureId) in UI widgets: wrap the id, and the GL batcher resolves it.
#pragma once

#include "engine/gfx/image.h"
#include "engine/ui/types.h"

namespace zv::ui {

// A UI texture reference for an engine texture; invalid (drawn as nothing) for an invalid id.
TextureRef ui_texture(gfx::TextureId id);
// The GL texture behind a reference made by ui_texture (uploaded on first use); 0 when stale.
uint32_t resolve_gfx_texture(const TextureRef& t);
// Whether every pixel of the engine texture behind the reference is opaque; false when stale.
bool gfx_texture_opaque(const TextureRef& t);

}  // namespace zv::ui

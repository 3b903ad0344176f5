// GL texture names behind TextureIds, for the 3D renderer and for the UI renderer's resolver.
// Needs a current GL context.
#pragma once

#include <cstdint>

#include "engine/gfx/detail/gpu_resources.h"
#include "engine/gfx/image.h"

namespace zv::gfx {

// The GL name of a texture, uploading it first when it is new or changed (with mipmaps when its
// options ask for them); 0 for an invalid id. has_mips, when given, says whether mips exist;
// opts receives the texture's options (the defaults for an invalid id).
uint32_t ensure_gl_texture(TextureId id, bool* has_mips = nullptr, uint32_t* uploads = nullptr,
                           TextureOptions* opts = nullptr);
// The GL wrap mode of a texture wrap.
int gl_wrap(TextureWrap w);
// Deletes the GL names of freed textures (the renderer calls it once a frame).
void release_freed_gl_textures();

}  // namespace zv::gfx

// What the GL backend keeps with textures and meshes, and the GL names of freed ones it still
// has to delete. Internal to the engine: the image and mesh modules fill these, the backend
// drains them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/mesh.h"

namespace zv::gfx {

// Per-slot state that the backend keeps next to each texture.
struct TextureSlotInfo {
  const Image* image = nullptr;
  TextureOptions opts;
  uint32_t version = 0;  // bumped by update_texture
  uint32_t* gpu_handle = nullptr;
  uint32_t* gpu_version = nullptr;
};
bool texture_slot_info(TextureId id, TextureSlotInfo& out);
// Called by the backend after an upload: frees the CPU copy of the pixels unless the texture
// keeps them (its opacity is worked out first). A dropped texture is not uploaded again until
// update_texture gives it new pixels.
void drop_uploaded_pixels(TextureId id);
// True while the texture's CPU copy of its pixels is there (the backend can upload them).
bool texture_has_pixels(TextureId id);
// Handles of freed textures awaiting deletion by the GL backend (drained by it).
std::vector<uint32_t>& released_gpu_textures();

// GL objects of dead meshes awaiting deletion by the GL backend (drained by it).
struct ReleasedGpuMesh {
  std::vector<uint32_t> vaos, buffers;
};
ReleasedGpuMesh& released_gpu_meshes();

}  // namespace zv::gfx

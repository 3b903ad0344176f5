// A track pack from the server: any bytes through the GLB loader.
#include <cstddef>
#include <cstdint>

#include "engine/gfx/glb_loader.h"
#include "fuzz/silence_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::silence_log();
  zv::gfx::GlbLoadResult r = zv::gfx::load_glb(data, size, "fuzz.glb");
  for (zv::gfx::TextureId t : r.textures) zv::gfx::free_texture(t);
  return 0;
}

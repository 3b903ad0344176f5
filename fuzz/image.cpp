// The image decoders behind load_tex: PNG, JPEG, and either by content.
#include "engine/gfx/image.h"

#include <cstddef>
#include <cstdint>

#include "fuzz/silence_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::silence_log();
  zv::gfx::decode_png(data, size);
  zv::gfx::decode_jpeg(data, size);
  zv::gfx::Image img = zv::gfx::decode_image(data, size);
  // A decoded image must be as large as it says.
  if (!img.empty() && img.rgba.size() < size_t(img.width) * size_t(img.height) * 4)
    __builtin_trap();
  return 0;
}

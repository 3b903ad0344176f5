/*
 * Converts between engine texture ids and UI references, which carry the same index and
 * generation, so a reference whose id is no longer valid resolves to 0.
 */
#include "engine/ui/gfx_textures.h"

#include "engine/gfx/detail/gl_textures.h"

namespace zv::ui {

TextureRef ui_texture(gfx::TextureId id) {
  if (!gfx::is_valid(id)) return {};
  return {id.index, id.gen, gfx::texture_width(id), gfx::texture_height(id)};
}

uint32_t resolve_gfx_texture(const TextureRef& t) {
  gfx::TextureId id{t.id, t.gen};
  if (!gfx::is_valid(id)) return 0;
  return gfx::ensure_gl_texture(id);
}

bool gfx_texture_opaque(const TextureRef& t) {
  return gfx::texture_opaque(gfx::TextureId{t.id, t.gen});
}

}  // namespace zv::ui

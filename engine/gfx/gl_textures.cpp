/*
 * Brings an engine texture slot to the GPU on first use and again when its version has moved on,
 * keeping the GL name and uploaded version in the slot itself. After an upload the CPU pixels are
 * given up through drop_uploaded_pixels. GL names of freed textures gather in a shared list, which
 * is emptied separately. Both jobs issue GL calls, so they need a current context.
 */
#include "engine/gfx/detail/gl_textures.h"

#include <GLES3/gl3.h>

namespace zv::gfx {

int gl_wrap(TextureWrap w) {
  return w == TextureWrap::clamp    ? GL_CLAMP_TO_EDGE
         : w == TextureWrap::mirror ? GL_MIRRORED_REPEAT
                                    : GL_REPEAT;
}

uint32_t ensure_gl_texture(TextureId id, bool* has_mips, uint32_t* uploads, TextureOptions* opts) {
  TextureSlotInfo info;
  // Cleared first, so a return of 0 leaves defaults rather than the caller's old values.
  if (has_mips) *has_mips = false;
  if (opts) *opts = {};
  if (!id.index || !texture_slot_info(id, info) || info.image->empty()) return 0;
  if (*info.gpu_handle == 0 || *info.gpu_version != info.version) {
    if (!texture_has_pixels(id)) return *info.gpu_handle;  // uploaded once, pixels gone since
    if (!*info.gpu_handle) glGenTextures(1, info.gpu_handle);
    glBindTexture(GL_TEXTURE_2D, *info.gpu_handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info.image->width, info.image->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, info.image->rgba.data());
    if (info.opts.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Filters for users without a sampler object (the UI); the 3D renderer binds samplers.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    info.opts.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gl_wrap(info.opts.s()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, gl_wrap(info.opts.t()));
    *info.gpu_version = info.version;
    // Added to, never reset, so one counter can total several calls.
    if (uploads) ++*uploads;
    drop_uploaded_pixels(id);
  }
  if (has_mips) *has_mips = info.opts.mipmaps;
  if (opts) *opts = info.opts;
  return *info.gpu_handle;
}

void release_freed_gl_textures() {
  auto& t = released_gpu_textures();
  if (!t.empty()) glDeleteTextures((GLsizei)t.size(), t.data());
  // Without the clear, the next call would delete the same names again, by then perhaps reused by
  // GL for new textures.
  t.clear();
}

}  // namespace zv::gfx

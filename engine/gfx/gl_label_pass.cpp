// 3D labels: text meshes cached per label and rebuilt when the text or its look changes, drawn
// with the glyph atlas.
#include <GLES3/gl3.h>

#include <memory>
#include <utility>

#include "engine/gfx/detail/gl_renderer_impl.h"
#include "engine/gfx/detail/gl_shaders.h"
#include "engine/gfx/detail/label_geometry.h"
#include "engine/text/font.h"

namespace zv::gfx::gl_impl {

// A texture from atlas_source_ wins when that is set. Otherwise one texture serves one atlas at a
// time, uploaded whole again when the atlas or its version changes.
GLuint GlRendererImpl::atlas_texture(const text::GlyphAtlas& atlas) {
  if (atlas_source_) return atlas_source_(atlas);
  if (!atlas_tex_ || atlas_src_ != &atlas || atlas_version_ != atlas.version()) {
    if (!atlas_tex_) glGenTextures(1, &atlas_tex_);
    glBindTexture(GL_TEXTURE_2D, atlas_tex_);
    // Rows are one byte per pixel and tightly packed; at GL's default alignment of 4, a 510-wide
    // atlas would be read with a stride of 512.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.pixels());
    atlas_src_ = &atlas;
    atlas_version_ = atlas.version();
    ++stats_.uploads;
  }
  return atlas_tex_;
}

void GlRendererImpl::draw_label(const Label3D& l, size_t instance, bool overlay) {
  const std::shared_ptr<text::Font>& font = l.font ? l.font : default_label_font();
  if (!font) return;
  LabelEntry& e = labels_[l.id().index];
  uint32_t gen = font->atlas().generation();
  // Billboard, fixed size and double-sidedness are not compared: they are set at draw time, so
  // changing them needs no new mesh.
  if (!e.mesh || e.text != l.text || e.font != font.get() || e.size != l.font_size ||
      e.outline != l.outline_size || !(e.mod == l.modulate) ||
      !(e.outline_mod == l.outline_modulate) || e.pixel_size != l.pixel_size ||
      e.atlas_gen != gen) {
    SurfaceArrays arrays;
    uint32_t used = 0;
    build_label_geometry(l, arrays, used);
    if (!e.mesh) e.mesh = std::make_shared<Mesh>();
    e.mesh->surfaces.clear();
    e.mesh->add_surface(std::move(arrays));
    e.text = l.text;
    e.font = font.get();
    e.size = l.font_size;
    e.outline = l.outline_size;
    e.mod = l.modulate;
    e.outline_mod = l.outline_modulate;
    e.pixel_size = l.pixel_size;
    // Read again, not taken from gen: if building the geometry moved the generation, the old value
    // would force another rebuild next frame.
    e.atlas_gen = font->atlas().generation();
  }
  // Stamped before the early returns, so a label with empty text keeps its entry too.
  e.frame = frame_;
  if (e.mesh->surfaces.empty() || e.mesh->surfaces[0].arrays.positions.empty()) return;
  const Mesh::GpuSurface* g = surface_gpu(*e.mesh, 0);
  if (!g) return;
  if (!use_scene_program(shaders::LABEL | shaders::UNSHADED | shaders::VERTEX_COLOR)) return;
  GLuint atlas = atlas_texture(font->atlas());
  const SceneLocs& sl = cur_->sl;
  glUniform4f(sl.albedo, 1, 1, 1, 1);
  glUniform1f(sl.alpha_scissor, -1.0f);
  glUniform1i(sl.additive, 0);
  glUniform1i(sl.billboard, (int)l.billboard);
  glUniform1i(sl.fixed_size, l.fixed_size ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glBindSampler(0, clamp_sampler_);
  set_cull(l.double_sided ? CullMode::disabled : CullMode::back);
  // Alpha has its own factors so that coverage accumulates: 0.5 over 0.5 gives 0.75, where the
  // colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (overlay) glDisable(GL_DEPTH_TEST);
  glBindVertexArray(g->vao);
  bind_instances(instance);
  glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, 1);
  ++stats_.draw_calls;
  ++stats_.instances;
}

// An entry goes 121 to 240 frames after its last draw: one drawn at frame 120 survives the pass at
// 240 (exactly 120 old) and is erased at 360.
void GlRendererImpl::purge_labels() {
  if (frame_ % 120 != 0) return;
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame_ - it->second.frame > 120)
      it = labels_.erase(it);
    else
      ++it;
  }
}

}  // namespace zv::gfx::gl_impl

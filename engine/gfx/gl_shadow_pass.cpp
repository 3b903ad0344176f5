// The shadow pass: shadow casters drawn into the sun's depth map.
#include <GLES3/gl3.h>

#include "engine/gfx/detail/gl_renderer_impl.h"

namespace zv::gfx::gl_impl {

void GlRendererImpl::shadow_pass(const DrawList& l) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, shadow_size_, shadow_size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  for (Program* p : {&shadow_mask_, &shadow_}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->loc("u_light_vp"), 1, GL_FALSE, l.shadow.view_proj.m);
  }
  bool masking = false;  // the mask program is in use
  bool cw = false;       // front faces wound clockwise, for a mirrored batch
  const auto& q = l.shadow_casters;
  for (size_t i = 0; i < q.size();) {
    // A cut-out casts the shadow of what it keeps: its material's alpha test runs here too.
    const Material& m = *q[i].material;
    const bool mask = m.transparency == Transparency::alpha_scissor;
    const bool mirrored = mirrors(q[i].world);
    size_t j = i + 1;
    while (j < q.size() && q[j].mesh == q[i].mesh && q[j].surface == q[i].surface &&
           (mask ? q[j].material == q[i].material
                 : q[j].material->transparency != Transparency::alpha_scissor &&
                       q[j].material->cull == m.cull) &&
           mirrors(q[j].world) == mirrored)
      ++j;
    const Mesh::GpuSurface* g = surface_gpu(*q[i].mesh, q[i].surface);
    if (g && q[i].mesh->surfaces[q[i].surface].data().primitive == PrimitiveType::triangles) {
      if (mask != masking) {
        glUseProgram(mask ? shadow_mask_.id : shadow_.id);
        masking = mask;
      }
      if (mask) {
        glUniform1f(shadow_mask_.loc("u_alpha"), m.albedo.a);
        glUniform1f(shadow_mask_.loc("u_vertex_alpha"), m.vertex_color_use_as_albedo ? 1.0f : 0.0f);
        glUniform1f(shadow_mask_.loc("u_alpha_scissor"), m.alpha_scissor);
        bind_tex(0, m.albedo_texture, white_, m.filter);
      }
      // The faces the material draws, and no others: of a closed mesh the faces towards the sun
      // are the nearest to it, so the map holds the same depths as with both sides drawn, and
      // the hidden half of the triangles is not filled.
      set_cull(m.cull);
      if (mirrored != cw) {
        glFrontFace(mirrored ? GL_CW : GL_CCW);
        cw = mirrored;
      }
      glBindVertexArray(g->vao);
      bind_instances(offset_[4] + i);
      glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, (GLsizei)(j - i));
      ++stats_.draw_calls;
    }
    i = j;
  }
  if (cw) glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace zv::gfx::gl_impl

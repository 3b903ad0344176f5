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
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadow_.id);
  glUniformMatrix4fv(shadow_.loc("u_light_vp"), 1, GL_FALSE, l.shadow.view_proj.m);
  const auto& q = l.shadow_casters;
  for (size_t i = 0; i < q.size();) {
    size_t j = i + 1;
    while (j < q.size() && q[j].mesh == q[i].mesh && q[j].surface == q[i].surface) ++j;
    const Mesh::GpuSurface* g = surface_gpu(*q[i].mesh, q[i].surface);
    if (g && q[i].mesh->surfaces[q[i].surface].arrays.primitive == PrimitiveType::triangles) {
      glBindVertexArray(g->vao);
      bind_instances(offset_[4] + i);
      glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, (GLsizei)(j - i));
      ++stats_.draw_calls;
    }
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace zv::gfx::gl_impl

// The shadow pass: shadow casters drawn into the sun's depth map.
#include <GLES3/gl3.h>

#include <iterator>

#include "engine/gfx/detail/gl_renderer_impl.h"

namespace zv::gfx::gl_impl {

namespace {

// A caster surface of at most this many vertices is drawn with the frame's other small casters:
// a draw costs a software rasteriser its set-up however little it draws, and a scene's casters
// are mostly small parts (a kart's, a racer's; some ninety in the lobby). Placing their vertices
// in the world on the CPU each frame costs less than their draws.
constexpr size_t SMALL_CASTER_VERTICES = 4096;

// The item's triangles placed in the world, appended to the batch of its cull mode; a mirroring
// transform has its triangles' winding turned back, so their front faces stay front.
void add_small_caster(const SurfaceArrays& a, const Mat4& world, bool mirrored,
                      std::vector<float>& pos, std::vector<uint32_t>& idx) {
  const uint32_t base = (uint32_t)(pos.size() / 3);
  for (const Vec3& p : a.positions) {
    const Vec3 w = transform_point(world, p);
    pos.insert(pos.end(), {w.x, w.y, w.z});
  }
  const size_t n = a.element_count() / 3 * 3;
  auto at = [&](size_t k) { return base + (a.indices.empty() ? (uint32_t)k : a.indices[k]); };
  for (size_t k = 0; k < n; k += 3) {
    if (mirrored)
      idx.insert(idx.end(), {at(k), at(k + 2), at(k + 1)});
    else
      idx.insert(idx.end(), {at(k), at(k + 1), at(k + 2)});
  }
}

}  // namespace

// The small casters gathered by shadow_pass, from one upload: a draw per cull mode. Their
// vertices are in the world already: the program's instance matrix is the identity (its arrays
// are off in this vertex array, so the constant values are read).
void GlRendererImpl::draw_small_casters() {
  size_t first[3] = {}, total = 0;
  for (int c = 0; c < 3; ++c) first[c] = total, total += caster_idx_[c].size();
  if (total == 0) return;
  glUseProgram(shadow_.id);
  glBindVertexArray(caster_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, caster_vbo_);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(caster_pos_.size() * sizeof(float)),
               caster_pos_.data(), GL_STREAM_DRAW);
  // The three index lists one after the other in one buffer.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(total * sizeof(uint32_t)), nullptr,
               GL_STREAM_DRAW);
  for (int c = 0; c < 3; ++c)
    if (!caster_idx_[c].empty())
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, (GLintptr)(first[c] * sizeof(uint32_t)),
                      (GLsizeiptr)(caster_idx_[c].size() * sizeof(uint32_t)),
                      caster_idx_[c].data());
  static constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 4; ++i) glVertexAttrib4fv(4 + i, IDENTITY + i * 4);
  for (int c = 0; c < 3; ++c) {
    if (caster_idx_[c].empty()) continue;
    set_cull(CullMode(c));
    glDrawElements(GL_TRIANGLES, (GLsizei)caster_idx_[c].size(), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first[c] * sizeof(uint32_t)));
    ++stats_.draw_calls;
    ++stats_.shadow_draw_calls;
  }
}

void GlRendererImpl::shadow_pass(const DrawList& l) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, shadow_size_, shadow_size_);
  glDepthMask(GL_TRUE);
  // Only the part of the map the casters can darken is cleared and drawn: the scene takes the
  // rest as lit without reading it.
  Aabb clip;
  for (const DrawItem& it : l.shadow_casters)
    if (!it.mesh->aabb().empty())
      clip.add(transform_aabb(l.shadow.view_proj * it.world, it.mesh->aabb()));
  shadow_rect_ = shadow_caster_rect(clip, shadow_size_);
  const TexelRect& r = shadow_rect_;
  glEnable(GL_SCISSOR_TEST);
  glScissor(r.x, r.y, r.w, r.h);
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
  caster_pos_.clear();
  for (auto& idx : caster_idx_) idx.clear();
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
    // Uploaded, so its arrays are known to be consistent.
    const Mesh::GpuSurface* g = surface_gpu(*q[i].mesh, q[i].surface);
    const SurfaceArrays& a = q[i].mesh->surfaces[q[i].surface].data();
    if (g && a.primitive == PrimitiveType::triangles && !mask &&
        a.positions.size() <= SMALL_CASTER_VERTICES && (size_t)m.cull < std::size(caster_idx_)) {
      for (size_t k = i; k < j; ++k)
        add_small_caster(a, q[k].world, mirrored, caster_pos_, caster_idx_[(int)m.cull]);
    } else if (g && a.primitive == PrimitiveType::triangles) {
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
      ++stats_.shadow_draw_calls;
    }
    i = j;
  }
  if (cw) glFrontFace(GL_CCW);
  draw_small_casters();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace zv::gfx::gl_impl

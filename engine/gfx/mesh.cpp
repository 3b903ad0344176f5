/*
 * Builds meshes out of surfaces, caches their bounds and hands GPU handles on when a mesh dies.
 * Adding a surface calls touch(), and aabb() recomputes when its stored version differs, so code
 * that edits surfaces directly must call touch() too. Surfaces may share one set of arrays, and
 * buffers_of then points to the first holder.
 */
#include "engine/gfx/mesh.h"

#include "engine/gfx/detail/gpu_resources.h"

namespace zv::gfx {

Aabb SurfaceArrays::bounds() const {
  Aabb b;
  for (const Vec3& p : positions) b.add(p);
  return b;
}

bool SurfaceArrays::is_consistent() const {
  size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) return false;
  if (!uvs.empty() && uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (!tangents.empty() && tangents.size() != n) return false;
  for (uint32_t i : indices)
    if (i >= n) return false;
  return true;
}

size_t Mesh::add_surface(SurfaceArrays arrays, MaterialRef material, std::string surface_name) {
  surfaces.push_back({std::move(arrays), std::move(material), std::move(surface_name)});
  touch();
  return surfaces.size() - 1;
}

size_t Mesh::add_shared_surface(std::shared_ptr<const SurfaceArrays> arrays, MaterialRef material,
                                std::string surface_name) {
  Surface s{{}, std::move(material), std::move(surface_name)};
  // Matches by pointer, not contents, and must run before arrays is moved from below. Stopping at
  // the first match makes a third use point to the first surface, not the second.
  for (size_t i = 0; i < surfaces.size(); ++i)
    if (surfaces[i].shared == arrays) {
      s.buffers_of = (uint32_t)i;
      break;
    }
  s.shared = std::move(arrays);
  surfaces.push_back(std::move(s));
  touch();
  return surfaces.size() - 1;
}

const Aabb& Mesh::aabb() const {
  if (aabb_version_ != version_) {
    aabb_ = Aabb{};
    // Surfaces that reuse buffers are skipped: the first holder already counted the same points.
    for (const Surface& s : surfaces)
      if (s.buffers_of == NO_SURFACE) aabb_.add(s.data().bounds());
    aabb_version_ = version_;
  }
  return aabb_;
}

void Mesh::touch() { ++version_; }

// Only queues the handles and makes no GL call; 0 means there is none to release.
Mesh::~Mesh() {
  auto& r = released_gpu_meshes();
  for (const GpuSurface& g : gpu) {
    if (g.vao) r.vaos.push_back(g.vao);
    if (g.vbo) r.buffers.push_back(g.vbo);
    if (g.ibo) r.buffers.push_back(g.ibo);
  }
}

MeshRef make_mesh(SurfaceArrays arrays, MaterialRef material, MeshKind kind) {
  auto m = std::make_shared<Mesh>();
  m->kind = kind;
  m->add_surface(std::move(arrays), std::move(material));
  return m;
}

ReleasedGpuMesh& released_gpu_meshes() {
  static auto* r = new ReleasedGpuMesh;  // never destroyed: meshes in statics die at exit
  return *r;
}

}  // namespace zv::gfx

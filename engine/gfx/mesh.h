// CPU-side meshes: one or more surfaces, each with its own vertex arrays and material.
//
// Meshes are shared by pointer (MeshRef) between instances and copies. A dynamic mesh (trails,
// marks) changes its arrays and then calls touch(), which re-uploads it on the next draw.
// Normal maps use the surface's tangents when it has them (an imported model's own), else the
// shader derives the frame from screen-space derivatives. Both follow glTF: the tangent runs
// along +U, the bitangent up the image (towards -V, as V runs down it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/material.h"
#include "engine/gfx/math.h"

namespace zv::gfx {

enum class PrimitiveType : uint8_t { triangles, lines };

// A vertex tangent: along +U; cross(normal, dir) * sign is the bitangent.
struct Tangent {
  Vec3 dir;
  float sign = 1;  // +1 or -1
};

struct SurfaceArrays {
  PrimitiveType primitive = PrimitiveType::triangles;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // empty or one per position
  std::vector<Vec2> uvs;          // empty or one per position
  std::vector<Color> colors;      // empty or one per position (vertex colours)
  std::vector<Tangent> tangents;  // empty or one per position
  std::vector<uint32_t> indices;  // empty: positions taken in order
  size_t vertex_count() const { return positions.size(); }
  // Index count to draw: the indices, or the positions when unindexed.
  size_t element_count() const { return indices.empty() ? positions.size() : indices.size(); }
  Aabb bounds() const;
  // True when every optional array is empty or matches positions and every index is in range.
  bool is_consistent() const;
};

inline constexpr uint32_t NO_SURFACE = 0xffffffffu;

struct Surface {
  SurfaceArrays arrays;  // its own arrays; empty when `shared` is set
  MaterialRef material;  // may be null: the renderer's default material
  std::string name;
  // Arrays drawn by several surfaces (imported primitives over the same accessors), never
  // changed in place; drawn instead of `arrays` when set.
  std::shared_ptr<const SurfaceArrays> shared = nullptr;
  uint32_t buffers_of = NO_SURFACE;  // an earlier surface with the same `shared`: its GPU buffers
  const SurfaceArrays& data() const { return shared ? *shared : arrays; }  // what is drawn
};

enum class MeshKind : uint8_t { primitive, arrays };  // built by a primitive builder, or imported

class Mesh {
 public:
  std::string name;
  MeshKind kind = MeshKind::arrays;
  std::vector<Surface> surfaces;

  size_t surface_count() const { return surfaces.size(); }
  // Adds a surface and returns its index.
  size_t add_surface(SurfaceArrays arrays, MaterialRef material = {}, std::string name = {});
  // Adds a surface drawing arrays it shares with others (not null); returns its index.
  size_t add_shared_surface(std::shared_ptr<const SurfaceArrays> arrays, MaterialRef material = {},
                            std::string name = {});
  // The surface whose GPU buffers surface s draws: s, or an earlier one sharing its arrays.
  uint32_t buffer_surface(uint32_t s) const {
    return s < surfaces.size() && surfaces[s].buffers_of < s ? surfaces[s].buffers_of : s;
  }
  // Mesh-space bounding box over every surface (cached until touch()).
  const Aabb& aabb() const;
  // Marks the arrays changed: the box is recomputed and the GPU copy re-uploaded.
  void touch();
  uint32_t version() const { return version_; }

  // For the GL backend: buffer objects it keeps with the mesh, released when the mesh dies.
  struct GpuSurface {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint32_t count = 0;
    uint32_t version = 0;
  };
  mutable std::vector<GpuSurface> gpu;
  ~Mesh();

 private:
  uint32_t version_ = 1;
  mutable Aabb aabb_;
  mutable uint32_t aabb_version_ = 0;
};

using MeshRef = std::shared_ptr<Mesh>;

// A mesh with one surface.
MeshRef make_mesh(SurfaceArrays arrays, MaterialRef material = {},
                  MeshKind kind = MeshKind::arrays);

}  // namespace zv::gfx

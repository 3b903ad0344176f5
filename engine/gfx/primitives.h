// Primitive shape builders. Each comes as raw arrays (build_*) and as a one-surface mesh
// (make_*, kind primitive). Shapes are centred on the origin, with outward normals and UVs.
#pragma once

#include "engine/gfx/mesh.h"

namespace zv::gfx {

struct SphereOptions {
  float radius = 0.5f;
  float height = 1.0f;  // the y extent; 2 x radius gives a ball
  int radial_segments = 64;
  int rings = 32;
};
struct CylinderOptions {
  float top_radius = 0.5f;  // 0 gives a cone
  float bottom_radius = 0.5f;
  float height = 2.0f;  // along y
  int radial_segments = 64;
  bool cap_top = true;
  bool cap_bottom = true;
};
struct TorusOptions {
  float inner_radius = 0.5f;  // ring lies in the xz plane
  float outer_radius = 1.0f;
  int rings = 64;          // segments around the ring
  int ring_segments = 32;  // segments around the tube
  // Only the tube's upper half (ring_segments of them over half a turn), open below: for a ring
  // sunk to its middle in a surface, whose lower half nobody sees.
  bool upper_half = false;
};

SurfaceArrays build_box(const Vec3& size);    // 24 vertices, 36 indices
SurfaceArrays build_plane(const Vec2& size);  // in xz, facing +y
SurfaceArrays build_quad(const Vec2& size);   // in xy, facing +z
SurfaceArrays build_sphere(const SphereOptions& o);
SurfaceArrays build_cylinder(const CylinderOptions& o);
SurfaceArrays build_torus(const TorusOptions& o);
// Triangles over a convex ring of n points (first .. first + n - 1, in order): one large
// triangle in the middle, then every arc left closed by a triangle to its middle point. A fan
// from one point puts every edge through it, and a software rasteriser shades each block of
// pixels once per triangle that touches it. Wound as the ring runs, or the other way.
void triangulate_convex_ring(uint32_t first, int n, bool reversed, std::vector<uint32_t>& out);

MeshRef make_box(const Vec3& size = {1, 1, 1}, MaterialRef material = {});
MeshRef make_plane(const Vec2& size = {2, 2}, MaterialRef material = {});
MeshRef make_quad(const Vec2& size = {1, 1}, MaterialRef material = {});
MeshRef make_sphere(const SphereOptions& o = {}, MaterialRef material = {});
MeshRef make_cylinder(const CylinderOptions& o = {}, MaterialRef material = {});
MeshRef make_torus(const TorusOptions& o = {}, MaterialRef material = {});

}  // namespace zv::gfx

#include "engine/gfx/primitives.h"

#include <algorithm>
#include <cmath>

namespace zv::gfx {

namespace {

void add_vertex(SurfaceArrays& s, const Vec3& p, const Vec3& n, const Vec2& uv) {
  s.positions.push_back(p);
  s.normals.push_back(n);
  s.uvs.push_back(uv);
}

// Two triangles a-b-c, a-c-d (counter-clockwise seen from the front).
void add_quad_indices(SurfaceArrays& s, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  s.indices.insert(s.indices.end(), {a, b, c, a, c, d});
}

// A flat rectangle from the centre c with half-axes u (right) and v (up); faces u x v.
void add_face(SurfaceArrays& s, const Vec3& c, const Vec3& u, const Vec3& v) {
  Vec3 n = normalize(cross(u, v));
  uint32_t base = (uint32_t)s.positions.size();
  add_vertex(s, c - u - v, n, {0, 1});
  add_vertex(s, c + u - v, n, {1, 1});
  add_vertex(s, c + u + v, n, {1, 0});
  add_vertex(s, c - u + v, n, {0, 0});
  add_quad_indices(s, base, base + 1, base + 2, base + 3);
}

MeshRef primitive(SurfaceArrays a, MaterialRef m) {
  return make_mesh(std::move(a), std::move(m), MeshKind::primitive);
}

}  // namespace

SurfaceArrays build_box(const Vec3& size) {
  SurfaceArrays s;
  Vec3 h = size * 0.5f;
  add_face(s, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});    // +z
  add_face(s, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0});  // -z
  add_face(s, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});   // +x
  add_face(s, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});   // -x
  add_face(s, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});   // +y
  add_face(s, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});   // -y
  return s;
}

SurfaceArrays build_plane(const Vec2& size) {
  SurfaceArrays s;
  add_face(s, {}, {size.x * 0.5f, 0, 0}, {0, 0, -size.y * 0.5f});
  return s;
}

SurfaceArrays build_quad(const Vec2& size) {
  SurfaceArrays s;
  add_face(s, {}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
  return s;
}

SurfaceArrays build_sphere(const SphereOptions& o) {
  SurfaceArrays s;
  int seg = std::max(3, o.radial_segments), rings = std::max(2, o.rings);
  float hy = o.height * 0.5f;
  for (int r = 0; r <= rings; ++r) {
    float v = (float)r / rings;
    float phi = v * PI;  // 0 at the top
    float y = std::cos(phi), ring = std::sin(phi);
    for (int i = 0; i <= seg; ++i) {
      float u = (float)i / seg;
      float th = u * 2 * PI;
      Vec3 unit{ring * std::sin(th), y, ring * std::cos(th)};
      Vec3 p{unit.x * o.radius, unit.y * hy, unit.z * o.radius};
      // Normal of an ellipsoid: the unit direction scaled by the inverse radii.
      Vec3 n = normalize(Vec3{unit.x / std::max(o.radius, 1e-6f), unit.y / std::max(hy, 1e-6f),
                              unit.z / std::max(o.radius, 1e-6f)});
      add_vertex(s, p, n, {u, v});
    }
  }
  // The rings next to the poles are triangles: the other half of each quad there would have no
  // area (two of its corners at the pole), and still cost the rasteriser its setup.
  for (int r = 0; r < rings; ++r) {
    for (int i = 0; i < seg; ++i) {
      uint32_t a = r * (seg + 1) + i, b = a + seg + 1;
      if (r == 0)
        s.indices.insert(s.indices.end(), {a, b, b + 1});
      else if (r == rings - 1)
        s.indices.insert(s.indices.end(), {a, b + 1, a + 1});
      else
        add_quad_indices(s, a, b, b + 1, a + 1);
    }
  }
  return s;
}

void triangulate_convex_ring(uint32_t first, int n, bool reversed, std::vector<uint32_t>& out) {
  if (n < 3) return;
  auto tri = [&](int a, int b, int c) {
    const uint32_t ia = first + (uint32_t)(a % n), ib = first + (uint32_t)(b % n),
                   ic = first + (uint32_t)(c % n);
    if (reversed)
      out.insert(out.end(), {ia, ic, ib});
    else
      out.insert(out.end(), {ia, ib, ic});
  };
  // Each arc between two joined points is closed by a triangle to its middle point, and its two
  // halves in turn. Recursion depth is log2(n): an explicit stack keeps it a loop.
  struct Arc {
    int a, b;
  };
  std::vector<Arc> arcs;
  const int i1 = n / 3, i2 = (2 * n) / 3;
  tri(0, i1, i2);
  arcs.push_back({0, i1});
  arcs.push_back({i1, i2});
  arcs.push_back({i2, n});
  while (!arcs.empty()) {
    const Arc arc = arcs.back();
    arcs.pop_back();
    if (arc.b - arc.a < 2) continue;
    const int m = (arc.a + arc.b) / 2;
    tri(arc.a, m, arc.b);
    arcs.push_back({arc.a, m});
    arcs.push_back({m, arc.b});
  }
}

SurfaceArrays build_cylinder(const CylinderOptions& o) {
  SurfaceArrays s;
  int seg = std::max(3, o.radial_segments);
  float hy = o.height * 0.5f;
  // The side normal leans by the slope of the side.
  float slope = (o.bottom_radius - o.top_radius) / std::max(o.height, 1e-6f);
  for (int row = 0; row < 2; ++row) {
    float y = row == 0 ? hy : -hy;
    float rad = row == 0 ? o.top_radius : o.bottom_radius;
    for (int i = 0; i <= seg; ++i) {
      float u = (float)i / seg, th = u * 2 * PI;
      Vec3 dir{std::sin(th), 0, std::cos(th)};
      add_vertex(s, {dir.x * rad, y, dir.z * rad}, normalize(Vec3{dir.x, slope, dir.z}),
                 {u, (float)row});
    }
  }
  // A cone's side is triangles: the other half of each quad would have no area at its tip.
  for (int i = 0; i < seg; ++i) {
    uint32_t a = i, b = i + seg + 1;
    if (o.top_radius > 0) s.indices.insert(s.indices.end(), {a, b + 1, a + 1});
    if (o.bottom_radius > 0) s.indices.insert(s.indices.end(), {a, b, b + 1});
  }
  auto cap = [&](bool top) {
    float y = top ? hy : -hy, rad = top ? o.top_radius : o.bottom_radius;
    if (rad <= 0) return;
    Vec3 n{0, top ? 1.0f : -1.0f, 0};
    const uint32_t first = (uint32_t)s.positions.size();
    for (int i = 0; i < seg; ++i) {
      float th = (float)i / seg * 2 * PI;
      add_vertex(s, {std::sin(th) * rad, y, std::cos(th) * rad}, n,
                 {0.5f + 0.5f * std::sin(th), 0.5f + 0.5f * std::cos(th)});
    }
    triangulate_convex_ring(first, seg, !top, s.indices);
  };
  if (o.cap_top) cap(true);
  if (o.cap_bottom) cap(false);
  return s;
}

SurfaceArrays build_torus(const TorusOptions& o) {
  SurfaceArrays s;
  int rings = std::max(3, o.rings), segs = std::max(3, o.ring_segments);
  float inner = std::min(o.inner_radius, o.outer_radius);
  float outer = std::max(o.inner_radius, o.outer_radius);
  float major = (inner + outer) * 0.5f, minor = (outer - inner) * 0.5f;
  const float turn = o.upper_half ? PI : 2 * PI;  // of the tube
  for (int i = 0; i <= rings; ++i) {
    float u = (float)i / rings, th = u * 2 * PI;
    Vec3 dir{std::sin(th), 0, std::cos(th)};
    for (int j = 0; j <= segs; ++j) {
      float v = (float)j / segs, ph = v * turn;
      Vec3 n = dir * std::cos(ph) + Vec3{0, std::sin(ph), 0};
      add_vertex(s, dir * major + n * minor, n, {u, v});
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segs; ++j) {
      uint32_t a = i * (segs + 1) + j, b = a + segs + 1;
      add_quad_indices(s, a, b, b + 1, a + 1);
    }
  }
  return s;
}

MeshRef make_box(const Vec3& size, MaterialRef m) { return primitive(build_box(size), m); }
MeshRef make_plane(const Vec2& size, MaterialRef m) { return primitive(build_plane(size), m); }
MeshRef make_quad(const Vec2& size, MaterialRef m) { return primitive(build_quad(size), m); }
MeshRef make_sphere(const SphereOptions& o, MaterialRef m) { return primitive(build_sphere(o), m); }
MeshRef make_cylinder(const CylinderOptions& o, MaterialRef m) {
  return primitive(build_cylinder(o), m);
}
MeshRef make_torus(const TorusOptions& o, MaterialRef m) { return primitive(build_torus(o), m); }

}  // namespace zv::gfx

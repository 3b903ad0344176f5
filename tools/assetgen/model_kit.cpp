/*
 * Turns primitives and simple material descriptions into a GLB scene and writes it to disk. A
 * ModelKit starts with a root node; the ids returned by root and group serve as parents for later
 * nodes, and save serialises whatever the scene holds by then. Shape changes are baked into
 * vertices through placed, while append merges shapes that share a material into one surface.
 */
#include "tools/assetgen/model_kit.h"

#include <cstdio>

#include "tools/assetgen/canvas.h"

namespace zv::assetgen {

gfx::SurfaceArrays placed(gfx::SurfaceArrays a, gfx::Vec3 t, gfx::Vec3 rot, gfx::Vec3 scale) {
  gfx::Mat4 m = gfx::mat4_trs(t, rot, scale);
  // Normals need the inverse transpose to stay perpendicular under uneven scale. With y scaled by
  // 0.5, a normal along (1, 1, 0) turns to (1, 2, 0) before it is normalised. A scale of 0 on an
  // axis has no inverse, so flat parts use a small value instead.
  gfx::Mat4 n = gfx::transpose(gfx::inverse(m));
  for (auto& p : a.positions) p = gfx::transform_point(m, p);
  for (auto& v : a.normals) v = gfx::normalize(gfx::transform_dir(n, v));
  return a;
}

void append(gfx::SurfaceArrays& a, const gfx::SurfaceArrays& b) {
  // Taken before b's vertices are added: if a holds 24, index 2 of b becomes 26.
  const uint32_t base = uint32_t(a.positions.size());
  auto ensure_indices = [](gfx::SurfaceArrays& s) {
    if (s.indices.empty())
      for (uint32_t i = 0; i < s.positions.size(); ++i) s.indices.push_back(i);
  };
  // Has to run before the insert, or the generated indices would also count b's vertices. An empty
  // a is fine and simply becomes an indexed copy of b.
  ensure_indices(a);
  a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
  a.normals.insert(a.normals.end(), b.normals.begin(), b.normals.end());
  a.uvs.insert(a.uvs.end(), b.uvs.begin(), b.uvs.end());
  if (b.indices.empty()) {
    for (uint32_t i = 0; i < b.positions.size(); ++i) a.indices.push_back(base + i);
  } else {
    for (uint32_t i : b.indices) a.indices.push_back(base + i);
  }
}

ModelKit::ModelKit(const std::string& root_name) { root_ = scene.add_node({.name = root_name}); }

// Adds a material on each call without looking for an equal one, so parts that share a Mat still
// call add_material separately.
int ModelKit::material(const Mat& m) {
  gfx::GlbMaterial g;
  g.params.albedo = {m.color.r, m.color.g, m.color.b, m.alpha};
  g.params.metallic = m.metallic;
  g.params.roughness = m.roughness;
  if (m.emission_energy > 0.0f) {
    g.params.emission_enabled = true;
    g.params.emission = {m.emission.r, m.emission.g, m.emission.b, 1};
    g.params.emission_energy = m.emission_energy;
  }
  if (m.alpha < 1.0f) g.params.transparency = gfx::Transparency::alpha;
  g.params.clearcoat_enabled = m.clearcoat;
  if (m.unshaded) g.params.shading = gfx::Shading::unshaded;
  if (m.two_sided) g.params.cull = gfx::CullMode::disabled;
  return scene.add_material(g);
}

int ModelKit::group(const std::string& name, int parent, gfx::Vec3 pos, gfx::Vec3 rot,
                    gfx::Vec3 scale) {
  return scene.add_node({.name = name, .translation = pos, .rotation = rot, .scale = scale},
                        parent);
}

int ModelKit::part(const std::string& name, int parent, gfx::SurfaceArrays arrays, const Mat& m,
                   gfx::Vec3 pos, gfx::Vec3 rot, gfx::Vec3 scale) {
  // Rotation and scale go into the vertices: the game measures a mesh node's height from its
  // mesh-space box and its own offset only, so a node's transform must stay a translation.
  int mesh = scene.add_mesh(name, placed(std::move(arrays), {}, rot, scale), material(m));
  return scene.add_node({.name = name, .translation = pos, .mesh = mesh}, parent);
}

int ModelKit::multi_part(const std::string& name, int parent,
                         const std::vector<std::pair<gfx::SurfaceArrays, Mat>>& surfaces,
                         gfx::Vec3 pos, gfx::Vec3 rot) {
  // As in part, rotation goes into the vertices and the node keeps only its translation.
  gfx::GlbMesh mesh;
  mesh.name = name;
  for (const auto& [arrays, m] : surfaces)
    mesh.surfaces.push_back({placed(arrays, {}, rot), material(m)});
  int mi = scene.add_mesh(std::move(mesh));
  return scene.add_node({.name = name, .translation = pos, .mesh = mi}, parent);
}

bool ModelKit::save(const std::string& path) const {
  std::vector<uint8_t> bytes = gfx::write_glb(scene);
  return write_bytes_file(path, bytes.data(), bytes.size());
}

gfx::SurfaceArrays box(float x, float y, float z) { return gfx::build_box({x, y, z}); }

// A height of 0 or less means a true sphere of height 2 * r.
gfx::SurfaceArrays ball(float r, float height, int seg, int rings) {
  return gfx::build_sphere(
      {.radius = r, .height = height > 0 ? height : 2 * r, .radial_segments = seg, .rings = rings});
}

gfx::SurfaceArrays cyl(float r_top, float r_bottom, float h, int seg) {
  return gfx::build_cylinder(
      {.top_radius = r_top, .bottom_radius = r_bottom, .height = h, .radial_segments = seg});
}

gfx::SurfaceArrays ring(float inner, float outer, int rings, int seg) {
  return gfx::build_torus(
      {.inner_radius = inner, .outer_radius = outer, .rings = rings, .ring_segments = seg});
}

}  // namespace zv::assetgen

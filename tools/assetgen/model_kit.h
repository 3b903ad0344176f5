// A small kit for building GLB models from primitives: materials by colour, primitive parts
// placed under named nodes, and merged multi-part surfaces.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/glb_writer.h"
#include "engine/gfx/primitives.h"
#include "tools/assetgen/palette.h"

namespace zv::assetgen {

struct Mat {
  Col3 color{1, 1, 1};
  float metallic = 0.0f;
  float roughness = 0.8f;
  Col3 emission{0, 0, 0};
  float emission_energy = 0.0f;  // 0: no emission
  float alpha = 1.0f;            // below 1: alpha blended
  bool clearcoat = false;
  bool unshaded = false;
  bool two_sided = false;
};

// Transforms arrays by a translation, Euler rotation (z, x, y) and scale.
gfx::SurfaceArrays placed(gfx::SurfaceArrays a, gfx::Vec3 t, gfx::Vec3 rot = {},
                          gfx::Vec3 scale = {1, 1, 1});
// Appends b to a (same primitive type).
void append(gfx::SurfaceArrays& a, const gfx::SurfaceArrays& b);

class ModelKit {
 public:
  explicit ModelKit(const std::string& root_name);
  int root() const { return root_; }
  int material(const Mat& m);
  // An empty node under parent.
  int group(const std::string& name, int parent, gfx::Vec3 pos = {}, gfx::Vec3 rot = {},
            gfx::Vec3 scale = {1, 1, 1});
  // A mesh node holding one surface; rotation and scale are baked into its vertices.
  int part(const std::string& name, int parent, gfx::SurfaceArrays arrays, const Mat& m,
           gfx::Vec3 pos = {}, gfx::Vec3 rot = {}, gfx::Vec3 scale = {1, 1, 1});
  // A mesh node holding several surfaces (one material each).
  int multi_part(const std::string& name, int parent,
                 const std::vector<std::pair<gfx::SurfaceArrays, Mat>>& surfaces,
                 gfx::Vec3 pos = {}, gfx::Vec3 rot = {});
  // Writes the GLB; false (with a message) on failure.
  bool save(const std::string& path) const;
  gfx::GlbScene scene;

 private:
  int root_;
};

// Primitive shorthands with modest tessellation for small files.
gfx::SurfaceArrays box(float x, float y, float z);
gfx::SurfaceArrays ball(float r, float height = -1.0f, int seg = 20, int rings = 12);
gfx::SurfaceArrays cyl(float r_top, float r_bottom, float h, int seg = 20);
gfx::SurfaceArrays ring(float inner, float outer, int rings = 28, int seg = 10);

}  // namespace zv::assetgen

// Writes a node tree of meshes, materials and embedded PNG images as one self-contained GLB.
//
//   GlbScene s;
//   int red = s.add_material({.params = {.albedo = {1, 0, 0, 1}, .roughness = 0.4f}});
//   int body = s.add_mesh("Body", build_box({1, 0.4f, 2}), red);
//   int root = s.add_node({.name = "Kart"});
//   s.add_node({.name = "Chassis", .translation = {0, 0.2f, 0}, .mesh = body}, root);
//   std::vector<uint8_t> glb = write_glb(s);
//
// Material fields written: albedo colour and texture, metallic, roughness (and their packed
// texture), normal map, occlusion map, emission (colour, strength, texture), clearcoat,
// transparency (alpha blend or scissor), two-sided, unshaded. Other fields are renderer-side
// tuning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"

namespace zv::gfx {

struct GlbMaterial {
  Material params{};                  // texture ids inside are ignored; use the image indices
  int albedo_image = -1;              // index into GlbScene::images, -1 for none
  int metallic_roughness_image = -1;  // glTF packing: roughness in green, metallic in blue
  int normal_image = -1;
  int emission_image = -1;
  int occlusion_image = -1;  // ambient occlusion in red, at params.occlusion_strength
};

struct GlbSurface {
  SurfaceArrays arrays{};
  int material = -1;  // index into GlbScene::materials, -1 for the default material
};

struct GlbMesh {
  std::string name{};
  std::vector<GlbSurface> surfaces{};
};

struct GlbNode {
  std::string name{};
  Vec3 translation{};
  Vec3 rotation{};  // Euler radians, the engine's order (z, then x, then y)
  Vec3 scale{1, 1, 1};
  int mesh = -1;  // index into GlbScene::meshes, -1 for an empty node
  std::vector<int> children{};
};

struct GlbScene {
  std::vector<GlbNode> nodes;
  std::vector<int> roots;  // nodes without a parent, in order
  std::vector<GlbMesh> meshes;
  std::vector<GlbMaterial> materials;
  std::vector<Image> images;  // embedded as PNG

  // Adds a node under parent (-1: a root) and returns its index.
  int add_node(GlbNode n, int parent = -1);
  int add_mesh(GlbMesh m);
  // A one-surface mesh.
  int add_mesh(std::string name, SurfaceArrays arrays, int material = -1);
  int add_material(GlbMaterial m);
  int add_image(Image img);
};

// The GLB bytes; empty (with a warning) when an index is out of range or arrays disagree.
std::vector<uint8_t> write_glb(const GlbScene& scene);

}  // namespace zv::gfx

// Loads a GLB (binary glTF 2.0) from bytes into a Node3D tree.
//
// The file must be self-contained: only its own binary chunk and data: URIs are read; an
// external URI fails the load (for a buffer) or leaves the texture out (for an image), and no
// file is ever opened.
//
// Read: meshes (sparse accessors included; tangents when the file has them), metallic-roughness
// materials with their normal, occlusion and emission maps, sampler filters and wrap modes, and
// the KHR_materials_emissive_strength, _clearcoat and _unlit extensions. Not supported: skinning
// (skinned meshes draw unskinned, in their bind pose), morph targets, a second UV set, texture
// transforms and any other extension; each one a file declares or uses is warned about once per
// file. Animations, cameras and lights in the file are ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/node.h"

namespace zv::gfx {

struct GlbLoadResult {
  std::unique_ptr<Node3D> root;     // null on failure; the scene's root nodes are its children
  std::string error;                // why it failed, for the log
  std::vector<TextureId> textures;  // textures made for the file's images (owned by the caller)
  size_t conversions = 0;           // primitives converted; those sharing accessors count once
};

// Parses the bytes; on failure root is null and error says why (one warning is logged). A file
// whose meshes would decode to more than a fixed budget of vertices and indices (every
// primitive counted, fans and strips as the triangles they make) fails before any is converted;
// images past the budget's pixels are left out, checked from their headers before decoding.
// Primitives over the same accessors share one conversion.
GlbLoadResult load_glb(const uint8_t* data, size_t size, const std::string& name_for_log = {});
inline GlbLoadResult load_glb(const std::vector<uint8_t>& bytes, const std::string& name = {}) {
  return load_glb(bytes.data(), bytes.size(), name);
}

}  // namespace zv::gfx

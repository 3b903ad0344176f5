/*
 * Collects nodes, meshes, materials and images in flat arrays that refer to each other by index,
 * then serialises them into a binary glTF byte vector. A scene is filled through the add
 * functions, whose returned indices link one item to the next. A writer then makes one pass that
 * validates those indices while it grows a JSON document and a binary blob side by side, with
 * views and accessors in the JSON pointing into the blob. Only if that pass succeeds are the two
 * padded and framed as chunks, so a bad reference yields no bytes at all.
 */
#include "engine/gfx/glb_writer.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/draw_list.h"
#include "engine/util/json.h"
#include "engine/util/log.h"

namespace zv::gfx {

int GlbScene::add_node(GlbNode n, int parent) {
  int idx = (int)nodes.size();
  nodes.push_back(std::move(n));
  // The index is taken before the push, so a node can't become its own parent. A parent that
  // doesn't exist yet is not an error: adding the very first node with parent 0 fails 0 < 0 and
  // makes it a root.
  if (parent >= 0 && parent < idx)
    nodes[parent].children.push_back(idx);
  else
    roots.push_back(idx);
  return idx;
}

int GlbScene::add_mesh(GlbMesh m) {
  meshes.push_back(std::move(m));
  return (int)meshes.size() - 1;
}

// The material index is stored unchecked here; it is tested against the scene's materials when the
// file is written.
int GlbScene::add_mesh(std::string name, SurfaceArrays arrays, int material) {
  GlbMesh m;
  m.name = std::move(name);
  m.surfaces.push_back({std::move(arrays), material});
  return add_mesh(std::move(m));
}

int GlbScene::add_material(GlbMaterial m) {
  materials.push_back(std::move(m));
  return (int)materials.size() - 1;
}

int GlbScene::add_image(Image img) {
  images.push_back(std::move(img));
  return (int)images.size() - 1;
}

namespace {

constexpr uint32_t GLB_MAGIC = 0x46546C67;  // "glTF"
constexpr uint32_t CHUNK_JSON = 0x4E4F534A;
constexpr uint32_t CHUNK_BIN = 0x004E4942;

// One-shot: build() must run once and return true before bytes() is called, since a failed build
// leaves the document half filled.
class Writer {
 public:
  explicit Writer(const GlbScene& s) : s_(s) {}

  bool build() {
    doc_["asset"] = {{"version", "2.0"}, {"generator", "zorvik glb writer"}};
    for (size_t i = 0; i < s_.images.size(); ++i)
      if (!add_image(s_.images[i])) return fail("image " + std::to_string(i) + " does not encode");
    if (!s_.images.empty()) {
      // Every texture points at this single sampler: linear magnification, and linear minification
      // with linear mipmapping. No wrap mode is given, so glTF's default of repeat applies.
      doc_["samplers"] = Json::array({{{"magFilter", 9729}, {"minFilter", 9987}}});
    }
    for (size_t i = 0; i < s_.materials.size(); ++i)
      if (!add_material(s_.materials[i]))
        return fail("material " + std::to_string(i) + " names a missing image");
    for (size_t i = 0; i < s_.meshes.size(); ++i)
      if (!add_mesh(s_.meshes[i]))
        return fail("mesh " + std::to_string(i) + " has inconsistent arrays or a missing material");
    Json nodes = Json::array();
    for (const GlbNode& n : s_.nodes) {
      Json j = Json::object();
      if (!n.name.empty()) j["name"] = n.name;
      // Transform parts equal to glTF's defaults are left out, and readers fill them in.
      if (!(n.translation == Vec3{}))
        j["translation"] = {n.translation.x, n.translation.y, n.translation.z};
      if (!(n.rotation == Vec3{})) {
        // glTF stores rotation as a quaternion in x, y, z, w order, so the Euler angles are
        // converted first.
        Quat q = quat_from_euler(n.rotation);
        j["rotation"] = {q.x, q.y, q.z, q.w};
      }
      if (!(n.scale == Vec3{1, 1, 1})) j["scale"] = {n.scale.x, n.scale.y, n.scale.z};
      if (n.mesh >= 0) {
        if (n.mesh >= (int)s_.meshes.size())
          return fail("node '" + n.name + "' names a missing mesh");
        j["mesh"] = n.mesh;
      }
      if (!n.children.empty()) {
        for (int c : n.children)
          if (c < 0 || c >= (int)s_.nodes.size())
            return fail("node '" + n.name + "' has a bad child");
        j["children"] = n.children;
      }
      nodes.push_back(std::move(j));
    }
    doc_["nodes"] = std::move(nodes);
    // The scene's arrays are public and can be filled without add_node, so roots are range-checked
    // here just as children are above.
    for (int r : s_.roots)
      if (r < 0 || r >= (int)s_.nodes.size()) return fail("bad root " + std::to_string(r));
    doc_["scenes"] = Json::array({{{"nodes", s_.roots}}});
    doc_["scene"] = 0;
    // A buffer with no URI refers to the GLB's binary chunk. Its length excludes the final
    // padding, which the format allows to make the chunk up to 3 bytes longer.
    if (!bin_.empty()) doc_["buffers"] = Json::array({{{"byteLength", bin_.size()}}});
    return true;
  }

  // GLB chunks must be multiples of 4 bytes long. The JSON is padded with spaces so that it still
  // parses, the binary copy with zeros.
  std::vector<uint8_t> bytes() const {
    std::string json = json_dump(doc_);
    while (json.size() % 4) json.push_back(' ');
    std::vector<uint8_t> bin = bin_;
    while (bin.size() % 4) bin.push_back(0);
    // A 12-byte file header plus 8 bytes of header per chunk. JSON padded to 104 bytes and a
    // 36-byte blob give 12 + 8 + 104 + 8 + 36 = 168; with an empty blob the second chunk is
    // dropped, giving 124.
    uint32_t total = 12 + 8 + (uint32_t)json.size() + (bin.empty() ? 0 : 8 + (uint32_t)bin.size());
    std::vector<uint8_t> out;
    out.reserve(total);
    put32(out, GLB_MAGIC);
    put32(out, 2);
    put32(out, total);
    put32(out, (uint32_t)json.size());
    put32(out, CHUNK_JSON);
    out.insert(out.end(), json.begin(), json.end());
    if (!bin.empty()) {
      put32(out, (uint32_t)bin.size());
      put32(out, CHUNK_BIN);
      out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
  }

 private:
  static bool fail(const std::string& msg) {
    log_warn("gfx", "glb writer: %s", msg.c_str());
    return false;
  }

  // Shifts the low byte out first, so the result is little-endian on any host: 2 becomes 02 00 00
  // 00.
  static void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((uint8_t)(x >> (8 * i)));
  }

  // Appends raw bytes as a new buffer view (4-byte aligned) and returns its index.
  int add_view(const void* data, size_t size, int target) {
    while (bin_.size() % 4) bin_.push_back(0);
    // The offset is read after padding and before the insert: a blob of 10 bytes is padded to 12,
    // and the view starts at 12.
    Json v = {{"buffer", 0}, {"byteOffset", bin_.size()}, {"byteLength", size}};
    // Zero means no target, as used for image data, which is neither vertices nor indices.
    if (target) v["target"] = target;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bin_.insert(bin_.end(), p, p + size);
    doc_["bufferViews"].push_back(v);
    return (int)doc_["bufferViews"].size() - 1;
  }

  // Elements must be tightly packed, because no stride is written: 24 positions take 24 * 4 * 3 =
  // 288 bytes. Component type 5126 is float and 5125 unsigned int; targets 34962 and 34963 mark
  // vertex and index data.
  int add_accessor(const void* data, size_t count, size_t comp_size, int comp_type,
                   const char* type, int ncomp, int target, const Json& minmax = {}) {
    int view = add_view(data, count * comp_size * ncomp, target);
    Json a = {{"bufferView", view}, {"componentType", comp_type}, {"count", count}, {"type", type}};
    if (!minmax.is_null()) {
      a["min"] = minmax[0];
      a["max"] = minmax[1];
    }
    doc_["accessors"].push_back(a);
    return (int)doc_["accessors"].size() - 1;
  }

  bool add_image(const Image& img) {
    std::vector<uint8_t> png = encode_png(img);
    if (png.empty()) return false;
    int view = add_view(png.data(), png.size(), 0);
    doc_["images"].push_back({{"bufferView", view}, {"mimeType", "image/png"}});
    // Exactly one texture is made per image, in the same order, so a scene image index doubles as
    // a texture index. tex_ref relies on this.
    doc_["textures"].push_back({{"source", doc_["images"].size() - 1}, {"sampler", 0}});
    return true;
  }

  // A negative index succeeds and leaves out untouched, so callers must pass a null value and test
  // it afterwards. False means the index is past the last image.
  bool tex_ref(int image, Json& out) {
    if (image < 0) return true;
    if (image >= (int)s_.images.size()) return false;
    out = {{"index", image}};
    return true;
  }

  bool add_material(const GlbMaterial& gm) {
    const Material& m = gm.params;
    // The file holds linear factors, as glTF readers expect; our colours are sRGB.
    const Color albedo = srgb_to_linear(m.albedo), emission = srgb_to_linear(m.emission);
    Json pbr = {{"baseColorFactor", {albedo.r, albedo.g, albedo.b, albedo.a}},
                {"metallicFactor", m.metallic},
                {"roughnessFactor", m.roughness}};
    Json j = Json::object();
    if (!m.name.empty()) j["name"] = m.name;
    Json t;
    if (!tex_ref(gm.albedo_image, t)) return false;
    if (!t.is_null()) pbr["baseColorTexture"] = t;
    // Without this reset, a material lacking this map would inherit the previous map's reference.
    t = Json();
    if (!tex_ref(gm.metallic_roughness_image, t)) return false;
    if (!t.is_null()) pbr["metallicRoughnessTexture"] = t;
    j["pbrMetallicRoughness"] = pbr;
    t = Json();
    if (!tex_ref(gm.normal_image, t)) return false;
    if (!t.is_null()) {
      t["scale"] = m.normal_scale;
      j["normalTexture"] = t;
    }
    t = Json();
    if (!tex_ref(gm.occlusion_image, t)) return false;
    if (!t.is_null()) {
      t["strength"] = m.occlusion_strength;
      j["occlusionTexture"] = t;
    }
    Json ext = Json::object();
    // With emission off, nothing emissive is written and the emission image index isn't checked;
    // glTF's default factor is black.
    if (m.emission_enabled) {
      j["emissiveFactor"] = {emission.r, emission.g, emission.b};
      t = Json();
      if (!tex_ref(gm.emission_image, t)) return false;
      if (!t.is_null()) j["emissiveTexture"] = t;
      // A strength of 1 is the extension's default, so it is written only when it differs.
      if (m.emission_energy != 1.0f)
        ext["KHR_materials_emissive_strength"] = {{"emissiveStrength", m.emission_energy}};
    }
    if (m.clearcoat_enabled)
      ext["KHR_materials_clearcoat"] = {{"clearcoatFactor", m.clearcoat},
                                        {"clearcoatRoughnessFactor", m.clearcoat_roughness}};
    if (m.shading == Shading::unshaded) ext["KHR_materials_unlit"] = Json::object();
    if (m.transparency == Transparency::alpha) j["alphaMode"] = "BLEND";
    if (m.transparency == Transparency::alpha_scissor) {
      j["alphaMode"] = "MASK";
      j["alphaCutoff"] = m.alpha_scissor;
    }
    if (m.cull == CullMode::disabled) j["doubleSided"] = true;
    if (!ext.empty()) {
      j["extensions"] = ext;
      // Names pile up over all materials and the file-wide list is rebuilt each time without
      // repeats. Two clearcoat materials leave two entries here but one in extensionsUsed.
      for (auto it = ext.begin(); it != ext.end(); ++it) used_ext_.push_back(it.key());
      Json names = Json::array();
      std::vector<std::string> uniq;
      for (const auto& e : used_ext_)
        if (std::find(uniq.begin(), uniq.end(), e) == uniq.end()) uniq.push_back(e);
      doc_["extensionsUsed"] = uniq;
    }
    doc_["materials"].push_back(j);
    return true;
  }

  bool add_mesh(const GlbMesh& gm) {
    Json prims = Json::array();
    for (const GlbSurface& s : gm.surfaces) {
      const SurfaceArrays& a = s.arrays;
      // Indices may be empty, but positions may not.
      if (!a.is_consistent() || a.positions.empty()) return false;
      if (s.material >= (int)s_.materials.size()) return false;
      Aabb b = a.bounds();
      Json attrs;
      // glTF requires min and max on the position accessor, hence the bounds; the other attributes
      // go without.
      attrs["POSITION"] =
          add_accessor(a.positions.data(), a.positions.size(), 4, 5126, "VEC3", 3, 34962,
                       Json::array({{b.min.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.max.z}}));
      if (!a.normals.empty())
        attrs["NORMAL"] =
            add_accessor(a.normals.data(), a.normals.size(), 4, 5126, "VEC3", 3, 34962);
      if (!a.uvs.empty())
        attrs["TEXCOORD_0"] = add_accessor(a.uvs.data(), a.uvs.size(), 4, 5126, "VEC2", 2, 34962);
      if (!a.colors.empty())
        attrs["COLOR_0"] =
            add_accessor(a.colors.data(), a.colors.size(), 4, 5126, "VEC4", 4, 34962);
      // Mode 1 is a line list and 4 a triangle list; any primitive type other than lines is
      // written as triangles.
      Json p = {{"attributes", attrs}, {"mode", a.primitive == PrimitiveType::lines ? 1 : 4}};
      if (!a.indices.empty())
        p["indices"] =
            add_accessor(a.indices.data(), a.indices.size(), 4, 5125, "SCALAR", 1, 34963);
      if (s.material >= 0) p["material"] = s.material;
      prims.push_back(std::move(p));
    }
    Json m = {{"primitives", prims}};
    if (!gm.name.empty()) m["name"] = gm.name;
    doc_["meshes"].push_back(std::move(m));
    return true;
  }

  // Held by reference, so the scene must outlive the writer.
  const GlbScene& s_;
  Json doc_ = Json::object();
  std::vector<uint8_t> bin_;
  std::vector<std::string> used_ext_;
};

}  // namespace

std::vector<uint8_t> write_glb(const GlbScene& scene) {
  Writer w(scene);
  if (!w.build()) return {};
  return w.bytes();
}

}  // namespace zv::gfx

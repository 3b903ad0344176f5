#include "engine/gfx/glb_loader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/util/json.h"
#include "engine/util/log.h"

namespace zv::gfx {

namespace {

constexpr size_t MAX_ELEMENTS = 1u << 24;  // per accessor: anything larger is a broken file
constexpr int MAX_DEPTH = 256;

// What one file may decode to, whatever its size on the wire: a small file can point any number
// of primitives at one large accessor, or expand a fan of bytes into millions of triangles.
// Vertices: every primitive's, a shared accessor's at each use (each is drawn). Indices: after
// fans and strips become triangles. Pixels: every image's and every wrapped copy's.
constexpr uint64_t MAX_MODEL_VERTICES = 1u << 20;
constexpr uint64_t MAX_MODEL_INDICES = 3u << 20;
constexpr uint64_t MAX_MODEL_PIXELS = 1u << 24;

// The images' share of the budget, spent as they are decoded.
struct PixelBudget {
  uint64_t left = MAX_MODEL_PIXELS;
  // Takes w x h pixels; false (nothing taken) when they do not fit.
  bool take(int w, int h) {
    const uint64_t n = uint64_t(std::max(w, 0)) * uint64_t(std::max(h, 0));
    if (n > left) return false;
    left -= n;
    return true;
  }
};

// File-system callbacks that refuse everything, so a GLB can never make us open a file.
bool fs_exists(const std::string&, void*) { return false; }
std::string fs_expand(const std::string& p, void*) { return p; }
bool fs_read(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "external file refused: " + path + "\n";
  return false;
}
bool fs_write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "writing refused\n";
  return false;
}

// Decodes an embedded image; a corrupt one, or one whose header asks for more pixels than the
// model has left, is left empty (its texture is skipped) rather than failing the whole model.
bool load_image(tinygltf::Image* img, const int, std::string*, std::string* warn, int, int,
                const unsigned char* bytes, int size, void* budget) {
  const size_t n = size > 0 ? (size_t)size : 0;
  int w = 0, h = 0;
  if (image_dimensions(bytes, n, w, h) && !static_cast<PixelBudget*>(budget)->take(w, h)) {
    if (warn)
      *warn += "image '" + img->name + "' of " + std::to_string(w) + "x" + std::to_string(h) +
               " is over the model's pixel budget, left out\n";
    img->width = img->height = 0;
    img->image.clear();
    return true;
  }
  Image dec = decode_image(bytes, n);
  if (dec.empty()) {
    if (warn) *warn += "undecodable image '" + img->name + "'\n";
    img->width = img->height = 0;
    img->image.clear();
    return true;
  }
  img->width = dec.width;
  img->height = dec.height;
  img->component = 4;
  img->bits = 8;
  img->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  img->image = std::move(dec.rgba);
  return true;
}

uint32_t read_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int component_size(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

TextureWrap wrap_of(int gl_mode) {
  return gl_mode == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE     ? TextureWrap::clamp
         : gl_mode == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT ? TextureWrap::mirror
                                                            : TextureWrap::repeat;
}

// The extensions the importer reads; any other a file declares is reported as ignored.
bool is_supported_extension(const std::string& name) {
  return name == "KHR_materials_emissive_strength" || name == "KHR_materials_clearcoat" ||
         name == "KHR_materials_unlit";
}

// The arrays a primitive converts to are fixed by its mode and the accessors it reads: primitives
// with the same ones share one conversion.
// mode, POSITION, NORMAL, TEXCOORD_0, TANGENT, COLOR_0, indices
using GeometryKey = std::array<int, 7>;

class Importer {
 public:
  Importer(tinygltf::Model& m, const std::string& name, PixelBudget& pixels)
      : m_(m), name_(name), pixels_(pixels) {}

  // Why the meshes the scene reaches would decode to more than the budget; "" when they fit.
  // Counts each primitive, a shared accessor at each use (each is drawn), and notes which
  // conversions more than one primitive shares.
  std::string over_budget() {
    std::vector<bool> seen_mesh(m_.meshes.size());
    std::unordered_set<int> seen_node;
    uint64_t vertices = 0, indices = 0;
    std::vector<std::pair<int, int>> todo;  // node, depth
    for (int r : scene_roots()) todo.push_back({r, 0});
    while (!todo.empty()) {
      auto [index, depth] = todo.back();
      todo.pop_back();
      if (index < 0 || index >= (int)m_.nodes.size() || depth > MAX_DEPTH) continue;
      if (!seen_node.insert(index).second) continue;
      const tinygltf::Node& n = m_.nodes[index];
      for (int c : n.children) todo.push_back({c, depth + 1});
      if (n.mesh < 0 || n.mesh >= (int)m_.meshes.size() || seen_mesh[n.mesh]) continue;
      seen_mesh[n.mesh] = true;
      for (const tinygltf::Primitive& p : m_.meshes[n.mesh].primitives) {
        const size_t v = accessor_count(attribute(p, "POSITION"));
        size_t i = p.indices >= 0 ? accessor_count(p.indices) : v;
        if (p.mode == TINYGLTF_MODE_TRIANGLE_STRIP || p.mode == TINYGLTF_MODE_TRIANGLE_FAN)
          i = i >= 3 ? 3 * (i - 2) : 0;
        vertices += v;
        indices += i;
        ++key_uses_[key_of(p)];
      }
    }
    if (vertices > MAX_MODEL_VERTICES || indices > MAX_MODEL_INDICES)
      return "the model decodes to " + std::to_string(vertices) + " vertices and " +
             std::to_string(indices) + " indices, over its budget of " +
             std::to_string(MAX_MODEL_VERTICES) + " and " + std::to_string(MAX_MODEL_INDICES);
    return "";
  }

  std::unique_ptr<Node3D> build(std::vector<TextureId>& textures_out) {
    textures_out_ = &textures_out;
    for (const std::string& ext : m_.extensionsUsed)
      if (!is_supported_extension(ext)) ignored(ext);
    if (!m_.skins.empty()) ignored("skins (drawn unskinned, in their bind pose)");
    for (auto& img : m_.images) {
      TextureId id;
      if (img.width > 0 && img.height > 0 &&
          img.image.size() >= (size_t)img.width * img.height * 4) {
        Image im;
        im.width = img.width;
        im.height = img.height;
        im.rgba = std::move(img.image);  // the parsed model is dropped after the import
        id = make_texture(std::move(im));
        textures_out.push_back(id);
      }
      image_tex_.push_back(id);
    }
    for (const auto& mat : m_.materials) materials_.push_back(convert_material(mat));
    meshes_.resize(m_.meshes.size());

    auto root = make_node<Node3D>();
    const int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    if (scene < (int)m_.scenes.size()) root->name = m_.scenes[scene].name;
    for (int r : scene_roots()) add_node(*root, r, 0);
    return root;
  }

  size_t conversions() const { return conversions_; }

 private:
  // The default scene's nodes; without a scene, every node that is nobody's child.
  std::vector<int> scene_roots() const {
    const int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    if (scene < (int)m_.scenes.size()) return m_.scenes[scene].nodes;
    std::vector<int> roots;
    std::vector<bool> is_child(m_.nodes.size());
    for (const auto& n : m_.nodes)
      for (int c : n.children)
        if (c >= 0 && c < (int)is_child.size()) is_child[c] = true;
    for (size_t i = 0; i < m_.nodes.size(); ++i)
      if (!is_child[i]) roots.push_back((int)i);
    return roots;
  }

  static int attribute(const tinygltf::Primitive& p, const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  }
  // Elements an accessor decodes to: its count when its data can be read, or when it is sparse
  // (a missing base reads as zeros, allocated all the same); none when its primitive will be
  // dropped for it.
  size_t accessor_count(int index) const {
    if (index < 0 || index >= (int)m_.accessors.size()) return 0;
    const auto& a = m_.accessors[index];
    const int cs = component_size(a.componentType);
    const int nc = tinygltf::GetNumComponentsInType(a.type);
    if (cs == 0 || nc <= 0 || a.count == 0 || a.count > MAX_ELEMENTS) return 0;
    if (a.bufferView < 0) return a.sparse.isSparse ? a.count : 0;
    const uint8_t* base;
    size_t stride;
    return locate(a.bufferView, a.byteOffset, a.count, (size_t)cs * nc, true, base, stride)
               ? a.count
               : 0;
  }
  static GeometryKey key_of(const tinygltf::Primitive& p) {
    return {p.mode,
            attribute(p, "POSITION"),
            attribute(p, "NORMAL"),
            attribute(p, "TEXCOORD_0"),
            attribute(p, "TANGENT"),
            attribute(p, "COLOR_0"),
            p.indices};
  }

  // One warning per ignored feature and file.
  void ignored(const std::string& what) {
    if (warned_.insert(what).second)
      log_warn("gfx", "GLB %s: %s not supported, ignored", name_.c_str(), what.c_str());
  }

  // The texture of a texture reference: the image's own for the default wrap (repeat on both
  // axes), another made from the same pixels for each other pair of wrap modes a sampler asks.
  TextureId texture(int tex_index) {
    if (tex_index < 0 || tex_index >= (int)m_.textures.size()) return {};
    const tinygltf::Texture& t = m_.textures[tex_index];
    for (const auto& [ext, v] : t.extensions) ignored(ext);
    int src = t.source;
    if (src < 0 || src >= (int)image_tex_.size() || !is_valid(image_tex_[src])) return {};
    TextureWrap ws = TextureWrap::repeat, wt = TextureWrap::repeat;
    if (t.sampler >= 0 && t.sampler < (int)m_.samplers.size()) {
      ws = wrap_of(m_.samplers[t.sampler].wrapS);
      wt = wrap_of(m_.samplers[t.sampler].wrapT);
    }
    if (ws == TextureWrap::repeat && wt == TextureWrap::repeat) return image_tex_[src];
    const int key = src * 9 + int(ws) * 3 + int(wt);
    auto it = wrapped_tex_.find(key);
    if (it != wrapped_tex_.end()) return it->second;
    const Image* im = texture_image(image_tex_[src]);
    // A copy for another wrap pair costs its pixels again; past the budget the file's own
    // (repeating) texture stands in.
    if (!im || !pixels_.take(im->width, im->height)) {
      ignored("wrap modes past the pixel budget");
      return image_tex_[src];
    }
    TextureId id = make_texture(*im, {.wrap_s = ws, .wrap_t = wt});
    textures_out_->push_back(id);
    wrapped_tex_.emplace(key, id);
    return id;
  }
  // A material's texture reference, with what it asks that is not read reported.
  TextureId texture(const tinygltf::TextureInfo& info) {
    if (info.texCoord != 0) ignored("TEXCOORD_" + std::to_string(info.texCoord));
    for (const auto& [ext, v] : info.extensions) ignored(ext);
    return texture(info.index);
  }

  TextureFilter filter_of(int tex_index) const {
    if (tex_index < 0 || tex_index >= (int)m_.textures.size())
      return TextureFilter::linear_mipmap_aniso;
    int s = m_.textures[tex_index].sampler;
    if (s < 0 || s >= (int)m_.samplers.size()) return TextureFilter::linear_mipmap_aniso;
    return m_.samplers[s].magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST
               ? TextureFilter::nearest
               : TextureFilter::linear_mipmap_aniso;
  }

  MaterialRef convert_material(const tinygltf::Material& g) {
    auto m = make_material();
    m->name = g.name;
    const auto& pbr = g.pbrMetallicRoughness;
    // glTF colour factors are linear; our materials hold sRGB colours as artists pick them.
    if (pbr.baseColorFactor.size() == 4)
      m->albedo =
          linear_to_srgb(Color{(float)pbr.baseColorFactor[0], (float)pbr.baseColorFactor[1],
                               (float)pbr.baseColorFactor[2], (float)pbr.baseColorFactor[3]});
    m->albedo_texture = texture(pbr.baseColorTexture);
    m->filter = filter_of(pbr.baseColorTexture.index);
    m->metallic = std::clamp((float)pbr.metallicFactor, 0.0f, 1.0f);
    m->roughness = std::clamp((float)pbr.roughnessFactor, 0.0f, 1.0f);
    m->metallic_texture = m->roughness_texture = texture(pbr.metallicRoughnessTexture);
    if (g.normalTexture.texCoord != 0)
      ignored("TEXCOORD_" + std::to_string(g.normalTexture.texCoord));
    for (const auto& [ext, v] : g.normalTexture.extensions) ignored(ext);
    m->normal_texture = texture(g.normalTexture.index);
    m->normal_scale = (float)g.normalTexture.scale;
    if (g.occlusionTexture.texCoord != 0)
      ignored("TEXCOORD_" + std::to_string(g.occlusionTexture.texCoord));
    for (const auto& [ext, v] : g.occlusionTexture.extensions) ignored(ext);
    m->occlusion_texture = texture(g.occlusionTexture.index);
    m->occlusion_strength = std::clamp((float)g.occlusionTexture.strength, 0.0f, 1.0f);
    Color e{0, 0, 0, 1};
    if (g.emissiveFactor.size() == 3)
      e = linear_to_srgb(Color{(float)g.emissiveFactor[0], (float)g.emissiveFactor[1],
                               (float)g.emissiveFactor[2], 1});
    m->emission_texture = texture(g.emissiveTexture);
    if (e.r > 0 || e.g > 0 || e.b > 0 || is_valid(m->emission_texture)) {
      m->emission_enabled = true;
      m->emission = e;
    }
    auto ext = [&](const char* name) -> const tinygltf::Value* {
      auto it = g.extensions.find(name);
      return it == g.extensions.end() ? nullptr : &it->second;
    };
    auto num = [](const tinygltf::Value* v, const char* key, float def) {
      if (!v || !v->IsObject() || !v->Has(key)) return def;
      const tinygltf::Value& x = v->Get(key);
      return x.IsNumber() ? (float)x.GetNumberAsDouble() : def;
    };
    if (const auto* s = ext("KHR_materials_emissive_strength"))
      m->emission_energy = std::max(0.0f, num(s, "emissiveStrength", 1.0f));
    if (const auto* c = ext("KHR_materials_clearcoat")) {
      m->clearcoat_enabled = true;
      m->clearcoat = num(c, "clearcoatFactor", 0.0f);
      m->clearcoat_roughness = num(c, "clearcoatRoughnessFactor", 0.0f);
    }
    if (ext("KHR_materials_unlit")) m->shading = Shading::unshaded;
    if (g.alphaMode == "BLEND") m->transparency = Transparency::alpha;
    if (g.alphaMode == "MASK") {
      m->transparency = Transparency::alpha_scissor;
      m->alpha_scissor = (float)g.alphaCutoff;
    }
    if (g.doubleSided) m->cull = CullMode::disabled;
    return m;
  }

  // One element of ncomp components; integer types are normalised. False for a type that is
  // not a vertex component type.
  static bool decode_floats(const uint8_t* p, int type, int ncomp, float* out) {
    const int cs = component_size(type);
    for (int c = 0; c < ncomp; ++c) {
      const uint8_t* q = p + c * cs;
      float v = 0;
      switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *q / 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: v = std::max(-1.0f, (int8_t)*q / 127.0f); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, q, 2);
          v = u / 65535.0f;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, q, 2);
          v = std::max(-1.0f, s / 32767.0f);
          break;
        }
        default: return false;
      }
      out[c] = std::isfinite(v) ? v : 0;
    }
    return true;
  }
  static bool decode_index(const uint8_t* p, int type, uint32_t& out) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out = *p; return true;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u;
        std::memcpy(&u, p, 2);
        out = u;
        return true;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out, p, 4); return true;
      default: return false;
    }
  }

  // Reads count elements of ncomp floats, sparse substitutions applied.
  bool read_floats(int acc_index, int ncomp, std::vector<float>& out, size_t& count) const {
    if (acc_index < 0 || acc_index >= (int)m_.accessors.size()) return false;
    const auto& a = m_.accessors[acc_index];
    if (tinygltf::GetNumComponentsInType(a.type) != ncomp) return false;
    const int cs = component_size(a.componentType);
    if (cs == 0 || a.count == 0 || a.count > MAX_ELEMENTS) return false;
    count = a.count;
    out.assign(count * ncomp, 0.0f);
    if (a.bufferView >= 0) {
      const uint8_t* base;
      size_t stride;
      if (!locate(a.bufferView, a.byteOffset, a.count, (size_t)cs * ncomp, true, base, stride))
        return false;
      for (size_t i = 0; i < count; ++i)
        if (!decode_floats(base + i * stride, a.componentType, ncomp, &out[i * ncomp]))
          return false;
    } else if (!a.sparse.isSparse) {
      return false;  // no data at all
    }
    if (!a.sparse.isSparse) return true;
    // Sparse: the listed elements replace those of the base (zeros without a buffer view).
    std::vector<uint32_t> at;
    const uint8_t* values;
    size_t stride;
    if (!sparse_indices(a, at) || !locate(a.sparse.values.bufferView, a.sparse.values.byteOffset,
                                          at.size(), (size_t)cs * ncomp, false, values, stride))
      return false;
    for (size_t k = 0; k < at.size(); ++k)
      if (!decode_floats(values + k * cs * ncomp, a.componentType, ncomp, &out[at[k] * ncomp]))
        return false;
    return true;
  }

  // The element numbers a sparse accessor replaces, each below the accessor's count.
  bool sparse_indices(const tinygltf::Accessor& a, std::vector<uint32_t>& at) const {
    const int ics = component_size(a.sparse.indices.componentType);
    if (ics == 0 || a.sparse.count <= 0 || (size_t)a.sparse.count > a.count) return false;
    const uint8_t* p;
    size_t stride;
    if (!locate(a.sparse.indices.bufferView, a.sparse.indices.byteOffset, (size_t)a.sparse.count,
                (size_t)ics, false, p, stride))
      return false;
    at.resize((size_t)a.sparse.count);
    for (size_t k = 0; k < at.size(); ++k)
      if (!decode_index(p + k * ics, a.sparse.indices.componentType, at[k]) || at[k] >= a.count)
        return false;
    return true;
  }

  bool read_indices(int acc_index, std::vector<uint32_t>& out) const {
    if (acc_index < 0 || acc_index >= (int)m_.accessors.size()) return false;
    const auto& a = m_.accessors[acc_index];
    if (a.type != TINYGLTF_TYPE_SCALAR) return false;
    const int cs = component_size(a.componentType);
    if (cs == 0 || a.count == 0 || a.count > MAX_ELEMENTS) return false;
    out.assign(a.count, 0);
    if (a.bufferView >= 0) {
      const uint8_t* base;
      size_t stride;
      if (!locate(a.bufferView, a.byteOffset, a.count, (size_t)cs, true, base, stride))
        return false;
      for (size_t i = 0; i < a.count; ++i)
        if (!decode_index(base + i * stride, a.componentType, out[i])) return false;
    } else if (!a.sparse.isSparse) {
      return false;
    }
    if (!a.sparse.isSparse) return true;
    std::vector<uint32_t> at;
    const uint8_t* values;
    size_t stride;
    if (!sparse_indices(a, at) || !locate(a.sparse.values.bufferView, a.sparse.values.byteOffset,
                                          at.size(), (size_t)cs, false, values, stride))
      return false;
    for (size_t k = 0; k < at.size(); ++k)
      if (!decode_index(values + k * cs, a.componentType, out[at[k]])) return false;
    return true;
  }

  // Finds the first of count elements of elem bytes in a buffer view and checks that all of them
  // lie inside its buffer; the view's stride applies when `strided` (vertex data), never to the
  // tightly packed parts of a sparse accessor.
  bool locate(int view, size_t offset, size_t count, size_t elem, bool strided,
              const uint8_t*& base, size_t& stride) const {
    if (count == 0 || count > MAX_ELEMENTS) return false;
    if (view < 0 || view >= (int)m_.bufferViews.size()) return false;
    const auto& bv = m_.bufferViews[view];
    if (bv.buffer < 0 || bv.buffer >= (int)m_.buffers.size()) return false;
    const auto& buf = m_.buffers[bv.buffer].data;
    stride = strided && bv.byteStride ? bv.byteStride : elem;
    if (stride < elem || stride > 4096) return false;
    // Offsets come from the file and may be near 2^64: compare each against what is left, so
    // no sum can wrap past the check. stride * (count - 1) stays below 2^36 by the limits above.
    if (bv.byteOffset > buf.size() || bv.byteLength > buf.size() - bv.byteOffset) return false;
    if (offset > bv.byteLength) return false;
    if (stride * (count - 1) + elem > bv.byteLength - offset) return false;
    base = buf.data() + bv.byteOffset + offset;
    return true;
  }

  bool convert_primitive(const tinygltf::Primitive& p, SurfaceArrays& s) {
    ++conversions_;
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        p.mode != TINYGLTF_MODE_TRIANGLE_FAN && p.mode != TINYGLTF_MODE_LINE)
      return false;
    auto attr = [&](const char* name) { return attribute(p, name); };
    std::vector<float> f;
    size_t n = 0;
    if (!read_floats(attr("POSITION"), 3, f, n)) return false;
    s.positions.resize(n);
    for (size_t i = 0; i < n; ++i) s.positions[i] = {f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
    size_t k = 0;
    if (attr("NORMAL") >= 0 && read_floats(attr("NORMAL"), 3, f, k) && k == n) {
      s.normals.resize(n);
      for (size_t i = 0; i < n; ++i) s.normals[i] = {f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
    }
    if (attr("TEXCOORD_0") >= 0 && read_floats(attr("TEXCOORD_0"), 2, f, k) && k == n) {
      s.uvs.resize(n);
      for (size_t i = 0; i < n; ++i) s.uvs[i] = {f[i * 2], f[i * 2 + 1]};
    }
    if (attr("TANGENT") >= 0 && read_floats(attr("TANGENT"), 4, f, k) && k == n) {
      s.tangents.resize(n);
      for (size_t i = 0; i < n; ++i)
        s.tangents[i] = {{f[i * 4], f[i * 4 + 1], f[i * 4 + 2]}, f[i * 4 + 3] < 0 ? -1.0f : 1.0f};
    }
    for (const auto& [name, acc] : p.attributes)
      if (name.rfind("TEXCOORD_", 0) == 0 && name != "TEXCOORD_0") ignored(name);
    if (!p.targets.empty()) ignored("morph targets");
    int col = attr("COLOR_0");
    if (col >= 0 && col < (int)m_.accessors.size()) {
      int nc = tinygltf::GetNumComponentsInType(m_.accessors[col].type);
      if ((nc == 3 || nc == 4) && read_floats(col, nc, f, k) && k == n) {
        s.colors.resize(n);
        for (size_t i = 0; i < n; ++i)
          s.colors[i] = {f[i * nc], f[i * nc + 1], f[i * nc + 2], nc == 4 ? f[i * nc + 3] : 1.0f};
      }
    }
    std::vector<uint32_t> idx;
    if (p.indices >= 0) {
      if (!read_indices(p.indices, idx)) return false;
    } else {
      idx.resize(n);
      for (size_t i = 0; i < n; ++i) idx[i] = (uint32_t)i;
    }
    for (uint32_t i : idx)
      if (i >= n) return false;
    if (p.mode == TINYGLTF_MODE_LINE) {
      s.primitive = PrimitiveType::lines;
    } else if (p.mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
      std::vector<uint32_t> t;
      for (size_t i = 2; i < idx.size(); ++i) {
        if (i % 2 == 0)
          t.insert(t.end(), {idx[i - 2], idx[i - 1], idx[i]});
        else
          t.insert(t.end(), {idx[i - 1], idx[i - 2], idx[i]});
      }
      idx = std::move(t);
    } else if (p.mode == TINYGLTF_MODE_TRIANGLE_FAN) {
      std::vector<uint32_t> t;
      for (size_t i = 2; i < idx.size(); ++i) t.insert(t.end(), {idx[0], idx[i - 1], idx[i]});
      idx = std::move(t);
    }
    s.indices = std::move(idx);
    if (s.normals.empty() && s.primitive == PrimitiveType::triangles) compute_normals(s);
    return true;
  }

  static void compute_normals(SurfaceArrays& s) {
    s.normals.assign(s.positions.size(), Vec3{});
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
      Vec3 fn = cross(s.positions[b] - s.positions[a], s.positions[c] - s.positions[a]);
      s.normals[a] += fn;
      s.normals[b] += fn;
      s.normals[c] += fn;
    }
    for (Vec3& n : s.normals) n = length(n) > 0 ? normalize(n) : Vec3{0, 1, 0};
  }

  MeshRef mesh(int index) {
    if (index < 0 || index >= (int)m_.meshes.size()) return nullptr;
    if (meshes_[index]) return meshes_[index];
    const auto& gm = m_.meshes[index];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gm.name;
    mesh->kind = MeshKind::arrays;
    for (const auto& p : gm.primitives) {
      MaterialRef mat =
          p.material >= 0 && p.material < (int)materials_.size() ? materials_[p.material] : nullptr;
      const GeometryKey key = key_of(p);
      auto uses = key_uses_.find(key);
      if (uses != key_uses_.end() && uses->second > 1) {
        // Primitives over the same accessors share one conversion (and, within a mesh, one
        // set of buffers); each keeps its own material and is drawn as its own surface.
        auto [it, first] = shared_.try_emplace(key);
        if (first) {
          auto s = std::make_shared<SurfaceArrays>();
          if (convert_primitive(p, *s)) it->second = std::move(s);
        }
        if (!it->second) {
          if (first) log_warn("gfx", "glb: skipped a bad primitive of mesh '%s'", gm.name.c_str());
          continue;
        }
        if (mat && !it->second->colors.empty()) mat->vertex_color_use_as_albedo = true;
        mesh->add_shared_surface(it->second, mat);
        continue;
      }
      SurfaceArrays s;
      if (!convert_primitive(p, s)) {
        log_warn("gfx", "glb: skipped a bad primitive of mesh '%s'", gm.name.c_str());
        continue;
      }
      if (mat && !s.colors.empty()) mat->vertex_color_use_as_albedo = true;
      mesh->add_surface(std::move(s), mat);
    }
    meshes_[index] = mesh;
    return mesh;
  }

  void add_node(Node3D& parent, int index, int depth) {
    if (index < 0 || index >= (int)m_.nodes.size() || depth > MAX_DEPTH) return;
    if (!visiting_.insert(index).second) return;  // a cycle or a node listed twice
    const auto& g = m_.nodes[index];
    std::unique_ptr<Node3D> node;
    if (g.mesh >= 0) {
      auto mi = make_node<MeshInstance3D>(g.name);
      mi->mesh = mesh(g.mesh);
      node = std::move(mi);
    } else {
      node = make_node<Node3D>(g.name);
    }
    if (g.matrix.size() == 16) {
      Mat4 m;
      for (int i = 0; i < 16; ++i) m.m[i] = (float)g.matrix[i];
      decompose(m, node->position, node->rotation, node->scale);
    } else {
      if (g.translation.size() == 3)
        node->position = {(float)g.translation[0], (float)g.translation[1],
                          (float)g.translation[2]};
      if (g.rotation.size() == 4)
        node->rotation = euler_from_quat({(float)g.rotation[0], (float)g.rotation[1],
                                          (float)g.rotation[2], (float)g.rotation[3]});
      if (g.scale.size() == 3)
        node->scale = {(float)g.scale[0], (float)g.scale[1], (float)g.scale[2]};
    }
    Node3D* raw = parent.add_child(std::move(node));
    for (int c : g.children) add_node(*raw, c, depth + 1);
  }

  tinygltf::Model& m_;                   // its image pixels move into the textures
  const std::string& name_;              // the file, for the log
  PixelBudget& pixels_;                  // what the images have left of the budget
  std::map<GeometryKey, int> key_uses_;  // primitives per conversion, in reached meshes
  std::map<GeometryKey, std::shared_ptr<const SurfaceArrays>> shared_;  // null: did not convert
  size_t conversions_ = 0;                          // primitives converted so far
  std::vector<TextureId>* textures_out_ = nullptr;  // every texture made, owned by the caller
  std::unordered_set<std::string> warned_;          // ignored features already reported
  std::unordered_map<int, TextureId> wrapped_tex_;  // image * 9 + wrap pair -> its texture
  std::vector<TextureId> image_tex_;
  std::vector<MaterialRef> materials_;
  std::vector<MeshRef> meshes_;
  std::unordered_set<int> visiting_;
};

}  // namespace

GlbLoadResult load_glb(const uint8_t* data, size_t size, const std::string& name) {
  GlbLoadResult res;
  auto fail = [&](const std::string& why) {
    res.error = why;
    log_warn("gfx", "GLB %s not loaded: %s", name.c_str(), why.c_str());
    for (TextureId t : res.textures) free_texture(t);
    res.textures.clear();
    res.root.reset();
    return std::move(res);
  };
  if (!data || size < 20) return fail("too short");
  if (size > 0xffffffffu) return fail("too large");
  // The glTF parser recurses once per level of JSON nesting, so a deeply nested chunk would
  // overflow the stack inside it: hold the chunk to the limit every JSON reader here keeps.
  uint32_t json_len = read_u32(data + 12);
  if (json_len > size - 20) return fail("JSON chunk longer than the file");
  std::string_view json(reinterpret_cast<const char*>(data + 20), json_len);
  if (!json_nesting_within(json, MAX_JSON_DEPTH)) return fail("JSON nested too deep");
  // tinygltf reports problems through its error text; where exceptions exist (natively) one
  // escaping the library is caught too. The browser build has none.
  auto parse = [&]() -> std::string {
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&fs_exists, &fs_expand, &fs_read, &fs_write, nullptr});
    PixelBudget pixels;
    loader.SetImageLoader(&load_image, &pixels);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, data, (unsigned)size, ""))
      return err.empty() ? "parse error" : err;
    if (!warn.empty()) log_warn("gfx", "GLB %s: %s", name.c_str(), warn.c_str());
    Importer imp(model, name, pixels);
    // Checked before anything is converted: a refused file costs no more than its parse.
    if (std::string why = imp.over_budget(); !why.empty()) return why;
    res.root = imp.build(res.textures);
    res.conversions = imp.conversions();
    return "";
  };
  std::string why;
#if defined(__cpp_exceptions)
  try {
    why = parse();
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "exception while parsing";
  }
#else
  why = parse();
#endif
  if (!why.empty()) return fail(why);
  return res;
}

}  // namespace zv::gfx

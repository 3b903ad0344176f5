// AssetMgr models and textures: GLBs parsed once into templates and copied, images decoded once.
#include <algorithm>
#include <cctype>

#include "core/asset_mgr.h"
#include "engine/gfx/glb_loader.h"
#include "engine/util/log.h"

namespace zv {

namespace {

// Lowers only the characters of s, so the suffix must already be lower case: "Kart.JPG" ends with
// ".jpg", but nothing matches ".JPG".
bool ends_with_ci(const std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = char(std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])));
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

// Failed parses are counted too, but only a usable root is stored. The returned pointer stays
// owned by templates_, so callers duplicate it or test it for null and never delete it.
gfx::Node3D* AssetMgr::parse_template(const std::string& key, std::string_view bytes) {
  ++model_parses_;
  // The loader reads only the file's own chunks: a GLB never makes it open another file.
  gfx::GlbLoadResult r =
      gfx::load_glb(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), key);
  if (!r.root) return nullptr;
  gfx::Node3D* raw = r.root.get();
  templates_[key] = std::move(r.root);  // its textures live as long as the template: the run
  return raw;
}

std::unique_ptr<gfx::Node3D> AssetMgr::instantiate_3d(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = templates_.find(path);
  // Track packs are stored in templates_ under their packaged location, so a downloaded pack is
  // found here without any packaged file behind it.
  if (it != templates_.end() && it->second) return it->second->duplicate();
  std::optional<std::string> bytes = read_packaged(path);
  if (!bytes || bytes->empty()) {
    log_warn_once("asset", "model:" + loggable(path), "no model at " + loggable(path));
    return nullptr;
  }
  gfx::Node3D* tpl = parse_template(path, *bytes);
  if (!tpl) {
    log_warn_once("asset", "glb:" + loggable(path), "not a usable GLB: " + loggable(path));
    return nullptr;
  }
  return tpl->duplicate();
}

gfx::TextureId AssetMgr::load_tex(const std::string& path) {
  if (path.empty()) return {};
  auto it = textures_.find(path);
  if (it != textures_.end() && gfx::is_valid(it->second)) return it->second;
  std::optional<std::string> bytes = read_packaged(path);
  if (!bytes) {
    log_warn_once("asset", "tex:" + loggable(path), "no image at " + loggable(path));
    return {};
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  gfx::Image img;
  if (ends_with_ci(path, ".jpg") || ends_with_ci(path, ".jpeg")) {
    img = gfx::decode_jpeg(data, bytes->size());
  } else {
    img = gfx::decode_png(data, bytes->size());
    // Any name other than .jpg or .jpeg gets both decoders, so a JPEG saved as .png still loads.
    if (img.empty()) img = gfx::decode_jpeg(data, bytes->size());
  }
  if (img.empty()) {
    log_warn_once("asset", "tex:" + loggable(path), "cannot decode " + loggable(path));
    return {};
  }
  gfx::TextureId id = gfx::make_texture(std::move(img));
  // Only a valid id is cached. After a failure the next call reads and decodes again, while the
  // warning is logged once.
  if (gfx::is_valid(id)) textures_[path] = id;
  return id;
}

// Frees the texture at once without counting users, so nothing may still draw with the id. A later
// load_tex of the path decodes it anew.
void AssetMgr::release_tex(const std::string& path) {
  auto it = textures_.find(path);
  if (it == textures_.end()) return;
  gfx::free_texture(it->second);
  textures_.erase(it);
}

// Remembers misses as well as hits, so a path is read at most once for this test. Templates are
// checked first because a parsed pack counts even where the package has no such file.
bool AssetMgr::has_asset(const std::string& path) {
  if (templates_.count(path)) return true;
  auto it = exists_.find(path);
  if (it != exists_.end()) return it->second;
  bool found = read_packaged(path).has_value();
  exists_[path] = found;
  return found;
}

}  // namespace zv

// AssetMgr start-up and the content catalog with its lookups.
#include "core/asset_mgr.h"

#include <cmath>

#include "engine/util/log.h"

namespace zv {

AssetMgr::AssetMgr(AssetMgrDeps deps) : deps_(std::move(deps)) {
  if (!deps_.read_asset)
    deps_.read_asset = [](std::string_view p) { return platform::read_asset(p); };
}

AssetMgr::~AssetMgr() = default;

void AssetMgr::init_asset_mgr() {
  // The pack cache folder "packs/" comes into being with its first file: storage writes create
  // their folders.
  music_player_ = deps_.audio.make_player();
  for (auto& p : pool_) p = deps_.audio.make_player();
  drift_player_ = deps_.audio.make_player();
  engine_player_ = deps_.audio.make_player();

  catalog = Json::object();
  std::optional<std::string> text = read_packaged(CATALOG_PATH);
  if (!text) {
    log_warn("asset", "no catalog at %s", CATALOG_PATH);
    return;
  }
  Json parsed = json_parse(*text);
  if (parsed.is_object()) {
    catalog = std::move(parsed);
  } else {
    log_warn("asset", "the catalog is malformed or not an object; starting with none");
  }
}

std::optional<std::string> AssetMgr::read_packaged(const std::string& path) const {
  // Paths may come from server records (iconPath): only safe relative paths reach the reader.
  if (path.empty() || !platform::is_safe_relative_path(path)) return std::nullopt;
  return deps_.read_asset(path);
}

std::string AssetMgr::loggable(std::string_view text) {
  std::string out(text.substr(0, 160));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (text.size() > 160) out += "...";
  return out;
}

namespace {

// A catalog id as text: "MAP12" stays, 12 and 12.0 become "12".
std::string id_text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer() || v.is_number_unsigned()) return json_dump(v);
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
      return std::to_string(int64_t(d));
    return json_dump(v);
  }
  return "";
}

// Ids are compared after integer conversion (10020.0 is 10020); an id that is no finite number
// matches nothing.
const Json* find_by_int_id(const Json& list, int64_t id) {
  for (const Json& e : list) {
    const Json* v = jfind(e, "id");
    if (!v || !v->is_number()) continue;
    if (v->is_number_float() && !std::isfinite(v->get<double>())) continue;
    if (jint_v(*v) == id) return &e;
  }
  return nullptr;
}

}  // namespace

Json AssetMgr::starter_kart() {
  return Json{{"id", STARTER_KART_ID},
              {"grade", "D"},
              {"nameVi", "Xe Tân Thủ"},
              {"nameEn", "Starter Kart"},
              {"modelPath", "assets/models/karts/kart_10020.glb"},
              {"iconPath", "assets/icons/items/10020.png"},
              {"stats", {{"topSpeed", 188}, {"accel", 100}, {"drift", 100}, {"nitro", 104}}}};
}

Json AssetMgr::default_track() {
  return Json{{"id", DEFAULT_TRACK_ID},
              {"nameVi", "Đường Đua Thành Phố"},
              {"nameEn", "City Circuit"},
              {"isCore", true},
              {"packName", ""},
              {"modelPath", "assets/tracks_core/track_MAP12.glb"},
              {"bgm", "bgm_race_1.ogg"},
              {"laps", 2},
              {"stars", 1}};
}

Json AssetMgr::find_kart(int64_t id) const {
  const Json* e = find_by_int_id(jarr(catalog, "karts"), id);
  return e ? *e : starter_kart();
}

Json AssetMgr::find_pet(int64_t id) const {
  const Json* e = find_by_int_id(jarr(catalog, "pets"), id);
  return e ? *e : Json::object();
}

Json AssetMgr::find_track(const std::string& id) const {
  for (const Json& e : jarr(catalog, "tracks")) {
    const Json* v = jfind(e, "id");
    if (v && id_text(*v) == id) return e;
  }
  return default_track();
}

}  // namespace zv

// Writes the fuzzers' seed corpora from our own assets, at build time (nothing binary is kept in
// the repository):
//   glb/      the smallest packaged models, and two small scenes from the GLB writer
//   image/    the smallest packaged PNG and JPEG files, and a JPEG whose scan ends mid-block
//   catalog/  the packaged catalog, whole and cut to one record per list
//   frames/   server frames built around the catalog's records, one per line
//
//   zv_fuzz_seeds <asset root> <out dir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/glb_writer.h"
#include "engine/gfx/primitives.h"
#include "engine/util/json.h"
#include "platform/jpeg_fixtures.h"

namespace fs = std::filesystem;
using zv::Json;

namespace {

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool write_all(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bool(out);
}

// The `count` smallest files under root with one of the extensions, at most max_bytes each.
std::vector<fs::path> smallest(const fs::path& root, std::vector<std::string> exts, size_t count,
                               uintmax_t max_bytes) {
  std::vector<std::pair<uintmax_t, fs::path>> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string ext = it->path().extension().string();
    if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
    uintmax_t size = it->file_size();
    if (size <= max_bytes) found.push_back({size, it->path()});
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> out;
  for (size_t i = 0; i < found.size() && i < count; ++i) out.push_back(found[i].second);
  return out;
}

// A textured box with a glass dome and a wheel on a steering pivot, as our karts are built.
std::string writer_kart() {
  using namespace zv::gfx;
  GlbScene s;
  int img = s.add_image(make_gradient_image(4, 4, {1, 0, 0, 1}, {0, 0, 1, 1}));
  int paint = s.add_material({.params = {.name = "Paint", .metallic = 0.3f}, .albedo_image = img});
  int glass = s.add_material({.params = {.name = "Glass",
                                         .albedo = {0.6f, 0.8f, 1, 0.4f},
                                         .emission_enabled = true,
                                         .transparency = Transparency::alpha,
                                         .cull = CullMode::disabled}});
  GlbMesh body{"Body", {}};
  body.surfaces.push_back({build_box({1.2f, 0.4f, 2}), paint});
  body.surfaces.push_back(
      {build_sphere({.radius = 0.3f, .height = 0.4f, .radial_segments = 4, .rings = 2}), glass});
  int body_mesh = s.add_mesh(std::move(body));
  int wheel = s.add_mesh(
      "Wheel",
      build_cylinder(
          {.top_radius = 0.2f, .bottom_radius = 0.2f, .height = 0.15f, .radial_segments = 5}));
  int root = s.add_node({.name = "Kart"});
  s.add_node({.name = "Body", .translation = {0, 0.3f, 0}, .mesh = body_mesh}, root);
  int steer = s.add_node({.name = "SteerFL", .rotation = {0, 0.3f, 0}}, root);
  s.add_node({.name = "WheelFL", .scale = {1, 2, 1}, .mesh = wheel}, steer);
  std::vector<uint8_t> b = write_glb(s);
  return std::string(b.begin(), b.end());
}

// A chain of nodes sharing one small mesh.
std::string writer_chain() {
  using namespace zv::gfx;
  GlbScene s;
  int box = s.add_mesh(
      "Cone",
      build_cylinder({.top_radius = 0, .bottom_radius = 0.5f, .height = 1, .radial_segments = 3}));
  int parent = -1;
  for (int i = 0; i < 6; ++i)
    parent = s.add_node({.name = "N" + std::to_string(i), .translation = {0, 1, 0}, .mesh = box},
                        parent);
  std::vector<uint8_t> b = write_glb(s);
  return std::string(b.begin(), b.end());
}

// The catalog with every list cut to its first record.
Json cut_catalog(const Json& catalog) {
  Json out = Json::object();
  for (auto it = catalog.begin(); it != catalog.end(); ++it)
    out[it.key()] = it->is_array() && !it->empty() ? Json::array({it->front()}) : *it;
  return out;
}

std::string frame(const std::string& op, const Json& d) {
  return zv::json_dump(Json{{"op", op}, {"d", d}});
}

// Server frames built around the catalog's first kart, pet and tracks.
std::vector<std::string> frame_seeds(const Json& catalog) {
  int64_t kart =
      zv::jint(zv::jarr(catalog, "karts").empty() ? Json::object() : zv::jarr(catalog, "karts")[0],
               "id", 10020);
  int64_t pet = zv::jint(
      zv::jarr(catalog, "pets").empty() ? Json::object() : zv::jarr(catalog, "pets")[0], "id", 0);
  Json tracks = Json::array();
  for (const Json& t : zv::jarr(catalog, "tracks")) tracks.push_back(zv::jstr(t, "id"));
  Json profile = {{"uid", 100001},  {"username", "ann"}, {"nickname", "Ann"},    {"gender", "F"},
                  {"lang", "en"},   {"gold", 5000},      {"coupons", 20},        {"level", 3},
                  {"kartId", kart}, {"petId", pet},      {"ownedKarts", {kart}}, {"guest", false}};
  std::string welcome = frame("S2C_HANDSHAKE_OK", {{"profile", profile}, {"resumeToken", "r2"}});
  std::string room = frame(
      "S2C_ROOM_STATE", {{"room",
                          {{"id", 7},
                           {"trackId", tracks.empty() ? Json("MAP12") : tracks[0]},
                           {"players", {{{"uid", 100001}, {"kartId", kart}, {"ready", true}}}}}}});
  std::string chat = frame("S2C_CHAT_MSG", {{"from", "Bo"}, {"text", "hi"}, {"channel", 1}});
  std::string pong = frame("S2C_PONG", {{"clientTs", 49990}});
  std::string batch = zv::json_dump(Json{
      {"op", "S2C_BATCH"}, {"frames", {Json::parse(room), Json::parse(chat), Json::parse(pong)}}});
  return {
      welcome,
      welcome + "\n" + batch,
      frame("S2C_RESUME_OK", {{"profile", profile}}) + "\n" + room + "\n" + chat,
      pong + "\n" + frame("S2C_SYSTEM_NOTICE", {{"text", "Maintenance"}, {"broadcast", true}}),
      batch + "\n" + frame("S2C_KICKED", {{"resume", true}}) + "\n" + chat,
      chat + "\n" + frame("S2C_AUTH_ERROR", {{"message", "Session expired."}}) + "\n" + room,
  };
}

// Race snapshot payloads: a full one of two racers, and the odd forms the decoder must read as
// the document readers do (wrong types, escapes, big and float integers, repeated keys).
std::vector<std::string> snapshot_seeds() {
  Json racer = {{"uid", 101},
                {"nickname", "Me"},
                {"x", 1.25},
                {"y", 0},
                {"z", -3.5e1},
                {"yaw", 0.5},
                {"vx", 12.0},
                {"vz", -1},
                {"slipAngle", 0.1},
                {"speedKmh", 187.5},
                {"rank", 2},
                {"lap", 1},
                {"boostActive", "NITRO"},
                {"isDrifting", true},
                {"startQte", false},
                {"propSlots", {"MISSILE", ""}},
                {"camClamp", {{"rx", 1}, {"tx", 0}}}};
  Json full = {{"serverMs", 1700000001234.0},
               {"racers", {racer, {{"uid", 202}, {"nickname", "Bö"}, {"rank", 1}}}},
               {"mode", "ghost"},
               {"ghost", {{"x", 1}, {"nickname", "Top"}, {"bestMs", 65432}}},
               {"activeBoxes", {1, 2.0, 3.9}},
               {"hazards", {{{"id", 4}, {"x", 1}}}},
               {"elapsedMs", 12345}};
  return {
      zv::json_dump(full),
      R"({"racers":[{"uid":"1","x":null,"rank":1e300,"nickname":"\ud83d\ude00\n"},7],"mode":3})",
      R"({"serverMs":18446744073709551616,"elapsedMs":-9223372036854775809,"stakeAmount":null,)"
      R"("stakeGold":2000,"knockoutRemainSec":5.9,"racers":[],"racers":[{"uid":-0}]})",
      R"({"activeBoxes":[9e15,-0.5,1E2,"3"],"hazards":[{"id":1},{"id":1,"id":2}],"ghost":{}})",
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <asset root> <out dir>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1], out = argv[2];
  for (const char* d : {"glb", "image", "catalog", "frames", "snapshot"})
    fs::create_directories(out / d);
  int n = 0;
  bool ok = true;
  auto put = [&](const char* dir, const std::string& bytes) {
    ok &= !bytes.empty() && write_all(out / dir / ("seed_" + std::to_string(++n)), bytes);
  };

  for (const fs::path& p : smallest(root / "assets", {".glb"}, 3, 64u << 10))
    put("glb", read_all(p));
  put("glb", writer_kart());
  put("glb", writer_chain());
  for (const fs::path& p : smallest(root / "assets", {".png"}, 12, 16u << 10))
    put("image", read_all(p));
  for (const fs::path& p : smallest(root / "assets", {".jpg", ".jpeg"}, 4, 32u << 10))
    put("image", read_all(p));
  // The class of input that once drove the JPEG decoder's bit reader out of range, so short
  // runs start next to it.
  for (uint8_t last : {0xfc, 0xfd}) {
    std::vector<uint8_t> j = zv::fixtures::scan_cut_jpeg(last);
    put("image", std::string(j.begin(), j.end()));
  }

  std::string text = read_all(root / "data" / "game_catalog.json");
  Json catalog = zv::json_parse(text);
  if (!catalog.is_object()) {
    std::fprintf(stderr, "seeds: no catalog under %s\n", root.c_str());
    return 1;
  }
  put("catalog", text);
  put("catalog", zv::json_dump(cut_catalog(catalog)));
  for (const std::string& f : frame_seeds(catalog)) put("frames", f);
  for (const std::string& f : snapshot_seeds()) {
    put("snapshot", f);
    put("frames", frame("S2C_RACE_SNAPSHOT", zv::json_parse(f)));
  }
  if (!ok) std::fprintf(stderr, "seeds: some seed could not be written under %s\n", out.c_str());
  return ok ? 0 : 1;
}

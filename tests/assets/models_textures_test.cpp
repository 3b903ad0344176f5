// Models and textures: parsed or decoded once, copies independent but sharing materials, decode
// by extension and content, and paths that could leave the packaged root refused.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "engine/gfx/scene_nodes.h"
#include "support/log_capture.h"
#include "tests/assets/asset_test_util.h"

namespace zv {
namespace {

using testing_assets::AssetRig;
using testing_assets::small_glb;

// The picture is 4 wide and 2 high, and the tests rely on that width. The bytes go into a string
// because the rig keeps its files as strings.
std::string png_bytes() {
  std::vector<uint8_t> b = gfx::encode_png(gfx::make_image(4, 2, {0.2f, 0.4f, 0.9f, 1}));
  return std::string(b.begin(), b.end());
}

// A flat grey 4 by 4 picture with three channels. JPEG changes pixel values, so the tests compare
// the width and not the colours.
std::string jpeg_bytes() {
  std::string out;
  unsigned char px[4 * 4 * 3];
  for (auto& c : px) c = 200;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        // The writer may hand over its output in several pieces, so each one is appended instead
        // of replacing the last.
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size));
      },
      &out, 4, 4, 3, px, 90);
  return out;
}

TEST(LoadTex, DecodesByExtensionThenContent) {
  AssetRig rig;
  rig.files["assets/ui/a.png"] = png_bytes();
  rig.files["assets/ui/b.JPG"] = jpeg_bytes();
  rig.files["assets/ui/c.jpeg"] = jpeg_bytes();
  rig.files["assets/ui/d.png"] = jpeg_bytes();  // JPEG bytes under a PNG name still load
  rig.files["assets/ui/e.jpg"] = png_bytes();   // PNG bytes under a JPEG name do not
  rig.files["assets/ui/f.png"] = "not an image";
  auto mgr = rig.make();
  // The ending is matched without regard to case, as b.JPG shows. The last rows cover bytes that
  // are no image, a file that does not exist and an empty path; each gives an invalid texture.
  const struct {
    const char* path;
    bool loads;
    int width;
  } cases[] = {{"assets/ui/a.png", true, 4},        {"assets/ui/b.JPG", true, 4},
               {"assets/ui/c.jpeg", true, 4},       {"assets/ui/d.png", true, 4},
               {"assets/ui/e.jpg", false, 0},       {"assets/ui/f.png", false, 0},
               {"assets/ui/missing.png", false, 0}, {"", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    gfx::TextureId t = mgr->load_tex(c.path);
    EXPECT_EQ(gfx::is_valid(t), c.loads);
    if (c.loads) {
      EXPECT_EQ(gfx::texture_width(t), c.width);
    }
  }
  // The count is taken after the first round of loads, so two more requests for a.png must leave
  // it unchanged and hand back the same texture.
  size_t reads = rig.reads.size();
  gfx::TextureId again = mgr->load_tex("assets/ui/a.png");
  EXPECT_EQ(again, mgr->load_tex("assets/ui/a.png"));
  EXPECT_EQ(rig.reads.size(), reads) << "a cached texture is not read again";
  // This file already failed once above. One more read shows that it is tried afresh, so a file
  // that gets fixed or arrives later can still load.
  mgr->load_tex("assets/ui/e.jpg");
  EXPECT_EQ(rig.reads.size(), reads + 1) << "failures are not cached";
}

TEST(Instantiate3d, ParsesOnceAndReturnsIndependentTreesSharingMaterials) {
  AssetRig rig;
  rig.files["assets/models/karts/kart_1.glb"] = small_glb();
  auto mgr = rig.make();
  auto a = mgr->instantiate_3d("assets/models/karts/kart_1.glb");
  auto b = mgr->instantiate_3d("assets/models/karts/kart_1.glb");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(mgr->model_parse_count(), 1u);
  EXPECT_NE(a.get(), b.get());
  gfx::Node3D* wa = a->find_descendant("WheelFL");
  gfx::Node3D* wb = b->find_descendant("WheelFL");
  ASSERT_TRUE(wa && wb);
  // A change on one copy must not reach the other, since several karts may use the same model at
  // once. The other wheel keeps the -0.5 it has in the file.
  wa->position.x = 5;
  EXPECT_FLOAT_EQ(wb->position.x, -0.5f) << "moving one copy leaves the other in place";
  auto* ma = a->find_descendant("Body")->as<gfx::MeshInstance3D>();
  auto* mb = b->find_descendant("Body")->as<gfx::MeshInstance3D>();
  ASSERT_TRUE(ma && mb && ma->mesh && mb->mesh);
  // Mesh and material are the same in both trees; only the nodes are copied. A change made to a
  // material through one copy would therefore show on the other.
  EXPECT_EQ(ma->mesh, mb->mesh);
  EXPECT_EQ(ma->get_active_material(0), mb->get_active_material(0)) << "materials are shared";
  EXPECT_EQ(a->parent(), nullptr) << "unparented";
}

TEST(Instantiate3d, MissingOrBrokenModelsGiveNoneAndAreRetried) {
  AssetRig rig;
  std::string glb = small_glb();
  // Half a file still has a valid beginning, so it gets as far as the parser, unlike the empty
  // one.
  rig.files["assets/models/cut.glb"] = glb.substr(0, glb.size() / 2);
  rig.files["assets/models/empty.glb"] = "";
  auto mgr = rig.make();
  EXPECT_EQ(mgr->instantiate_3d(""), nullptr);
  EXPECT_EQ(mgr->instantiate_3d("assets/models/none.glb"), nullptr);
  EXPECT_EQ(mgr->instantiate_3d("assets/models/empty.glb"), nullptr);
  EXPECT_EQ(mgr->instantiate_3d("assets/models/cut.glb"), nullptr);
  EXPECT_EQ(mgr->instantiate_3d("assets/models/cut.glb"), nullptr);
  // The two attempts at cut.glb make up the count. The empty path, the missing file and the empty
  // file never reach the parser.
  EXPECT_EQ(mgr->model_parse_count(), 2u) << "a failed parse is tried again";
  // The file appears only after a failed request for it. Loading now shows that the earlier miss
  // was not remembered.
  rig.files["assets/models/none.glb"] = glb;
  EXPECT_NE(mgr->instantiate_3d("assets/models/none.glb"), nullptr);
}

TEST(AssetPaths, OutsideTheRootReadsAsNotFound) {
  AssetRig rig;
  // Files that a traversal would reach if the reader were asked.
  for (const char* p : {"/etc/passwd", "../secret.png", "assets/../data/x.png", "assets\\ui\\a.png",
                        "assets//ui/a.png", "/abs/model.glb", "assets/models/../../m.glb"})
    rig.files[p] = png_bytes();
  auto mgr = rig.make();
  // Whatever make() read is dropped from the list, so the last check sees only reads caused by the
  // paths below.
  rig.reads.clear();
  // The files exist in the rig, so a miss can come only from the path being refused. Besides
  // parent steps, this covers absolute paths, backslashes and doubled slashes, for has_asset as
  // well as for load_tex.
  for (const char* p : {"/etc/passwd", "../secret.png", "assets/../data/x.png", "assets\\ui\\a.png",
                        "assets//ui/a.png"}) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(gfx::is_valid(mgr->load_tex(p)));
    EXPECT_FALSE(mgr->has_asset(p));
  }
  for (const char* p : {"/abs/model.glb", "assets/models/../../m.glb"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(mgr->instantiate_3d(p), nullptr);
  }
  EXPECT_TRUE(rig.reads.empty()) << "no unsafe path reached the reader";
}

TEST(AssetPaths, OutsidePathsReachTheLogAsOneShortLine) {
  AssetRig rig;
  auto mgr = rig.make();
  // Capturing starts after make(), so only lines from the two refused calls are counted.
  testrig::LogCapture log;
  // The line break would let a path forge a log entry of its own, and the 5000 characters would
  // flood the log.
  const std::string hostile = "assets/icons/items/x\nFAKE LINE" + std::string(5000, 'a') + ".png";
  EXPECT_FALSE(gfx::is_valid(mgr->load_tex(hostile)));
  EXPECT_EQ(mgr->instantiate_3d("assets/models/\r\n" + std::string(5000, 'b')), nullptr);
  std::vector<std::string> lines;
  for (const testrig::LogLine& l : log.lines()) lines.push_back(l.text);
  // Each refused path gives exactly one line. With over 5000 characters going in and fewer than
  // 200 coming out, the path cannot have been written in full.
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
    EXPECT_LT(l.size(), 200u);
  }
}

// A GLB whose JSON points outside itself, to a real file: the loader must not open it.
std::string glb_with_uris(const std::string& buffer_uri, const std::string& image_uri) {
  std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
                     R"("nodes":[{"name":"N","mesh":0}],)"
                     R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
                     R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",)"
                     R"("min":[0,0,0],"max":[1,1,0]}],)"
                     R"("bufferViews":[{"buffer":0,"byteLength":36}],)"
                     R"("buffers":[{"byteLength":36,"uri":")" +
                     buffer_uri +
                     R"("}],)"
                     R"("images":[{"uri":")" +
                     image_uri + R"("}],"textures":[{"source":0}]})";
  while (json.size() % 4) json += ' ';
  // Writes the lowest byte first, as the format asks: 2 becomes 02 00 00 00.
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
  };
  std::string out = "glTF";
  u32(out, 2);
  // The total covers the 12-byte header, the 8-byte chunk header and the padded JSON, so 400 bytes
  // of JSON give 420.
  u32(out, uint32_t(12 + 8 + json.size()));
  u32(out, uint32_t(json.size()));
  out += "JSON";
  out += json;
  return out;
}

TEST(Instantiate3d, AGlbNeverMakesTheLoaderOpenAnotherFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "zv_glb_uri_test";
  fs::create_directories(dir);
  {
    // The file holds exactly the 36 bytes the buffer declares. A loader that did open it would get
    // usable data and return a model, which the test would catch. Each stream is a temporary that
    // closes at the end of its statement, so both files are complete before any load.
    std::ofstream(dir / "tri.bin", std::ios::binary) << std::string(36, '\0');
    std::ofstream(dir / "tex.png", std::ios::binary) << png_bytes();
  }
  AssetRig rig;
  // The three models try an absolute path, file addresses and plain relative names.
  rig.files["assets/models/abs.glb"] = glb_with_uris((dir / "tri.bin").string(), "x.png");
  rig.files["assets/models/file.glb"] =
      glb_with_uris("file://" + (dir / "tri.bin").string(), "file://" + (dir / "tex.png").string());
  rig.files["assets/models/rel.glb"] = glb_with_uris("tri.bin", "tex.png");
  auto mgr = rig.make();
  for (const char* p :
       {"assets/models/abs.glb", "assets/models/file.glb", "assets/models/rel.glb"}) {
    SCOPED_TRACE(p);
    // A failed check here does not end the test, so the temporary folder is still removed below.
    EXPECT_EQ(mgr->instantiate_3d(p), nullptr) << "an external buffer fails the load";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv

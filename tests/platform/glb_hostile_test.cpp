// Track packs come from the server: GLB files built to break the loader must fail cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/glb_loader.h"
#include "engine/gfx/scene_nodes.h"
#include "support/log_capture.h"

namespace zv::gfx {
namespace {

// A GLB of the JSON text and binary chunk given, both padded as the format wants.
std::vector<uint8_t> hand_built_glb(std::string json, std::vector<uint8_t> bin) {
  while (json.size() % 4) json.push_back(' ');
  while (bin.size() % 4) bin.push_back(0);
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(0x46546C67);  // "glTF"
  put(2);
  put(static_cast<uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
  put(static_cast<uint32_t>(json.size()));
  put(0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  if (!bin.empty()) {
    put(static_cast<uint32_t>(bin.size()));
    put(0x004E4942);  // "BIN\0"
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

// Warnings logged while loading, by tag and line.
struct Loaded {
  GlbLoadResult result;
  std::vector<std::string> warnings;
};
Loaded load_counting_warnings(const std::vector<uint8_t>& bytes) {
  Loaded out;
  testrig::LogCapture log;
  out.result = load_glb(bytes, "hostile.glb");
  for (const testrig::LogLine& l : log.lines())
    if (l.level >= LogLevel::warn) out.warnings.push_back(l.str());
  return out;
}

// One triangle whose POSITION accessor starts at `offset` in a 36-byte view, with `stride`.
std::string triangle_json(const std::string& offset, int stride, int count) {
  return R"({"asset":{"version":"2.0"},
    "buffers":[{"byteLength":36}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36,"byteStride":)" +
         std::to_string(stride) + R"(}],
    "accessors":[{"bufferView":0,"byteOffset":)" +
         offset + R"(,"componentType":5126,"count":)" + std::to_string(count) +
         R"(,"type":"VEC3"}],
    "meshes":[{"name":"Road","primitives":[{"attributes":{"POSITION":0}}]}],
    "nodes":[{"name":"Track","mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
}

struct OffsetCase {
  const char* name;
  std::string offset;  // the accessor's byteOffset, as JSON text
  int stride;
  int count;
};

class GlbAccessorOffset : public ::testing::TestWithParam<OffsetCase> {};

// An offset chosen so that offset + stride * (count - 1) + 12 wraps past 2^64 to a small number:
// the sum fits the view, the start does not. The primitive goes, the model stays.
TEST_P(GlbAccessorOffset, ThatWrapsDropsItsPrimitiveWithOneWarning) {
  const OffsetCase& c = GetParam();
  Loaded l = load_counting_warnings(
      hand_built_glb(triangle_json(c.offset, c.stride, c.count), std::vector<uint8_t>(36, 0)));
  ASSERT_TRUE(l.result.root) << l.result.error;
  auto* track = l.result.root->find_descendant("Track")->as<MeshInstance3D>();
  ASSERT_NE(track, nullptr);
  ASSERT_TRUE(track->mesh);
  EXPECT_EQ(track->mesh->surface_count(), 0u);
  EXPECT_EQ(l.warnings.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlbAccessorOffset,
    ::testing::Values(
        // 2^64 - 252 * (2^24 - 1): the start lands 4 GiB before the buffer.
        OffsetCase{"FarBeforeTheBuffer", "18446744069481693436", 252, 1 << 24},
        // 2^64 - 24: the start lands just before the buffer, where no fault would show it.
        OffsetCase{"JustBeforeTheBuffer", "18446744073709551592", 12, 3},
        // Past the view by itself: 36 + anything.
        OffsetCase{"PastTheView", "36", 12, 1}),
    [](const ::testing::TestParamInfo<OffsetCase>& i) { return std::string(i.param.name); });

// JSON nested far deeper than any record: the parser would recurse once per level.
TEST(GlbHostile, DeepNestingInTheJsonChunkFailsWithOneWarning) {
  const size_t depth = 100000;
  std::string json = R"({"asset":{"version":"2.0"},"extras":)" + std::string(depth, '[') +
                     std::string(depth, ']') + "}";
  Loaded l = load_counting_warnings(hand_built_glb(json, {}));
  EXPECT_FALSE(l.result.root);
  EXPECT_FALSE(l.result.error.empty());
  EXPECT_EQ(l.warnings.size(), 1u);

  // A JSON chunk that claims more bytes than the file holds is refused the same way.
  std::vector<uint8_t> cut = hand_built_glb(R"({"asset":{"version":"2.0"}})", {});
  cut[12] = 0xff;
  cut[13] = 0xff;
  l = load_counting_warnings(cut);
  EXPECT_FALSE(l.result.root);
  EXPECT_EQ(l.warnings.size(), 1u);
}

// Real files stay well inside the limit: a node tree a hundred levels deep still loads.
TEST(GlbHostile, ModestNestingStillLoads) {
  std::string nodes;
  for (int i = 0; i < 100; ++i)
    nodes += (i ? "," : "") + std::string(R"({"name":"N)") + std::to_string(i) + "\"" +
             (i < 99 ? R"(,"children":[)" + std::to_string(i + 1) + "]" : "") + "}";
  std::string json = R"({"asset":{"version":"2.0"},"nodes":[)" + nodes +
                     R"(],"scenes":[{"nodes":[0]}],"scene":0,"extras":)" + std::string(60, '[') +
                     std::string(60, ']') + "}";
  Loaded l = load_counting_warnings(hand_built_glb(json, {}));
  ASSERT_TRUE(l.result.root) << l.result.error;
  EXPECT_NE(l.result.root->find_descendant("N99"), nullptr);
  EXPECT_TRUE(l.warnings.empty());
}

}  // namespace
}  // namespace zv::gfx

// Track packs that are small on the wire and huge once decoded: refused before anything is
// converted, or loaded within the loader's budget, primitives over one accessor sharing one
// conversion. The memory figures are the load's own peak, read from the process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "engine/gfx/glb_loader.h"
#include "engine/gfx/scene_nodes.h"
#include "support/hostile_packs.h"
#include "support/log_capture.h"

namespace zv::gfx {
namespace {

struct Measured {
  GlbLoadResult r;
  double peak_added_mb = 0;  // the load's peak over the resident memory before it
  double ms = 0;
  std::vector<std::string> warnings;
};

Measured measured_load(const std::string& glb) {
  Measured out;
  testrig::LogCapture log;
  testrig::reset_peak_resident();
  const double before = testrig::resident_mb();
  const auto t0 = std::chrono::steady_clock::now();
  out.r = load_glb(reinterpret_cast<const uint8_t*>(glb.data()), glb.size(), "hostile.glb");
  out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  out.peak_added_mb = testrig::peak_resident_mb() - before;
  for (const testrig::LogLine& l : log.lines())
    if (l.level >= LogLevel::warn) out.warnings.push_back(l.str());
  return out;
}

struct Amplified {
  const char* name;
  std::string (*make)();
};

class AmplifiedPack : public ::testing::TestWithParam<Amplified> {};

// Each decodes to tens or hundreds of MB (a 1.2 MB pack to 540 MB, a 4 MB fan to 114 MB).
TEST_P(AmplifiedPack, IsRefusedBeforeAnythingIsConverted) {
  const std::string glb = GetParam().make();
  Measured m = measured_load(glb);
  EXPECT_FALSE(m.r.root);
  EXPECT_NE(m.r.error.find("budget"), std::string::npos) << m.r.error;
  EXPECT_EQ(m.r.conversions, 0u);
  EXPECT_EQ(m.warnings.size(), 1u);
  // The parse holds the file once more; nothing near its decoded size.
  EXPECT_LT(m.peak_added_mb, 2.0 * double(glb.size()) / (1 << 20) + 4.0);
  EXPECT_LT(m.ms, 100.0);
}

INSTANTIATE_TEST_SUITE_P(
    Packs, AmplifiedPack,
    ::testing::Values(
        Amplified{"two_hundred_primitives_on_one_accessor",
                  [] { return testrig::shared_accessor_pack(200, 100000); }},
        Amplified{"two_thousand_primitives_on_one_accessor",
                  [] { return testrig::shared_accessor_pack(2000, 100000); }},
        Amplified{"four_million_fan_indices", [] { return testrig::fan_pack(4000000); }},
        // Sixteen million zero vertices a sparse accessor without a base asks for.
        Amplified{"sparse_accessor_without_a_base",
                  [] {
                    std::string bin(16, '\0');
                    return testrig::glb_of(
                        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":16}],
      "bufferViews":[{"buffer":0,"byteLength":4},{"buffer":0,"byteOffset":4,"byteLength":12}],
      "accessors":[{"componentType":5126,"count":16777215,"type":"VEC3",
        "sparse":{"count":1,"indices":{"bufferView":0,"componentType":5125},
                  "values":{"bufferView":1}}}],
      "meshes":[{"name":"Road","primitives":[{"attributes":{"POSITION":0}}]}],
      "nodes":[{"name":"Track","mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})",
                        bin);
                  }},
        Amplified{"four_million_strip_indices", [] { return testrig::fan_pack(4000000, true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlbBudget, PrimitivesOnOneAccessorShareOneConversion) {
  const std::string glb = testrig::shared_accessor_pack(10, 100000);
  Measured m = measured_load(glb);
  ASSERT_TRUE(m.r.root) << m.r.error;
  EXPECT_EQ(m.r.conversions, 1u);
  auto* road = m.r.root->find_descendant("Track")->as<MeshInstance3D>();
  ASSERT_TRUE(road && road->mesh);
  const Mesh& mesh = *road->mesh;
  ASSERT_EQ(mesh.surface_count(), 10u);
  const SurfaceArrays& first = mesh.surfaces[0].data();
  EXPECT_EQ(first.vertex_count(), 99999u);
  EXPECT_EQ(first.normals.size(), 99999u) << "computed once for all";
  for (uint32_t s = 0; s < 10; ++s) {
    EXPECT_EQ(&mesh.surfaces[s].data(), &first) << s;
    EXPECT_EQ(mesh.buffer_surface(s), 0u) << "one upload: " << s;
  }
  // One copy of 100k vertices with their normals and indices is about 3 MB.
  EXPECT_LT(m.peak_added_mb, 15.0);
}

// Three primitives over one POSITION accessor: two read it whole (shared, each with its own
// material), the third through its own indices (its own arrays and normals).
TEST(GlbBudget, SharedArraysKeepEachPrimitivesMaterialAndIndices) {
  std::string bin;
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  bin.append(reinterpret_cast<const char*>(pos), sizeof pos);
  bin += std::string("\x02\x01\x00\x00", 4);
  const std::string json = R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":40}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},
                   {"buffer":0,"byteOffset":36,"byteLength":3}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
                 {"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"}],
    "materials":[{"name":"A"},{"name":"B"}],
    "meshes":[{"name":"M","primitives":[{"attributes":{"POSITION":0},"material":0},
      {"attributes":{"POSITION":0},"material":1},
      {"attributes":{"POSITION":0},"indices":1,"material":1}]},
      {"name":"Other","primitives":[{"attributes":{"POSITION":0},"material":1}]}],
    "nodes":[{"name":"N","mesh":0},{"name":"O","mesh":1}],"scenes":[{"nodes":[0,1]}],"scene":0})";
  Measured m = measured_load(testrig::glb_of(json, bin));
  ASSERT_TRUE(m.r.root) << m.r.error;
  EXPECT_EQ(m.r.conversions, 2u);
  auto* n = m.r.root->find_descendant("N")->as<MeshInstance3D>();
  auto* o = m.r.root->find_descendant("O")->as<MeshInstance3D>();
  ASSERT_TRUE(n && n->mesh && o && o->mesh);
  const Mesh& mesh = *n->mesh;
  ASSERT_EQ(mesh.surface_count(), 3u);
  EXPECT_EQ(&mesh.surfaces[0].data(), &mesh.surfaces[1].data());
  EXPECT_EQ(&o->mesh->surfaces[0].data(), &mesh.surfaces[0].data()) << "across meshes too";
  EXPECT_EQ(mesh.surfaces[0].material->name, "A");
  EXPECT_EQ(mesh.surfaces[1].material->name, "B");
  EXPECT_EQ(mesh.surfaces[2].material->name, "B");
  EXPECT_EQ(mesh.buffer_surface(1), 0u);
  EXPECT_EQ(mesh.buffer_surface(2), 2u);
  EXPECT_EQ(o->mesh->buffer_surface(0), 0u) << "each mesh uploads its own";
  const SurfaceArrays& whole = mesh.surfaces[0].data();
  const SurfaceArrays& reversed = mesh.surfaces[2].data();
  EXPECT_EQ(whole.indices, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(reversed.indices, (std::vector<uint32_t>{2, 1, 0}));
  // The winding decides the computed normal: up for one, down for the other.
  ASSERT_EQ(whole.normals.size(), 3u);
  ASSERT_EQ(reversed.normals.size(), 3u);
  EXPECT_LT(whole.normals[0].y * reversed.normals[0].y, 0.0f);
  EXPECT_FLOAT_EQ(std::abs(whole.normals[0].y), 1.0f);
  EXPECT_TRUE(whole.is_consistent());
  EXPECT_EQ(mesh.aabb().max.x, 1.0f);
}

TEST(GlbBudget, AnImageOverThePixelBudgetIsLeftOutUndecoded) {
  // 8000 x 8000 in 50 KB: 250 MB once decoded.
  Measured big = measured_load(testrig::big_image_pack(8000, 8000));
  ASSERT_TRUE(big.r.root) << "the track itself still loads";
  EXPECT_TRUE(big.r.textures.empty());
  ASSERT_EQ(big.warnings.size(), 1u);
  EXPECT_NE(big.warnings[0].find("8000x8000 is over the model's pixel budget"), std::string::npos)
      << big.warnings[0];
  EXPECT_LT(big.peak_added_mb, 8.0);
  EXPECT_LT(big.ms, 100.0);

  Measured fits = measured_load(testrig::big_image_pack(1024, 1024));
  ASSERT_TRUE(fits.r.root);
  ASSERT_EQ(fits.r.textures.size(), 1u);
  EXPECT_TRUE(fits.warnings.empty());
  const Image* im = texture_image(fits.r.textures[0]);
  ASSERT_TRUE(im);
  EXPECT_EQ(im->width, 1024);
  for (TextureId t : fits.r.textures) free_texture(t);
}

}  // namespace
}  // namespace zv::gfx

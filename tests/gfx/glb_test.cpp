/*
 * Tests the GLB writer and loader along two paths. Scenes built in code go through write_glb and
 * back through load_glb, so what was put in can be compared with what comes out. Hand-written JSON
 * goes through glb_from_json, which wraps it and an optional binary part in the container, so the
 * loader also meets input that its own writer did not produce. The checks then look nodes up by
 * name, read their meshes and materials, and free the textures listed in the load result. Other
 * cases feed in cut, inconsistent or externally linked data and state how much of the scene must
 * survive.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/gfx/detail/gpu_resources.h"
#include "engine/gfx/glb_loader.h"
#include "engine/gfx/glb_writer.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/platform/storage.h"
#include "platform/storage_test_util.h"
#include "support/log_capture.h"

namespace zv::gfx {
namespace {

// A small kart: body, a steering pivot holding a wheel, a glass canopy and a decal texture.
GlbScene make_kart_fixture() {
  // The add calls return indices that later calls take, which fixes the building order: image
  // before the material using it, materials before surfaces, meshes and parents before the nodes
  // that name them.
  GlbScene s;
  Image decal = make_gradient_image(8, 4, {1, 0, 0, 1}, {0, 0, 1, 1});
  int img = s.add_image(decal);
  int paint = s.add_material({.params = {.name = "Paint",
                                         .albedo = {0.9f, 0.1f, 0.1f, 1},
                                         .metallic = 0.3f,
                                         .roughness = 0.4f},
                              .albedo_image = img});
  // Differs from Paint in each optional state the round trip checks: blending, no culling, and
  // emission with an energy above 1, which must come back as a separate number and not be folded
  // into the colour.
  int glass = s.add_material({.params = {.name = "Glass",
                                         .albedo = {0.6f, 0.8f, 1, 0.4f},
                                         .emission_enabled = true,
                                         .emission = {0.1f, 0.5f, 1, 1},
                                         .emission_energy = 2.5f,
                                         .transparency = Transparency::alpha,
                                         .cull = CullMode::disabled}});
  // Surface order matters: the tests fetch materials by surface index, so Paint must stay at 0 and
  // Glass at 1.
  GlbMesh body{"BodyMesh", {}};
  body.surfaces.push_back({build_box({1.2f, 0.4f, 2}), paint});
  body.surfaces.push_back(
      {build_sphere({.radius = 0.3f, .height = 0.4f, .radial_segments = 8, .rings = 4}), glass});
  int body_mesh = s.add_mesh(std::move(body));
  // Added without a material, so that the round trip can show that none is made up for it on
  // loading.
  int wheel_mesh = s.add_mesh(
      "Wheel",
      build_cylinder(
          {.top_radius = 0.2f, .bottom_radius = 0.2f, .height = 0.15f, .radial_segments = 12}));
  int root = s.add_node({.name = "Kart"});
  s.add_node({.name = "Body", .translation = {0, 0.3f, 0}, .mesh = body_mesh}, root);
  int steer = s.add_node(
      {.name = "SteerFL", .translation = {-0.6f, 0.2f, -0.7f}, .rotation = {0, deg_to_rad(20), 0}},
      root);
  // The uneven scale sits beside a quarter turn about z, so a scale applied to the wrong axis
  // would show up as a y scale other than 2.
  s.add_node({.name = "WheelFL",
              .rotation = {0, 0, deg_to_rad(90)},
              .scale = {1, 2, 1},
              .mesh = wheel_mesh},
             steer);
  return s;
}

// Packs JSON and binary data into one GLB byte stream. Both parts are filled up to a multiple of
// four before their lengths are written, the JSON with spaces so that it still parses, the binary
// with zeros. With an empty bin the second chunk is left out altogether, so the file then carries
// no buffer data of its own.
std::vector<uint8_t> glb_from_json(const std::string& json, const std::vector<uint8_t>& bin) {
  std::string j = json;
  while (j.size() % 4) j.push_back(' ');
  std::vector<uint8_t> b = bin;
  while (b.size() % 4) b.push_back(0);
  std::vector<uint8_t> out;
  // Appends the value lowest byte first, whatever the host's byte order: 0x0102 becomes 02 01 00
  // 00.
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
  };
  put(0x46546C67);
  put(2);
  // The total counts the 12-byte header, 8 bytes ahead of each chunk, and the padded contents. A
  // 78-byte JSON with 36 binary bytes gives 12 + 8 + 80 + 8 + 36 = 144.
  put((uint32_t)(12 + 8 + j.size() + (b.empty() ? 0 : 8 + b.size())));
  put((uint32_t)j.size());
  put(0x4E4F534A);
  out.insert(out.end(), j.begin(), j.end());
  if (!b.empty()) {
    put((uint32_t)b.size());
    put(0x004E4942);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

TEST(Glb, RoundTripKeepsNamesHierarchyTransformsAndMaterials) {
  std::vector<uint8_t> bytes = write_glb(make_kart_fixture());
  ASSERT_FALSE(bytes.empty());
  GlbLoadResult r = load_glb(bytes, "kart");
  ASSERT_TRUE(r.root) << r.error;
  // The loader's root stands above the file's own top nodes, so Kart is its single child and not
  // the root itself.
  ASSERT_EQ(r.root->child_count(), 1u);
  Node3D* kart = r.root->child(0);
  EXPECT_EQ(kart->name, "Kart");
  auto* body = kart->find_descendant("Body")->as<MeshInstance3D>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->position.y, 0.3f, 1e-6f);
  ASSERT_TRUE(body->mesh);
  EXPECT_EQ(body->mesh->kind, MeshKind::arrays);
  ASSERT_EQ(body->mesh->surface_count(), 2u);
  // Six faces with four corners each: corners are not shared between faces, because each face
  // needs its own normal.
  EXPECT_EQ(body->mesh->surfaces[0].arrays.vertex_count(), 24u);
  // The box covers both surfaces. The sphere is at most 0.6 wide, so the 1.2 of the body decides
  // x.
  EXPECT_NEAR(body->mesh->aabb().size().x, 1.2f, 1e-5f);

  MaterialRef paint = body->get_active_material(0);
  ASSERT_TRUE(paint);
  EXPECT_EQ(paint->name, "Paint");
  EXPECT_NEAR(paint->albedo.r, 0.9f, 1e-5f);
  EXPECT_NEAR(paint->metallic, 0.3f, 1e-6f);
  EXPECT_NEAR(paint->roughness, 0.4f, 1e-6f);
  EXPECT_EQ(paint->transparency, Transparency::opaque);
  EXPECT_EQ(paint->cull, CullMode::back);
  ASSERT_TRUE(is_valid(paint->albedo_texture));
  EXPECT_EQ(texture_width(paint->albedo_texture), 8);
  const Image* img = texture_image(paint->albedo_texture);
  EXPECT_NEAR(img->get_pixel(0, 0).r, 1.0f, 0.01f);  // top row red, as written
  // Row 3 is the last of the four. Together with row 0 it would catch an image that came back
  // upside down.
  EXPECT_NEAR(img->get_pixel(0, 3).b, 1.0f, 0.01f);

  MaterialRef glass = body->get_active_material(1);
  ASSERT_TRUE(glass);
  EXPECT_EQ(glass->transparency, Transparency::alpha);
  EXPECT_EQ(glass->cull, CullMode::disabled);
  EXPECT_TRUE(glass->emission_enabled);
  EXPECT_NEAR(glass->emission_energy, 2.5f, 1e-6f);
  EXPECT_NEAR(glass->albedo.a, 0.4f, 1e-6f);
  EXPECT_NEAR(glass->emission.g, 0.5f, 1e-5f);  // sRGB in, linear in the file, sRGB out

  Node3D* steer = kart->find_descendant("SteerFL");
  ASSERT_NE(steer, nullptr);
  EXPECT_NEAR(steer->rotation.y, deg_to_rad(20), 1e-5f);
  auto* wheel = kart->find_descendant("WheelFL")->as<MeshInstance3D>();
  ASSERT_NE(wheel, nullptr);
  // Checks the direct parent, since find_descendant would also find the wheel if the hierarchy had
  // been flattened.
  EXPECT_EQ(wheel->parent(), steer);
  EXPECT_NEAR(wheel->rotation.z, deg_to_rad(90), 1e-5f);
  EXPECT_NEAR(wheel->scale.y, 2.0f, 1e-5f);
  EXPECT_EQ(wheel->get_active_material(0), nullptr);  // written without a material
  // One image used by one material gives one entry. The result lists the textures this load
  // created, and the test releases them through that list.
  EXPECT_EQ(r.textures.size(), 1u);
  for (TextureId t : r.textures) free_texture(t);
  // The material still holds the id after the free, so validity must follow the texture's life and
  // not just the id being set.
  EXPECT_FALSE(is_valid(paint->albedo_texture));
}

// A file as an outside exporter writes it (not our writer): a quaternion turn, a matrix node,
// linear colour factors, an emissive strength and a PNG in a buffer view.
TEST(Glb, ImportsAHandWrittenFixture) {
  std::vector<uint8_t> bin;
  auto put_floats = [&](std::initializer_list<float> v) {
    for (float f : v) {
      uint8_t b[4];
      std::memcpy(b, &f, 4);
      bin.insert(bin.end(), b, b + 4);
    }
  };
  put_floats({0, 0, 0, 1, 0, 0, 0, 1, 0});                              // positions, bytes 0-35
  put_floats({0, 0, 1, 0, 0, 1, 0, 0, 1});                              // normals, bytes 36-71
  // The high byte can be a constant 0 because the indices are below 256. Three two-byte values
  // make the 6 bytes that the third buffer view declares.
  for (uint16_t i : {0, 1, 2}) bin.insert(bin.end(), {(uint8_t)i, 0});  // indices, bytes 72-77
  // The data ends at 78. Two zero bytes bring it to 80, the offset at which the JSON places the
  // PNG view, so the two must change together.
  bin.resize(80);
  Image px = make_image(2, 2, {0, 1, 0, 1});
  // One odd pixel in the far corner makes a flipped or shifted image show.
  px.set_pixel(1, 1, {1, 0, 0, 1});
  std::vector<uint8_t> png = encode_png(px);
  ASSERT_FALSE(png.empty());
  bin.insert(bin.end(), png.begin(), png.end());
  // The raw string is closed and reopened where sizes known only at run time go in. The buffer
  // length is taken before glb_from_json pads the data, so the chunk may be up to three bytes
  // longer than the buffer it holds.
  const std::string json = R"({"asset":{"version":"2.0"},
    "extensionsUsed":["KHR_materials_emissive_strength"],
    "buffers":[{"byteLength":)" +
                           std::to_string(bin.size()) + R"(}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},
                   {"buffer":0,"byteOffset":36,"byteLength":36},
                   {"buffer":0,"byteOffset":72,"byteLength":6},
                   {"buffer":0,"byteOffset":80,"byteLength":)" +
                           std::to_string(png.size()) + R"(}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
                  "min":[0,0,0],"max":[1,1,0]},
                 {"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},
                 {"bufferView":2,"componentType":5123,"count":3,"type":"SCALAR"}],
    "images":[{"bufferView":3,"mimeType":"image/png"}],
    "textures":[{"source":0}],
    "materials":[{"name":"Paint",
      "pbrMetallicRoughness":{"baseColorFactor":[0.21404,1.0,0.0,0.5],"metallicFactor":0.8,
                              "roughnessFactor":0.3,"baseColorTexture":{"index":0}},
      "emissiveFactor":[0.21404,0,0],
      "extensions":{"KHR_materials_emissive_strength":{"emissiveStrength":3}},
      "alphaMode":"BLEND","doubleSided":true}],
    "meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0,"NORMAL":1},
                                           "indices":2,"material":0}]}],
    "nodes":[{"name":"Kart","translation":[1,2,3],"rotation":[0,0.70710678,0,0.70710678],
              "children":[1]},
             {"name":"Wheel","mesh":0,
              "matrix":[2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0.5,0,1]}],
    "scenes":[{"name":"Scene","nodes":[0]}],"scene":0})";
  GlbLoadResult r = load_glb(glb_from_json(json, bin), "fixture");
  ASSERT_TRUE(r.root) << r.error;
  Node3D* kart = r.root->find_descendant("Kart");
  ASSERT_NE(kart, nullptr);
  // The quaternion is stored x, y, z, w. Its y and w are the sine and cosine of half the angle,
  // here both 0.7071, so the half angle is 45 degrees and the turn 90.
  EXPECT_NEAR(kart->rotation.y, PI / 2, 1e-5f);
  Vec3 f = kart->forward();  // a quarter turn about +y faces -x
  EXPECT_NEAR(f.x, -1, 1e-5f);
  EXPECT_NEAR(f.z, 0, 1e-5f);
  auto* wheel = kart->find_descendant("Wheel")->as<MeshInstance3D>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(wheel->scale.x, 2, 1e-5f);
  // The matrix is stored by columns, so its last four numbers hold the offset (0, 0.5, 0). That
  // lies along the axis Kart turns about, so the turn leaves it alone: (1, 2, 3) + (0, 0.5, 0) =
  // (1, 2.5, 3).
  Vec3 g = wheel->global_position();
  EXPECT_NEAR(g.x, 1, 1e-5f);
  EXPECT_NEAR(g.y, 2.5f, 1e-5f);
  EXPECT_NEAR(g.z, 3, 1e-5f);
  ASSERT_TRUE(wheel->mesh);
  const SurfaceArrays& a = wheel->mesh->surfaces.at(0).arrays;
  EXPECT_EQ(a.vertex_count(), 3u);
  // The file stores 16-bit indices; the loaded arrays hold them widened to 32 bits.
  EXPECT_EQ(a.indices, (std::vector<uint32_t>{0, 1, 2}));
  ASSERT_EQ(a.normals.size(), 3u);
  EXPECT_NEAR(a.normals[2].z, 1, 1e-6f);

  MaterialRef m = wheel->get_active_material(0);
  ASSERT_TRUE(m);
  // Linear 0.21404 is sRGB 0.5: the material holds the colour as picked.
  EXPECT_NEAR(m->albedo.r, 0.5f, 1e-3f);
  EXPECT_NEAR(m->albedo.g, 1.0f, 1e-5f);
  // Alpha is coverage and not a colour, so it skips the sRGB conversion: 0.5 stays 0.5, while the
  // red 0.21404 becomes 0.5.
  EXPECT_NEAR(m->albedo.a, 0.5f, 1e-6f);
  EXPECT_NEAR(m->metallic, 0.8f, 1e-6f);
  EXPECT_NEAR(m->roughness, 0.3f, 1e-6f);
  EXPECT_TRUE(m->emission_enabled);
  EXPECT_NEAR(m->emission.r, 0.5f, 1e-3f);
  // The strength extension ends up in the energy, leaving the emission colour within 0 to 1.
  EXPECT_NEAR(m->emission_energy, 3, 1e-6f);
  EXPECT_EQ(m->transparency, Transparency::alpha);
  EXPECT_EQ(m->cull, CullMode::disabled);
  ASSERT_TRUE(is_valid(m->albedo_texture));
  const Image* img = texture_image(m->albedo_texture);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, 2);
  EXPECT_NEAR(img->get_pixel(0, 0).g, 1, 0.01f);
  EXPECT_NEAR(img->get_pixel(1, 1).r, 1, 0.01f);
  for (TextureId t : r.textures) free_texture(t);
}

// Two nodes naming one mesh index must end up holding the same mesh object. Comparing the handles,
// and not the contents, is what would reveal a second copy.
TEST(Glb, SharedMeshLoadsOnce) {
  GlbScene s;
  int m = s.add_mesh("Box", build_box({1, 1, 1}));
  s.add_node({.name = "A", .mesh = m});
  s.add_node({.name = "B", .translation = {2, 0, 0}, .mesh = m});
  GlbLoadResult r = load_glb(write_glb(s));
  ASSERT_TRUE(r.root);
  ASSERT_EQ(r.root->child_count(), 2u);
  EXPECT_EQ(r.root->child(0)->as<MeshInstance3D>()->mesh,
            r.root->child(1)->as<MeshInstance3D>()->mesh);
}

// The outside files below are real and of the declared size, so only the loader's refusal to
// open files keeps them out.
TEST(Glb, ExternalBufferUriIsRefused) {
  test::TempDir dir;
  // Nine floats are 36 bytes, exactly the byteLength declared below, so a size mismatch cannot be
  // the cause of the failure.
  const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::string path = dir.path() + "/tri.bin";
  ASSERT_TRUE(platform::write_file(path, std::string_view((const char*)tri, sizeof(tri))));
  const std::string json = R"({"asset":{"version":"2.0"},
    "buffers":[{"uri":")" + path +
                           R"(","byteLength":36}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
                  "min":[0,0,0],"max":[1,1,0]}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
    "nodes":[{"name":"Tri","mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
  // The empty binary part means no second chunk is written, which leaves the path as the sole
  // source for the buffer.
  GlbLoadResult r = load_glb(glb_from_json(json, {}), "external");
  // Geometry data that cannot be had fails the whole load, with a reason given. An image in the
  // same position costs just the texture, as the next test shows.
  EXPECT_FALSE(r.root);
  EXPECT_FALSE(r.error.empty());
}

// The geometry here is embedded and sound; the image alone points outside. The node, mesh and
// material must therefore load, with the albedo slot left empty.
TEST(Glb, ExternalImageUriLeavesTextureOut) {
  test::TempDir dir;
  const std::string path = dir.path() + "/secret.png";
  ASSERT_TRUE(write_png_file(path, make_gradient_image(4, 4, {1, 0, 0, 1}, {0, 0, 1, 1})));
  float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<uint8_t> bin((uint8_t*)tri, (uint8_t*)tri + sizeof(tri));
  const std::string json = R"({"asset":{"version":"2.0"},
    "buffers":[{"byteLength":36}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
                  "min":[0,0,0],"max":[1,1,0]}],
    "images":[{"uri":")" + path +
                           R"("}],
    "textures":[{"source":0}],
    "materials":[{"name":"M","pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0},"material":0}]}],
    "nodes":[{"name":"Tri","mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
  GlbLoadResult r = load_glb(glb_from_json(json, bin), "external image");
  ASSERT_TRUE(r.root) << r.error;
  {
    auto* tri_node = r.root->find_descendant("Tri")->as<MeshInstance3D>();
    ASSERT_NE(tri_node, nullptr);
    ASSERT_TRUE(tri_node->get_active_material(0));
    EXPECT_FALSE(is_valid(tri_node->get_active_material(0)->albedo_texture));
  }
  // No texture may be created for the refused image, not even a placeholder that the caller would
  // have to free.
  EXPECT_TRUE(r.textures.empty());
}

TEST(Glb, BrokenInputFailsCleanly) {
  std::vector<uint8_t> good = write_glb(make_kart_fixture());
  // Keeps the cuts below meaningful: above 200 bytes, the cut at 100 falls before the one at half
  // the size.
  ASSERT_GT(good.size(), 200u);
  // The cuts leave nothing, the bare header, two partial files, and a file missing its last word.
  // The header still states the full length in each non-empty case.
  for (size_t cut : {size_t{0}, size_t{12}, size_t{100}, good.size() / 2, good.size() - 4}) {
    std::vector<uint8_t> bad(good.begin(), good.begin() + cut);
    EXPECT_FALSE(load_glb(bad).root) << "cut at " << cut;
  }
  // An accessor that reaches past its buffer drops the primitive, not the process.
  const char* json = R"({"asset":{"version":"2.0"},
    "buffers":[{"byteLength":12}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":12}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":300,"type":"VEC3"}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
    "nodes":[{"name":"Bad","mesh":0,"children":[0]}],"scenes":[{"nodes":[0]}],"scene":0})";
  // The accessor asks for 300 elements of 12 bytes, 3600 in all, from a 12-byte buffer. The node
  // also lists itself as its child, so loading has to end despite the cycle.
  GlbLoadResult r = load_glb(glb_from_json(json, std::vector<uint8_t>(12, 0)), "overrun");
  ASSERT_TRUE(r.root) << r.error;
  {
    auto* bad = r.root->find_descendant("Bad")->as<MeshInstance3D>();
    ASSERT_NE(bad, nullptr);
    // The node and its mesh remain, with no surfaces, so code using a loaded mesh has to accept a
    // surface count of zero.
    EXPECT_EQ(bad->mesh->surface_count(), 0u);
  }
}

TEST(Glb, WriterRejectsBadIndices) {
  GlbScene s;
  // The scene has no meshes, so index 3 refers to nothing. The writer reports this by returning no
  // bytes at all.
  s.add_node({.name = "X", .mesh = 3});
  EXPECT_TRUE(write_glb(s).empty());
}

// What a model's file asks beyond the basics: sampler wrap modes per texture reference,
// occlusion maps, sparse accessors (with and without base data), and a warning for each
// feature the loader leaves out, once per file.
TEST(Glb, SamplersOcclusionSparseAccessorsAndIgnoredFeatures) {
  std::vector<uint8_t> bin;
  auto put_floats = [&](std::initializer_list<float> v) {
    for (float f : v) {
      uint8_t b[4];
      std::memcpy(b, &f, 4);
      bin.insert(bin.end(), b, b + 4);
    }
  };
  put_floats({0, 0, 0, 1, 0, 0, 0, 1, 0});          // positions, bytes 0-35
  put_floats({5, 6, 7, 8, 9, 10});                  // sparse values: two VEC3, bytes 36-59
  // Just the first byte is covered by the index view, which is one byte long at offset 60. The
  // other three bring the next floats to offset 64, as the JSON expects.
  for (uint8_t i : {2, 0, 0, 0}) bin.push_back(i);  // sparse indices: u8 2, then 0 as u16
  put_floats({0, 0, 0, 0});                         // TEXCOORD_1, bytes 64-95
  put_floats({0, 0, 0, 0});
  // Taken before the PNG is appended, so it is the image's offset: 96, after the 32 bytes that
  // begin at 64.
  const size_t png_at = bin.size();
  std::vector<uint8_t> png = encode_png(make_image(2, 2, {0.5f, 0.5f, 0.5f, 1}));
  bin.insert(bin.end(), png.begin(), png.end());
  // Both position accessors share the same sparse tables. With a count of 1, element 2 takes the
  // first stored triple, (5, 6, 7), and the second triple goes unread.
  const std::string json = R"({"asset":{"version":"2.0"},
    "extensionsUsed":["KHR_texture_transform","KHR_materials_emissive_strength"],
    "buffers":[{"byteLength":)" +
                           std::to_string(bin.size()) + R"(}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},
                   {"buffer":0,"byteOffset":36,"byteLength":24},
                   {"buffer":0,"byteOffset":60,"byteLength":1},
                   {"buffer":0,"byteOffset":64,"byteLength":24},
                   {"buffer":0,"byteOffset":)" +
                           std::to_string(png_at) + R"(,"byteLength":)" +
                           std::to_string(png.size()) + R"(}],
    "accessors":[
      {"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
       "sparse":{"count":1,"indices":{"bufferView":2,"componentType":5121},
                 "values":{"bufferView":1}}},
      {"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[5,6,7],
       "sparse":{"count":1,"indices":{"bufferView":2,"componentType":5121},
                 "values":{"bufferView":1}}},
      {"bufferView":3,"componentType":5126,"count":3,"type":"VEC2"}],
    "images":[{"bufferView":4,"mimeType":"image/png"}],
    "samplers":[{"wrapS":33648,"wrapT":33071},{}],
    "textures":[{"source":0,"sampler":0},{"source":0,"sampler":1},{"source":0}],
    "materials":[{"name":"Cut",
      "pbrMetallicRoughness":{"baseColorTexture":{"index":0,
         "extensions":{"KHR_texture_transform":{"scale":[2,2]}}}},
      "normalTexture":{"index":1,"texCoord":1},
      "occlusionTexture":{"index":2,"strength":0.25}}],
    "meshes":[{"name":"M","primitives":[
      {"attributes":{"POSITION":0,"TEXCOORD_1":2},"material":0},
      {"attributes":{"POSITION":1}}]}],
    "skins":[{"joints":[0]}],
    "nodes":[{"name":"N","mesh":0}],
    "scenes":[{"nodes":[0]}],"scene":0})";
  // Has to exist before load_glb runs, because the warnings counted at the end are issued during
  // the load.
  testrig::LogCapture log;
  GlbLoadResult r = load_glb(glb_from_json(json, bin), "extras");
  ASSERT_TRUE(r.root) << r.error;
  auto* n = r.root->find_descendant("N")->as<MeshInstance3D>();
  ASSERT_TRUE(n && n->mesh);
  ASSERT_EQ(n->mesh->surfaces.size(), 2u);
  // The listed element replaced; with no base data, the others are zero.
  const SurfaceArrays& a = n->mesh->surfaces[0].arrays;
  ASSERT_EQ(a.positions.size(), 3u);
  // Element 1 keeps its base value, while element 2, (0, 1, 0) in the base data, reads (5, 6, 7).
  EXPECT_EQ(a.positions[1].x, 1);
  EXPECT_EQ(a.positions[2].x, 5);
  EXPECT_EQ(a.positions[2].z, 7);
  const SurfaceArrays& b = n->mesh->surfaces[1].arrays;
  ASSERT_EQ(b.positions.size(), 3u);
  EXPECT_EQ(b.positions[0].x, 0);
  EXPECT_EQ(b.positions[2].y, 6);

  // Each wrap pair its own texture; the default pair the image's own.
  MaterialRef m = n->get_active_material(0);
  ASSERT_TRUE(m);
  TextureSlotInfo albedo, normal, occlusion;
  ASSERT_TRUE(texture_slot_info(m->albedo_texture, albedo));
  ASSERT_TRUE(texture_slot_info(m->normal_texture, normal));
  ASSERT_TRUE(texture_slot_info(m->occlusion_texture, occlusion));
  // Sampler 0 sets the axes differently, so swapping S and T would fail here: 33648 on S must come
  // out as mirror and 33071 on T as clamp.
  EXPECT_EQ(albedo.opts.s(), TextureWrap::mirror);
  EXPECT_EQ(albedo.opts.t(), TextureWrap::clamp);
  EXPECT_EQ(normal.opts.s(), TextureWrap::repeat);
  EXPECT_EQ(normal.opts.t(), TextureWrap::repeat);
  // The normal map's sampler is empty and the occlusion map has none. Both mean repeat on both
  // axes, so the two slots share one texture.
  EXPECT_EQ(m->normal_texture, m->occlusion_texture);
  EXPECT_NEAR(m->occlusion_strength, 0.25f, 1e-6f);
  // Three texture references over one image come to two textures: one for mirror with clamp, one
  // for the repeat pair.
  EXPECT_EQ(r.textures.size(), 2u);

  // One warning for each feature left out, whichever way it is declared or used.
  for (const char* what : {"KHR_texture_transform", "TEXCOORD_1", "skins"})
    EXPECT_EQ(log.count(LogLevel::warn, what), 1) << what;
  // This extension is declared as used too, but the loader supports it, so a declaration alone
  // must not cause a warning.
  EXPECT_EQ(log.count(LogLevel::warn, "KHR_materials_emissive_strength"), 0);
  for (TextureId t : r.textures) free_texture(t);
}

}  // namespace
}  // namespace zv::gfx

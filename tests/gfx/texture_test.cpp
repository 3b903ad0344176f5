/*
 * Round-trips small images through the encoders and decoders in memory, then makes, updates and
 * frees textures by id, with no renderer or window involved. The image helpers feed both halves:
 * the same pixels are encoded for the decoders or handed over directly as a texture. Textures live
 * in slots that outlast a single test, so each case frees the valid ones it made, and the reuse
 * checks depend on the order of free and make.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/gfx/image.h"

namespace zv::gfx {
namespace {

// The writer hands the file over in pieces, so the callback appends each one to the vector passed
// through ctx. It takes four channels but drops alpha, as JPEG has none.
std::vector<uint8_t> jpeg_of(const Image& img) {
  std::vector<uint8_t> out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), (uint8_t*)data, (uint8_t*)data + size);
      },
      &out, img.width, img.height, 4, img.rgba.data(), 95);
  return out;
}

TEST(Texture, DecodesPngAndJpegByContent) {
  Image src = make_gradient_image(16, 8, {1, 0, 0, 1}, {0, 0, 1, 1});
  std::vector<uint8_t> png = encode_png(src), jpg = jpeg_of(src);
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpg.empty());
  Image a = decode_png(png.data(), png.size());
  ASSERT_EQ(a.width, 16);
  EXPECT_EQ(a.rgba, src.rgba);  // lossless
  Image b = decode_jpeg(jpg.data(), jpg.size());
  ASSERT_EQ(b.height, 8);
  // The gradient runs downwards, so row 0 is still the first colour, red. The tolerance allows for
  // JPEG loss.
  EXPECT_NEAR(b.get_pixel(8, 0).r, 1.0f, 0.1f);
  // Each decoder takes only its own format; decode_image takes either.
  EXPECT_TRUE(decode_jpeg(png.data(), png.size()).empty());
  EXPECT_TRUE(decode_png(jpg.data(), jpg.size()).empty());
  EXPECT_FALSE(decode_image(jpg.data(), jpg.size()).empty());
  std::vector<uint8_t> junk(100, 0x42);
  EXPECT_TRUE(decode_image(junk.data(), junk.size()).empty());
  // Half a PNG still has a valid signature, so this fails in the data and not at format detection.
  std::vector<uint8_t> cut(png.begin(), png.begin() + png.size() / 2);
  EXPECT_TRUE(decode_image(cut.data(), cut.size()).empty());
}

TEST(Texture, StaleIdsFailIsValid) {
  TextureId a = make_texture(make_image(4, 4, {1, 1, 1, 1}));
  ASSERT_TRUE(is_valid(a));
  EXPECT_EQ(texture_width(a), 4);
  free_texture(a);
  EXPECT_FALSE(is_valid(a));
  EXPECT_EQ(texture_image(a), nullptr);
  TextureId b = make_texture(make_image(2, 2, {0, 0, 0, 1}));
  // Equal indices with different validity show that an id is more than its slot number.
  EXPECT_EQ(b.index, a.index);  // the slot is reused ...
  EXPECT_FALSE(is_valid(a));    // ... but the old id stays dead
  EXPECT_TRUE(is_valid(b));
  free_texture(b);
  free_texture(b);  // twice is harmless
  EXPECT_FALSE(is_valid(TextureId{}));
  std::vector<uint8_t> junk(10, 1);
  EXPECT_FALSE(is_valid(load_texture(junk.data(), junk.size())));
  EXPECT_FALSE(is_valid(make_texture(Image{})));
}

TEST(Texture, OpacityFollowsThePixels) {
  Image solid = make_image(8, 4, {0.2f, 0.4f, 0.6f, 1});
  std::vector<uint8_t> jpg = jpeg_of(solid);
  TextureId photo = load_texture(jpg.data(), jpg.size());
  EXPECT_TRUE(texture_opaque(photo)) << "a JPEG has no alpha";
  Image holed = solid;
  // Byte (2 * 8 + 5) * 4 + 3 = 87 is the alpha of the pixel at x 5, y 2.
  holed.rgba[(2 * 8 + 5) * 4 + 3] = 254;  // one pixel barely see-through
  TextureId glass = make_texture(holed);
  EXPECT_FALSE(texture_opaque(glass));
  update_texture(glass, solid);
  EXPECT_TRUE(texture_opaque(glass)) << "worked out again for the new pixels";
  update_texture(glass, holed);
  EXPECT_FALSE(texture_opaque(glass));
  // A freed slot taken by another texture does not inherit the old answer.
  free_texture(photo);
  EXPECT_FALSE(texture_opaque(photo));
  TextureId next = make_texture(holed);
  // Without the same slot, the next check would say nothing about a leftover answer.
  ASSERT_EQ(next.index, photo.index);
  EXPECT_FALSE(texture_opaque(next));
  EXPECT_FALSE(texture_opaque(TextureId{}));
  free_texture(glass);
  free_texture(next);
}

}  // namespace
}  // namespace zv::gfx

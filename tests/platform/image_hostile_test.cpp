// Images made to break the decoder, as a track pack may embed them.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <vector>

#include "engine/gfx/image.h"

namespace zv::gfx {
namespace {

// A real 16x16 JPEG from the stb encoder.
std::vector<uint8_t> small_jpeg() {
  Image img = make_gradient_image(16, 16, {1, 0, 0, 1}, {0, 0, 1, 1});
  std::vector<uint8_t> out;
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  stbi_write_jpg_to_func(sink, &out, img.width, img.height, 4, img.rgba.data(), 90);
  return out;
}

// Offset of the first Huffman-table segment (FF C4), 0 when there is none.
size_t first_dht(const std::vector<uint8_t>& j) {
  for (size_t i = 2; i + 1 < j.size(); ++i)
    if (j[i] == 0xff && j[i + 1] == 0xc4) return i;
  return 0;
}

TEST(ImageHostile, AJpegHuffmanTableOfMoreThan256CodesIsRefused) {
  std::vector<uint8_t> good = small_jpeg();
  ASSERT_FALSE(decode_jpeg(good.data(), good.size()).empty());
  size_t dht = first_dht(good);
  ASSERT_GT(dht, 0u);

  // A table of 300 codes (255 of 9 bits, 45 of 10: a valid code) ahead of the file's own
  // tables, which then replace it. The decoder writes 300 entries into a table of 256 and goes
  // on to decode the picture, so nothing but the refusal shows the damage.
  std::vector<uint8_t> seg = {0xff, 0xc4, 0x01, 0x3f, 0x00};  // length 2 + 17 + 300, DC table 0
  for (int i = 1; i <= 16; ++i) seg.push_back(i == 9 ? 255 : i == 10 ? 45 : 0);
  for (int i = 0; i < 300; ++i) seg.push_back(static_cast<uint8_t>(i % 12));
  std::vector<uint8_t> bad = good;
  bad.insert(bad.begin() + std::ptrdiff_t(dht), seg.begin(), seg.end());
  EXPECT_TRUE(decode_jpeg(bad.data(), bad.size()).empty());
  EXPECT_TRUE(decode_image(bad.data(), bad.size()).empty());

  // Each of the 16 counts at 255 (4080 codes), in the file's own segment, and 257 codes in a
  // file cut right after its counts.
  std::vector<uint8_t> wide = good;
  for (size_t i = 0; i < 16; ++i) wide[dht + 5 + i] = 255;
  EXPECT_TRUE(decode_jpeg(wide.data(), wide.size()).empty());
  std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(dht + 5 + 16));
  for (size_t i = 0; i < 16; ++i) cut[dht + 5 + i] = i == 0 ? 255 : i == 1 ? 2 : 0;
  EXPECT_TRUE(decode_jpeg(cut.data(), cut.size()).empty());

  // The same 300 codes as two tables of 150 are sound, and the picture decodes.
  std::vector<uint8_t> two = {0xff, 0xc4, 0x01, 0x50};  // 2 + 2 * (17 + 150)
  for (int t = 0; t < 2; ++t) {
    two.push_back(static_cast<uint8_t>(t));  // DC tables 0 and 1
    for (int i = 1; i <= 16; ++i) two.push_back(i == 8 ? 150 : 0);
    for (int i = 0; i < 150; ++i) two.push_back(static_cast<uint8_t>(i % 12));
  }
  std::vector<uint8_t> fine = good;
  fine.insert(fine.begin() + std::ptrdiff_t(dht), two.begin(), two.end());
  EXPECT_FALSE(decode_jpeg(fine.data(), fine.size()).empty());
}

}  // namespace
}  // namespace zv::gfx

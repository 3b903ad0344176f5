// Images made to break the decoder, as a track pack may embed them.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <vector>

#include "engine/gfx/image.h"
#include "platform/jpeg_fixtures.h"
#include "support/log_capture.h"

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

TEST(ImageHostile, AJpegScanThatEndsMidBlockIsRefusedBeforeTheDecoderReadsPastIt) {
  std::vector<uint8_t> sound = fixtures::scan_cut_jpeg(0xfc);
  Image ok = decode_jpeg(sound.data(), sound.size());
  ASSERT_EQ(ok.width, 8);
  ASSERT_EQ(ok.height, 8);

  std::vector<uint8_t> cut = fixtures::scan_cut_jpeg(0xfd);
  EXPECT_TRUE(decode_jpeg(cut.data(), cut.size()).empty());
  EXPECT_TRUE(decode_image(cut.data(), cut.size()).empty());
  testrig::LogCapture log;
  TextureId tex = load_texture(cut.data(), cut.size());
  EXPECT_FALSE(is_valid(tex));
  EXPECT_EQ(log.count(LogLevel::warn, "corrupt"), 1);
}

// The walk ahead of the decoder refuses nothing sound: encoded pictures of noise (every
// magnitude class, both chroma tables) in each size that makes partial blocks and MCUs.
TEST(ImageHostile, SoundJpegsOfEverySizeStillDecode) {
  std::srand(7);
  for (int size : {1, 7, 8, 9, 16, 17, 33}) {
    for (int quality : {20, 90, 100}) {
      Image img = make_image(size, size + 3, {0, 0, 0, 1});
      for (uint8_t& b : img.rgba) b = static_cast<uint8_t>(std::rand());
      std::vector<uint8_t> out;
      auto sink = [](void* ctx, void* data, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
      };
      ASSERT_TRUE(
          stbi_write_jpg_to_func(sink, &out, img.width, img.height, 4, img.rgba.data(), quality));
      Image back = decode_jpeg(out.data(), out.size());
      EXPECT_EQ(back.width, size) << "size " << size << " quality " << quality;
      EXPECT_EQ(back.height, size + 3) << "size " << size << " quality " << quality;
    }
  }
}

}  // namespace
}  // namespace zv::gfx

// The generated gold call-to-action face: a gold body with a light gloss on top and a deep
// amber bevel at the bottom, inside the 18 x 10 px corners its nine-slice keeps.
#include <gtest/gtest.h>

#include "engine/gfx/image.h"
#include "engine/platform/storage.h"

namespace zv {
namespace {

TEST(CtaGoldArt, GoldBodyGlossAndBevel) {
  auto bytes = platform::read_asset("assets/ui/apple_art/btn_cta_gold.jpg");
  ASSERT_TRUE(bytes);
  gfx::Image img =
      gfx::decode_image(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  ASSERT_EQ(img.width, 256);
  ASSERT_EQ(img.height, 72);
  auto px = [&](int x, int y) { return img.get_pixel(x, y); };
  const gfx::Color mid = px(128, 44), top = px(128, 10), bevel = px(128, 69), corner = px(0, 0);
  // Gold: strong red, middle green, little blue.
  EXPECT_GT(mid.r, 0.85f);
  EXPECT_GT(mid.g, 0.45f);
  EXPECT_LT(mid.g, 0.80f);
  EXPECT_LT(mid.b, 0.35f);
  // The gloss is lighter than the body, the bevel darker, the rounded-off corner dark.
  EXPECT_GT(top.g + top.b, mid.g + mid.b + 0.2f);
  EXPECT_LT(bevel.r + bevel.g, mid.r + mid.g - 0.4f);
  EXPECT_LT(corner.r + corner.g + corner.b, 0.4f);
}

}  // namespace
}  // namespace zv

/*
 * Loads real font files, shapes and measures strings with them, and checks the glyph quads, widths
 * and atlas state that come back. The tests share one font set through fonts(), so glyphs shaped
 * by one test can still be in the atlas when the next runs; the overflow test uses a small atlas
 * of its own and leaves the shared one alone. The wrapping tests build on measuring: they break or
 * shorten text to a width and check the result against that width.
 */
#include "engine/text/font.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/wrap.h"

namespace zv::text {
namespace {

// A function-local static, so loading happens once, on first use, and the fonts live until exit.
// The set is const, but its font pointers still give a mutable Font, which shaping needs.
const FontSet& fonts() {
  static FontSet set = load_font_set(std::string(ZV_BUILD_DIR) + "/assets_root/assets/fonts");
  return set;
}

TEST(Font, LoadsBothFacesAndRejectsGarbage) {
  // Other tests dereference the regular face without checking it, so when the fonts are missing
  // this is the failure to read first.
  ASSERT_TRUE(fonts().ok());
  ASSERT_NE(fonts().bold, nullptr);
  EXPECT_NE(fonts().bold, fonts().regular);
  auto atlas = std::make_shared<GlyphAtlas>(256, 256);
  EXPECT_EQ(Font::load_from_memory({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "junk", atlas),
            nullptr);
  EXPECT_EQ(Font::load_from_file("/nonexistent.ttf", atlas), nullptr);
}

TEST(Font, CoversVietnameseAndUiSymbols) {
  const Font& f = *fonts().regular;
  for (char32_t cp : {U'Đ', U'đ', U'Ấ', U'ầ', U'ự', U'ỹ', U'Ợ', U'ơ', U'ư', U'–'})
    EXPECT_TRUE(f.has_glyph(cp)) << static_cast<uint32_t>(cp);
}

// The stacked capitals must sit inside the line box: the top of every quad at or below 0 and the
// bottom within the line height.
TEST(Font, LineBoxHoldsStackedCapitals) {
  Font& f = *fonts().regular;
  for (float size : {12.0f, 16.0f, 24.0f, 31.0f}) {
    ShapedText t;
    f.shape("ẤẦẨẪẬỄỂỆỸỶgjpqy►◄▲▼♦", {.size = size}, t);
    ASSERT_FALSE(t.quads.empty());
    LineMetrics m = f.metrics(size);
    for (auto& q : t.quads) {
      // Quad coordinates run down from the top of the line, so a negative y0 means a mark sticking
      // out above it.
      EXPECT_GE(q.y0, 0.0f) << size;
      EXPECT_LE(q.y1, m.ascent + m.descent + 0.01f) << size;
    }
    EXPECT_NEAR(t.height, m.ascent + m.descent, 0.01f);
  }
}

TEST(Font, MeasureScalesLinearlyAndMatchesShaping) {
  Font& f = *fonts().regular;
  const char* s = "Đăng nhập tài khoản AV To";
  float w16 = f.measure(s, 16), w20 = f.measure(s, 20);
  // Holds only while widths keep their fractions. Rounding each advance to whole pixels would
  // break the 20 to 16 ratio.
  EXPECT_NEAR(w20, w16 * 20 / 16, 0.01f);
  ShapedText t;
  f.shape(s, {.size = 16}, t);
  EXPECT_NEAR(t.width, w16, 0.01f);
  // Kerning pulls "AV" together.
  EXPECT_LT(f.measure("AV", 32), f.advance('A', 0, 32) + f.advance('V', 0, 32, false));
}

// Text sent decomposed (a letter, then its combining marks, as some input methods and other
// platforms send nicknames and chat) draws as the precomposed letters would, marks in any
// canonical order included.
TEST(Font, DecomposedVietnameseShapesToTheComposedGlyphs) {
  Font& f = *fonts().regular;
  // The pairs include both orders of the same marks (0323 0302 and 0302 0323 both give 1EC7), a
  // base that is already half composed (01A1 with 0301), and 0341, which is canonically the same
  // mark as 0301.
  const std::pair<const char*, const char*> cases[] = {
      {"Ti\u1EBFng Vi\u1EC7t", "Tie\u0302\u0301ng Vie\u0323\u0302t"},
      {"\u1EF5 \u1EF4", "y\u0323 Y\u0323"},
      {"\u01A1 \u01B0 \u1EDC \u1EF1", "o\u031B u\u031B O\u031B\u0300 u\u031B\u0323"},
      {"Nguy\u1EC5n Th\u1ECB H\u1EB1ng", "Nguye\u0302\u0303n Thi\u0323 Ha\u0306\u0300ng"},
      {"\u0110\u1EB6NG", "\u0110A\u0323\u0306NG"},
      {"\u1EC7", "e\u0302\u0323"},
      {"\u1EDB", "\u01A1\u0301"},
      {"\u1EAD", "\u1EA1\u0302"},
      {"\u1EA4", "A\u0302\u0341"},
  };
  for (const auto& [composed, decomposed] : cases) {
    SCOPED_TRACE(decomposed);
    ShapedText a, b;
    f.shape(composed, {.size = 20}, a);
    f.shape(decomposed, {.size = 20}, b);
    // Must stop on a mismatch, since the loop below indexes both lists by the first one's count.
    ASSERT_EQ(a.quads.size(), b.quads.size());
    for (size_t i = 0; i < a.quads.size(); ++i) {
      EXPECT_EQ(a.quads[i].x0, b.quads[i].x0);
      EXPECT_EQ(a.quads[i].y0, b.quads[i].y0);
      // Equal atlas corners mean both strings draw from the same cell, so it is the same glyph and
      // not a letter with marks stacked on it.
      EXPECT_EQ(a.quads[i].u0, b.quads[i].u0);
      EXPECT_EQ(a.quads[i].v0, b.quads[i].v0);
    }
    EXPECT_EQ(a.width, b.width);
    EXPECT_NEAR(f.measure(decomposed, 20), a.width, 0.01f);
  }
  // A mark no letter takes stays a mark of its own.
  ShapedText q;
  // The bytes CC 81 are U+0301 in UTF-8. Unicode has no precomposed q with an acute, so letter and
  // mark stay two quads.
  f.shape("q\xCC\x81", {.size = 20}, q);
  EXPECT_EQ(q.quads.size(), 2u);
}

TEST(Font, OutlineGlyphsAreLargerAndAtlasVersionBumps) {
  Font& f = *fonts().regular;
  uint32_t v = f.atlas().version();
  ShapedText plain, outlined;
  f.shape("Wq", {.size = 40}, plain);
  f.shape("Wq", {.size = 40, .outline = 2}, outlined);
  ASSERT_EQ(plain.quads.size(), outlined.quads.size());
  // An outline of 2 px widens the glyph on both sides, hence 4 px in all.
  EXPECT_NEAR(outlined.quads[0].x1 - outlined.quads[0].x0,
              plain.quads[0].x1 - plain.quads[0].x0 + 4, 0.01f);
  // No other test here shapes at size 40, so these glyphs are new to the shared atlas and must
  // raise its version.
  EXPECT_GT(f.atlas().version(), v);
  int x, y, w, h;
  f.atlas().dirty_rect(x, y, w, h);
  EXPECT_GT(w, 0);
  f.atlas().clear_dirty();
  f.atlas().dirty_rect(x, y, w, h);
  EXPECT_EQ(w, 0);
}

TEST(Font, FullAtlasClearsAndReshapesWithFreshUvs) {
  auto atlas = std::make_shared<GlyphAtlas>(128, 128);
  auto f = Font::load_from_file(
      std::string(ZV_BUILD_DIR) + "/assets_root/assets/fonts/NotoSans-Regular.ttf", atlas);
  ASSERT_NE(f, nullptr);
  ShapedText t;
  f->shape("ABCDEFGHIJKLMNOP", {.size = 30}, t);
  uint32_t g0 = atlas->generation();
  t.clear();
  f->shape("QRSTUVWXYZabcdefghijk", {.size = 30}, t);
  // The two strings bring 16 + 21 = 37 different letters at size 30, more than 128 x 128 holds, so
  // the atlas is cleared during the second call.
  EXPECT_GT(atlas->generation(), g0);
  // Quads made before a clear point at cells that may since hold other glyphs. The matching
  // generation says the text was shaped against the atlas as it is now.
  EXPECT_EQ(t.atlas_generation, atlas->generation());
}

TEST(Wrap, VietnameseSentenceWrapsAtSpacesWithinWidth) {
  const Font& f = *fonts().regular;
  std::string s = "Chào mừng bạn đến với đường đua, hãy đăng nhập để bắt đầu cuộc đua đầu tiên";
  std::vector<TextLine> lines;
  wrap_text(f, s, 16, 150, lines);
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (auto& l : lines) {
    EXPECT_LE(l.width, 150.0f);
    EXPECT_NE(s[l.begin], ' ');
    if (!joined.empty()) joined += ' ';
    joined += s.substr(l.begin, l.end - l.begin);
  }
  // begin and end are byte offsets into the string. Joining with one space gives the text back, so
  // a break drops exactly the space it falls on and no letter.
  EXPECT_EQ(joined, s);
  // A width of 0 means no limit, so only the newlines break, and the empty line between them
  // counts.
  wrap_text(f, "ab\n\ncd", 16, 0, lines);
  EXPECT_EQ(lines.size(), 3u);
  // One word with no space to break at must be split inside, or its line would pass the limit.
  wrap_text(f, "Wwwwwwwwwwwwwwwwwwwwwww", 16, 40, lines);
  EXPECT_GT(lines.size(), 3u);
  for (auto& l : lines) EXPECT_LE(l.width, 40.0f);
}

TEST(Wrap, EllipsizeFitsWidth) {
  const Font& f = *fonts().regular;
  std::string e = ellipsize(f, "Người chơi có tên rất dài", 16, 80);
  EXPECT_LE(f.measure(e, 16), 80.0f);
  EXPECT_NE(e.find("\xE2\x80\xA6"), std::string::npos);
  EXPECT_EQ(ellipsize(f, "Ngắn", 16, 80), "Ngắn");
}

}  // namespace
}  // namespace zv::text

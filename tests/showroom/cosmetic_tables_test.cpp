// The colour tables of kart signature sets, underpans and drift effects, row by row, with the
// fallback row for every other id.
#include <gtest/gtest.h>

#include "presentation/kart_cosmetics.h"

namespace zv {
namespace {

// Rows of expected colours are run through the static lookups of KartCosmetics, and a mismatch
// prints the id that failed. Kart palettes need three colours and a flag, so they have their own
// row type, while the underpan and drift tests share a simpler one. The lookups are called without
// building a scene or a kart. The last test fixes the alpha limit of is_none, which the underpan
// test also relies on.
struct PaletteCase {
  int64_t kart;
  bool is_s;
  Color flame, core, aura;
};

TEST(CosmeticTables, SignaturePalettes) {
  const Color ice_f{0.56f, 0.96f, 1.0f, 0.96f}, ice_c{0.36f, 0.90f, 1.0f, 1},
      ice_a{0.22f, 0.88f, 1.0f, 0.36f};
  const Color gold_f{1.0f, 0.88f, 0.28f, 0.96f}, gold_c{1.0f, 0.78f, 0.14f, 1},
      gold_a{1.0f, 0.80f, 0.16f, 0.36f};
  const Color vio_f{0.96f, 0.30f, 1.0f, 0.96f}, vio_c{0.90f, 0.20f, 0.96f, 1},
      vio_a{0.88f, 0.18f, 1.0f, 0.38f};
  const Color em_f{0.28f, 1.0f, 0.68f, 0.96f}, em_c{0.16f, 0.96f, 0.56f, 1},
      em_a{0.14f, 0.94f, 0.54f, 0.36f};
  const Color pl_f{0.46f, 0.78f, 1.0f, 0.96f}, pl_c{0.32f, 0.66f, 1.0f, 1},
      pl_a{0.28f, 0.62f, 1.0f, 0.38f};
  // The fallback still has a flame and a core colour; only its aura is transparent, so is_s, not
  // an empty flame, tells a plain kart apart.
  const Color none_f{0.55f, 0.96f, 1.0f, 0.95f}, none_c{0.18f, 0.84f, 1.0f, 1};
  std::vector<PaletteCase> cases;
  for (int64_t id : {11376, 15992, 25397}) cases.push_back({id, true, ice_f, ice_c, ice_a});
  for (int64_t id : {13703, 19620, 26144, 26634})
    cases.push_back({id, true, gold_f, gold_c, gold_a});
  for (int64_t id : {15456, 16572, 25717}) cases.push_back({id, true, vio_f, vio_c, vio_a});
  for (int64_t id : {19298, 27598}) cases.push_back({id, true, em_f, em_c, em_a});
  for (int64_t id : {20761, 24924, 26931}) cases.push_back({id, true, pl_f, pl_c, pl_a});
  // 26145 directly follows the gold id 26144, so a lookup matching a range of ids would fail here.
  for (int64_t id : {0, -1, 10020, 26145, 99999999})
    cases.push_back({id, false, none_f, none_c, TRANSPARENT});
  // The signature rows add up as 3 + 4 + 3 + 2 + 3 = 15, plus 5 fallback rows; adding an id above
  // means changing this sum.
  ASSERT_EQ(cases.size(), 15u + 5u);
  for (const PaletteCase& c : cases) {
    const KartFxPalette p = KartCosmetics::_s_class_fx_colors(c.kart);
    EXPECT_EQ(p.is_s, c.is_s) << c.kart;
    EXPECT_EQ(p.flame, c.flame) << c.kart;
    EXPECT_EQ(p.core, c.core) << c.kart;
    EXPECT_EQ(p.aura, c.aura) << c.kart;
  }
}

struct ColorCase {
  int64_t id;
  Color color;
};

TEST(CosmeticTables, UnderpanColours) {
  // 11815 falls between two listed ids, 10099 belongs to the drift table, and -11188 is a listed
  // id negated: none may find a colour.
  const ColorCase cases[] = {{11188, {0.76f, 0.24f, 1.0f, 0.38f}},
                             {11813, {0.76f, 0.90f, 1.0f, 0.34f}},
                             {11814, {0.12f, 0.94f, 1.0f, 0.38f}},
                             {11817, {1.0f, 0.20f, 0.32f, 0.40f}},
                             {11818, {1.0f, 0.36f, 0.74f, 0.38f}},
                             {12411, {1.0f, 0.84f, 0.18f, 0.40f}},
                             {0, TRANSPARENT},
                             {11815, TRANSPARENT},
                             {10099, TRANSPARENT},
                             {-11188, TRANSPARENT}};
  for (const ColorCase& c : cases) {
    EXPECT_EQ(KartCosmetics::_underpan_color(c.id), c.color) << c.id;
    // Comparing with zero alpha works because the visible rows start at 0.34; a row with alpha
    // between 0 and 0.01 would break it.
    EXPECT_EQ(KartCosmetics::is_none(KartCosmetics::_underpan_color(c.id)), c.color.a == 0) << c.id;
  }
}

TEST(CosmeticTables, DriftColours) {
  // 11188 is an underpan id and 10101 follows a listed one, so both must miss.
  const ColorCase cases[] = {{10099, {0.14f, 0.84f, 1.0f, 0.62f}},
                             {10100, {1.0f, 0.26f, 0.18f, 0.64f}},
                             {10261, {0.84f, 0.26f, 1.0f, 0.64f}},
                             {10262, {1.0f, 0.84f, 0.18f, 0.64f}},
                             {10298, {0.52f, 0.96f, 1.0f, 0.68f}},
                             {10353, {1.0f, 0.50f, 0.88f, 0.66f}},
                             {0, TRANSPARENT},
                             {11188, TRANSPARENT},
                             {10101, TRANSPARENT}};
  for (const ColorCase& c : cases)
    EXPECT_EQ(KartCosmetics::_drift_trail_color(c.id), c.color) << c.id;
}

TEST(CosmeticTables, NoneMeansAlphaAtMostOnePercent) {
  // The limit is inclusive and looks at alpha alone: white at 0.01 is none, black at 0.011 is not.
  EXPECT_TRUE(KartCosmetics::is_none({1, 1, 1, 0.01f}));
  EXPECT_TRUE(KartCosmetics::is_none(TRANSPARENT));
  EXPECT_FALSE(KartCosmetics::is_none({0, 0, 0, 0.011f}));
}

}  // namespace
}  // namespace zv

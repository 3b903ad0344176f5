// The catalog: lookups with their fallbacks, and broken catalog files reading as empty.
#include <gtest/gtest.h>

#include "tests/assets/asset_test_util.h"

namespace zv {
namespace {

using testing_assets::AssetRig;

// Ids come as floats, integers and text on purpose. Karts and pets are looked up by integer and
// tracks by text, so the mix exercises both conversions.
constexpr const char* CATALOG = R"({
  "karts": [{"id": 10020.0, "nameEn": "Float Starter"}, {"id": 11371, "nameEn": "Phoenix"},
            {"id": "13703", "nameEn": "Text id"}],
  "pets": [{"id": 14337, "modelPath": "assets/models/chars/pet_14337.glb"}],
  "tracks": [{"id": "MAP11_NEON", "atmosphere": "cyber"}, {"id": 7, "nameEn": "Numeric"},
             {"id": 8.0, "nameEn": "Float numeric"}]
})";

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file must be in place before make(), because the catalog is already loaded when make()
    // returns.
    rig.files[AssetMgr::CATALOG_PATH] = CATALOG;
    mgr = rig.make();
  }
  AssetRig rig;
  std::unique_ptr<AssetMgr> mgr;
};

// Number ids are converted to integers for karts, so 10020.0 matches 10020, but the text "13703"
// matches nothing. Track ids are turned into text, so 8.0 is found as "8". A missing kart gives
// the built-in "Starter Kart", not the catalog's own 10020, which is named "Float Starter" here.
TEST_F(CatalogTest, LookupsFindEntriesByConvertedIdOrFallBack) {
  struct Case {
    const char* what;
    Json got;
    const char* key;
    Json want;
  };
  const Case cases[] = {
      {"kart id given as 10020.0", mgr->find_kart(10020), "nameEn", "Float Starter"},
      {"kart by integer id", mgr->find_kart(11371), "nameEn", "Phoenix"},
      {"kart id held as text is no integer id", mgr->find_kart(13703), "id", 10020},
      {"missing kart gives the starter", mgr->find_kart(999), "nameEn", "Starter Kart"},
      {"starter kart carries its model", mgr->find_kart(999), "modelPath",
       "assets/models/karts/kart_10020.glb"},
      {"pet by id", mgr->find_pet(14337), "modelPath", "assets/models/chars/pet_14337.glb"},
      {"track by text id", mgr->find_track("MAP11_NEON"), "atmosphere", "cyber"},
      {"numeric track id compared as text", mgr->find_track("7"), "nameEn", "Numeric"},
      {"float track id compared as text", mgr->find_track("8"), "nameEn", "Float numeric"},
      {"missing track gives MAP12, not the asked id", mgr->find_track("MAP99"), "id", "MAP12"},
      {"fallback track's music", mgr->find_track("MAP99"), "bgm", "bgm_race_1.ogg"},
      {"fallback track's laps", mgr->find_track(""), "laps", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Checked first, since reading a key needs an object. A key that is absent then reads as null
    // and fails the comparison.
    ASSERT_TRUE(c.got.is_object());
    EXPECT_EQ(c.got.value(c.key, Json()), c.want);
  }
  // Pets have no fallback record, so callers get an empty value and must be ready for it.
  EXPECT_TRUE(mgr->find_pet(0).empty()) << "no pet has id 0";
  EXPECT_EQ(jint(jobj(mgr->find_kart(1), "stats"), "nitro"), 104);
}

// Each lookup hands out a copy. Changing one, be it a fallback or a record found in the catalog,
// must not show up in the next lookup.
TEST_F(CatalogTest, FallbackRecordsAreFreshOnEveryCall) {
  Json a = mgr->find_track("nope");
  a["laps"] = 9;
  EXPECT_EQ(jint(mgr->find_track("nope"), "laps"), 2);
  Json k = mgr->find_kart(5);
  k["grade"] = "T";
  EXPECT_EQ(jstr(mgr->find_kart(5), "grade"), "D");
  Json found = mgr->find_kart(11371);
  found["nameEn"] = "changed";
  EXPECT_EQ(jstr(mgr->find_kart(11371), "nameEn"), "Phoenix") << "the catalog's record is kept";
}

// No value means there is no file at all; an empty string means a file with nothing in it. Both
// must end in the same empty catalog.
struct BrokenCatalog {
  const char* name;
  std::optional<std::string> text;
};

class BrokenCatalogTest : public ::testing::TestWithParam<BrokenCatalog> {};

TEST_P(BrokenCatalogTest, LeavesTheCatalogEmptyWithWorkingFallbacks) {
  AssetRig rig;
  if (GetParam().text) rig.files[AssetMgr::CATALOG_PATH] = *GetParam().text;
  auto mgr = rig.make();
  // The catalog stays an object even when the file held an array or a string, so code that reads
  // keys from it needs no check of its own.
  EXPECT_TRUE(mgr->catalog.is_object());
  EXPECT_TRUE(mgr->catalog.empty());
  EXPECT_TRUE(jarr(mgr->catalog, "tracks").empty());
  EXPECT_EQ(jint(mgr->find_kart(11371), "id"), 10020);
  EXPECT_TRUE(mgr->find_pet(14337).empty());
  EXPECT_EQ(jstr(mgr->find_track("MAP11"), "id"), "MAP12");
}

// The array and the string are valid JSON of the wrong type, while the malformed text breaks off
// inside a record. Neither kind may leave part of its content behind.
INSTANTIATE_TEST_SUITE_P(Files, BrokenCatalogTest,
                         ::testing::Values(BrokenCatalog{"missing", std::nullopt},
                                           BrokenCatalog{"array", "[1, 2]"},
                                           BrokenCatalog{"malformed", "{\"karts\": [{\"id\": 1"},
                                           BrokenCatalog{"empty", ""},
                                           BrokenCatalog{"string", "\"karts\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogShapes, HostileIdsMatchOnlyWhatTheyConvertTo) {
  AssetRig rig;
  // Only numbers count as ids: null, a missing id, true, arrays, objects and text must not turn
  // into 0, 1 or 11371.
  rig.files[AssetMgr::CATALOG_PATH] = R"({"karts": [7, null, {"id": null}, {"id": true},
      {"id": [11371]}, {"id": {"id": 11371}}, {"id": "11371"}, {"id": 1e300, "nameEn": "Huge"},
      {"id": -5.9, "nameEn": "Negative"}, {"nameEn": "No id"}],
    "pets": [{"id": 18446744073709551615, "nameEn": "Unsigned max"}]})";
  auto mgr = rig.make();
  // -5.9 is cut towards zero to -5, not rounded down to -6. 1e300 is held at INT64_MAX, and
  // nothing wraps round to INT64_MIN.
  const struct {
    int64_t id;
    const char* want;
  } cases[] = {{11371, "Starter Kart"}, {1, "Starter Kart"}, {0, "Starter Kart"},
               {-5, "Negative"},        {INT64_MAX, "Huge"}, {INT64_MIN, "Starter Kart"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(jstr(mgr->find_kart(c.id), "nameEn"), c.want);
  }
  // This id is 2^64 - 1, which a plain cast to a signed integer would turn into -1; it is held at
  // the largest value instead.
  EXPECT_EQ(jstr(mgr->find_pet(INT64_MAX), "nameEn"), "Unsigned max");
  EXPECT_TRUE(mgr->find_pet(INT64_MIN).empty());
}

TEST(CatalogShapes, ListsOfTheWrongTypeReadAsEmpty) {
  AssetRig rig;
  // An object in place of the list is not taken for a single kart, and the bare 5 and 3 are not
  // taken for ids.
  rig.files[AssetMgr::CATALOG_PATH] = R"({"karts": {"id": 11371}, "tracks": 5, "pets": [3, null]})";
  auto mgr = rig.make();
  EXPECT_EQ(jint(mgr->find_kart(11371), "id"), 10020);
  EXPECT_EQ(jstr(mgr->find_track("5"), "id"), "MAP12");
  EXPECT_TRUE(mgr->find_pet(3).empty());
}

}  // namespace
}  // namespace zv

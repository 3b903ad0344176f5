// The built-in text table against the transcribed fixture, key by key and in both languages.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/i18n.h"

namespace zv {
namespace {

// A file that can't be opened leaves the text empty instead of stopping here, so the failure only
// shows in the size check of FixtureLoads.
Json load_fixture() {
  std::ifstream in(ZV_TEST_DATA_DIR "/i18n_table.json", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return json_parse(ss.str());
}

// The fixture is parsed once, on the first call, and stays alive in a static because the entries
// are handed out by reference to several tests.
const Json& fixture_entries() {
  static const Json fixture = load_fixture();
  return jarr(fixture, "entries");
}

// The per-key language test loops over the fixture and would pass with no entries at all; this
// floor makes such a run fail.
TEST(TextTable, FixtureLoads) {
  ASSERT_GT(fixture_entries().size(), 80u) << "tests/data/i18n_table.json is missing or broken";
}

// Comparing in both directions matters: the first loop over the sets finds keys only the fixture
// has, the second finds keys only the table has.
TEST(TextTable, KeysMatchTheFixtureExactly) {
  std::set<std::string> table_keys, fixture_keys;
  for (const DictEntry& e : I18n::DICT)
    EXPECT_TRUE(table_keys.insert(e.key).second) << "duplicate key in the table: " << e.key;
  for (const Json& e : fixture_entries())
    EXPECT_TRUE(fixture_keys.insert(jstr(e, "key")).second) << "duplicate fixture key";
  for (const std::string& k : fixture_keys)
    EXPECT_TRUE(table_keys.count(k)) << "missing from the table: " << k;
  for (const std::string& k : table_keys)
    EXPECT_TRUE(fixture_keys.count(k)) << "not in the fixture: " << k;
}

TEST(TextTable, EveryKeyInBothLanguagesMatchesTheFixture) {
  // Two instances, since each holds one current language.
  I18n vi, en;
  vi.set_lang("vi");
  en.set_lang("en");
  for (const Json& e : fixture_entries()) {
    const std::string key = jstr(e, "key");
    SCOPED_TRACE(key);
    const DictEntry* entry = I18n::find_entry(key);
    // A null entry would be dereferenced just below, so the test ends at the first absent key.
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->vi, nullptr);
    ASSERT_NE(entry->en, nullptr);
    // Byte for byte, so trailing spaces and symbols (►, ◄, ▲, ♦, •, —) must survive.
    EXPECT_EQ(vi.t(key), jstr(e, "vi"));
    EXPECT_EQ(en.t(key), jstr(e, "en"));
  }
}

TEST(TextTable, TrailingSpacesAndLeadingSymbolsSurvive) {
  I18n i18n;
  i18n.set_lang("en");
  // Callers append the number directly, so the separating space has to come from the table.
  EXPECT_EQ(i18n.t("hud_lap") + "2", "Lap 2");
  EXPECT_EQ(i18n.t("refit_title"), "5-BRANCH KART TUNING \u2014 ");
  EXPECT_EQ(i18n.t("btn_login"), "\u25ba LOGIN & RACE");
  i18n.set_lang("vi");
  EXPECT_EQ(i18n.t("hud_lap"), "V\u00f2ng ");
  EXPECT_EQ(i18n.t("callout_auto_off"),
            "\u25c4 \u0110\u00c3 T\u1eaeT AUTO \u2022 T\u1ef0 L\u00c1I!");
}

TEST(TextTable, UnknownKeyShowsAsItself) {
  I18n i18n;
  EXPECT_EQ(i18n.t("no_such_key"), "no_such_key");
  EXPECT_EQ(i18n.t(""), "");
  EXPECT_EQ(i18n.t("HUD_LAP"), "HUD_LAP") << "keys are case-sensitive";
  EXPECT_EQ(I18n::find_entry("no_such_key"), nullptr);
}

// The fallback runs one way: missing English gives Vietnamese, but missing Vietnamese gives an
// empty string, not the English text.
TEST(TextTable, EntryLackingALanguageFallsBackToVietnamese) {
  const DictEntry only_vi{"k", "Ch\u1ec9 ti\u1ebfng Vi\u1ec7t", nullptr};
  EXPECT_STREQ(dict_entry_text(only_vi, "en"), "Ch\u1ec9 ti\u1ebfng Vi\u1ec7t");
  EXPECT_STREQ(dict_entry_text(only_vi, "vi"), "Ch\u1ec9 ti\u1ebfng Vi\u1ec7t");
  const DictEntry only_en{"k", nullptr, "English only"};
  EXPECT_STREQ(dict_entry_text(only_en, "en"), "English only");
  EXPECT_STREQ(dict_entry_text(only_en, "vi"), "");
}

}  // namespace
}  // namespace zv

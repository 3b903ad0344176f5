// Changing the language: normalisation, the event, the player's lock and the stored choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/i18n.h"
#include "engine/platform/host_page.h"

namespace zv {
namespace {

// The tests use i18n without running init_i18n, so they start from the constructor's language, and
// events holds the changes in the order they were emitted.
class LangRules : public ::testing::Test {
 protected:
  // Starts in English on a native build and records every event.
  void SetUp() override {
    i18n.lang_changed.connect([this](const std::string& lang) { events.push_back(lang); });
  }
  I18n i18n;
  std::vector<std::string> events;
};

struct NormCase {
  const char* name;
  const char* input;
  const char* want;
};
void PrintTo(const NormCase& c, std::ostream* os) { *os << c.name; }
class NormalizeLang : public ::testing::TestWithParam<NormCase> {};

// Checks the free function and set_lang with the same input, so the two cannot drift apart in what
// they accept.
TEST_P(NormalizeLang, OnlyExactEnIsEnglish) {
  EXPECT_EQ(normalize_lang(GetParam().input), GetParam().want);
  I18n i18n;
  i18n.set_lang(GetParam().input);
  EXPECT_EQ(i18n.lang(), GetParam().want);
}

// There is no trimming, case folding or region handling: "EN", " en" and "en_US" all become
// Vietnamese, as does an empty or unknown code.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeLang,
    ::testing::Values(NormCase{"en", "en", "en"}, NormCase{"vi", "vi", "vi"},
                      NormCase{"capital_EN", "EN", "vi"}, NormCase{"empty", "", "vi"},
                      NormCase{"padded_en", " en", "vi"}, NormCase{"en_US", "en_US", "vi"},
                      NormCase{"french", "fr", "vi"}),
    [](const ::testing::TestParamInfo<NormCase>& p) { return std::string(p.param.name); });

// Four calls leave two events: "en" is already current, "vi" switches, "fr" normalises to the
// current "vi", and the last "en" switches back.
TEST_F(LangRules, EmitsOnlyWhenTheLanguageChanges) {
  i18n.set_lang("en");
  EXPECT_TRUE(events.empty());
  i18n.set_lang("vi");
  i18n.set_lang("fr");  // also Vietnamese: no second event
  i18n.set_lang("en");
  EXPECT_EQ(events, (std::vector<std::string>{"vi", "en"}));
  EXPECT_FALSE(i18n.user_locked_lang());
}

// The lock is checked by sync_profile_lang alone. set_lang applies its language whatever the lock
// says, and passing false for the second argument does not clear it.
TEST_F(LangRules, ManualChoiceLocksAgainstProfilesButNotServerUpdates) {
  i18n.sync_profile_lang("vi");  // before any choice the profile's language applies
  EXPECT_EQ(i18n.lang(), "vi");
  i18n.set_lang("en", true);
  EXPECT_TRUE(i18n.user_locked_lang());
  i18n.sync_profile_lang("vi");
  EXPECT_EQ(i18n.lang(), "en") << "a profile no longer overrides the player's choice";
  i18n.set_lang("vi", false);  // the server's language update ignores the lock
  EXPECT_EQ(i18n.lang(), "vi");
  EXPECT_TRUE(i18n.user_locked_lang()) << "the lock lasts for the run";
  // One event each for the first profile sync, the manual choice and the server update; the sync
  // blocked by the lock adds none.
  EXPECT_EQ(events, (std::vector<std::string>{"vi", "en", "vi"}));
}

// The lock must be taken even when the language stays the same. If set_lang returned early on an
// unchanged language, the profile sync below would switch the player to Vietnamese.
TEST_F(LangRules, ManualChoiceOfTheCurrentLanguageLocksWithoutEvent) {
  i18n.set_lang("en", true);
  EXPECT_TRUE(i18n.user_locked_lang());
  EXPECT_TRUE(events.empty());
  i18n.sync_profile_lang("vi");
  EXPECT_EQ(i18n.lang(), "en");
}

// An unlocked profile value goes through the same rule as set_lang, so "EN" means Vietnamese here
// too.
TEST_F(LangRules, ProfileSyncNormalisesLikeSetLang) {
  i18n.sync_profile_lang("EN");
  EXPECT_EQ(i18n.lang(), "vi");
  i18n.sync_profile_lang("en");
  EXPECT_EQ(i18n.lang(), "en");
  EXPECT_FALSE(i18n.user_locked_lang()) << "a profile never locks";
}

TEST(LangStorage, WebStoresEveryManualChoiceAndNothingElse) {
  platform::FakeHostPage page;
  I18n i18n(I18nDeps{.host_page = &page});
  // The page has no language globals, so this starts in English without a lock, and the unlocked
  // calls below can take effect.
  i18n.init_i18n();
  int events = 0;
  i18n.lang_changed.connect([&](const std::string&) { ++events; });

  i18n.set_lang("vi");
  i18n.sync_profile_lang("en");
  EXPECT_TRUE(page.storage.empty()) << "only manual choices are stored";

  i18n.set_lang("en", true);
  EXPECT_EQ(page.storage_get("zorvik_lang_v2"), "en");
  i18n.set_lang("EN", true);  // normalised before it is stored
  EXPECT_EQ(page.storage_get("zorvik_lang_v2"), "vi");
  // Emptied so that the next check can only pass through a new write, not through the value stored
  // just before.
  page.storage = Json::object();
  i18n.set_lang("vi", true);  // unchanged language: still stored, no event
  EXPECT_EQ(page.storage_get("zorvik_lang_v2"), "vi");
  // The three are "vi", the profile's "en" and the "EN" that became "vi"; the manual "en" and the
  // last "vi" matched the current language.
  EXPECT_EQ(events, 3);
}

// A page whose local storage refuses every write (private mode, quota).
class BrokenStoragePage final : public platform::HostPage {
 public:
  // A null global counts as no page language, so init_i18n starts in English and the later "vi" is
  // a real change.
  Json get_global(std::string_view) const override { return Json(); }
  bool has_function(std::string_view) const override { return false; }
  Json call(std::string_view, const Json&) override { return Json(); }
  std::string location_origin() const override { return ""; }
  std::string location_href() const override { return ""; }
  std::optional<std::string> storage_get(std::string_view) const override { return std::nullopt; }
  // The attempt is counted before it is refused, which lets the test tell a failed write from one
  // that was never tried.
  bool storage_set(std::string_view, std::string_view) override {
    ++writes;
    return false;
  }
  void storage_remove(std::string_view) override {}
  int writes = 0;
};

// Storage is best effort: a refused write must not undo or block the switch, the lock or the
// event.
TEST(LangStorage, FailedWriteStillChangesTheLanguage) {
  BrokenStoragePage page;
  I18n i18n(I18nDeps{.host_page = &page});
  i18n.init_i18n();
  std::vector<std::string> events;
  i18n.lang_changed.connect([&](const std::string& l) { events.push_back(l); });
  i18n.set_lang("vi", true);
  // Exactly one also shows that start-up wrote nothing and that the refused write was not retried.
  EXPECT_EQ(page.writes, 1);
  EXPECT_EQ(i18n.lang(), "vi");
  EXPECT_TRUE(i18n.user_locked_lang());
  EXPECT_EQ(events, (std::vector<std::string>{"vi"}));
}

// The listener calls set_lang from inside the emission. That works only if the language is updated
// before the signal fires: otherwise the nested "en" would equal the current language and be
// dropped. The outer call must also not write "vi" again once the listeners return.
TEST(LangEvent, ListenerThatSwitchesBackSeesConsistentValues) {
  I18n i18n;
  std::vector<std::string> seen;
  i18n.lang_changed.connect([&](const std::string& l) {
    seen.push_back(l);
    if (l == "vi") i18n.set_lang("en");
  });
  i18n.set_lang("vi");
  EXPECT_EQ(seen, (std::vector<std::string>{"vi", "en"}));
  EXPECT_EQ(i18n.lang(), "en");
}

}  // namespace
}  // namespace zv

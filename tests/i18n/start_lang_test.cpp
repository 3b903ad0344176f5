// Which language the client starts in, natively from the system and on the web from the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/i18n.h"
#include "engine/platform/host_page.h"

namespace zv {
namespace {

// The inputs are what a system would report; offset is in minutes east of UTC, so 420 is UTC+7.
struct NativeCase {
  const char* name;
  const char* locale;
  std::optional<int> offset;  // nullopt: the system does not report one
  const char* zone;
  const char* want;
};

void PrintTo(const NativeCase& c, std::ostream* os) { *os << c.name; }

class NativeStartLang : public ::testing::TestWithParam<NativeCase> {};

// Each row runs twice, through init_i18n with injected services and through the pure
// native_start_lang, so both the wiring and the rule are covered.
TEST_P(NativeStartLang, PicksLanguageFromLocaleOffsetAndZone) {
  const NativeCase& c = GetParam();
  I18nSystem sys;
  sys.system_locale = [&] { return std::string(c.locale); };
  // With no offset the function itself stays unset, so the start-up has to cope with a missing
  // service, not with a made-up value.
  if (c.offset) sys.utc_offset_minutes = [&] { return *c.offset; };
  sys.time_zone_name = [&] { return std::string(c.zone); };
  I18n i18n(I18nDeps{.system = sys});
  i18n.init_i18n();
  EXPECT_EQ(i18n.lang(), c.want);
  EXPECT_FALSE(i18n.user_locked_lang()) << "the native start never locks";
  EXPECT_EQ(native_start_lang(c.locale, c.offset, c.zone), c.want);
}

// One sign is enough for Vietnamese: a vi locale in any case, an offset of exactly 420, or a zone
// naming Ho Chi Minh, Saigon or Indochina. The vi_VN row wins over a London zone, 419 and 480 both
// miss, and the VN region in en_VN does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, NativeStartLang,
    ::testing::Values(NativeCase{"vi_locale", "vi_VN", 0, "Europe/London", "vi"},
                      NativeCase{"vi_locale_upper_with_encoding", "VI-VN.UTF-8", -300, "", "vi"},
                      NativeCase{"bare_vi", "vi", std::nullopt, "", "vi"},
                      NativeCase{"english_locale_in_utc_plus_7", "en_US", 420, "", "vi"},
                      NativeCase{"zone_ho_chi_minh", "en_GB", 0, "Asia/Ho_Chi_Minh", "vi"},
                      NativeCase{"zone_saigon_mixed_case", "en_US", 0, "Asia/SAIGON", "vi"},
                      NativeCase{"zone_indochina", "de_DE", 60, "Indochina Time", "vi"},
                      NativeCase{"english_elsewhere", "en_US", -480, "America/Los_Angeles", "en"},
                      NativeCase{"utc_plus_8", "en_SG", 480, "Asia/Singapore", "en"},
                      NativeCase{"utc_plus_6_59", "en_US", 419, "", "en"},
                      NativeCase{"region_vn_but_english", "en_VN", 0, "", "en"},
                      NativeCase{"c_locale", "C", 0, "UTC", "en"},
                      NativeCase{"nothing_known", "", std::nullopt, "", "en"}),
    [](const ::testing::TestParamInfo<NativeCase>& p) { return std::string(p.param.name); });

// A default I18n has neither a host page nor system functions, so init_i18n must leave the initial
// language alone.
TEST(NativeStartLang, NoSystemServicesStartsInEnglish) {
  I18n i18n;
  EXPECT_EQ(i18n.lang(), "en") << "before the start-up";
  i18n.init_i18n();
  EXPECT_EQ(i18n.lang(), "en");
  EXPECT_FALSE(i18n.user_locked_lang());
}

// Sets environment variables for one scope and puts the old values back after it.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer getenv returned. An unset variable is kept as nullopt, distinct from an empty one.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value, 1);
    // Makes the C library reread TZ, so local-time calls follow the new zone from here on.
    tzset();
  }
  ~ScopedEnv() {
    // Undone in reverse: if a name was set twice, its first saved value is the original and has to
    // be written last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
    tzset();
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct RealZoneCase {
  const char* name;
  const char* zone;
  const char* want;
};
void PrintTo(const RealZoneCase& c, std::ostream* os) { *os << c.name; }
class RealSystemStartLang : public ::testing::TestWithParam<RealZoneCase> {};

// The real locale and time-zone services reach the start-up under an English locale: Bangkok
// shares Saigon's UTC+7 but not its name, so it proves the offset path on its own.
TEST_P(RealSystemStartLang, ReadsTheRealSystemTimeZone) {
  // Declared before i18n so that it is destroyed after it, and the old environment returns only
  // when the test is done with it.
  ScopedEnv env;
  // LANGUAGE, LC_ALL and LC_MESSAGES can take precedence over LANG, so all four are set; otherwise
  // a Vietnamese setting on the host could decide the result.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.set(var, "en_US.UTF-8");
  env.set("TZ", GetParam().zone);
  I18n i18n(I18nDeps{.system = native_i18n_system()});
  i18n.init_i18n();
  EXPECT_EQ(i18n.lang(), GetParam().want);
}

// London is at 0 or 60 minutes and Tokyo at 540, so neither meets the 420 rule at any time of
// year.
INSTANTIATE_TEST_SUITE_P(
    Table, RealSystemStartLang,
    ::testing::Values(RealZoneCase{"saigon_name_and_offset", "Asia/Ho_Chi_Minh", "vi"},
                      RealZoneCase{"bangkok_offset_only", "Asia/Bangkok", "vi"},
                      RealZoneCase{"london", "Europe/London", "en"},
                      RealZoneCase{"tokyo_utc_plus_9", "Asia/Tokyo", "en"}),
    [](const ::testing::TestParamInfo<RealZoneCase>& p) { return std::string(p.param.name); });

// The globals are kept as Json rather than text and bool so that rows can hold values of the wrong
// type.
struct WebCase {
  const char* name;
  Json initial;    // the page's initial-language global; null when unset
  Json explicit_;  // the page's explicit-choice global; null when unset
  const char* want;
  bool want_locked;
};

void PrintTo(const WebCase& c, std::ostream* os) { *os << c.name; }

class WebStartLang : public ::testing::TestWithParam<WebCase> {};

TEST_P(WebStartLang, TakesOnlyAnExactPageLanguage) {
  const WebCase& c = GetParam();
  platform::FakeHostPage page;
  // A null row leaves the key out of the page entirely, which stands for a global that was never
  // set.
  if (!c.initial.is_null()) page.globals["__KESTROM_INITIAL_LANG__"] = c.initial;
  if (!c.explicit_.is_null()) page.globals["__KESTROM_EXPLICIT_LANG__"] = c.explicit_;
  // The browser's locale must not matter on the web.
  I18nSystem sys;
  // This locale and the 420 offset would each give Vietnamese natively, so every row that expects
  // "en" proves that the page overrides the system services.
  sys.system_locale = [] { return std::string("vi_VN"); };
  sys.utc_offset_minutes = [] { return 420; };
  I18n i18n(I18nDeps{.host_page = &page, .system = sys});
  i18n.init_i18n();
  EXPECT_EQ(i18n.lang(), c.want);
  EXPECT_EQ(i18n.user_locked_lang(), c.want_locked);
  EXPECT_TRUE(page.storage.empty()) << "the start-up never writes the stored choice";
}

// Only the exact text "vi" or "en" is taken; anything else starts in English. The lock needs such
// a language and a boolean true together: "true" as text or the number 1 does not lock, and
// neither does true beside "VI" or a missing language.
INSTANTIATE_TEST_SUITE_P(
    Table, WebStartLang,
    ::testing::Values(WebCase{"vi_explicit", "vi", true, "vi", true},
                      WebCase{"en_explicit", "en", true, "en", true},
                      WebCase{"vi_not_explicit", "vi", nullptr, "vi", false},
                      WebCase{"vi_explicit_false", "vi", false, "vi", false},
                      WebCase{"vi_explicit_as_text", "vi", "true", "vi", false},
                      WebCase{"vi_explicit_as_number", "vi", 1, "vi", false},
                      WebCase{"missing_global", nullptr, nullptr, "en", false},
                      WebCase{"missing_global_but_explicit", nullptr, true, "en", false},
                      WebCase{"empty_text", "", true, "en", false},
                      WebCase{"capitalised_vi", "VI", true, "en", false},
                      WebCase{"padded_vi", " vi", true, "en", false},
                      WebCase{"other_language", "fr", true, "en", false},
                      WebCase{"number", 7, true, "en", false},
                      WebCase{"object", Json::object({{"lang", "vi"}}), true, "en", false}),
    [](const ::testing::TestParamInfo<WebCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zv

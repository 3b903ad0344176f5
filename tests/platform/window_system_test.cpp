// System services: which addresses reach the browser, the locale and the time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/window.h"

namespace zv::platform {
namespace {

// Checks the system services one by one: the filter in front of the browser, the time zone name
// and offset, and the locale. Address cases run through a hook that records what would be opened,
// so no browser starts. Time zone and locale tests change environment variables through ScopedEnv,
// which puts the old values back when its block ends.
struct UrlCase {
  const char* name;
  const char* url;
  bool opens;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

const UrlCase URL_CASES[] = {
    {"https", "https://play.zorvik.net/topup?lang=vi&user=42", true},
    {"http_with_port", "http://127.0.0.1:47800/privacy", true},
    {"upper_case_scheme", "HTTPS://play.zorvik.net/support", true},
    {"file", "file:///etc/passwd", false},
    {"javascript", "javascript:alert(1)", false},
    {"data", "data:text/html,hi", false},
    {"no_scheme", "play.zorvik.net/topup", false},
    {"scheme_only", "https://", false},
    {"empty_host", "https:///path", false},
    {"space", "https://play.zorvik.net/a b", false},
    {"newline", "https://play.zorvik.net/\n--flag", false},
    {"leading_space", " https://play.zorvik.net/", false},
    {"empty", "", false},
    {"option_like", "-https://x", false},
};

class OpenUrl : public ::testing::TestWithParam<UrlCase> {
 protected:
  void SetUp() override {
    // The hook captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    set_open_url_hook([this](const std::string& u) {
      opened_.push_back(u);
      // The hook reports success each time, so a false from open_url can only come from the
      // filter.
      return true;
    });
  }
  void TearDown() override { set_open_url_hook(nullptr); }
  std::vector<std::string> opened_;
};

TEST_P(OpenUrl, OnlyHttpReachesTheBrowser) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(is_http_url(c.url), c.opens);
  EXPECT_EQ(open_url(c.url), c.opens);
  // A refused address must not reach the hook at all, and an accepted one must reach it exactly
  // once.
  EXPECT_EQ(opened_.size(), c.opens ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenUrl, ::testing::ValuesIn(URL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpenUrlHeadless, NeverStartsABrowser) {
  auto w = open_window({.headless = true});
  // No hook is set here, and the address filter still applies, as the next line shows.
  EXPECT_TRUE(open_url("https://play.zorvik.net/support?lang=en&user=1"));
  EXPECT_FALSE(open_url("file:///etc/passwd"));
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // had_ tells an unset variable from one set to an empty string. The text is copied because
    // setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) had_ = true, old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(SystemTimeZone, ComesFromTzAndRefusesRulesAndPaths) {
  {
    ScopedEnv tz("TZ", "Asia/Ho_Chi_Minh");
    // Makes the C library take up the new TZ, on which local time offsets depend. The blocks that
    // check only the name do without it.
    tzset();
    EXPECT_EQ(time_zone_name(), "Asia/Ho_Chi_Minh");
    EXPECT_EQ(utc_offset_minutes(), 7 * 60);
  }
  {
    // The leading colon is a form POSIX allows in TZ, and it is not part of the zone's name.
    ScopedEnv tz("TZ", ":America/New_York");
    EXPECT_EQ(time_zone_name(), "America/New_York");
  }
  {
    ScopedEnv tz("TZ", "/etc/../etc/passwd");
    EXPECT_EQ(time_zone_name(), "");
  }
  {
    ScopedEnv tz("TZ", "UTC");
    tzset();
    EXPECT_EQ(time_zone_name(), "UTC");
    EXPECT_EQ(utc_offset_minutes(), 0);
  }
  // By now the last ScopedEnv has restored TZ, so this brings the C library back in line for later
  // tests.
  tzset();
}

TEST(SystemLocale, ReadsTheLanguageAndCountry) {
  // These variables take precedence over LANG, so they are unset for the whole test to let LANG
  // decide.
  ScopedEnv all("LC_ALL", nullptr), msg("LC_MESSAGES", nullptr), language("LANGUAGE", nullptr);
  {
    // The encoding after the dot is dropped, as is the modifier after @ in the next block.
    ScopedEnv lang("LANG", "vi_VN.UTF-8");
    EXPECT_EQ(system_locale(), "vi_VN");
  }
  {
    ScopedEnv lang("LANG", "en_US@euro");
    EXPECT_EQ(system_locale(), "en_US");
  }
  {
    // "C" names no language, so the result is empty.
    ScopedEnv lang("LANG", "C");
    EXPECT_EQ(system_locale(), "");
  }
}

}  // namespace
}  // namespace zv::platform

// Grouped and compact number formats, at every boundary the screens rely on.
#include "core/format.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// One input with the text expected from each of the two formatters.
struct FmtCase {
  int64_t n;
  const char* num;
  const char* compact;
};

class FmtTable : public ::testing::TestWithParam<FmtCase> {};

TEST_P(FmtTable, BothFormats) {
  const FmtCase& c = GetParam();
  EXPECT_EQ(fmt_num(c.n), c.num);
  EXPECT_EQ(fmt_compact(c.n), c.compact);
}

// Up to 9999 both texts agree. From 10000 the compact one rounds to whole thousands, so 10499
// gives 10K and 10500 gives 11K. 999500 gives 1000K and not 1M, so the unit follows the value
// before rounding. From a million both use at most two decimals without trailing zeros. INT64_MIN
// has no positive int64_t counterpart, so plain negation would overflow on it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FmtTable,
    ::testing::Values(FmtCase{0, "0", "0"}, FmtCase{7, "7", "7"}, FmtCase{999, "999", "999"},
                      FmtCase{1000, "1,000", "1,000"}, FmtCase{9999, "9,999", "9,999"},
                      FmtCase{10000, "10,000", "10K"}, FmtCase{10499, "10,499", "10K"},
                      FmtCase{10500, "10,500", "11K"}, FmtCase{12000, "12,000", "12K"},
                      FmtCase{99999, "99,999", "100K"}, FmtCase{999499, "999,499", "999K"},
                      FmtCase{999500, "999,500", "1000K"}, FmtCase{999999, "999,999", "1000K"},
                      FmtCase{1000000, "1M", "1M"}, FmtCase{1234567, "1.23M", "1.23M"},
                      FmtCase{1500000, "1.5M", "1.5M"}, FmtCase{-15000, "-15,000", "-15K"},
                      FmtCase{-2500000, "-2.5M", "-2.5M"}, FmtCase{-999, "-999", "-999"},
                      FmtCase{INT64_MIN, "-9223372036854.78M", "-9223372036854.78M"}),
    [](const ::testing::TestParamInfo<FmtCase>& i) {
      std::string s = std::to_string(i.param.n);
      // A test name may not hold a minus sign. Turning it into m keeps -999 (nm999) apart from 999
      // (n999).
      for (char& ch : s)
        if (ch == '-') ch = 'm';
      return "n" + s;
    });

}  // namespace
}  // namespace zv

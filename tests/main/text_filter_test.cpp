// The glyph filter on texts from players and the server.
#include "core/text_filter.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// One text and its expected result; name becomes the test's suffix, so it must be unique and free
// of spaces.
struct FilterCase {
  const char* name;
  const char* in;
  const char* out;
};

class GlyphFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(GlyphFilter, KeepsWhatTheFontDraws) {
  EXPECT_EQ(strip_unsupported_glyphs(GetParam().in), GetParam().out);
}

// Dropped glyphs leave their neighbours alone: "Win ✈☀ 🚗!" keeps both spaces, while the space left
// at the end by ⌚ is trimmed. The bad UTF-8 literal is split because "\xfeb" would be read as one
// hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, GlyphFilter,
    ::testing::Values(FilterCase{"vietnamese", "Đường đua số 1", "Đường đua số 1"},
                      FilterCase{"arrows_kept", "►◄▲▼♦ ok", "►◄▲▼♦ ok"},
                      FilterCase{"symbols_dropped", "Win ✈☀ 🚗!", "Win  !"},
                      FilterCase{"below_2300_kept", "a→b ∑ ⌚", "a→b ∑"},
                      FilterCase{"trimmed", "  \t hi \n", "hi"},
                      FilterCase{"only_dropped", "🚗🚗", ""},
                      FilterCase{"bad_utf8_dropped",
                                 "a\xff\xfe"
                                 "b",
                                 "ab"}),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zv

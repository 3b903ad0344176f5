// UTF-8: strict decoding, cutting by code points and Vietnamese upper-casing.
#include "engine/util/utf8.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zv {
namespace {

// One row of the decoding table. The bytes sit in a std::string so that a row can hold a zero
// byte, and cps is compared only when valid is true. The tables in these tests share this pattern:
// a named row, a parameterised fixture and a test body that runs once per row.
struct DecodeCase {
  const char* name;
  std::string bytes;
  bool valid;
  std::u32string cps;  // when valid
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// For example, C4 91 carries the bits 0x04 and 0x11, giving 0x04 * 64 + 0x11 = 0x111. C0 AF would
// give 0x2F in the same way, but that fits in one byte, so the longer form is refused. F4 90 80 80
// works out to 0x110000, one past the largest code point. The last row splits its literal because
// "\xE1a" would be read as a single hex escape.
const DecodeCase DECODE_CASES[] = {
    {"empty", "", true, U""},
    {"ascii", "abc", true, U"abc"},
    {"two_bytes", "\xC4\x91", true, U"\u0111"},
    {"three_bytes", "\xE1\xBB\x9D", true, U"\u1EDD"},
    {"four_bytes", "\xF0\x9F\x8F\x81", true, U"\U0001F3C1"},
    {"largest", "\xF4\x8F\xBF\xBF", true, U"\U0010FFFF"},
    {"nul_byte", std::string("a\0b", 3), true, std::u32string(U"a\0b", 3)},
    {"overlong_slash_2", "\xC0\xAF", false, U""},
    {"overlong_c1", "\xC1\xBF", false, U""},
    {"overlong_slash_3", "\xE0\x80\xAF", false, U""},
    {"overlong_slash_4", "\xF0\x80\x80\xAF", false, U""},
    {"overlong_nul", "\xC0\x80", false, U""},
    {"high_surrogate", "\xED\xA0\x80", false, U""},
    {"low_surrogate", "\xED\xBF\xBF", false, U""},
    {"above_max", "\xF4\x90\x80\x80", false, U""},
    {"five_byte_form", "\xF8\x88\x80\x80\x80", false, U""},
    {"lone_continuation", "\x80", false, U""},
    {"bad_lead", "a\xFF", false, U""},
    {"truncated_two", "\xC4", false, U""},
    {"truncated_three", "ab\xE1\xBB", false, U""},
    {"truncated_four", "\xF0\x9F\x8F", false, U""},
    {"continuation_missing",
     "\xE1"
     "a"
     "\x9D",
     false, U""},
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, IsStrict) {
  const DecodeCase& c = GetParam();
  // Starting with old content shows that decoding replaces the output instead of appending to it,
  // even for the empty input.
  std::u32string out = U"stale";
  EXPECT_EQ(utf8_decode(c.bytes, out), c.valid);
  if (c.valid) {
    EXPECT_EQ(out, c.cps);
    EXPECT_EQ(utf8_encode(out), c.bytes) << "round trip";
  } else {
    // Bytes that strict decoding refuses must still come out of the lossy decoder with a visible
    // replacement character, and the result must encode to text that the strict decoder accepts.
    std::u32string lossy = utf8_decode_lossy(c.bytes);
    EXPECT_NE(lossy.find(U'\uFFFD'), std::u32string::npos);
    std::u32string again;
    EXPECT_TRUE(utf8_decode(utf8_encode(lossy), again)) << "lossy output is valid UTF-8";
  }
}

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Decode, ::testing::ValuesIn(DECODE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Encode, ReplacesWhatCannotBeEncoded) {
  EXPECT_EQ(utf8_encode(U"\xD800"), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8_encode(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

// Here n counts code points, not bytes.
struct CutCase {
  const char* name;
  std::string text;
  size_t n;
  std::string expect;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

// In the first row, 3 code points keep 7 bytes: 2 for đ, 2 for ư and 3 for ờ. Each invalid byte
// counts as one and is kept as it is, so FF, FE and "a" use up a limit of 3.
const CutCase CUT_CASES[] = {
    {"vietnamese", "đường phố", 3, "đườ"},
    {"exact", "đường", 5, "đường"},
    {"longer_than_text", "phố", 10, "phố"},
    {"zero", "phố", 0, ""},
    {"emoji", "a\U0001F3C1b", 2, "a\U0001F3C1"},
    {"invalid_bytes_count_one_each",
     "\xFF\xFE"
     "ab",
     3,
     "\xFF\xFE"
     "a"},
    {"never_splits_a_sequence",
     "\xE1\xBB\x9D"
     "x",
     1, "\xE1\xBB\x9D"},
};

class Utf8Truncate : public ::testing::TestWithParam<CutCase> {};

TEST_P(Utf8Truncate, CutsByCodePoints) {
  const CutCase& c = GetParam();
  EXPECT_EQ(utf8_truncate(c.text, c.n), c.expect);
  // Ties the two functions together: both must count invalid bytes the same way, or a cut text
  // could measure longer than its limit.
  EXPECT_LE(utf8_length(utf8_truncate(c.text, c.n)), c.n);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Truncate, ::testing::ValuesIn(CUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Length, CountsCodePoints) {
  EXPECT_EQ(utf8_length("đường phố"), 9u);
  EXPECT_EQ(utf8_length(""), 0u);
  EXPECT_EQ(utf8_length("\xF0\x9F\x8F\x81"), 1u);
  EXPECT_EQ(utf8_length("\xF0\x9F\x8F"), 3u) << "a truncated sequence counts byte by byte";
}

struct UpperCase {
  const char* name;
  std::string lower, upper;
};

void PrintTo(const UpperCase& c, std::ostream* os) { *os << c.name; }

// Unlike truncation, upper-casing doesn't keep bad bytes: the last row turns FF into the
// replacement character. Text already in upper case must come back unchanged.
const UpperCase UPPER_CASES[] = {
    {"street", "đường phố", "ĐƯỜNG PHỐ"},
    {"vowels", "ơi ư ă â ê ô", "ƠI Ư Ă Â Ê Ô"},
    {"name", "nguyễn văn an", "NGUYỄN VĂN AN"},
    {"tilde_letters", "ũ ĩ ỹ ẽ õ ã", "Ũ Ĩ Ỹ Ẽ Õ Ã"},
    // Every letter of the Vietnamese alphabet with every tone.
    {"alphabet",
     "aàáảãạăằắẳẵặâầấẩẫậbcdđeèéẻẽẹêềếểễệghiìíỉĩịklmnoòóỏõọôồốổỗộơờớởỡợpqrstuùúủũụưừứửữựvxyỳýỷỹỵ",
     "AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬBCDĐEÈÉẺẼẸÊỀẾỂỄỆGHIÌÍỈĨỊKLMNOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢPQRSTUÙÚỦŨỤƯỪỨỬỮỰVXYỲÝỶỸỴ"},
    {"already_upper", "ĐƯỜNG Ơ", "ĐƯỜNG Ơ"},
    {"other_latin_pairs", "ÿ ı ĺ ň ŋ ŷ ź ž", "Ÿ I Ĺ Ň Ŋ Ŷ Ź Ž"},
    {"digits_and_marks", "lap 3/3! ►", "LAP 3/3! ►"},
    // Lower-case letters with no single upper form in this range stay as they are.
    {"no_pair", "ß ÷ ẖ ẗ ẚ", "ß ÷ ẖ ẗ ẚ"},
    {"invalid_bytes_become_replacement", "a\xFF", "A\xEF\xBF\xBD"},
};

class Utf8Upper : public ::testing::TestWithParam<UpperCase> {};

TEST_P(Utf8Upper, UpperCasesVietnamese) {
  EXPECT_EQ(utf8_upper(GetParam().lower), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Upper, ::testing::ValuesIn(UPPER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading text as its precomposed letters: what each call returns, in order, and where it stops.
TEST(Utf8Composed, ReadsALetterAndItsMarksAsThePrecomposedLetter) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string cps;
  };
  // A run of marks folds in whole or not at all: "a" with an acute and a horn gives three code
  // points, though "a" with the acute alone would give one. A bad byte ends the run, so a mark
  // after it can't join the letter before it.
  const Case cases[] = {
      {"plain", "Vi\xE1\xBB\x87t", U"Vi\u1EC7t"},
      {"dot below then circumflex", "e\xCC\xA3\xCC\x82", U"\u1EC7"},
      {"circumflex then dot below (canonical order differs)", "e\xCC\x82\xCC\xA3", U"\u1EC7"},
      {"precomposed letter and one more mark", "\xC3\xAA\xCC\xA3", U"\u1EC7"},
      {"horn then grave", "u\xCC\x9B\xCC\x80", U"\u1EEB"},
      {"old tone-mark code point", "a\xCD\x81", U"\u00E1"},
      {"a mark no letter takes stays", "q\xCC\x81", U"q\u0301"},
      {"a leading mark stays",
       "\xCC\x81"
       "a",
       U"\u0301a"},
      {"a mark before bad bytes", "a\xCC\x81\xFF", U"\u00E1\uFFFD"},
      {"bad bytes after a letter", "a\xFF\xCC\x81", U"a\uFFFD\u0301"},
      {"two marks of which one composes", "a\xCC\x81\xCC\x9B", U"a\u0301\u031B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u32string got;
    // The call itself moves i past what it read, so it must advance every time or this loop never
    // ends.
    for (size_t i = 0; i < c.bytes.size();) got.push_back(utf8_next_composed(c.bytes, i));
    EXPECT_EQ(got, c.cps);
  }
  // Past the longest run of marks any letter carries, the marks come one by one.
  std::string many = "a";
  // The text is one letter and 20 two-byte marks, 41 bytes in all. The first call returns the bare
  // letter, not á, and leaves i at 1 with all the marks still to be read.
  for (int k = 0; k < 20; ++k) many += "\xCC\x81";
  size_t i = 0;
  EXPECT_EQ(utf8_next_composed(many, i), U'a');
  EXPECT_EQ(i, 1u);
}

}  // namespace
}  // namespace zv

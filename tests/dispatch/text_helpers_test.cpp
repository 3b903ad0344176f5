// The glyph filter, racer display names and title badges, on tables at their edges.
#include <gtest/gtest.h>

#include "core/racer_names.h"
#include "core/text_filter.h"

namespace zv {
namespace {

// `name` becomes the last part of the gtest test name, so it has to be unique in the table and
// hold only ASCII letters, digits and underscores.
struct FilterCase {
  const char* name;
  // A std::string rather than a C string, so that a row can carry a NUL byte: c0_controls_dropped
  // passes an explicit length to keep the "c" that follows its NUL.
  std::string in;
  std::string out;
};

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// FilterCase. It makes a failure report show the row's name.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class GlyphFilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(GlyphFilterTable, KeepsDrawableTextOnly) {
  // Two effects show up in one comparison: code points are dropped first, and the ends are trimmed
  // afterwards. "🚗 hi 🚗" becomes " hi " and then "hi"; trimming first would leave the two spaces
  // in place.
  EXPECT_EQ(strip_unsupported_glyphs(GetParam().in), GetParam().out);
}

// From U+2300 up, symbols go, except the five kept ones such as ► and ♦. Inner spaces are not
// merged: "Win ✈☀ 🚗!" loses three symbols and keeps both spaces around them. A malformed byte is
// dropped alone: in "\xE1ạ" the stray byte equals the lead byte of ạ, yet ạ must survive. Some
// literals are split in two because a hex escape swallows every hex digit after it, so "\xfe"
// directly followed by "b" would read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, GlyphFilterTable,
    ::testing::Values(
        FilterCase{"vietnamese_kept", "Tay đua Ưởng ỹ", "Tay đua Ưởng ỹ"},
        FilterCase{"punctuation_and_arrows_kept", "a • b — c → ∑ ∞", "a • b — c → ∑ ∞"},
        FilterCase{"last_kept_below_2300", "x\u22FF", "x\u22FF"},
        FilterCase{"first_dropped_at_2300", "x\u2300y", "xy"},
        FilterCase{"five_symbols_kept", "►◄▲▼♦", "►◄▲▼♦"},
        FilterCase{"framed_by_arrows_unchanged", "► GO ◄", "► GO ◄"},
        FilterCase{"other_shapes_dropped", "■□▶◀△▽◆★", ""},
        FilterCase{"symbols_dropped_inside_leave_their_spaces", "Win ✈☀ 🚗!", "Win  !"},
        FilterCase{"watch_dropped_then_trimmed", "a→b ∑ ⌚", "a→b ∑"},
        FilterCase{"stars_dropped", "★Kim★", "Kim"},
        FilterCase{"emoji_and_spaces", "  Kim 🚗🔥 ", "Kim"},
        FilterCase{"cjk_and_box_drawing_dropped", "A中╔B", "AB"},
        FilterCase{"line_feed_and_tab_kept_inside", "a\nb\tc", "a\nb\tc"},
        FilterCase{"carriage_return_dropped", "a\r\nb", "a\nb"},
        FilterCase{"c0_controls_dropped", std::string("a\x01\x07\x1b[31mb\0c", 12), "a[31mbc"},
        FilterCase{"del_and_c1_dropped", "a\x7f\u0085\u009bb", "ab"},
        FilterCase{"zero_width_dropped", "K\u200Bi\u200C\u200Dm\u2060", "Kim"},
        FilterCase{"direction_marks_dropped", "\u200E\u200Fab", "ab"},
        FilterCase{"bidi_override_dropped", "Kim\u202Egnp.exe\u202C", "Kimgnp.exe"},
        FilterCase{"bidi_embeddings_dropped", "\u202A\u202B\u202Dx", "x"},
        FilterCase{"bidi_isolates_dropped", "\u2066a\u2067b\u2068c\u2069", "abc"},
        FilterCase{"invisible_operators_dropped", "a\u2061\u2062\u2063\u2064b", "ab"},
        FilterCase{"byte_order_mark_dropped", "\uFEFFhi", "hi"},
        FilterCase{"trim_spaces_tabs_breaks", " \t\n hi there \n\t ", "hi there"},
        FilterCase{"trim_no_break_space", "\u00A0hi\u00A0", "hi"},
        FilterCase{"trim_after_dropping", "🚗 hi 🚗", "hi"},
        FilterCase{"only_dropped_is_empty", "🚗🚗★", ""}, FilterCase{"empty_stays_empty", "", ""},
        FilterCase{"stray_bytes_dropped",
                   "a\xff\xfe"
                   "b\x80",
                   "ab"},
        FilterCase{"truncated_sequence_dropped", "ab\xE1\xBA", "ab"},
        FilterCase{"overlong_slash_dropped",
                   "a\xC0\xAF"
                   "b",
                   "ab"},
        FilterCase{"encoded_lone_surrogates_dropped",
                   "a\xED\xA0\x80"
                   "b\xED\xBF\xBF",
                   "ab"},
        FilterCase{"encoded_surrogate_pair_dropped",
                   "a\xED\xA0\xBD\xED\xB8\x80"
                   "b",
                   "ab"},
        FilterCase{"above_unicode_dropped",
                   "a\xF4\x90\x80\x80"
                   "b",
                   "ab"},
        FilterCase{"replacement_char_dropped", "a\uFFFDb", "ab"},
        FilterCase{"bad_byte_before_good_sequence", "\xE1ạ", "ạ"}),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.name); });

TEST(GlyphFilter, AHugeHostileTextStaysBounded) {
  std::string s;
  // Each round adds nine bytes: three for the override mark, one invalid, four for the emoji and
  // one for the letter. The invalid byte stands right before a valid sequence, so the filter has
  // to find its place again 20000 times.
  for (int i = 0; i < 20000; ++i) s += "\u202E\xff🚗a";
  std::string out = strip_unsupported_glyphs(s);
  // One letter survives per round, so a single lost or extra byte anywhere in the 180000 changes
  // the result.
  EXPECT_EQ(out, std::string(20000, 'a'));
}

// One record and the name shown for it. `name` follows the same gtest naming rules as in
// FilterCase.
struct NameCase {
  const char* name;
  // Any JSON value, not just an object: one row passes an array and expects the fallback name
  // instead of an exception.
  Json record;
  bool en;
  std::string shown;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class DisplayName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayName, PicksAndFilters) {
  // The language choice comes first and the glyph filter runs on the chosen text, so "★Ace★" in
  // nicknameEn reads "Ace" when `en` is set.
  EXPECT_EQ(racer_display_name(GetParam().record, GetParam().en), GetParam().shown);
}

// A missing, null or numeric nickname reads "Racer", but a nickname that is present and empty
// stays empty. An empty nicknameEn differs again: it falls back to nickname. Square-bracket markup
// passes through unchanged, so the function does no escaping for whoever displays the name.
INSTANTIATE_TEST_SUITE_P(
    Records, DisplayName,
    ::testing::Values(
        NameCase{"vi_nickname", {{"nickname", "Tí"}, {"nicknameEn", "Tee"}}, false, "Tí"},
        NameCase{"en_prefers_english", {{"nickname", "Tí"}, {"nicknameEn", "Tee"}}, true, "Tee"},
        NameCase{"en_empty_falls_back", {{"nickname", "Tí"}, {"nicknameEn", ""}}, true, "Tí"},
        NameCase{"en_missing_falls_back", {{"nickname", "Tí"}}, true, "Tí"},
        NameCase{"missing_reads_racer", Json::object(), false, "Racer"},
        NameCase{"not_an_object", Json::array({1, 2}), true, "Racer"},
        NameCase{"null_reads_racer", {{"nickname", nullptr}}, false, "Racer"},
        NameCase{"number_reads_racer", {{"nickname", 42}}, false, "Racer"},
        NameCase{"empty_stays_empty", {{"nickname", ""}}, false, ""},
        NameCase{"filtered", {{"nickname", "  Kim 🔥 "}}, false, "Kim"},
        NameCase{"en_filtered", {{"nickname", "x"}, {"nicknameEn", "★Ace★"}}, true, "Ace"},
        NameCase{"bidi_spoof_removed", {{"nickname", "adm\u202Enim"}}, false, "admnim"},
        NameCase{"markup_kept_as_text",
                 {{"nickname", "[color=red]X[/color]"}},
                 false,
                 "[color=red]X[/color]"}),
    [](const ::testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

// A row holds no colours; the test derives them from the expected tier.
struct TitleCase {
  const char* name;
  Json record;
  bool en;
  std::string text;
  std::string tier;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleBadge : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleBadge, TextTierAndColours) {
  const TitleCase& c = GetParam();
  TitleInfo info = racer_title_info(c.record, c.en);
  EXPECT_EQ(info.text, c.text);
  EXPECT_EQ(info.tier, c.tier);
  // This proves only that the badge and title_tier_colors agree for the tier. The actual numbers
  // are pinned by TierColourTable below, so a wrong colour in the shared table fails there and not
  // here.
  TitleColors want = title_tier_colors(c.tier);
  EXPECT_EQ(info.color, want.color);
  EXPECT_EQ(info.outline, want.outline);
}

// The rows fix the order of the rules. A server title wins if its text in the chosen language is
// not empty; otherwise the title is derived. 1500 points or the gm role come first, then VIP (high
// from 4), then 600 points, then rookie. So 900 points with VIP 1 reads VIP1, not the speed title.
// Points are truncated, not rounded: 1499.9 counts as 1499 and misses the top title. Numbers sent
// as strings count as zero.
INSTANTIATE_TEST_SUITE_P(
    Records, TitleBadge,
    ::testing::Values(
        TitleCase{"rookie_en", Json::object(), true, "[ZV ROOKIE]", "rookie"},
        TitleCase{"rookie_vi", Json::object(), false, "[TÂN BINH ZV]", "rookie"},
        TitleCase{"points_1500_beat_vip",
                  {{"rankPoints", 1500}, {"vipTier", 5}},
                  true,
                  "[S-ZORVIK]",
                  "zorvik"},
        TitleCase{
            "points_1499_vip5", {{"rankPoints", 1499}, {"vipTier", 5}}, true, "[VIP5]", "vip_high"},
        TitleCase{"gm_with_no_points", {{"role", "gm"}}, false, "[ZORVIK S]", "zorvik"},
        TitleCase{"vip4_high", {{"vipTier", 4}}, true, "[VIP4]", "vip_high"},
        TitleCase{"vip3_plain", {{"vipTier", 3}}, false, "[VIP3]", "vip"},
        TitleCase{"vip1_plain", {{"vipTier", 1}, {"rankPoints", 900}}, true, "[VIP1]", "vip"},
        TitleCase{"speed_600", {{"rankPoints", 600}}, true, "[SPEED KING]", "speed"},
        TitleCase{"speed_vi", {{"rankPoints", 700}}, false, "[VUA TỐC ĐỘ]", "speed"},
        TitleCase{"points_599_rookie", {{"rankPoints", 599}}, true, "[ZV ROOKIE]", "rookie"},
        TitleCase{"float_points_truncate", {{"rankPoints", 1499.9}}, true, "[SPEED KING]", "speed"},
        TitleCase{"string_points_read_zero",
                  {{"rankPoints", "2000"}, {"vipTier", "3"}},
                  true,
                  "[ZV ROOKIE]",
                  "rookie"},
        TitleCase{"negative_vip_ignored", {{"vipTier", -3}}, true, "[ZV ROOKIE]", "rookie"},
        TitleCase{"server_duel_title_kept",
                  {{"titleEn", "DUEL LORD"}, {"titleTier", "duel"}},
                  true,
                  "DUEL LORD",
                  "duel"},
        TitleCase{"server_pro_title_vi",
                  {{"titleVi", "[CAO THỦ]"}, {"titleTier", "pro"}},
                  false,
                  "[CAO THỦ]",
                  "pro"},
        TitleCase{"server_tier_without_text_derived",
                  {{"titleEn", ""}, {"titleVi", "X"}, {"titleTier", "duel"}, {"vipTier", 2}},
                  true,
                  "[VIP2]",
                  "vip"},
        TitleCase{"unknown_server_tier_default_colours",
                  {{"titleEn", "Z"}, {"titleTier", "gold"}},
                  true,
                  "Z",
                  "gold"},
        TitleCase{"server_text_filtered",
                  {{"titleEn", " ★TOP★ \u202E"}, {"titleTier", "pro"}},
                  true,
                  "TOP",
                  "pro"}),
    [](const ::testing::TestParamInfo<TitleCase>& i) { return std::string(i.param.name); });

// A plain TEST needs no parameter; the table above runs under the separate suite name
// Records/TitleBadge.
TEST(TitleBadge, TierColourTable) {
  // The last two rows, an empty and an unknown tier, repeat the rookie colours: that is the
  // default for a tier the table does not know, such as "gold" above.
  struct Row {
    const char* tier;
    gfx::Color color, outline;
  } rows[] = {
      {"duel", {1.0f, 0.36f, 0.18f, 1}, {0.45f, 0.05f, 0.02f, 0.95f}},
      {"zorvik", {1.0f, 0.88f, 0.22f, 1}, {0.42f, 0.24f, 0.0f, 0.95f}},
      {"vip_high", {0.95f, 0.42f, 1.0f, 1}, {0.32f, 0.04f, 0.48f, 0.95f}},
      {"vip", {1.0f, 0.72f, 0.22f, 1}, {0.38f, 0.18f, 0.0f, 0.95f}},
      {"speed", {0.20f, 0.94f, 1.0f, 1}, {0.02f, 0.25f, 0.38f, 0.95f}},
      {"pro", {0.30f, 1.0f, 0.62f, 1}, {0.02f, 0.28f, 0.14f, 0.95f}},
      {"rookie", {0.62f, 0.88f, 1.0f, 1}, {0.04f, 0.16f, 0.30f, 0.95f}},
      {"", {0.62f, 0.88f, 1.0f, 1}, {0.04f, 0.16f, 0.30f, 0.95f}},
      {"anything", {0.62f, 0.88f, 1.0f, 1}, {0.04f, 0.16f, 0.30f, 0.95f}},
  };
  for (const Row& r : rows) {
    TitleColors c = title_tier_colors(r.tier);
    // The rows share one test, so the tier is streamed to tell which of them failed.
    EXPECT_EQ(c.color, r.color) << r.tier;
    EXPECT_EQ(c.outline, r.outline) << r.tier;
  }
}

}  // namespace
}  // namespace zv
